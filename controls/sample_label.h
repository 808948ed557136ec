// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "controls/text_block.h"
#include "faces/clean_face.h"
#include "faces/face_runs.h"

#include <QLabel>
#include <optional>

// The sample: a label that holds the whole text it is given (text() returns all of it) but
// lays out and draws only what a window can show, and never draws in a face that fails to
// render one of the characters shown.
//
// A text far wider than any screen (a pasted megabyte) is shown from its beginning, as much
// as fills the screen's width, so no keystroke or repaint measures the whole text. A face
// that fails on a character shown is replaced by the first of the system's fallbacks for it
// that passes, at the same size, and so is a fallback Qt would take for a character the face
// lacks; a character that only failing faces have is left out. font() still names the
// chosen family.
class SampleLabel : public QLabel {
    Q_OBJECT
public:
    SampleLabel(const QString& text, QWidget* parent);

    // Makes `text` the label's text as setText does; a long text, though, is copied into
    // memory the label keeps from one text to the next instead of being shared. The caller's
    // text then stays its own, and editing it (one typed character) changes it in place;
    // shared, the edit would copy it whole into fresh memory, which the system supplies page
    // by page at many times the cost of the copy itself.
    void copy_text(const QString& text);

    // What is laid out and drawn: text(), or the beginning of it that fills the screen, less
    // the characters left out.
    QString shown_text() const;
    // What the shown text is drawn in.
    QFont drawn_font() const;
    // The characters of the shown text left out, each once: only faces that fail to render
    // them have them.
    QString left_out_characters() const;
    // The families refused for a character shown.
    QStringList refused_faces() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh() const;
    // How the shown text is aligned and directed, as QPainter::drawText's flags.
    int drawing_flags() const;
    // The shown text laid out face by face.
    const TextBlock& block() const;

    // What refresh() last saw and made of it: shown_ stands for the text seen.
    mutable QFont seen_font_;
    mutable qreal seen_ratio_ = 0;
    mutable int seen_width_ = 0;
    mutable bool valid_ = false;
    mutable QString shown_;
    mutable bool cut_ = false;
    mutable QFont drawn_;
    mutable QString left_out_;
    mutable QStringList refused_;
    mutable QString drawn_text_;
    // The faces the shown text is drawn in, kept while it is shown, and the text laid out in
    // them one by one: Qt's font of several families would look each face up again.
    mutable ShownFaces shown_faces_;
    mutable FaceRuns runs_;
    mutable std::optional<TextBlock> block_;
    mutable int block_flags_ = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QLabel>

// The sample: a label that holds the whole text it is given (text() returns all of it) but
// lays out and draws only what a window can show, and never draws in a face that fails to
// render one of the characters shown.
//
// A text far wider than any screen (a pasted megabyte) is shown from its beginning, as much
// as fills the screen's width, so no keystroke or repaint measures the whole text. A face
// that fails on a character shown is replaced by the interface font at the same size; font()
// still names the chosen family.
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

    // What is laid out and drawn: text(), or the beginning of it that fills the screen.
    QString shown_text() const;
    // What the shown text is drawn in.
    QFont drawn_font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh() const;

    // What refresh() last saw and made of it: shown_ stands for the text seen.
    mutable QFont seen_font_;
    mutable qreal seen_ratio_ = 0;
    mutable bool valid_ = false;
    mutable QString shown_;
    mutable bool cut_ = false;
    mutable QFont drawn_;
};

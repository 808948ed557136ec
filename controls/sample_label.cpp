// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/sample_label.h"

#include "controls/long_text.h"
#include "controls/text_block.h"
#include "faces/clean_face.h"
#include "faces/faces_for_text.h"

#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <functional>

namespace {

// Whatever the screen, a text is not measured beyond this many characters (a text of
// zero-width characters never fills any width).
constexpr qsizetype most_shown_characters = 1 << 16;
constexpr qsizetype first_measured_characters = 64;
// The width filled where the label is on no screen.
constexpr int width_without_screen = 4096;

// The beginning of `text` at least `width` pixels wide when drawn (`width_of` tells how wide
// a piece is drawn), measured in pieces growing twofold so that a long text costs little more
// than the piece that fills the width; the whole of `text` when it is narrower. `cut` tells
// which. Every face a piece is drawn in costs a check of its characters, so the piece shown is
// kept near the width it fills.
QString beginning_filling(const QString& text, const std::function<qreal(const QString&)>& width_of,
                          int width, bool& cut) {
    for (qsizetype length = first_measured_characters; length < text.size(); length *= 2) {
        qsizetype end = length;
        if (text.at(end - 1).isHighSurrogate())
            --end; // keep a surrogate pair whole
        QString piece = text.left(end);
        if (end >= most_shown_characters || width_of(piece) >= width) {
            cut = true;
            return piece;
        }
    }
    cut = false;
    return text;
}

} // namespace

SampleLabel::SampleLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {}

void SampleLabel::copy_text(const QString& text) {
    // A short text is shared with the caller, as QLabel does: copying it costs little.
    if (!is_long_text(text.size()) || text == this->text()) {
        setText(text);
        return;
    }
    QString own = this->text();
    setText(QString()); // the label lets go of its text, which may leave `own` unshared
    if (!own.isDetached() || own.capacity() < text.size()) {
        // Memory of its own, with room for the text to grow by typing; untouched, the room
        // costs nothing.
        own = QString();
        own.reserve(room_to_type_on(text.size()));
    }
    own.resize(text.size()); // in place
    std::copy(text.cbegin(), text.cend(), own.begin());
    setText(own);
}

QString SampleLabel::shown_text() const {
    refresh();
    return drawn_text_;
}

QString SampleLabel::left_out_characters() const {
    refresh();
    return left_out_;
}

QStringList SampleLabel::refused_faces() const {
    refresh();
    return refused_;
}

QFont SampleLabel::drawn_font() const {
    refresh();
    return drawn_;
}

void SampleLabel::refresh() const {
    const QString text = this->text();
    // Typing after the beginning of a text already cut changes nothing that is shown. A text
    // not cut is shown whole. Either way no copy of a long text is kept here, where it would
    // outlive the label's own once the label is given another.
    const qreal ratio = devicePixelRatioF();
    // A text is cut where it fills the desktop the label's screen belongs to (all its screens
    // side by side), or the label itself where a window was made wider than that.
    const int width =
        qMax(this->width(), screen() ? screen()->virtualSize().width() : width_without_screen);
    if (valid_ && font() == seen_font_ && ratio == seen_ratio_ && width == seen_width_ &&
        (cut_ ? text.size() > shown_.size() && text.startsWith(shown_) : text == shown_))
        return;
    seen_font_ = font();
    seen_ratio_ = ratio;
    seen_width_ = width;
    valid_ = true;
    // Qt renders the glyphs at the font's size times the ratio of the screen drawn on.
    const auto width_of = [this, ratio](const QString& piece) {
        const CleanDrawing& drawing = shown_faces_.drawing(font(), piece, ratio);
        const QString drawn = without_characters(piece, drawing.left_out);
        runs_.follow(drawing, shown_faces_.made(), font(), ratio, drawn);
        const int flags = Qt::AlignLeft | Qt::TextExpandTabs;
        return TextBlock(drawn, runs_.base_font(), runs_.runs(drawn), flags, this).size().width();
    };
    shown_ = beginning_filling(text, width_of, width, cut_);
    const CleanDrawing& drawing = shown_faces_.drawing(font(), shown_, ratio);
    drawn_ = drawing.font;
    left_out_ = drawing.left_out;
    refused_ = drawing.refused;
    drawn_text_ = without_characters(shown_, left_out_);
    runs_.follow(drawing, shown_faces_.made(), font(), ratio, drawn_text_);
    block_.reset();
}

int SampleLabel::drawing_flags() const {
    const Qt::LayoutDirection direction =
        drawn_text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // A cut text is shown from its beginning; centred, only its middle would be seen.
    const Qt::Alignment alignment = cut_ ? (Qt::AlignLeft | Qt::AlignVCenter) : this->alignment();
    return int(QStyle::visualAlignment(direction, alignment)) | Qt::TextExpandTabs |
           (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

const TextBlock& SampleLabel::block() const {
    refresh();
    const int flags = drawing_flags();
    if (!block_ || block_flags_ != flags) {
        block_.emplace(drawn_text_, runs_.base_font(), runs_.runs(drawn_text_), flags, this);
        block_flags_ = flags;
    }
    return *block_;
}

QSize SampleLabel::sizeHint() const {
    ensurePolished();
    const QSize text_box = QRectF(QPointF(), block().size()).toAlignedRect().size();
    const QSize margins = size() - contentsRect().size();
    return (text_box + margins).expandedTo(minimumSize());
}

QSize SampleLabel::minimumSizeHint() const {
    // As a label that does not wrap: its whole text.
    return sizeHint();
}

void SampleLabel::paintEvent(QPaintEvent*) {
    const TextBlock& text_block = block();
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    text_block.draw(painter, contentsRect());
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/sample_label.h"

#include "controls/long_text.h"
#include "faces/clean_face.h"
#include "faces/faces_for_text.h"

#include <QFontMetrics>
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

// The beginning of `text` at least `width` pixels wide when drawn in the font `drawn_in`
// gives it, measured in pieces growing twofold so that a long text costs little more than the
// piece that fills the width; the whole of `text` when it is narrower. `cut` tells which.
// Each piece is measured only in the font it is to be drawn in: measured in another, Qt would
// load that font's fallback faces too. Every face a piece is drawn in costs Qt a look-up among
// all installed fonts, so the piece shown is kept near the width it fills.
QString beginning_filling(const QString& text, const std::function<QFont(const QString&)>& drawn_in,
                          int width, bool& cut) {
    for (qsizetype length = first_measured_characters; length < text.size(); length *= 2) {
        qsizetype end = length;
        if (text.at(end - 1).isHighSurrogate())
            --end; // keep a surrogate pair whole
        QString piece = text.left(end);
        if (end >= most_shown_characters ||
            QFontMetrics(drawn_in(piece)).horizontalAdvance(piece) >= width) {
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
    const auto drawn_in = [this, ratio](const QString& piece) {
        return shown_faces_.drawing(font(), piece, ratio).font;
    };
    shown_ = beginning_filling(text, drawn_in, width, cut_);
    const CleanDrawing& drawing = shown_faces_.drawing(font(), shown_, ratio);
    drawn_ = drawing.font;
    left_out_ = drawing.left_out;
    refused_ = drawing.refused;
    drawn_text_ = without_characters(shown_, left_out_);
}

QSize SampleLabel::sizeHint() const {
    refresh();
    ensurePolished();
    const QRect text_box = QFontMetrics(drawn_).boundingRect(
        QRect(0, 0, 2000, 2000), Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop, drawn_text_);
    const QSize margins = size() - contentsRect().size();
    return (text_box.size() + margins).expandedTo(minimumSize());
}

QSize SampleLabel::minimumSizeHint() const {
    // As a label that does not wrap: its whole text.
    return sizeHint();
}

void SampleLabel::paintEvent(QPaintEvent*) {
    refresh();
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(drawn_);
    const Qt::LayoutDirection direction =
        drawn_text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // A cut text is shown from its beginning; centred, only its middle would be seen.
    const Qt::Alignment alignment = cut_ ? (Qt::AlignLeft | Qt::AlignVCenter) : this->alignment();
    const int flags =
        int(QStyle::visualAlignment(direction, alignment)) | Qt::TextExpandTabs |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), drawn_text_,
                          foregroundRole());
}

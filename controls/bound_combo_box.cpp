// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/bound_combo_box.h"

#include "appearance/widget_colors.h"
#include "controls/caption_reading.h"
#include "controls/text_variable.h"
#include "faces/clean_face.h"
#include "faces/faces_for_text.h"

#include <QAbstractItemView>
#include <QStringListModel>
#include <QStylePainter>
#include <utility>

namespace {
// What Qt puts at the end of a caption too long for the box.
const QString ellipsis = QStringLiteral("\u2026");
} // namespace

BoundComboBox::BoundComboBox(TextVariable* variable, const QStringList& entries,
                             std::function<void()> command, QWidget* parent)
    : QComboBox(parent)
    , variable_(variable)
    , reported_caption_(variable->get()) {
    // A list model shares the entries' strings; the default model would build an item object
    // for each entry (thousands of families).
    setModel(new QStringListModel(entries, this));
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this, command = std::move(command)](int index) {
        variable_->set(itemText(index));
        command();
    });
    connect(variable_, &TextVariable::changed, this, &BoundComboBox::follow_variable);
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        mark_caption_entry();
}

BoundComboBox::~BoundComboBox() {
    QAccessible::removeActivationObserver(this);
}

QString BoundComboBox::caption() const {
    return variable_->get();
}

void BoundComboBox::follow_variable(const QString&) {
    update();
    const QString previous = std::exchange(reported_caption_, caption());
    if (QAccessible::isActive()) {
        mark_caption_entry();
        if (previous != caption())
            announce_caption_change(previous);
    }
}

// Tells assistive technology of the new caption, in the events the platform's screen readers
// speak for a drop-down.
void BoundComboBox::announce_caption_change(const QString& previous) {
    // UI Automation raises the Value property's change; AT-SPI passes it on only to readers
    // that listen for value changes, as a name change and a selection change.
    QAccessibleValueChangeEvent value_changed(this, caption());
    QAccessible::updateAccessibility(&value_changed);
    if (caption_is_name) {
        // The name is the caption: object:property-change:accessible-name with the new
        // caption, then object:text-changed delete and insert with the old and new one.
        QAccessibleEvent name_changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name_changed);
        QAccessibleTextUpdateEvent text_changed(this, 0, previous, caption());
        QAccessible::updateAccessibility(&text_changed);
    }
}

// The current entry matters only where the box moves from it (the open menu, the wheel and
// the keys on the closed box), so it is looked up there rather than at every change of the
// variable. When the caption is no entry, no entry is current.
void BoundComboBox::make_caption_current() {
    const QString value = caption();
    if (currentIndex() < 0 || itemText(currentIndex()) != value)
        setCurrentIndex(findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Screen readers read the list's selected entry as the chosen one: the entry equal to the
// caption, or none. Only they need it, so the lookup is made only while one is listening.
void BoundComboBox::mark_caption_entry() {
    const int row = findText(caption(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QModelIndex entry = row < 0 ? QModelIndex() : model()->index(row, modelColumn());
    view()->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
}

void BoundComboBox::accessibilityActiveChanged(bool active) {
    if (active)
        mark_caption_entry();
}

void BoundComboBox::showPopup() {
    make_caption_current();
    QComboBox::showPopup();
}

void BoundComboBox::wheelEvent(QWheelEvent* event) {
    make_caption_current();
    QComboBox::wheelEvent(event);
}

void BoundComboBox::keyPressEvent(QKeyEvent* event) {
    make_caption_current();
    QComboBox::keyPressEvent(event);
}

QRect BoundComboBox::caption_area() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

void BoundComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    draw_down_arrow(
        &painter, this,
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this));
    // Only in faces that pass the face check: a family's name may have a character that only
    // a failing face has, which is left out. The ellipsis of a cut caption is checked with it.
    const QString caption = this->caption();
    const qreal ratio = devicePixelRatioF();
    if (checked_ratio_ == 0 || caption != checked_caption_ || font() != checked_font_ ||
        ratio != checked_ratio_) {
        const CleanDrawing drawing = clean_drawing(font(), caption + ellipsis, ratio);
        caption_font_ = drawing.font;
        caption_left_out_ = drawing.left_out;
        checked_caption_ = caption;
        checked_font_ = font();
        checked_ratio_ = ratio;
    }
    const QString shown = without_characters(caption, caption_left_out_);
    painter.setFont(caption_font_);
    option.currentText =
        caption_left_out_.contains(ellipsis)
            ? shown
            : QFontMetrics(caption_font_).elidedText(shown, Qt::ElideRight, caption_area().width());
    option.currentIcon = {};
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

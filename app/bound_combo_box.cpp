#include "app/bound_combo_box.h"

#include "app/bound_combo_box_accessible.h"
#include "app/text_variable.h"
#include "appearance/widget_colors.h"

#include <QAbstractItemView>
#include <QStringListModel>
#include <QStylePainter>

BoundComboBox::BoundComboBox(TextVariable* variable, const QStringList& entries,
                             std::function<void()> command, QWidget* parent)
    : QComboBox(parent)
    , variable_(variable) {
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
    if (QAccessible::isActive()) {
        mark_caption_entry();
        announce_caption_change(this);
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
    option.currentText =
        fontMetrics().elidedText(caption(), Qt::ElideRight, caption_area().width());
    option.currentIcon = {};
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

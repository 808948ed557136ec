#include "app/bound_combo_box.h"

#include "app/text_variable.h"
#include "appearance/widget_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStylePainter>

BoundComboBox::BoundComboBox(TextVariable* variable, const QStringList& entries,
                             std::function<void()> command, QWidget* parent)
    : QComboBox(parent)
    , variable_(variable) {
    addItems(entries);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this, command = std::move(command)](int index) {
        variable_->set(itemText(index));
        command();
    });
    connect(variable_, &TextVariable::changed, this, &BoundComboBox::follow_variable);
}

QString BoundComboBox::caption() const {
    return variable_->get();
}

void BoundComboBox::follow_variable(const QString& value) {
    update();
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

// The current entry matters only where the box moves from it (the open menu, the wheel and
// the keys on the closed box), so it is looked up there rather than at every change of the
// variable. When the caption is no entry, no entry is current.
void BoundComboBox::make_caption_current() {
    const QString value = caption();
    if (currentIndex() < 0 || itemText(currentIndex()) != value)
        setCurrentIndex(findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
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

void BoundComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    draw_down_arrow(
        &painter, this,
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this));
    const QRect text_area =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(caption(), Qt::ElideRight, text_area.width());
    option.currentIcon = {};
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

namespace {

class BoundComboBoxAccessible : public QAccessibleWidget {
public:
    explicit BoundComboBoxAccessible(BoundComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return static_cast<BoundComboBox*>(widget())->caption();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            static_cast<BoundComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* bound_combo_box_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("BoundComboBox") && object && object->isWidgetType())
        return new BoundComboBoxAccessible(static_cast<BoundComboBox*>(object));
    return nullptr;
}

} // namespace

void install_bound_combo_box_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(bound_combo_box_accessible);
        return true;
    }();
    (void)installed;
}

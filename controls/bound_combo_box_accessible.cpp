// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/bound_combo_box_accessible.h"

#include "controls/bound_combo_box.h"
#include "controls/caption_reading.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <utility>

namespace {

// A drop-down whose caption is its bound variable's value, entry or not; its one child is
// the list of entries, as in Qt's own combo box (whose class Qt does not export).
class BoundComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit BoundComboBoxAccessible(BoundComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // The cast holds because the constructor takes only a BoundComboBox.
    BoundComboBox* box() const { return static_cast<BoundComboBox*>(widget()); }

    // The class inherits the text interface on every platform but hands it out only where
    // caption_is_name is true; elsewhere the null answer says there is none.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return caption_is_name ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        QString label = QAccessibleWidget::text(QAccessible::Name);
        QString caption = box()->caption();
        switch (kind) {
        case QAccessible::Name:
            // An empty caption falls back to the label. With the label "Font family" and the
            // caption "Arial", the name is "Arial" where caption_is_name holds and "Font family"
            // on Windows.
            return caption_is_name && !caption.isEmpty() ? caption : label;
        case QAccessible::Description: {
            const QString description = QAccessibleWidget::text(QAccessible::Description);
            // Where the caption has taken the name's place, the label moves here, but only if the
            // widget has no description of its own.
            return caption_is_name && description.isEmpty() ? label : description;
        }
        case QAccessible::Value:
            return caption;
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Asked of the view at each call, so no flag has to be kept in step with showPopup() and
        // hidePopup().
        state.expanded = box()->view()->isVisible();
        return state;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }

    // Must agree with child(): the view is index 0, and anything else, null included, is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    // The list is a window of its own, found through child(), never at a point of the box.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        // Both names lead to the same branch of doAction(). A name added here needs a branch
        // there, as other names go to the base class.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    QString localizedActionDescription(const QString& action) const override {
        // Looked up in QComboBox's translation context, so a translation made for Qt's own combo
        // box applies here too.
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return QAccessibleWidget::localizedActionDescription(action);
    }

    // Opens the list, or closes it when it is open.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    // The caption as read-only text, without a cursor or selection of its own.
    QString text(int start, int end) const override {
        // The end is exclusive: for "Arial", start 1 and end 3 give mid(1, 2), which is "ri".
        return box()->caption().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->caption().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}

    // No formatting is reported, so the whole caption is one run whatever the offset: 0 to 5 for
    // "Arial".
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Where the box draws each character of its caption, in screen coordinates.
    QRect characterRect(int offset) const override {
        const QString caption = box()->caption();
        // The offset just past the last character is refused too, so an empty caption has no
        // rectangle at all.
        if (offset < 0 || offset >= caption.size())
            return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect area = box()->caption_area();
        // The left edge is the width of the text before the offset: if the first two characters
        // together advance 11 pixels, the third starts 11 pixels into the caption area.
        const int left = area.left() + metrics.horizontalAdvance(caption.left(offset));
        const QRect character(left, area.center().y() - metrics.height() / 2,
                              metrics.horizontalAdvance(caption.at(offset)), metrics.height());
        return QRect(box()->mapToGlobal(character.topLeft()), character.size());
    }

    // The inverse of characterRect(), so the point is in screen coordinates. The first character
    // whose rectangle holds it wins; a point outside them all gives -1.
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }
};

// Qt offers the object's class names from the most derived upwards. The match needs Q_OBJECT in
// BoundComboBox, without which its meta-object would report QComboBox; a null result leaves the
// object to other factories.
QAccessibleInterface* bound_combo_box_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("BoundComboBox") && object && object->isWidgetType())
        return new BoundComboBoxAccessible(static_cast<BoundComboBox*>(object));
    return nullptr;
}

} // namespace

void install_bound_combo_box_accessibility() {
    // A function-local static is initialised once, so repeated calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(bound_combo_box_accessible);
        return true;
    }();
    (void)installed;
}

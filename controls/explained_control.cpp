// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/explained_control.h"

#include "faces/clean_face.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Answers the control's tooltip events and makes its description; a child of the control, so
// it lives as long as the control and its accessible interface.
class Explainer : public QObject {
public:
    Explainer(QWidget* control, std::function<QString()> explain)
        : QObject(control)
        , explain_(std::move(explain)) {}

    QString text() const { return explain_(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        auto* control = static_cast<QWidget*>(watched);
        QString shown = text();
        // Only in faces that pass the face check: the text names families and characters of
        // every kind. A character that only failing faces have is named by its code instead.
        const CleanDrawing drawing =
            clean_drawing(QToolTip::font(), shown, control->devicePixelRatioF());
        if (drawing.no_face_passes) {
            // Even the codes would be drawn in a failing face: no tooltip is shown.
            QToolTip::hideText();
            return true;
        }
        QToolTip::setFont(drawing.font);
        for (const char32_t character : drawing.left_out.toUcs4()) {
            shown.replace(
                QString::fromUcs4(&character, 1),
                QStringLiteral("U+%1").arg(uint(character), 4, 16, QChar(u'0')).toUpper());
        }
        // A tooltip that looks like markup would be read as markup; the text is plain.
        if (Qt::mightBeRichText(shown))
            shown = Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, control);
        return true;
    }

private:
    std::function<QString()> explain_;
};

// A widget's interface whose description is made on demand.
class ExplainedAccessible : public QAccessibleWidget {
public:
    ExplainedAccessible(QWidget* control, QAccessible::Role role, const Explainer* explainer)
        : QAccessibleWidget(control, role)
        , explainer_(explainer) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description)
            return explainer_->text();
        return QAccessibleWidget::text(kind);
    }

private:
    const Explainer* explainer_;
};

// A label's interface as Qt gives it: static text named by the label's text.
class ExplainedLabelAccessible : public ExplainedAccessible {
public:
    ExplainedLabelAccessible(QLabel* label, const Explainer* explainer)
        : ExplainedAccessible(label, QAccessible::StaticText, explainer) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return ExplainedAccessible::text(kind);
    }
};

// A button's interface as Qt gives it: named by its caption, pressed by the press action.
class ExplainedButtonAccessible : public ExplainedAccessible {
public:
    ExplainedButtonAccessible(QAbstractButton* button, const Explainer* explainer)
        : ExplainedAccessible(button, QAccessible::Button, explainer) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return without_mnemonic(button()->text());
        return ExplainedAccessible::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            // Later, as Qt does for buttons: the command may open a modal dialog, which must
            // not run inside the assistive technology's call.
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // "&Open" is read as "Open", "&&" as "&".
    static QString without_mnemonic(const QString& caption) {
        QString plain;
        plain.reserve(caption.size());
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == u'&' && i + 1 < caption.size())
                ++i;
            plain.append(caption[i]);
        }
        return plain;
    }
};

// The interface for a control given an explanation.
QAccessibleInterface* explained_accessible(QWidget* control, const Explainer* explainer) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return new ExplainedLabelAccessible(label, explainer);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return new ExplainedButtonAccessible(button, explainer);
    return new ExplainedAccessible(control, QAccessible::Client, explainer);
}

} // namespace

// The registered interface belongs to Qt's interface cache, which deletes it with the control;
// the analyzer cannot see that Qt keeps it.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void explain_control(QWidget* control, std::function<QString()> explain) {
    auto* explainer = new Explainer(control, std::move(explain));
    control->installEventFilter(explainer);
    // Qt's own widget factory is asked before any installed one and knows labels and buttons,
    // so the interface is registered for the control in its place. One Qt may have made
    // already (while assistive technology listens, every change makes one) goes first.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::registerAccessibleInterface(explained_accessible(control, explainer));
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/long_text_entry_accessible.h"

#include "controls/long_text_entry.h"
#include "controls/text_around.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The entry as an editable text. Qt's own line edit interface reads a long text's entry, which
// does not echo its text to Qt, as a password field without text, and segments the whole text
// for every word a reader asks for; this one reads the entry's text itself, by range, and
// segments only around the offset asked about. Qt's line edit sends the text and caret events.
class LongTextEntryAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit LongTextEntryAccessible(LongTextEntry* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    LongTextEntry* entry() const { return static_cast<LongTextEntry*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return entry()->text();
        QString text = QAccessibleWidget::text(kind);
        if (text.isEmpty() && kind == QAccessible::Description)
            text = entry()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value)
            entry()->replace_range(0, entry()->text().size(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    // Never a password field: the entry only keeps Qt from laying out a long text.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = entry()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        state.passwordEdit = false;
        state.hasPopup = entry()->contextMenuPolicy() != Qt::NoContextMenu &&
                         entry()->contextMenuPolicy() != Qt::PreventContextMenu;
        return state;
    }

    // Text: every read takes only the characters asked for.
    QString text(int start, int end) const override {
        const QString all = entry()->text();
        start = qBound(0, start, int(all.size()));
        end = qBound(start, end, int(all.size()));
        return all.mid(start, end - start);
    }

    int characterCount() const override { return int(entry()->text().size()); }
    int cursorPosition() const override { return entry()->cursorPosition(); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(position); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return piece(offset, boundary, NextTo::before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return piece(offset, boundary, NextTo::at, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return piece(offset, boundary, NextTo::after, start, end);
    }

    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && entry()->hasSelectedText()) {
            *start = entry()->selectionStart();
            *end = entry()->selectionEnd();
        }
    }

    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            entry()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            entry()->setSelection(start, end - start);
    }

    void scrollToSubstring(int start, int end) override {
        entry()->setCursorPosition(end);
        entry()->setCursorPosition(start);
    }

    // One style for the whole text.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QRect characterRect(int offset) const override {
        const QRect shown = entry()->character_rect(offset);
        return shown.isEmpty() ? QRect()
                               : QRect(entry()->mapToGlobal(shown.topLeft()), shown.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        return int(entry()->offset_at(entry()->mapFromGlobal(point)));
    }

    // Editable text: as a paste, a long text in one step.
    void deleteText(int start, int end) override { entry()->replace_range(start, end, {}); }
    void insertText(int offset, const QString& text) override {
        entry()->replace_range(offset, offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        entry()->replace_range(start, end, text);
    }

private:
    QString piece(int offset, QAccessible::TextBoundaryType boundary, NextTo where, int* start,
                  int* end) const {
        const QString all = entry()->text();
        const TextPiece found = text_piece(all, offset, boundary, where);
        *start = int(found.start);
        *end = int(found.end);
        return found.start < 0 ? QString() : all.mid(found.start, found.end - found.start);
    }
};

QAccessibleInterface* long_text_entry_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("LongTextEntry") && object && object->isWidgetType())
        return new LongTextEntryAccessible(static_cast<LongTextEntry*>(object));
    return nullptr;
}

} // namespace

void install_long_text_entry_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(long_text_entry_accessible);
        return true;
    }();
    (void)installed;
}

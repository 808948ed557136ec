// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/family_menu.h"

#include "faces/clean_face.h"
#include "faces/faces_for_text.h"
#include "faces/family_face.h"
#include "faces/text_faces.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <optional>

namespace {

constexpr int visible_rows = 20;

class FamilyFaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ratio_ = painter->device()->devicePixelRatioF();
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    // The family's name in its own face where that draws it cleanly, else in the interface
    // font; either way every face the name is drawn in passes the check, and a character that
    // only failing faces have is left out. A symbol font would draw its name in symbols of
    // its own, which nobody could read: its name is in the interface font.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString family = index.data().toString();
        std::optional<CleanDrawing> drawing;
        if (const auto face =
                draws_symbols_for_letters(family) ? std::nullopt : own_face(family, option->font))
            drawing = clean_drawing(*face, family, ratio_);
        if (!drawing || drawing->own_face_refused)
            drawing = clean_drawing(option->font, family, ratio_);
        option->font = drawing->font;
        option->text = without_characters(family, drawing->left_out);
    }

public:
    // Every row as high as one in the interface font, with room for taller faces; all rows
    // alike, so the list never measures the families it does not show.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return {hint.width(), hint.height() * 3 / 2};
    }

private:
    // The ratio of the device the rows are being drawn on.
    mutable qreal ratio_ = 1;
};

// Styles such as Fusion open a drop-down as a menu as tall as the screen; this asks for a
// list below the box that shows `visible_rows` rows and scrolls.
class ScrollingListStyle : public QProxyStyle {
public:
    ScrollingListStyle()
        : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void present_families_in_their_faces(QComboBox* family_select) {
    auto* style = new ScrollingListStyle;
    style->setParent(family_select);
    family_select->setStyle(style);
    family_select->setMaxVisibleItems(visible_rows);
    family_select->setItemDelegate(new FamilyFaceDelegate(family_select));
    if (auto* list = qobject_cast<QListView*>(family_select->view()))
        list->setUniformItemSizes(true);
}

#include "colour_codes/colour_picker.h"

#include <QColorDialog>

std::optional<QString> pick_colour_with_dialog(QWidget* parent) {
    // Qt's own dialog rather than the desktop's, so it is the same on every platform.
    const QColor picked = QColorDialog::getColor(QColor(), parent, QStringLiteral("Choose color"),
                                                 QColorDialog::DontUseNativeDialog);
    if (!picked.isValid())
        return std::nullopt;
    return picked.name(QColor::HexRgb);
}

#include "fonts/clean_face.h"

#include "platform/face_check.h"

#include <QFontInfo>
#include <QGuiApplication>

bool face_draws_cleanly(const QFont& font, QStringView text) {
    const QFontInfo face(font);
    return draws_cleanly(face.family(), face.pixelSize(), text);
}

QFont interface_font_like(const QFont& font) {
    QFont interface_font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        interface_font.setPixelSize(font.pixelSize());
    else
        interface_font.setPointSizeF(font.pointSizeF());
    return interface_font;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/clean_face.h"

#include "fonts/drawable_family.h"
#include "fonts/drawn_face.h"
#include "fonts/faces_for_text.h"
#include "fonts/text_faces.h"
#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/fonts_log.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QSet>

namespace {

// The characters of `text` each once, split into those `face` has and those it lacks.
std::pair<QString, QString> had_and_lacked(const QRawFont& face, QStringView text) {
    QSet<char32_t> seen;
    QString had;
    QString lacked;
    for (const char32_t character : text.toUcs4()) {
        if (seen.contains(character))
            continue;
        seen.insert(character);
        (face.supportsCharacter(character) ? had : lacked).append(QString::fromUcs4(&character, 1));
    }
    return {had, lacked};
}

QString code_points(const QString& characters) {
    QStringList listed;
    for (const char32_t character : characters.toUcs4())
        listed << QStringLiteral("U+%1").arg(uint(character), 4, 16, QChar(u'0')).toUpper();
    return listed.join(u' ');
}

// The application's interface font at the size of `font`.
QFont interface_font_like(const QFont& font) {
    QFont interface_font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        interface_font.setPixelSize(font.pixelSize());
    else
        interface_font.setPointSizeF(font.pointSizeF());
    return interface_font;
}

} // namespace

bool face_draws_cleanly(const QFont& font, QStringView text, qreal device_pixel_ratio) {
    const QFontInfo face(font);
    // The size Qt's face is made at, fractions of a pixel included, which QFontInfo rounds.
    const QRawFont made = QRawFont::fromFont(font);
    const double pixel_size = made.isValid() ? made.pixelSize() : face.pixelSize();
    const DrawnFace drawn = drawn_face(font);
    return draws_cleanly(drawn.family, pixel_size, device_pixel_ratio, text, drawn.foundry);
}

CleanDrawing clean_drawing(const QFont& font, QStringView text, qreal device_pixel_ratio) {
    const bool own_clean = face_draws_cleanly(font, text, device_pixel_ratio);
    const QRawFont own = QRawFont::fromFont(font);
    const auto [had, lacked] = had_and_lacked(own, text);
    if (own_clean && lacked.isEmpty())
        return {font, {}, {}, false};

    // The own face first, under the name it is asked for; then what Qt falls back to for a
    // character it lacks, the system's fallbacks for its family. Where the own face fails,
    // the interface font instead, and the system's fallbacks for that.
    const QString asked = font.families().value(0, font.family());
    const QString own_family = drawn_face(font).family;
    QList<CoveringFace> faces{{asked, had}};
    QString fallen_back_from = own_family;
    const QFont interface_font = interface_font_like(font);
    const QString interface_asked = interface_font.families().value(0, interface_font.family());
    if (!own_clean) {
        const QString interface_family = drawn_face(interface_font).family;
        if (interface_family.compare(own_family, Qt::CaseInsensitive) != 0) {
            faces.append(
                {interface_asked, had_and_lacked(QRawFont::fromFont(interface_font), text).first});
            fallen_back_from = interface_family;
        }
    }
    for (const FallbackFace& fallback : fallback_faces(fallen_back_from, text)) {
        if (fallback.family.compare(own_family, Qt::CaseInsensitive) != 0 &&
            may_stand_in_for_text(fallback.family))
            faces.append({fallback.family, fallback.characters});
    }
    const FacesForText walked =
        faces_for_text(faces, [&](const QString& family, const QString& characters) {
            if (family == asked)
                return own_clean;
            const QFont face = family == interface_asked && !own_clean
                                   ? interface_font
                                   : face_asked_for(family, font);
            return face_draws_cleanly(face, characters, device_pixel_ratio);
        });

    CleanDrawing drawing{font, walked.left_out, {}, !own_clean};
    QStringList families;
    // The own face stays first where it passes, whether or not it has a character of the text.
    if (own_clean)
        families << asked;
    for (const QString& family : walked.families) {
        if (family != asked)
            families << (family == interface_asked ? family : drawable_family(family));
    }
    for (const CoveringFace& refused : walked.refused)
        drawing.refused << (refused.family == asked ? own_family : refused.family);
    if (families.isEmpty())
        families << QFont().family(); // nothing left to draw in it
    drawing.font.setFamilies(families);
    qCDebug(fonts_log).noquote().nospace()
        << "fallback: " << own_family << " at " << own.pixelSize() << " px "
        << (own_clean ? "lacks " + code_points(lacked) : QStringLiteral("was refused"))
        << "; drawn in " << families.join(QStringLiteral(", "))
        << (walked.left_out.isEmpty() ? QString()
                                      : "; left out, since only refused faces have them: " +
                                            code_points(walked.left_out));
    return drawing;
}

void use_clean_interface_font(QStringView own_texts) {
    QFont interface_font = QGuiApplication::font();
    // Usually a generic name such as "Sans Serif", which Qt lists among its families without
    // having a font of that name, so ask the system which font it means.
    // Never a symbol font, which would draw every text of the window in its symbols.
    const QString family = text_substitute(
        interface_font.family(), closest_installed_family(interface_font.family()), own_texts);
    if (!family.isEmpty() && family != interface_font.family())
        interface_font.setFamilies({drawable_family(family)});
    const QScreen* screen = QGuiApplication::primaryScreen();
    const CleanDrawing drawing =
        clean_drawing(interface_font, own_texts, screen ? screen->devicePixelRatio() : 1.0);
    if (drawing.font.families() != QGuiApplication::font().families())
        QGuiApplication::setFont(drawing.font);
}

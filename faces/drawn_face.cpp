// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/drawn_face.h"

#include "faces/drawable_family.h"
#include "fonts/font_names.h"
#include "platform/font_families.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>

namespace {

// The name `font` asks Qt for.
QString asked_family(const QFont& font) {
    return font.families().isEmpty() ? font.family() : font.families().constFirst();
}

// Splits Qt's name for a family into the family and the foundry Qt appended to it ("Family
// [Foundry]", only for a family that two or more foundries provide). `asked` is the name Qt
// was asked for, which tells where the family name ends where Qt drew that family; a family
// drawn in its place counts as suffixed only if the system has fonts of the name without the
// suffix and none of the name with it (a family may have brackets in its own name).
std::pair<QString, QString> split_foundry(const QString& qt_family, const QString& asked) {
    if (qt_family.size() > asked.size() + 3 && qt_family.endsWith(u']') &&
        qt_family.startsWith(asked, Qt::CaseInsensitive) &&
        QStringView(qt_family).mid(asked.size(), 2) == u" [") {
        return {qt_family.left(asked.size()), qt_family.mid(asked.size() + 2).chopped(1)};
    }
    const qsizetype open = qt_family.lastIndexOf(QLatin1String(" ["));
    if (open <= 0 || !qt_family.endsWith(u']') ||
        qt_family.compare(asked, Qt::CaseInsensitive) == 0)
        return {qt_family, QString()};
    const QString family = qt_family.left(open);
    const QString foundry = qt_family.mid(open + 2).chopped(1);
    if (foundry.contains(u'[') || !font_files_of_family(qt_family).isEmpty() ||
        font_files_drawn_for(family, foundry).isEmpty())
        return {qt_family, QString()};
    return {family, foundry};
}

// `family` spelt as the face `font` is drawn in names itself, where its naming table has the
// name in another letter case only, or where the system knows the family by a shorter name
// (Windows: its first 31 characters) and Qt names it so.
QString spelt_as_drawn(const QString& family, const QRawFont& face) {
    const QStringList names = family_names_in(face.fontTable("name"));
    if (names.contains(family))
        return family;
    for (const QString& name : names) {
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return name;
    }
    for (const QString& name : names) {
        if (name != family && name_known_to_system(name) == family)
            return name;
    }
    return family;
}

// The pixel size Qt asks a face for when `font` is drawn on no particular device.
int asked_pixels(const QFont& font) {
    if (font.pixelSize() > 0)
        return font.pixelSize();
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = qRound(screen->logicalDotsPerInchY());
    return qRound(font.pointSizeF() * dpi / 72);
}

} // namespace

DrawnFace drawn_face(const QFont& font) {
    return drawn_face(font, QRawFont::fromFont(font));
}

DrawnFace drawn_face(const QFont& font, const QRawFont& face) {
    const QString asked = asked_family(font);
    const QString qt_family = QFontInfo(font).family();
    auto [family, foundry] = split_foundry(qt_family, asked);
    const QString behind = family_behind(family);
    // A literal name is the program's own, given to the faces of one family alone.
    if (behind != family)
        return {behind, foundry, qt_family};
    return {spelt_as_drawn(family, face), foundry, qt_family};
}

DrawnFace drawn_face(const QString& family, const QFont& base) {
    return drawn_face(face_asked_for(family, base));
}

QFont face_asked_for(const QString& family, const QFont& base) {
    QFont face(base);
    face.setFamilies({drawable_family(family)});
    return face;
}

std::optional<BitmapSize> bitmap_size(const QFont& font) {
    const QFontInfo face(font);
    if (QFontDatabase::isScalable(face.family(), face.styleName()) ||
        face.pixelSize() == asked_pixels(font))
        return std::nullopt;
    return BitmapSize{
        face.pixelSize(),
        qMax(qsizetype(1), QFontDatabase::pointSizes(face.family(), face.styleName()).size())};
}

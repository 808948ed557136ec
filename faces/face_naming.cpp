// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/face_naming.h"

#include "faces/drawable_family.h"
#include "fonts/font_names.h"
#include "platform/font_families.h"

namespace {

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

} // namespace

DrawnFace face_named(const QString& asked, const QString& qt_family, const QRawFont& face) {
    auto [family, foundry] = split_foundry(qt_family, asked);
    const QString behind = family_behind(family);
    // A literal name is the program's own, given to the faces of one family alone.
    if (behind != family)
        return {behind, foundry, qt_family};
    return {spelt_as_drawn(family, face), foundry, qt_family};
}

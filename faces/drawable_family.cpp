// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/drawable_family.h"

#include "faces/text_faces.h"
#include "fonts/renamed_font.h"
#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/fonts_log.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QSet>

#ifdef Q_OS_WIN
#include <qpa/qplatformfontdatabase.h>
#endif

namespace {

// Font files given to Qt this run, each once: a second registration of the same file would
// add its faces again, and memory with them.
struct Registrations {
    QSet<QString> files;                      // under their own family names
    QHash<QString, QString> literal_names;    // family -> the name its faces were given
    QHash<QString, QString> literal_families; // and back
    QSet<QPair<QString, int>> renamed_faces;  // (file, face) registered under such a name
    qsizetype count = 0;
};

Registrations& registrations() {
    static Registrations registered;
    return registered;
}

// Qt reads a family name as a pattern in two cases: "Name [Foundry]" (anything from the
// first '[' to the last ']' is taken as a foundry), and the generic names its font database
// lists itself, which stand for the system's default fonts. Any other name, commas and
// quotes included, is found as it is.
bool qt_takes_literally(const QString& family) {
    const qsizetype open = family.indexOf(u'[');
    if (open >= 0 && open < family.lastIndexOf(u']'))
        return false;
    for (const char* generic : {"Serif", "Sans Serif", "Monospace"}) {
        if (family.compare(QLatin1String(generic), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool qt_has(const QString& family) {
    // Styles exist only for a family Qt has fonts of; a lookup of one family, where
    // families() would copy them all.
    return !QFontDatabase::styles(family).isEmpty();
}

// Gives Qt the files of `family` it has not been given yet.
void register_files(const QList<FontFile>& files) {
    Registrations& registered = registrations();
    for (const FontFile& file : files) {
        if (registered.files.contains(file.path))
            continue;
        registered.files.insert(file.path);
        if (QFontDatabase::addApplicationFont(file.path) < 0)
            qCWarning(fonts_log).noquote() << "Qt could not read the font file" << file.path;
        ++registered.count;
    }
}

// Gives Qt the faces of `family` under a name of their own that Qt takes literally, each face
// once; that name, or nothing when no face could be given.
std::optional<QString> register_under_literal_name(const QString& family,
                                                   const QList<FontFile>& files) {
    Registrations& registered = registrations();
    QString& name = registered.literal_names[family];
    if (name.isEmpty()) {
        name = QStringLiteral("Typarium literal family %1").arg(registered.literal_names.size());
        registered.literal_families.insert(name, family);
        qCDebug(fonts_log).noquote().nospace()
            << "literal name: Qt would read the family \"" << family
            << "\" as a pattern, so its faces are given to Qt as \"" << name << '"';
    }
    for (const FontFile& file : files) {
        // fontconfig lists each named instance of a variable face as a font of its own, the
        // instance in the index's upper 16 bits; Qt adds every instance of a face it is given,
        // so the face is given once for all of them.
        const QPair<QString, int> face{file.path, file.face_index & 0xFFFF};
        if (registered.renamed_faces.contains(face))
            continue;
        registered.renamed_faces.insert(face);
        QFile source(file.path);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QByteArray renamed = renamed_font(source.readAll(), face.second, name);
        if (!renamed.isEmpty()) {
            if (QFontDatabase::addApplicationFontFromData(renamed) < 0) {
                qCWarning(fonts_log).noquote().nospace()
                    << "Qt could not read face " << face.second << " of " << file.path
                    << ", renamed \"" << name << '"';
            }
            ++registered.count;
        }
    }
    if (!qt_has(name))
        return std::nullopt;
    return name;
}

// Has Qt read the system's fonts again where the system gives no font files (Windows): Qt
// 6.4's Windows font database reads the installed families once and does not follow fonts
// installed or removed since. Reading them again costs a whole enumeration and drops every
// font Qt has cached, so it is done only when the system's listing differs from the one of
// the last reading; a family Qt cannot read at all then costs no more than a listing.
void reread_system_fonts_after_a_change() {
#ifdef Q_OS_WIN
    static QStringList listing_when_read;
    QStringList listing = system_font_families()();
    if (listing == listing_when_read)
        return;
    listing_when_read = std::move(listing);
    qCDebug(fonts_log) << "Qt reads the system's fonts again";
    QPlatformFontDatabase::repopulateFontDatabase();
    installed_fonts_changed();
#endif
}

} // namespace

QString drawable_family(const QString& family) {
    // The name Qt knows the family by (on Windows, GDI's name of at most 31 characters).
    QString known = name_known_to_system(family);
    const bool literal = qt_takes_literally(known);
    if (literal && qt_has(known))
        return known;
    // What the system draws for this name: the family itself when it is installed, so a
    // family Qt lacks is looked up among the files only when it is installed.
    QString closest = closest_installed_family(family);
    if (closest == family) {
        // Installed since Qt read the system's fonts, or named so that Qt would look for
        // something else: teach Qt its files, once, or where the system gives none, have Qt
        // read the system's fonts again.
        const QList<FontFile> files = font_files_of_family(family);
        if (literal) {
            if (files.isEmpty())
                reread_system_fonts_after_a_change();
            register_files(files);
            if (qt_has(known))
                return known;
        } else if (const auto name = register_under_literal_name(family, files)) {
            return *name;
        }
    }
    // A family drawn in place of another is never a symbol font.
    if (closest.compare(family, Qt::CaseInsensitive) != 0)
        closest = text_substitute(family, closest);
    return closest.isEmpty() ? family : name_known_to_system(closest);
}

QString family_behind(const QString& drawable) {
    return registrations().literal_families.value(drawable, drawable);
}

bool family_installed(const QString& family) {
    const QString known = name_known_to_system(family);
    return !font_files_of_family(family).isEmpty() || (qt_takes_literally(known) && qt_has(known));
}

qsizetype font_registrations() {
    return registrations().count;
}

FontsState fonts_state() {
    return {installed_fonts_changes(), font_registrations()};
}

QFont sample_font(const QString& family, int points) {
    QFont font;
    font.setFamilies({drawable_family(family)});
    font.setPointSize(points);
    return font;
}

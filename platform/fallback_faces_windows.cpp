// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/distinct_characters.h"
#include "platform/font_families.h"
#include "platform/gdi_sized_face.h"

#include <QSet>
#include <windows.h>

// Qt 6.4's Windows font database falls back, for a character the drawn face lacks, to the
// families QWindowsFontDatabase::fallbacksForFamily() names, those its font database knows:
// the family of the default style hint ("MS Shell Dlg 2"), the user's EUDC font, a few
// families of wide coverage by the user's language, "Segoe UI Emoji" and "Segoe UI Symbol",
// then every family it knows, in its database's order (sorted by name, letter case aside).
// It knows the families GDI lists and the system's message font, which it registers itself.
// Any of them may be damaged, so the face check is to see them all, in that order. The EUDC
// font, a file the registry names (HKCU\EUDC\1252), is not looked up here.

namespace {

// QWindowsFontDatabaseBase::extraTryFontsForFamily()'s families, by the user's language.
QStringList wide_coverage_families() {
    const LANGID language = GetUserDefaultLangID();
    switch (PRIMARYLANGID(language)) {
    case LANG_CHINESE:
        if (language == 0x0804 || language == 0x1004) // mainland China and Singapore
            return {QStringLiteral("SimSun"),       QStringLiteral("Arial"),
                    QStringLiteral("PMingLiU"),     QStringLiteral("Gulim"),
                    QStringLiteral("MS UI Gothic"), QStringLiteral("Arial Unicode MS")};
        return {QStringLiteral("PMingLiU"),     QStringLiteral("Arial"),
                QStringLiteral("SimSun"),       QStringLiteral("Gulim"),
                QStringLiteral("MS UI Gothic"), QStringLiteral("Arial Unicode MS")};
    case LANG_JAPANESE:
        return {QStringLiteral("Yu Gothic UI"),    QStringLiteral("MS UI Gothic"),
                QStringLiteral("Arial"),           QStringLiteral("Gulim"),
                QStringLiteral("SimSun"),          QStringLiteral("PMingLiU"),
                QStringLiteral("Arial Unicode MS")};
    case LANG_KOREAN:
        return {QStringLiteral("Gulim"),        QStringLiteral("Arial"),
                QStringLiteral("PMingLiU"),     QStringLiteral("SimSun"),
                QStringLiteral("MS UI Gothic"), QStringLiteral("Arial Unicode MS")};
    default:
        return {QStringLiteral("Arial"),    QStringLiteral("MS UI Gothic"),
                QStringLiteral("Gulim"),    QStringLiteral("SimSun"),
                QStringLiteral("PMingLiU"), QStringLiteral("Arial Unicode MS")};
    }
}

// The family of the system's message font, which Qt takes for its default font and registers
// among its families where GDI does not list it.
QString message_font_family() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return {};
    return QString::fromWCharArray(metrics.lfMessageFont.lfFaceName);
}

// Qt's fallback order for every family, as the names the listing gives.
QStringList fallback_order() {
    QStringList known = system_font_families()();
    const QString message_font = message_font_family();
    if (!message_font.isEmpty())
        known.append(message_font);
    QSet<QString> seen;
    QStringList sorted;
    for (const QString& family : known) {
        if (!seen.contains(family.toCaseFolded())) {
            seen.insert(family.toCaseFolded());
            sorted.append(family);
        }
    }
    sorted.sort(Qt::CaseInsensitive);
    QStringList order;
    for (const QString& family :
         QStringList{QStringLiteral("MS Shell Dlg 2")} + wide_coverage_families() +
             QStringList{QStringLiteral("Segoe UI Emoji"), QStringLiteral("Segoe UI Symbol")}) {
        if (seen.contains(family.toCaseFolded()))
            order.append(family);
    }
    for (const QString& family : sorted) {
        if (!order.contains(family, Qt::CaseInsensitive))
            order.append(family);
    }
    return order;
}

// The characters of `characters` that GDI's font for `family` has: every one past U+FFFF,
// which GDI does not look up by one UTF-16 unit (the face check passes them too).
QString characters_had(const QString& family, const QList<char32_t>& characters) {
    const GdiSizedFace face(family, 16);
    QString had;
    for (const char32_t character : characters) {
        if (character > 0xFFFF || face.glyph_of(character))
            had.append(QString::fromUcs4(&character, 1));
    }
    return had;
}

} // namespace

QList<FallbackFace> fallback_faces(const QString& family, QStringView text) {
    const QList<char32_t> characters = distinct_characters(text);
    QList<FallbackFace> faces;
    if (characters.isEmpty())
        return faces;
    const QStringList order = fallback_order();
    for (qsizetype rank = 0; rank < order.size(); ++rank) {
        if (order[rank].compare(family, Qt::CaseInsensitive) == 0)
            continue;
        const QString had = characters_had(order[rank], characters);
        if (!had.isEmpty())
            faces.append({order[rank], had, rank});
    }
    return faces;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/text_faces.h"

#include "platform/font_families.h"
#include "platform/fonts_log.h"
#include "platform/symbol_font.h"

// Keeps symbol fonts from replacing a text's own font. One predicate decides whether a family, or
// one style of it, may stand in, and the substitute search applies it first to the system's
// choice, then to its fallbacks and last to the installed families.
bool draws_symbols_for_letters(const QString& family) {
    return is_symbol_family(family);
}

bool may_stand_in_for_text(const QString& family, const QString& style) {
    return style.isEmpty() ? !is_symbol_family(family) : !is_symbol_face(family, style);
}

QString text_substitute(const QString& family, const QString& substitute, QStringView text,
                        const QString& substitute_style) {
    // An empty substitute is handed back as it is, without a search.
    if (substitute.isEmpty() || may_stand_in_for_text(substitute, substitute_style))
        return substitute;
    const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString chosen;
    for (const FallbackFace& fallback : fallback_faces(family, text.isEmpty() ? letters : text)) {
        // Candidates come without a style, so the whole family is judged here, unlike the
        // substitute above.
        if (may_stand_in_for_text(fallback.family)) {
            chosen = fallback.family;
            break;
        }
    }
    // Where no fallback of the system may stand in, the installed families as listed.
    if (chosen.isEmpty()) {
        // The first call gives the lister, the second its list of families.
        for (const QString& installed : system_font_families()()) {
            if (may_stand_in_for_text(installed)) {
                chosen = installed;
                break;
            }
        }
    }
    qCDebug(fonts_log).noquote().nospace()
        << "the system draws " << family << " in " << substitute
        << ", a symbol font; text is drawn in "
        << (chosen.isEmpty() ? QStringLiteral("it all the same: every installed family is one")
                             : chosen)
        << " instead";
    return chosen.isEmpty() ? substitute : chosen;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/gdi_sized_face.h"

#include <QHash>
#include <QList>
#include <cmath>
#include <windows.h>

// Qt draws text with GDI where the device pixel ratio is 1 and with DirectWrite where it is
// not. Either way a glyph up to 64 device pixels per em is drawn into an image of its black
// box first (with GDI, a DIB section of the box and a margin), and Qt 6.4 ends the program
// (qFatal in QWindowsNativeImage) when Windows cannot create that image, as for a glyph
// absurdly large for its size; DirectWrite's glyph path has faults of its own with such
// bounds. GDI gives a glyph's black box without drawing it (GetGlyphOutlineW, GGO_METRICS),
// so a glyph is judged by it before Qt draws it: one whose metrics GDI cannot give, or more
// than 32 ems wide or tall, is damaged. No sound glyph comes near, and the bound keeps an
// image of the glyph far below what Windows can create.

namespace {

// A glyph more than this many ems wide or tall is damaged.
constexpr LONG largest_ems = 32;

struct Verdict {
    QString family;
    int device_pixels = 0;
    char32_t character = 0;
    bool operator==(const Verdict&) const = default;
};

size_t qHash(const Verdict& key, size_t seed = 0) {
    return qHashMulti(seed, key.family, key.device_pixels, key.character);
}

// Whether `face` draws `character` cleanly: true where it lacks the character (another font
// draws it) or GDI cannot look it up by one UTF-16 unit.
bool character_sound(const GdiSizedFace& face, char32_t character, LONG largest) {
    if (character > 0xFFFF)
        return true;
    const std::optional<WORD> glyph = face.glyph_of(character);
    if (!glyph)
        return true;
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (GetGlyphOutlineW(face.context(), *glyph, GGO_METRICS | GGO_GLYPH_INDEX, &metrics, 0,
                         nullptr, &identity) == GDI_ERROR)
        return false;
    return LONG(metrics.gmBlackBoxX) <= largest && LONG(metrics.gmBlackBoxY) <= largest;
}

// Verdicts per family, size and character, and what was done.
struct Check {
    QHash<Verdict, bool> verdicts;
    qsizetype limit = qsizetype(1) << 18;
    quint64 changes = 0;
    FaceCheckCounts counts;
};

Check& check() {
    static Check kept;
    return kept;
}

} // namespace

bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                   QStringView text, const QString&, const QString&) {
    QHash<Verdict, bool>& verdicts = check().verdicts;
    if (verdicts.size() >= check().limit)
        verdicts.clear();
    const int device_pixels = qMax(1, int(std::lround(pixel_size * device_pixel_ratio)));
    QList<char32_t> unjudged;
    for (const char32_t character : text.toUcs4()) {
        const auto known = verdicts.constFind({family, device_pixels, character});
        if (known == verdicts.constEnd())
            unjudged.append(character);
        else if (!*known)
            return false;
    }
    if (unjudged.isEmpty())
        return true;
    const GdiSizedFace face(family, device_pixels);
    if (!face.usable())
        return true;
    ++check().counts.faces_opened;
    const LONG largest = LONG(device_pixels) * largest_ems;
    bool clean = true;
    for (const char32_t character : unjudged) {
        const bool sound = character_sound(face, character, largest);
        ++check().counts.glyphs_checked;
        verdicts.insert({family, device_pixels, character}, sound);
        clean = clean && sound;
    }
    return clean;
}

// A family's fonts replaced under the same name are judged afresh.
void installed_fonts_changed() {
    ++check().changes;
    check().verdicts.clear();
}

quint64 installed_fonts_changes() {
    return check().changes;
}

FaceCheckCounts face_check_counts() {
    FaceCheckCounts counts = check().counts;
    counts.verdicts_kept = check().verdicts.size();
    return counts;
}

void limit_face_check(qsizetype verdicts, qsizetype) {
    check().limit = qMax<qsizetype>(1, verdicts);
    check().verdicts.clear();
}

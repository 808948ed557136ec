// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/resolved_face.h"

#include "faces/drawable_family.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

namespace {

// The name `font` asks Qt for.
QString asked_family(const QFont& font) {
    // Only the first of several families counts; the single family name serves where no list is
    // set.
    return font.families().isEmpty() ? font.family() : font.families().constFirst();
}

ResolvedFace resolve(const QFont& font) {
    ResolvedFace face;
    face.font = font;
    face.raw = QRawFont::fromFont(face.font);
    const QFontInfo info(face.font);
    face.style = info.styleName();
    face.fixed_pitch = info.fixedPitch();
    face.pixels = info.pixelSize();
    // Without a valid raw face, the whole pixel size from QFontInfo stands in.
    face.pixel_size = face.raw.isValid() ? face.raw.pixelSize() : face.pixels;
    face.drawn = face_named(asked_family(face.font), info.family(), face.raw);
    return face;
}

// The fonts resolved since the installed fonts or the faces given to Qt last changed.
class Resolutions {
public:
    ResolvedFace of(const QFont& font) {
        // Checked on each lookup, because after a change the same font may resolve to another
        // face; all entries go at once.
        if (const FontsState now = fonts_state(); now != state_) {
            state_ = now;
            faces_.clear();
        }
        if (const auto known = faces_.constFind(font); known != faces_.cend())
            return *known;
        ResolvedFace face = resolve(font);
        // Nothing is evicted singly: with 256 fonts kept, the next new one empties the map and
        // becomes its only entry.
        if (faces_.size() >= most_kept)
            faces_.clear();
        faces_.insert(font, face);
        return face;
    }

private:
    static constexpr qsizetype most_kept = 256;
    FontsState state_{~quint64(0), -1};
    QHash<QFont, ResolvedFace> faces_;
};

// The pixel size Qt asks a face for when `font` is drawn on no particular device.
int asked_pixels(const QFont& font) {
    // Qt gives -1 here for a font sized in points, which is converted below.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = qRound(screen->logicalDotsPerInchY());
    // A point is 1/72 inch, so 12 pt at 96 dpi gives 12 * 96 / 72 = 16 pixels.
    return qRound(font.pointSizeF() * dpi / 72);
}

} // namespace

ResolvedFace resolved_face(const QFont& font) {
    // One instance for the whole program, so the functions below reuse each other's resolutions.
    static Resolutions kept;
    return kept.of(font);
}

DrawnFace drawn_face(const QFont& font) {
    return resolved_face(font).drawn;
}

QRawFont single_face(const QFont& face) {
    return resolved_face(face).raw;
}

std::optional<BitmapSize> bitmap_size(const QFont& font) {
    const ResolvedFace face = resolved_face(font);
    // A fixed-size face counts only when its size differs: asked for 16 pixels and drawn at 13, it
    // is reported with 13.
    if (QFontDatabase::isScalable(face.drawn.qt_family, face.style) ||
        face.pixels == asked_pixels(font))
        return std::nullopt;
    return BitmapSize{
        face.pixels,
        qMax(qsizetype(1), QFontDatabase::pointSizes(face.drawn.qt_family, face.style).size())};
}

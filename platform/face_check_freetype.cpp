// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/fonts_log.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_LCD_FILTER_H
#include FT_OUTLINE_H
#include <memory>

// The toolkit is Qt's FreeType engine (QFontEngineFT). For a glyph drawn from its glyph
// cache, which is every glyph up to 64 device pixels per em, it
// - sets the character size to the pixel size it was asked for (in 26.6, rounded) and a
//   transformation of the device pixel ratio, so the glyph is hinted at the pixel size and
//   then scaled to device pixels;
// - loads the glyph with the flags of the system's hint style (none, slight, medium or full,
//   the last two alike), for a black-and-white target when anti-aliasing is off, with the
//   auto-hinter when the system asks for it; it loads embedded bitmaps only in black and white
//   at a ratio of 1; it retries without bitmaps, and with the auto-hinter after an error of the
//   font's own hinting program;
// - places the glyph at a quarter-pixel position, unless in black and white;
// - renders it anti-aliased (normal, or light for slight hinting), sub-pixel (horizontal or
//   vertical) or in black and white, with FreeType's default LCD filter;
// - and copies the rendered bitmap without looking at the render's result: a glyph whose
//   rendering fails leaves a bitmap of some width and height and no pixels, and the copy
//   crashes. A glyph that fails to load is left out, which is harmless, but it is a damaged
//   glyph all the same and counts as failing here.
// Every one of those ways is tried here, each distinct outline rendered once per mode. Bigger
// glyphs Qt draws as outlines without rendering them: there only the loads are tried, and a
// glyph absurdly large for its size fails. Qt's environment may raise that limit
// (QT_MAX_CACHED_GLYPH_SIZE); the check follows it.

namespace {

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using Glyph = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;

// Qt's horizontal sub-pixel positions, in 26.6.
constexpr FT_Pos subpixel_positions[] = {0, 16, 32, 48};

// A glyph more than this many ems wide or tall is damaged: no sound glyph comes near. It is
// taken as failing without rendering it, which would cost the check itself that much memory.
constexpr FT_Pos largest_ems = 32;
// Nor does FreeType render a glyph wider or taller than this many pixels.
constexpr FT_Pos largest_pixels = 1 << 15;
// A glyph image within this many pixels each way has too few cells in a row of pixels for the
// renderer's pool to overflow, which is what a quarter-pixel move could change; it is
// rendered at one position.
constexpr FT_Pos small_pixels = 128;

// The largest size in device pixels per em Qt renders glyphs at, as QFontEngineFT and
// QPaintEngineEx decide: bigger glyphs are drawn as outlines, never rendered by FreeType.
double largest_rendered_size() {
    static const double largest =
        qMax(64, qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE"));
    return largest;
}

enum class Hinting { full, slight, none };

struct Load {
    Hinting hinting;
    bool black_and_white;
    bool autohint;
};

// Every way Qt loads a glyph: QFontEngineFT::loadFlags.
constexpr Load loads[] = {
    {Hinting::full, false, false},  {Hinting::full, false, true},    {Hinting::full, true, false},
    {Hinting::full, true, true},    {Hinting::slight, false, false}, {Hinting::slight, false, true},
    {Hinting::slight, true, false}, {Hinting::slight, true, true},   {Hinting::none, false, false},
    {Hinting::none, true, false},
};

FT_Int32 load_flags(const Load& load, bool transformed) {
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (load.hinting == Hinting::none)
        flags |= FT_LOAD_NO_HINTING;
    else if (load.black_and_white)
        flags |= FT_LOAD_TARGET_MONO;
    else
        flags |= load.hinting == Hinting::slight ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
    if (load.autohint)
        flags |= FT_LOAD_FORCE_AUTOHINT;
    if (transformed || !load.black_and_white)
        flags |= FT_LOAD_NO_BITMAP;
    return flags;
}

// Loads `glyph` into the face's slot as QFontEngineFT::loadGlyph does, retries included.
FT_Error load_as_qt(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
    FT_Error error = FT_Load_Glyph(face, glyph, flags);
    if (error != 0 && (flags & FT_LOAD_NO_BITMAP) != 0) {
        flags &= ~FT_LOAD_NO_BITMAP;
        error = FT_Load_Glyph(face, glyph, flags);
    }
    if (error == FT_Err_Too_Few_Arguments || error == FT_Err_Execution_Too_Long)
        error = FT_Load_Glyph(face, glyph, static_cast<FT_Int32>(flags | FT_LOAD_FORCE_AUTOHINT));
    return error;
}

// Whether a copy of `loaded`, moved right by `offset`, renders in `mode`.
bool renders(FT_Glyph loaded, FT_Render_Mode mode, FT_Pos offset) {
    FT_Glyph copy = nullptr;
    if (FT_Glyph_Copy(loaded, &copy) != 0)
        return false;
    Glyph owned(copy);
    if (offset != 0 && copy->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Vector delta{offset, 0};
        FT_Glyph_Transform(copy, nullptr, &delta);
    }
    if (FT_Glyph_To_Bitmap(&copy, mode, nullptr, 1) != 0)
        return false;
    static_cast<void>(owned.release()); // FT_Glyph_To_Bitmap destroyed the outline
    owned.reset(copy);                  // and replaced it with the bitmap
    return true;
}

// One outline rendered in one mode: each is rendered once, whichever ways loaded it.
using Rendering = QPair<size_t, int>;

size_t outline_hash(const FT_Outline& outline) {
    size_t hash =
        qHashBits(outline.points, sizeof(FT_Vector) * size_t(qMax<short>(0, outline.n_points)));
    hash = qHashBits(outline.tags, size_t(qMax<short>(0, outline.n_points)), hash);
    return qHashBits(outline.contours, sizeof(short) * size_t(qMax<short>(0, outline.n_contours)),
                     hash);
}

// Whether `glyph` of `face`, sized to `ppem` device pixels per em and transformed already,
// loads and renders in every way Qt may load and render it.
bool glyph_renders(FT_Face face, FT_UInt glyph, double ppem, bool transformed) {
    const bool rendered = ppem <= largest_rendered_size();
    const FT_Pos largest = qMin(largest_pixels, FT_Pos(std::ceil(ppem)) * largest_ems);
    QSet<Rendering> done;
    for (const Load& load : loads) {
        if (load_as_qt(face, glyph, load_flags(load, transformed)) != 0)
            return false;
        const FT_GlyphSlot slot = face->glyph;
        bool small = true;
        size_t hash = 0;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            const FT_Pos width = (box.xMax - box.xMin) >> 6;
            const FT_Pos height = (box.yMax - box.yMin) >> 6;
            if (width > largest || height > largest)
                return false;
            small = width <= small_pixels && height <= small_pixels;
            hash = outline_hash(slot->outline);
        }
        if (!rendered)
            continue;
        FT_Glyph loaded = nullptr;
        if (FT_Get_Glyph(slot, &loaded) != 0)
            return false;
        const Glyph owned(loaded);
        QList<FT_Render_Mode> modes{FT_RENDER_MODE_MONO};
        if (!load.black_and_white)
            modes = {load.hinting == Hinting::slight ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL,
                     FT_RENDER_MODE_LCD, FT_RENDER_MODE_LCD_V};
        for (const FT_Render_Mode mode : std::as_const(modes)) {
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (done.contains({hash, int(mode)}))
                    continue;
                done.insert({hash, int(mode)});
            }
            const bool positioned = !load.black_and_white && !small;
            for (const FT_Pos offset : subpixel_positions) {
                if (!renders(loaded, mode, offset))
                    return false;
                if (!positioned)
                    break;
            }
        }
    }
    return true;
}

// Per character of one family at one size and ratio: whether its glyph renders.
using Verdicts = QHash<char32_t, bool>;

class FaceCheck {
public:
    FaceCheck() {
        if (FT_Init_FreeType(&library_) == 0)
            FT_Library_SetLcdFilter(library_, FT_LCD_FILTER_DEFAULT);
    }
    FaceCheck(const FaceCheck&) = delete;
    FaceCheck& operator=(const FaceCheck&) = delete;
    ~FaceCheck() {
        if (library_)
            FT_Done_FreeType(library_);
    }

    bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                       QStringView text, const QString& foundry) {
        // As Qt sets them: the size in 26.6, the ratio in 16.16.
        const FT_F26Dot6 size = qMax(FT_F26Dot6(64), FT_F26Dot6(std::lround(pixel_size * 64)));
        const FT_Fixed scale =
            device_pixel_ratio > 0 ? FT_Fixed(device_pixel_ratio * 65536) : FT_Fixed(65536);
        Verdicts& verdicts = verdicts_[{family, foundry}][{size, scale}];
        QSet<char32_t> unchecked;
        for (const char32_t character : text.toUcs4()) {
            const auto verdict = verdicts.constFind(character);
            if (verdict == verdicts.cend())
                unchecked.insert(character);
            else if (!*verdict)
                return false;
        }
        if (unchecked.isEmpty())
            return true;
        for (const char32_t character : std::as_const(unchecked))
            verdicts.insert(character, true);
        if (!library_)
            return true;
        // The files are those of the current listing, looked up once per listing.
        for (const FontFile& file : font_files_drawn_for(family, foundry)) {
            FT_Face opened = nullptr;
            if (FT_New_Face(library_, QFile::encodeName(file.path).constData(), file.face_index,
                            &opened) != 0)
                continue; // a file the toolkit cannot open either is never drawn
            const Face face(opened);
            if (FT_Set_Char_Size(face.get(), size, size, 0, 0) != 0)
                continue;
            FT_Matrix matrix{scale, 0, 0, scale};
            FT_Set_Transform(face.get(), &matrix, nullptr);
            const double ppem =
                static_cast<double>(size) / 64.0 * static_cast<double>(scale) / 65536.0;
            for (const char32_t character : std::as_const(unchecked)) {
                const FT_UInt glyph = FT_Get_Char_Index(face.get(), character);
                if (glyph != 0 && !glyph_renders(face.get(), glyph, ppem, scale != 65536)) {
                    // One failing character is enough; the others stay unchecked.
                    verdicts.insert(character, false);
                    qCDebug(fonts_log).noquote().nospace()
                        << "refused the face " << family
                        << (foundry.isEmpty() ? QString() : " [" + foundry + "]") << " ("
                        << file.path << ") at " << pixel_size << " px, device pixel ratio "
                        << device_pixel_ratio << ": the glyph of "
                        << QString::fromUcs4(&character, 1) << " (U+"
                        << QString::number(character, 16).toUpper().rightJustified(4, u'0')
                        << ") fails to render";
                    for (const char32_t other : std::as_const(unchecked)) {
                        if (other != character && verdicts.value(other))
                            verdicts.remove(other);
                    }
                    return false;
                }
            }
        }
        return true;
    }

private:
    FT_Library library_ = nullptr;
    QHash<std::pair<QString, QString>, QHash<QPair<FT_F26Dot6, FT_Fixed>, Verdicts>> verdicts_;
};

} // namespace

bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                   QStringView text, const QString& foundry) {
    static FaceCheck check;
    return check.draws_cleanly(family, pixel_size, device_pixel_ratio, text, foundry);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/distinct_characters.h"
#include "platform/face_check.h"
#include "platform/file_stamp.h"
#include "platform/font_families.h"
#include "platform/font_file_facts.h"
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
#include FT_SIZES_H
#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

// A thread checks this many glyphs at least: below that, opening the face for it costs more
// than it saves.
constexpr size_t least_glyphs_per_thread = 32;
constexpr unsigned most_threads = 8;

// How many threads may share a face's glyphs: asked of the system once, since glibc reads
// /sys/devices/system/cpu/online at every std::thread::hardware_concurrency() call, and the
// check runs at every step to a family not drawn before.
size_t most_glyph_threads() {
    static const size_t most = std::clamp(std::thread::hardware_concurrency(), 1U, most_threads);
    return most;
}

// Whether each of `glyphs` renders, in `face` as it is sized and transformed (`ppem`, and
// whether transformed); the face's file is `file`. Many glyphs are split between threads:
// FreeType's objects are not shared between threads, so each further thread opens the file
// in a FreeType library of its own and sizes it as `face` is (FT_Set_Char_Size to `size`,
// the transformation of `scale`). A glyph a thread could not check is checked here after.
std::vector<char> glyphs_render(FT_Face face, const FontFile& file,
                                const std::vector<FT_UInt>& glyphs, FT_F26Dot6 size,
                                FT_Fixed scale) {
    const double ppem = static_cast<double>(size) / 64.0 * static_cast<double>(scale) / 65536.0;
    const bool transformed = scale != 65536;
    const size_t threads =
        std::clamp<size_t>(glyphs.size() / least_glyphs_per_thread, 1, most_glyph_threads());
    std::vector<char> renders(glyphs.size(), 0);
    std::vector<char> checked(glyphs.size(), 0);
    const auto check = [&](FT_Face sized, size_t part) {
        for (size_t at = glyphs.size() * part / threads; at < glyphs.size() * (part + 1) / threads;
             ++at) {
            renders[at] = glyph_renders(sized, glyphs[at], ppem, transformed) ? 1 : 0;
            checked[at] = 1;
        }
    };
    const QByteArray path = QFile::encodeName(file.path);
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < threads; ++part) {
        // A part whose thread cannot be started is checked here after the others.
        try {
            helpers.emplace_back([&, part] {
                FT_Library library = nullptr;
                if (FT_Init_FreeType(&library) != 0)
                    return;
                FT_Library_SetLcdFilter(library, FT_LCD_FILTER_DEFAULT);
                FT_Face own = nullptr;
                if (FT_New_Face(library, path.constData(), file.face_index, &own) == 0) {
                    FT_Matrix matrix{scale, 0, 0, scale};
                    if (FT_Set_Char_Size(own, size, size, 0, 0) == 0) {
                        FT_Set_Transform(own, &matrix, nullptr);
                        check(own, part);
                    }
                    FT_Done_Face(own);
                }
                FT_Done_FreeType(library);
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    check(face, 0);
    for (std::thread& helper : helpers)
        helper.join();
    for (size_t at = 0; at < glyphs.size(); ++at) {
        if (!checked[at])
            renders[at] = glyph_renders(face, glyphs[at], ppem, transformed) ? 1 : 0;
    }
    return renders;
}

// Everything the check remembers goes through one bounded memo: a face's glyph for a
// character (size and scale 0) and whether a glyph of a face renders at a size and scale.
struct MemoKey {
    quint32 face = 0; // the face's number in FaceCheck::records_
    quint32 code = 0; // a character, or a glyph
    qint32 size = 0;  // 26.6, as Qt sets it; 0 for a character's glyph
    qint32 scale = 0; // 16.16
    bool operator==(const MemoKey&) const = default;
};

size_t qHash(const MemoKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.face, key.code, key.size, key.scale);
}

// A map of at most `limit` entries that forgets the least recently used first, in halves: the
// entries of the older half are dropped when the newer one is full, and one looked up in the
// older half moves to the newer one.
class BoundedMemo {
public:
    std::optional<quint32> find(const MemoKey& key) {
        if (const auto found = newer_.constFind(key); found != newer_.cend())
            return *found;
        const auto found = older_.constFind(key);
        if (found == older_.cend())
            return std::nullopt;
        const quint32 value = *found;
        insert(key, value);
        return value;
    }
    void insert(const MemoKey& key, quint32 value) {
        if (newer_.size() >= qMax<qsizetype>(1, limit_ / 2)) {
            older_ = std::move(newer_);
            newer_ = {};
        }
        newer_.insert(key, value);
    }
    qsizetype size() const { return newer_.size() + older_.size(); }
    void set_limit(qsizetype limit) {
        limit_ = limit;
        newer_.clear();
        older_.clear();
    }

private:
    qsizetype limit_ = qsizetype(1) << 18;
    QHash<MemoKey, quint32> newer_;
    QHash<MemoKey, quint32> older_;
};

// One face of a font file as it was when first checked.
struct FaceRecord {
    FontFile file;
    FileStamp stamp;
    bool unopenable = false; // FreeType cannot open it (nor can the toolkit draw it)
};

// A face kept open, with the sizes set on it so far (each a size object of its own, whose
// hinting program ran once).
struct OpenFace {
    quint32 id = 0;
    Face face;
    struct SetSize {
        FT_F26Dot6 size;
        FT_Size object;
    };
    std::vector<SetSize> sizes; // least recently used first
};

constexpr size_t sizes_per_face = 4;

class FaceCheck {
public:
    FaceCheck() {
        if (const FT_Error error = FT_Init_FreeType(&library_); error != 0) {
            library_ = nullptr;
            // Without FreeType no face can be checked, so every face passes, as on Windows.
            qCWarning(fonts_log, "FreeType could not be started (error %d): faces drawn unchecked",
                      error);
            return;
        }
        FT_Library_SetLcdFilter(library_, FT_LCD_FILTER_DEFAULT);
    }
    FaceCheck(const FaceCheck&) = delete;
    FaceCheck& operator=(const FaceCheck&) = delete;
    ~FaceCheck() {
        open_.clear(); // the faces before their library
        if (library_)
            FT_Done_FreeType(library_);
    }

    bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                       QStringView text, const QString& foundry, const QString& style) {
        if (!library_ || text.isEmpty())
            return true;
        // As Qt sets them: the size in 26.6, the ratio in 16.16.
        const FT_F26Dot6 size = qMax(FT_F26Dot6(64), FT_F26Dot6(std::lround(pixel_size * 64)));
        const FT_Fixed scale =
            device_pixel_ratio > 0 ? FT_Fixed(device_pixel_ratio * 65536) : FT_Fixed(65536);
        const QList<char32_t> characters = distinct_characters(text);
        // Looked up before any face is used: the look-up may have the listing load a changed
        // configuration, which closes the faces of changed files.
        const QList<FontFile> files = files_for(family, foundry);
        for (const quint32 id : faces_in_style(files, style, family)) {
            const FontFile& file = records_[id].file;
            OpenFace* open = nullptr;
            // The glyphs not checked before at this size, each once, in the order of the text.
            std::vector<FT_UInt> unchecked;
            std::vector<char32_t> unchecked_characters;
            QSet<FT_UInt> seen;
            bool drawable = true;
            for (const char32_t character : std::as_const(characters)) {
                const std::optional<quint32> glyph = glyph_of(id, open, character);
                if (!glyph) {
                    drawable = false; // a file the toolkit cannot open is never drawn
                    break;
                }
                if (*glyph == 0 || seen.contains(*glyph))
                    continue;
                seen.insert(*glyph);
                if (const auto known = memo_.find({id, *glyph, qint32(size), qint32(scale)})) {
                    if (*known == 0)
                        return false;
                    continue;
                }
                unchecked.push_back(*glyph);
                unchecked_characters.push_back(character);
            }
            if (!drawable || unchecked.empty())
                continue;
            if (!open && !(open = opened(id)))
                continue;
            if (!sized(*open, size, scale))
                continue; // nor one it cannot size
            const std::vector<char> renders =
                glyphs_render(open->face.get(), file, unchecked, size, scale);
            counts_.glyphs_checked += qsizetype(unchecked.size());
            const char32_t* failing = nullptr;
            for (size_t at = 0; at < unchecked.size(); ++at) {
                memo_.insert({id, unchecked[at], qint32(size), qint32(scale)}, renders[at]);
                if (renders[at] == 0 && !failing)
                    failing = &unchecked_characters[at];
            }
            if (failing) {
                qCDebug(fonts_log).noquote().nospace()
                    << "refused the face " << family
                    << (foundry.isEmpty() ? QString() : " [" + foundry + "]") << " (" << file.path
                    << ") at " << pixel_size << " px, device pixel ratio " << device_pixel_ratio
                    << ": the glyph of " << QString::fromUcs4(failing, 1) << " (U+"
                    << QString::number(*failing, 16).toUpper().rightJustified(4, u'0')
                    << ") fails to render";
                return false;
            }
        }
        return true;
    }

    void installed_fonts_changed() {
        ++changes_;
        files_.clear();
        drop_changed_font_file_facts();
        qsizetype dropped = 0;
        for (auto known = ids_.begin(); known != ids_.end();) {
            FaceRecord& record = records_[known.value()];
            if (stamp_of(record.file.path) == record.stamp) {
                ++known;
                continue;
            }
            // Its verdicts are no longer reached: the file gets a new number when it is checked
            // again, and the old entries leave the memo as it fills.
            close(known.value());
            known = ids_.erase(known);
            ++dropped;
        }
        if (dropped > 0)
            qCDebug(fonts_log, "dropped the face checks of %lld changed font files",
                    static_cast<long long>(dropped));
    }

    quint64 changes() const { return changes_; }

    FaceCheckCounts counts() const {
        FaceCheckCounts counts = counts_;
        counts.verdicts_kept = memo_.size();
        counts.faces_open = qsizetype(open_.size());
        return counts;
    }

    void limit(qsizetype verdicts, qsizetype open_faces) {
        memo_.set_limit(verdicts);
        open_limit_ = size_t(qMax<qsizetype>(1, open_faces));
        while (open_.size() > open_limit_)
            open_.erase(open_.begin());
    }

private:
    const QList<FontFile>& files_for(const QString& family, const QString& foundry) {
        const std::pair<QString, QString> key{family, foundry};
        if (const auto known = files_.constFind(key); known != files_.cend())
            return *known;
        return *files_.insert(key, font_files_drawn_for(family, foundry));
    }

    // The faces of `files` whose style is `style`: the toolkit picks one face of a family for
    // a style, the rest (bold, italic, condensed, …) are never drawn for it. All of them where
    // `style` is empty or none has it. A family of one file has that face drawn whatever the
    // style, so its style name is not read (a reading opens the file once more).
    QList<quint32> faces_in_style(const QList<FontFile>& files, const QString& style,
                                  const QString& family) {
        const QList<FontFile> styled = style.isEmpty() || files.size() < 2
                                           ? QList<FontFile>{}
                                           : font_files_in_style(files, style);
        if (styled.isEmpty() && !style.isEmpty() && files.size() >= 2)
            qCDebug(fonts_log).noquote().nospace()
                << "no face of " << family << " has the style " << style
                << " of the face drawn; every face of it is checked";
        QList<quint32> ids;
        for (const FontFile& file : styled.isEmpty() ? files : styled)
            ids.append(record_for(file));
        return ids;
    }

    quint32 record_for(const FontFile& file) {
        const QPair<QString, int> key{file.path, file.face_index};
        if (const auto known = ids_.constFind(key); known != ids_.cend())
            return *known;
        const auto id = quint32(records_.size());
        records_.push_back({file, stamp_of(file.path), false});
        ids_.insert(key, id);
        return id;
    }

    // The glyph the face numbered `face` maps `character` to (0 where it lacks it): remembered,
    // or looked up now. Nothing where the face cannot be opened. `open` is the face once
    // opened here.
    std::optional<quint32> glyph_of(quint32 face, OpenFace*& open, char32_t character) {
        if (const std::optional<quint32> known = memo_.find({face, quint32(character), 0, 0}))
            return known;
        if (!open && !(open = opened(face)))
            return std::nullopt;
        const quint32 glyph = FT_Get_Char_Index(open->face.get(), character);
        memo_.insert({face, quint32(character), 0, 0}, glyph);
        return glyph;
    }

    // The face numbered `id`, open, as most recently used; nullptr where it cannot be opened.
    OpenFace* opened(quint32 id) {
        for (auto face = open_.begin(); face != open_.end(); ++face) {
            if ((*face)->id != id)
                continue;
            std::rotate(face, face + 1, open_.end());
            return open_.back().get();
        }
        FaceRecord& record = records_[id];
        if (record.unopenable)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, QFile::encodeName(record.file.path).constData(),
                        record.file.face_index, &face) != 0) {
            record.unopenable = true;
            return nullptr;
        }
        ++counts_.faces_opened;
        if (open_.size() >= open_limit_)
            open_.erase(open_.begin());
        auto added = std::make_unique<OpenFace>();
        added->id = id;
        added->face.reset(face);
        open_.push_back(std::move(added));
        return open_.back().get();
    }

    // Makes `size` the face's active size, set once per size object, and `scale` its
    // transformation; false where FreeType cannot set the size.
    bool sized(OpenFace& open, FT_F26Dot6 size, FT_Fixed scale) {
        FT_Face face = open.face.get();
        auto known =
            std::find_if(open.sizes.begin(), open.sizes.end(),
                         [size](const OpenFace::SetSize& set) { return set.size == size; });
        if (known != open.sizes.end()) {
            std::rotate(known, known + 1, open.sizes.end());
            FT_Activate_Size(open.sizes.back().object);
        } else {
            if (open.sizes.size() >= sizes_per_face) {
                FT_Done_Size(open.sizes.front().object);
                open.sizes.erase(open.sizes.begin());
            }
            FT_Size object = nullptr;
            if (FT_New_Size(face, &object) != 0)
                return false;
            FT_Activate_Size(object);
            ++counts_.sizes_set;
            if (FT_Set_Char_Size(face, size, size, 0, 0) != 0) {
                FT_Done_Size(object);
                return false;
            }
            open.sizes.push_back({size, object});
        }
        FT_Matrix matrix{scale, 0, 0, scale};
        FT_Set_Transform(face, &matrix, nullptr);
        return true;
    }

    void close(quint32 id) {
        open_.erase(
            std::remove_if(open_.begin(), open_.end(),
                           [id](const std::unique_ptr<OpenFace>& open) { return open->id == id; }),
            open_.end());
    }

    FT_Library library_ = nullptr;
    BoundedMemo memo_;
    std::vector<FaceRecord> records_;
    QHash<QPair<QString, int>, quint32> ids_;     // the current number of each file's face
    std::vector<std::unique_ptr<OpenFace>> open_; // least recently used first
    size_t open_limit_ = 32;
    QHash<std::pair<QString, QString>, QList<FontFile>> files_; // per family and foundry
    quint64 changes_ = 0;
    FaceCheckCounts counts_;
};

FaceCheck& face_check() {
    static FaceCheck check;
    return check;
}

} // namespace

bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                   QStringView text, const QString& foundry, const QString& style) {
    return face_check().draws_cleanly(family, pixel_size, device_pixel_ratio, text, foundry, style);
}

void installed_fonts_changed() {
    face_check().installed_fonts_changed();
}

quint64 installed_fonts_changes() {
    return face_check().changes();
}

FaceCheckCounts face_check_counts() {
    return face_check().counts();
}

void limit_face_check(qsizetype verdicts, qsizetype open_faces) {
    face_check().limit(verdicts, open_faces);
}

#include "platform/face_check.h"
#include "platform/font_families.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>

namespace {

struct FontFile {
    QByteArray path;
    int index = 0; // face (and named instance) within the file
};

// The font files of every installed family, under each of its names, from the process's
// fontconfig configuration (the one the toolkit reads); built once, as one listing of all
// fonts costs about what looking up one family does.
QHash<QString, QList<FontFile>> files_by_family() {
    QHash<QString, QList<FontFile>> files;
    FcPattern* all_fonts = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all_fonts, properties);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(all_fonts);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
            continue;
        int index = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
            files[QString::fromUtf8(reinterpret_cast<const char*>(family))].append(
                {QByteArray(reinterpret_cast<const char*>(path)), index});
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return files;
}

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// The ways the toolkit may load a glyph, depending on the hinting it is set to.
constexpr FT_Int32 load_modes[] = {FT_LOAD_DEFAULT, FT_LOAD_TARGET_LIGHT, FT_LOAD_NO_HINTING};

bool glyph_renders(FT_Face face, FT_UInt glyph) {
    for (const FT_Int32 mode : load_modes) {
        if (FT_Load_Glyph(face, glyph, mode) != 0)
            return false;
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return false;
    }
    return true;
}

// Per character of one family at one size: whether its glyph renders.
using Verdicts = QHash<char32_t, bool>;

class FaceCheck {
public:
    FaceCheck() { FT_Init_FreeType(&library_); }
    FaceCheck(const FaceCheck&) = delete;
    FaceCheck& operator=(const FaceCheck&) = delete;
    ~FaceCheck() {
        if (library_)
            FT_Done_FreeType(library_);
    }

    bool draws_cleanly(const QString& family, double pixel_size, QStringView text) {
        const FT_F26Dot6 size = qMax(FT_F26Dot6(64), FT_F26Dot6(std::lround(pixel_size * 64)));
        Verdicts& verdicts = verdicts_[family][size];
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
        bool clean = true;
        for (const FontFile& file : files_of(family)) {
            FT_Face opened = nullptr;
            if (FT_New_Face(library_, file.path.constData(), file.index, &opened) != 0)
                continue; // a file the toolkit cannot open either is never drawn
            const Face face(opened);
            if (FT_Set_Char_Size(face.get(), 0, size, 72, 72) != 0)
                continue;
            for (const char32_t character : std::as_const(unchecked)) {
                const FT_UInt glyph = FT_Get_Char_Index(face.get(), character);
                if (glyph != 0 && !glyph_renders(face.get(), glyph)) {
                    verdicts.insert(character, false);
                    clean = false;
                }
            }
        }
        return clean;
    }

private:
    QList<FontFile> files_of(const QString& family) {
        if (!indexed_) {
            files_ = files_by_family();
            indexed_ = true;
        }
        const auto known = files_.constFind(family);
        if (known != files_.cend())
            return *known;
        // Installed since the index was built.
        QList<FontFile> files;
        for (const QString& path : font_files_of_family(family))
            files.append({path.toUtf8(), 0});
        return files;
    }

    FT_Library library_ = nullptr;
    bool indexed_ = false;
    QHash<QString, QList<FontFile>> files_;
    QHash<QString, QHash<FT_F26Dot6, Verdicts>> verdicts_;
};

} // namespace

bool draws_cleanly(const QString& family, double pixel_size, QStringView text) {
    static FaceCheck check;
    return check.draws_cleanly(family, pixel_size, text);
}

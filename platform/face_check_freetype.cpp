#include "platform/face_check.h"
#include "platform/font_families.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>

namespace {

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

    bool draws_cleanly(const QString& family, double pixel_size, QStringView text,
                       const QString& foundry) {
        const FT_F26Dot6 size = qMax(FT_F26Dot6(64), FT_F26Dot6(std::lround(pixel_size * 64)));
        Verdicts& verdicts = verdicts_[{family, foundry}][size];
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
        // The files are those of the current listing, looked up once per listing.
        for (const FontFile& file : font_files_drawn_for(family, foundry)) {
            FT_Face opened = nullptr;
            if (FT_New_Face(library_, QFile::encodeName(file.path).constData(), file.face_index,
                            &opened) != 0)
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
    FT_Library library_ = nullptr;
    QHash<std::pair<QString, QString>, QHash<FT_F26Dot6, Verdicts>> verdicts_;
};

} // namespace

bool draws_cleanly(const QString& family, double pixel_size, QStringView text,
                   const QString& foundry) {
    static FaceCheck check;
    return check.draws_cleanly(family, pixel_size, text, foundry);
}

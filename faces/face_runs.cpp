// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/face_runs.h"

namespace {

constexpr int face_name_property = QTextFormat::UserProperty;

// The font the drawing checked `family` in (the request Qt's fallback makes for it, Qt's
// engines for it loaded by the check), or else `own` in that family.
QFont face_font(const CleanDrawing& drawing, const QFont& own, const QString& family) {
    for (const QFont& checked : drawing.faces) {
        if (checked.families().value(0) == family)
            return checked;
    }
    QFont font = own;
    font.setFamilies({family});
    return font;
}

QFont not_falling_back(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}

// Whether Qt 6.4 lays out `character`'s script only in a face whose GSUB table names it
// (scriptRequiresOpenType() in its font database).
bool shaped_only_with_opentype(char32_t character) {
    const QChar::Script script = QChar::script(character);
    return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala) ||
           script == QChar::Script_Khmer || script == QChar::Script_Nko;
}

QTextCharFormat format_of(const QFont& font, const QString& family) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    // Named: Qt's layout finds a format among those it holds by a hash that leaves a font's
    // families out, and these formats may differ by their families alone.
    format.setProperty(face_name_property, family);
    return format;
}

} // namespace

void FaceRuns::follow(const CleanDrawing& drawing, quint64 made, const QFont& own,
                      qreal device_pixel_ratio, QStringView drawn, bool falls_back) {
    // The same drawing: every character keeps its face.
    if (made == made_ && own == own_ && device_pixel_ratio == ratio_)
        return;
    made_ = made;
    QHash<QString, Face> kept;
    const FontsState fonts = fonts_state();
    if (own == own_ && device_pixel_ratio == ratio_ && fonts == fonts_) {
        for (Face& face : faces_)
            kept.emplace(face.family, std::move(face));
    }
    faces_.clear();
    own_ = own;
    ratio_ = device_pixel_ratio;
    fonts_ = fonts;
    if (!drawing.no_face_passes && falls_back) {
        for (const QString& family : drawing.font.families()) {
            // A face shown before keeps its font, and the engines Qt loaded for it.
            if (const auto known = kept.find(family); known != kept.end()) {
                faces_.append(std::move(*known));
                kept.erase(known);
                continue;
            }
            const QTextCharFormat format = format_of(face_font(drawing, own, family), family);
            const QFont font = format.font();
            faces_.append({family, format, font, QRawFont::fromFont(font), {}, {}, false});
        }
    }
    // The boxes of characters no face has, in the first face alone.
    QFont box = not_falling_back(drawing.font);
    box.setFamilies({drawing.font.families().value(0)});
    box_format_ = QTextCharFormat();
    box_format_.setFont(box, QTextCharFormat::FontPropertiesAll);
    box_loaded_ = false;
    face_of_.clear();
    // A drawing of one face that draws the whole text (its check passed it for every
    // character) needs no verdict asked again.
    one_face_ = faces_.size() == 1 && drawing.font.families().size() == 1 &&
                drawing.left_out.isEmpty() && !drawing.own_face_refused;
    bool opentype_script = false;
    for (const char32_t character : drawn.toUcs4()) {
        if (face_of_.contains(character))
            continue;
        // A character it lacks is its box, not one Qt may fall back for.
        one_face_ = one_face_ && faces_.constFirst().face.supportsCharacter(character);
        const qsizetype face = one_face_ ? 0 : face_for(character);
        face_of_.insert(character, face);
        if (face < 0 && !box_loaded_) {
            QRawFont::fromFont(box_format_.font()); // loaded first for no script, see below
            box_loaded_ = true;
        }
        opentype_script = opentype_script || shaped_only_with_opentype(character);
    }
    // Qt lays out a space or a mark beside such a script's letters as of that script, in
    // whichever face has it: every face is then given its own engine.
    if (opentype_script) {
        for (Face& face : faces_)
            own_engine(face);
    }
}

// A face of a text with a script Qt shapes only with OpenType, in a font that falls back: Qt
// would first try every family for the script's tables, and draw boxes where no face has them.
// Its font then does not fall back, and is loaded first for no script in particular: a font
// that does not fall back is then Qt's engine for every script at once. Asked first for such
// a script, Qt would settle on boxes for the whole face.
void FaceRuns::own_engine(Face& face) {
    if (face.own_engine)
        return;
    face.format = format_of(not_falling_back(face.font), face.family);
    face.font = face.format.font();
    QRawFont::fromFont(face.font);
    face.own_engine = true;
}

QFont FaceRuns::base_font() const {
    return faces_.isEmpty() ? box_format_.font() : faces_.constFirst().font;
}

QList<QTextLayout::FormatRange> FaceRuns::runs(QStringView text) const {
    // Laid out in the base font alone.
    if (one_face_)
        return {};
    QList<QTextLayout::FormatRange> runs;
    qsizetype run_face = -2;
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                          text.at(at + 1).isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                        : char32_t(text.at(at).unicode());
        const qsizetype units = pair ? 2 : 1;
        const qsizetype face = face_of_.value(character, -1);
        if (face == run_face) {
            runs.last().length += int(units);
        } else {
            runs.append({int(at), int(units), face >= 0 ? faces_.at(face).format : box_format_});
            run_face = face;
        }
        at += units;
    }
    return runs;
}

void FaceRuns::clear() {
    faces_.clear();
    face_of_.clear();
    made_ = 0;
}

qsizetype FaceRuns::face_for(char32_t character) {
    for (qsizetype at = 0; at < faces_.size(); ++at) {
        Face& face = faces_[at];
        if (!face.face.supportsCharacter(character) || face.failed.contains(character))
            continue;
        // Checked here, each face for each character it lays out, the verdict kept with the
        // face: the face check remembers its own, so this costs look-ups for the characters
        // the drawing's check met.
        if (face.passed.contains(character))
            return at;
        if (face_draws_cleanly(face.font, QString::fromUcs4(&character, 1), ratio_)) {
            face.passed.insert(character);
            return at;
        }
        face.failed.insert(character);
    }
    return -1;
}

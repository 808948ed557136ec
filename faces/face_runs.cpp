// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/face_runs.h"

namespace {

constexpr int face_name_property = QTextFormat::UserProperty;

// The font the drawing checked `family` in (the request Qt's fallback makes for it), or else
// `own` in that family; either way one that does not fall back.
QFont face_font(const CleanDrawing& drawing, const QFont& own, const QString& family) {
    QFont font = own;
    font.setFamilies({family});
    for (const QFont& checked : drawing.faces) {
        if (checked.families().value(0) == family) {
            font = checked;
            break;
        }
    }
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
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
            // Loaded first for no script in particular: a font that does not fall back is then
            // Qt's for every script. Asked first for a script that Qt shapes only with OpenType
            // tables the face lacks, Qt would search every family for it and settle on boxes.
            faces_.append({family, format, font, QRawFont::fromFont(font), {}, {}});
        }
    }
    QFont box = drawing.font;
    box.setStyleStrategy(QFont::StyleStrategy(box.styleStrategy() | QFont::NoFontMerging));
    box_format_ = QTextCharFormat();
    box_format_.setFont(box, QTextCharFormat::FontPropertiesAll);
    QRawFont::fromFont(box_format_.font()); // loaded first for no script, as the faces are
    face_of_.clear();
    for (const char32_t character : drawn.toUcs4()) {
        if (!face_of_.contains(character))
            face_of_.insert(character, face_for(character));
    }
}

QList<QTextLayout::FormatRange> FaceRuns::runs(QStringView text) const {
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

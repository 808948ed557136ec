// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/clean_face.h"

#include "faces/drawable_family.h"
#include "faces/faces_for_text.h"
#include "faces/resolved_face.h"
#include "faces/text_faces.h"
#include "platform/distinct_characters.h"
#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/fonts_log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <map>
#include <optional>

namespace {

// Which families of the system's fallback order for one family have which characters, found
// for each character once.
struct Coverage {
    QSet<char32_t> asked;
    QHash<char32_t, QList<qsizetype>> ranks_of; // the places of the families having it
    QHash<qsizetype, QString> family_at;
};

// What the walk over fallback faces learns from the installed fonts, kept from check to check
// until they or the faces given to Qt change: the family Qt is asked for in place of a listed
// one, and the fallback families' characters. Bounded: past a limit, a memo starts afresh.
// The faces themselves are resolved_face()'s, kept there.
class FaceMemo {
public:
    void follow_fonts() {
        const FontsState now = fonts_state();
        if (now == state_)
            return;
        state_ = now;
        drawable_.clear();
        coverage_.clear();
        covered_ = 0;
    }

    QString drawable(const QString& family) {
        if (const auto known = drawable_.constFind(family); known != drawable_.cend())
            return *known;
        QString name = drawable_family(family);
        if (drawable_.size() >= most_names)
            drawable_.clear();
        drawable_.insert(family, name);
        return name;
    }

    // fallback_faces(family, characters), the system asked only about characters it was not
    // asked about before.
    QList<FallbackFace> fallbacks(const QString& family, const QList<char32_t>& characters) {
        if (covered_ > most_covered) {
            coverage_.clear();
            covered_ = 0;
        }
        Coverage& coverage = coverage_[family];
        QString unasked;
        for (const char32_t character : characters) {
            if (!coverage.asked.contains(character)) {
                coverage.asked.insert(character);
                unasked.append(QString::fromUcs4(&character, 1));
            }
        }
        if (!unasked.isEmpty()) {
            for (const FallbackFace& face : fallback_faces(family, unasked)) {
                coverage.family_at.insert(face.rank, face.family);
                for (const char32_t character : face.characters.toUcs4()) {
                    coverage.ranks_of[character].append(face.rank);
                    ++covered_;
                }
            }
        }
        std::map<qsizetype, FallbackFace> faces;
        for (const char32_t character : characters) {
            for (const qsizetype rank : coverage.ranks_of.value(character)) {
                FallbackFace& face = faces[rank];
                if (face.family.isEmpty())
                    face = {coverage.family_at.value(rank), {}, rank};
                face.characters.append(QString::fromUcs4(&character, 1));
            }
        }
        QList<FallbackFace> listed;
        listed.reserve(qsizetype(faces.size()));
        for (auto& [rank, face] : faces)
            listed.append(std::move(face));
        return listed;
    }

private:
    static constexpr qsizetype most_names = 256;
    static constexpr qsizetype most_covered = qsizetype(1) << 20;
    FontsState state_{~quint64(0), -1};
    QHash<QString, QString> drawable_;
    QHash<QString, Coverage> coverage_;
    qsizetype covered_ = 0;
};

FaceMemo& memo() {
    static FaceMemo kept;
    return kept;
}

QString text_of(const QList<char32_t>& characters) {
    QString text;
    text.reserve(characters.size());
    for (const char32_t character : characters)
        text.append(QString::fromUcs4(&character, 1));
    return text;
}

// The characters `face` has and those it lacks.
std::pair<QString, QString> had_and_lacked(const ResolvedFace& face,
                                           const QList<char32_t>& characters) {
    QString had;
    QString lacked;
    for (const char32_t character : characters)
        (face.has(character) ? had : lacked).append(QString::fromUcs4(&character, 1));
    return {had, lacked};
}

bool resolved_draws_cleanly(const ResolvedFace& face, QStringView text, qreal device_pixel_ratio) {
    return draws_cleanly(face.drawn.family, face.pixel_size, device_pixel_ratio, text,
                         face.drawn.foundry, face.raw.styleName());
}

QString code_points(const QString& characters) {
    QStringList listed;
    for (const char32_t character : characters.toUcs4())
        listed << QStringLiteral("U+%1").arg(uint(character), 4, 16, QChar(u'0')).toUpper();
    return listed.join(u' ');
}

// How many of a font's families Qt draws a text in: the first and 255 fallbacks, since it
// marks which of them a glyph comes from in the glyph's top byte (QFontEngineMulti).
constexpr qsizetype qt_reachable_families = 256;

// The font Qt asks for when the face of a drawing's first family, `lead`, lacks a character
// and `family` is the next in line (QFontEngineMulti::loadEngine): the lead's font as Qt
// resolved it, with the lead face's style name, its family's pitch and Qt's stretch, one
// family, no fallbacks. Resolving this very request makes Qt load the engine it then draws
// with, and check the face it draws.
QFont fallback_request(const ResolvedFace& lead, const QString& family) {
    QFont face = lead.font;
    face.setFamilies({family});
    face.setStyleStrategy(QFont::StyleStrategy(face.styleStrategy() | QFont::NoFontMerging));
    face.setStyleName(lead.raw.styleName());
    face.setFixedPitch(lead.fixed_pitch);
    if (face.stretch() == QFont::AnyStretch)
        face.setStretch(QFont::Unstretched);
    if (lead.pixels > 0)
        face.setPixelSize(lead.pixels);
    return face;
}

// `font` with `family` alone: the request of a drawing of `font` whose first family it is.
QFont lead_request(const QFont& font, const QString& family) {
    QFont face = font;
    face.setFamilies({family});
    return face;
}

} // namespace

bool face_draws_cleanly(const QFont& font, QStringView text, qreal device_pixel_ratio) {
    return resolved_draws_cleanly(resolved_face(font), text, device_pixel_ratio);
}

CleanDrawing clean_drawing(const QFont& font, QStringView text, qreal device_pixel_ratio) {
    FaceMemo& faces_known = memo();
    faces_known.follow_fonts();
    const QList<char32_t> characters = distinct_characters(text);
    const QString distinct = text_of(characters);
    const ResolvedFace own = resolved_face(font);
    const bool own_clean = resolved_draws_cleanly(own, distinct, device_pixel_ratio);
    const auto [had, lacked] = had_and_lacked(own, characters);
    if (own_clean && lacked.isEmpty())
        return {font, {}, {}, false, {own.font}};

    // The own face first, under the name it is asked for; then what Qt falls back to for a
    // character it lacks, the system's fallbacks for its family. Where the own face fails,
    // the interface font's family instead, and the system's fallbacks for that.
    const QString asked = font.families().value(0, font.family());
    const QString own_family = own.drawn.family;
    QList<CoveringFace> faces{{asked, had}};
    QList<QFont> held{own.font};
    QString fallen_back_from = own_family;
    const QFont interface_font = QGuiApplication::font();
    const QString interface_asked = interface_font.families().value(0, interface_font.family());
    if (!own_clean) {
        const ResolvedFace interface_face = resolved_face(lead_request(font, interface_asked));
        const QString interface_family = interface_face.drawn.family;
        if (interface_family.compare(own_family, Qt::CaseInsensitive) != 0) {
            faces.append({interface_asked, had_and_lacked(interface_face, characters).first});
            fallen_back_from = interface_family;
        }
    }
    // Where the own face passes it draws every character it has, so only the fallbacks for
    // those it lacks matter.
    const QList<char32_t> to_fall_back_for = own_clean ? distinct_characters(lacked) : characters;
    for (const FallbackFace& fallback : faces_known.fallbacks(fallen_back_from, to_fall_back_for)) {
        if (fallback.family.compare(own_family, Qt::CaseInsensitive) != 0)
            faces.append({fallback.family, fallback.characters});
    }
    // No symbol font stands in for text. Qt asks for a fallback of the own face in the own
    // face's style, so only a symbol face of that style would draw in place of letters; asked
    // only of the faces the walk reaches.
    const QString style_asked = own_clean ? own.raw.styleName() : QString();
    const auto may_take = [&](const QString& family) {
        return family == asked || family == interface_asked ||
               may_stand_in_for_text(family, style_asked);
    };
    // The face Qt's fallbacks are asked for after: the first family of the drawing, the own
    // face where it passes, else the first face that passes. Each face is checked as Qt then
    // asks for it, as the drawing's first family or as a fallback of that.
    std::optional<ResolvedFace> lead;
    if (own_clean)
        lead = own;
    const FacesForText walked = faces_for_text(
        faces,
        [&](const QString& family, const QString& drawn_here) {
            if (family == asked)
                return own_clean;
            const QString name = family == interface_asked ? family : faces_known.drawable(family);
            const ResolvedFace resolved =
                resolved_face(lead ? fallback_request(*lead, name) : lead_request(font, name));
            held.append(resolved.font);
            const bool clean = resolved_draws_cleanly(resolved, drawn_here, device_pixel_ratio);
            if (clean && !lead)
                lead = resolved;
            return clean;
        },
        qt_reachable_families - (own_clean && had.isEmpty() ? 1 : 0), may_take);

    CleanDrawing drawing{font, walked.left_out, {}, !own_clean, held};
    QStringList families;
    // The own face stays first where it passes, whether or not it has a character of the text.
    if (own_clean)
        families << asked;
    for (const QString& family : walked.families) {
        if (family != asked)
            families << (family == interface_asked ? family : faces_known.drawable(family));
    }
    for (const CoveringFace& refused : walked.refused)
        drawing.refused << (refused.family == asked ? own_family : refused.family);
    if (families.isEmpty()) {
        drawing.no_face_passes = true;
        drawing.left_out = had + lacked;
        families << QFont().family(); // nothing is drawn in it
    }
    drawing.font.setFamilies(families);
    qCDebug(fonts_log).noquote().nospace()
        << "fallback: " << own_family << " at " << own.raw.pixelSize() << " px "
        << (own_clean ? "lacks " + code_points(lacked) : QStringLiteral("was refused"))
        << "; drawn in " << families.join(QStringLiteral(", "))
        << (walked.left_out.isEmpty()
                ? QString()
                : "; left out, since only refused faces have them: " + code_points(walked.left_out))
        << (walked.unreached.isEmpty()
                ? QString()
                : "; drawn as boxes, since their faces come after the last Qt reaches: " +
                      code_points(walked.unreached));
    return drawing;
}

const CleanDrawing& ShownFaces::drawing(const QFont& font, QStringView text,
                                        qreal device_pixel_ratio) {
    QSet<char32_t> characters;
    for (const char32_t character : text.toUcs4())
        characters.insert(character);
    const FontsState state = fonts_state();
    if (valid_ && font == font_ && device_pixel_ratio == ratio_ && state == state_ &&
        characters == characters_)
        return drawing_;
    drawing_ = clean_drawing(font, text, device_pixel_ratio);
    font_ = font;
    ratio_ = device_pixel_ratio;
    state_ = state;
    characters_ = std::move(characters);
    valid_ = true;
    ++made_;
    return drawing_;
}

QString use_clean_interface_font(QStringView own_texts) {
    QFont interface_font = QGuiApplication::font();
    // Usually a generic name such as "Sans Serif", which Qt lists among its families without
    // having a font of that name, so ask the system which font it means.
    // Never a symbol font, which would draw every text of the window in its symbols. The
    // window draws every text at normal weight and slant, in one face of the family: only
    // that face tells.
    const QString closest = closest_installed_family(interface_font.family());
    QString closest_style;
    if (!closest.isEmpty()) {
        QFont closest_font = interface_font;
        closest_font.setFamilies({drawable_family(closest)});
        closest_style = resolved_face(closest_font).raw.styleName();
    }
    const QString family =
        text_substitute(interface_font.family(), closest, own_texts, closest_style);
    if (!family.isEmpty() && family != interface_font.family())
        interface_font.setFamilies({drawable_family(family)});
    const QScreen* screen = QGuiApplication::primaryScreen();
    const CleanDrawing drawing =
        clean_drawing(interface_font, own_texts, screen ? screen->devicePixelRatio() : 1.0);
    if (drawing.font.families() != QGuiApplication::font().families())
        QGuiApplication::setFont(drawing.font);
    return drawing.left_out;
}

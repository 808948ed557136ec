// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/faces_for_text.h"

#include <QSet>

namespace {

// Assigns the characters of a text to faces in one greedy pass. The covering lists are first
// merged into an ordered list and a set of characters still without a face; each face then claims
// what it can from that set, and a passing check removes its claim. What remains at the end is
// split into left out and unreached. A separate helper strips such characters from a text.
QSet<char32_t> characters_of(const QString& text) {
    const QList<uint> code_points = text.toUcs4();
    return {code_points.cbegin(), code_points.cend()};
}

QString text_of(const QList<char32_t>& characters) {
    QString text;
    for (const char32_t character : characters)
        text.append(QString::fromUcs4(&character, 1));
    return text;
}

} // namespace

FacesForText faces_for_text(
    const QList<CoveringFace>& faces,
    const std::function<bool(const QString& family, const QString& characters)>& draws_cleanly,
    qsizetype most_families, const std::function<bool(const QString& family)>& may_take) {
    FacesForText result;
    // Every character some face has, in the order first met; those without a face yet.
    QList<char32_t> order;
    // Doubles as the seen set while the order is gathered; from then on it only shrinks, as faces
    // are taken.
    QSet<char32_t> unplaced;
    for (const CoveringFace& face : faces) {
        for (const char32_t character : face.characters.toUcs4()) {
            if (!unplaced.contains(character)) {
                unplaced.insert(character);
                order.append(character);
            }
        }
    }
    QSet<char32_t> unreached;
    for (qsizetype at = 0; at < faces.size(); ++at) {
        const CoveringFace& face = faces.at(at);
        if (unplaced.isEmpty())
            break;
        // The faces from here on are not checked, only searched for characters still waiting. With
        // a limit of 1 and faces having "ab" and "bc", the first takes a and b, and c ends up
        // unreached.
        if (result.families.size() >= most_families) {
            for (const CoveringFace& later : faces.mid(at)) {
                for (const char32_t character : later.characters.toUcs4()) {
                    if (unplaced.contains(character))
                        unreached.insert(character);
                }
            }
            break;
        }
        QList<char32_t> drawn_here;
        // The set of unplaced characters stays unchanged until the face passes, so repeats within
        // one face's list have to be caught here.
        QSet<char32_t> taken_here;
        for (const char32_t character : face.characters.toUcs4()) {
            if (unplaced.contains(character) && !taken_here.contains(character)) {
                taken_here.insert(character);
                drawn_here.append(character);
            }
        }
        if (drawn_here.isEmpty() || (may_take && !may_take(face.family)))
            continue;
        const QString characters = text_of(drawn_here);
        if (!draws_cleanly(face.family, characters)) {
            result.refused.append({face.family, characters});
            continue;
        }
        result.families.append(face.family);
        // Only a face that passed gets here; a refused one leaves its characters unplaced, so
        // later faces can still claim them.
        for (const char32_t character : std::as_const(drawn_here))
            unplaced.remove(character);
    }
    QList<char32_t> left_out;
    QList<char32_t> beyond;
    for (const char32_t character : std::as_const(order)) {
        // Unreached characters are still in the unplaced set too, so this test has to come first
        // or they would be listed as left out.
        if (unreached.contains(character))
            beyond.append(character);
        else if (unplaced.contains(character))
            left_out.append(character);
    }
    result.left_out = text_of(left_out);
    result.unreached = text_of(beyond);
    return result;
}

QString without_characters(const QString& text, const QString& left_out) {
    if (left_out.isEmpty())
        return text;
    const QSet<char32_t> removed = characters_of(left_out);
    QString kept;
    kept.reserve(text.size());
    for (const char32_t character : text.toUcs4()) {
        if (!removed.contains(character))
            kept.append(QString::fromUcs4(&character, 1));
    }
    return kept;
}

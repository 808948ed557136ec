// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/missing_characters.h"

#include <QChar>
#include <QSet>
#include <QTextBoundaryFinder>
#include <cstdint>
#include <vector>

namespace {

// One bit per Unicode code point.
class CodePointSet {
public:
    bool contains(char32_t code_point) const {
        return (words_[code_point / 64] >> (code_point % 64)) & 1U;
    }
    // Adds the code point; true when it was not there yet.
    bool insert(char32_t code_point) {
        std::uint64_t& word = words_[code_point / 64];
        const std::uint64_t bit = std::uint64_t{1} << (code_point % 64);
        const bool added = !(word & bit);
        word |= bit;
        return added;
    }

private:
    std::vector<std::uint64_t> words_ =
        std::vector<std::uint64_t>((QChar::LastValidCodePoint + 64) / 64);
};

bool is_variation_selector(char32_t code_point) {
    return (code_point >= 0xFE00 && code_point <= 0xFE0F) ||
           (code_point >= 0xE0100 && code_point <= 0xE01EF) ||
           (code_point >= 0x180B && code_point <= 0x180D) || code_point == 0x180F;
}

// Code points that are no glyph of their own.
bool is_undrawn(char32_t code_point) {
    switch (QChar::category(code_point)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        return QChar::isSpace(code_point) || is_variation_selector(code_point);
    }
}

// Calls `visit` with each code point of `text`; a lone surrogate is passed as it is.
template <typename Visit> void for_each_code_point(QStringView text, Visit visit) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(unit, text[i + 1]));
            ++i;
        } else {
            visit(char32_t{unit.unicode()});
        }
    }
}

} // namespace

MissingCharacters missing_characters(QStringView text, const std::function<bool(char32_t)>& draws,
                                     qsizetype list_limit) {
    // Distinct code points first: the face is asked about each once.
    CodePointSet seen;
    CodePointSet lacking;
    qsizetype distinct_drawn = 0;
    for_each_code_point(text, [&](char32_t code_point) {
        if (!seen.insert(code_point) || is_undrawn(code_point))
            return;
        ++distinct_drawn;
        if (!draws(code_point))
            lacking.insert(code_point);
    });

    MissingCharacters result;
    if (distinct_drawn == 0)
        return result;

    // Clusters of one UTF-16 unit are told apart by a bit each; longer ones by their text.
    CodePointSet seen_units;
    QSet<QStringView> seen_clusters;
    const auto count = [&](QStringView cluster) {
        if (cluster.size() == 1) {
            if (!seen_units.insert(cluster.front().unicode()))
                return;
        } else if (seen_clusters.contains(cluster)) {
            return;
        } else {
            seen_clusters.insert(cluster);
        }
        bool drawn = false;
        bool lacks = false;
        for_each_code_point(cluster, [&](char32_t code_point) {
            if (is_undrawn(code_point))
                return;
            drawn = true;
            lacks = lacks || lacking.contains(code_point);
        });
        if (!drawn)
            return;
        ++result.shown;
        if (!lacks)
            return;
        ++result.missing;
        if (result.listed.size() < list_limit)
            result.listed.append(cluster.toString());
    };

    // Between two code points below U+0300 (no combining mark, joiner or emoji among them) a
    // cluster always ends, but for CR LF, which are no characters either way; so the text is
    // cut unit by unit there, and by the full rules only in the stretches around other code
    // points.
    const auto simple = [text](qsizetype i) { return text[i].unicode() < 0x0300; };
    constexpr qsizetype calm = 16;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        if (simple(start) && (start + 1 == size || simple(start + 1))) {
            count(text.sliced(start, 1));
            ++start;
            continue;
        }
        // The stretch ends within the next run of `calm` simple units, so that text where
        // marks come every few letters is cut by one finder, not one per mark.
        qsizetype end = start + 1;
        qsizetype run = simple(start) ? 1 : 0; // simple units in a row up to end - 1
        for (; end < size; ++end) {
            run = simple(end) ? run + 1 : 0;
            if (run == calm) {
                end -= calm - 2; // a cut between two simple units
                break;
            }
        }
        const QStringView stretch = text.sliced(start, end - start);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, stretch.data(), stretch.size());
        qsizetype from = 0;
        for (qsizetype to = clusters.toNextBoundary(); to != -1;
             from = to, to = clusters.toNextBoundary())
            count(stretch.sliced(from, to - from));
        start = end;
    }
    return result;
}

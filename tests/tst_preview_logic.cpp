// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/faces_for_text.h"
#include "fonts/family_stepping.h"
#include "fonts/font_sizes.h"
#include "fonts/missing_characters.h"

#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

// Checks the logic behind the preview without a window: stepping through family names, the size
// list, counting the characters a font lacks, and choosing faces to draw a text. Inputs are plain
// strings, and callbacks stand in for real fonts, so results do not depend on what is installed.
// The data slots hold worked cases for the slots that run them. The character counts are instead
// compared with a second, simpler implementation kept here, and the face walk also records its
// callbacks, so the order and extent of its questions are checked besides its result.
constexpr qsizetype up = -1;
constexpr qsizetype down = 1;

// "Family:characters" -> a face and the characters of the text it has.
QList<CoveringFace> covering_faces(const QStringList& faces) {
    // Splits at the first colon: "F2:bc" becomes family F2 with the characters b and c. Any later
    // colon would belong to the characters.
    QList<CoveringFace> covering;
    for (const QString& face : faces)
        covering.append({face.section(u':', 0, 0), face.section(u':', 1)});
    return covering;
}

} // namespace

class TestPreviewLogic : public QObject {
    Q_OBJECT
private slots:
    void steps_to_the_neighbouring_family_data();
    void steps_to_the_neighbouring_family();
    void visits_every_distinct_family_once_per_round_data();
    void visits_every_distinct_family_once_per_round();
    void follows_a_changed_listing();
    void offers_sizes_8_to_59();
    void cuts_characters_as_the_full_cluster_rules_do_data();
    void cuts_characters_as_the_full_cluster_rules_do();
    void walks_the_faces_past_those_that_fail_data();
    void walks_the_faces_past_those_that_fail();
    void passes_over_the_faces_it_may_not_take();
    void leaves_characters_out_of_a_text();
};

void TestPreviewLogic::steps_to_the_neighbouring_family_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("current");
    QTest::addColumn<qsizetype>("step");
    QTest::addColumn<QString>("expected"); // empty: no step
    const QStringList four{"Alpha", "Beta", "Gamma", "Delta"};
    QTest::newRow("down inside") << four << "Beta" << down << "Gamma";
    QTest::newRow("up inside") << four << "Gamma" << up << "Beta";
    QTest::newRow("up from the first gives the last") << four << "Alpha" << up << "Delta";
    QTest::newRow("down from the last gives the first") << four << "Delta" << down << "Alpha";
    QTest::newRow("single family, up keeps it") << QStringList{"Beta"} << "Beta" << up << "Beta";
    QTest::newRow("single family, down keeps it")
        << QStringList{"Beta"} << "Beta" << down << "Beta";
    // "Alpha" at 1 and 4: stepping goes on from its first occurrence.
    const QStringList apart{"Sans", "Alpha", "Beta", "Gamma", "Alpha", "Symbols"};
    QTest::newRow("reported twice apart, down") << apart << "Alpha" << down << "Beta";
    QTest::newRow("reported twice apart, up") << apart << "Alpha" << up << "Sans";
    // Gamma is at index 3 and the Alpha at index 4 repeats index 1, so Down goes on to Symbols.
    // The next row passes the same repeat in the other direction.
    QTest::newRow("after a repeat, down skips it") << apart << "Gamma" << down << "Symbols";
    QTest::newRow("after a repeat, up reaches the first one")
        << apart << "Symbols" << up << "Gamma";
    // As GDI and fontconfig report them: the same name several times in a row.
    const QStringList in_a_row{"A", "A", "B"};
    // Moving by one index would land on the second A, and the key would seem to do nothing.
    QTest::newRow("A A B: down from A leaves it") << in_a_row << "A" << down << "B";
    QTest::newRow("A A B: down from B wraps to A") << in_a_row << "B" << down << "A";
    QTest::newRow("A A B: up from A wraps to B") << in_a_row << "A" << up << "B";
    QTest::newRow("A A B: up from B gives A") << in_a_row << "B" << up << "A";
    const QStringList only_repeats{"A", "A", "A"};
    // With one distinct name the step wraps onto itself. That is still a result, unlike the empty
    // expectations below, where the current name is not in the list.
    QTest::newRow("one family reported three times") << only_repeats << "A" << down << "A";
    QTest::newRow("letter case counts") << four << "beta" << down << "";
    QTest::newRow("absent") << four << "Arial" << down << "";
    QTest::newRow("no families") << QStringList{} << "Arial" << up << "";
}

void TestPreviewLogic::steps_to_the_neighbouring_family() {
    QFETCH(QStringList, families);
    QFETCH(QString, current);
    QFETCH(qsizetype, step);
    QFETCH(QString, expected);
    // No step and an empty name look the same after value_or(), which is harmless as long as no
    // row lists an empty family.
    QCOMPARE(stepped_family(families, current, step).value_or(QString()), expected);
}

void TestPreviewLogic::visits_every_distinct_family_once_per_round_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<qsizetype>("step");
    QTest::addColumn<QStringList>("round"); // the families visited, starting after the first
    QTest::newRow("A A B, down") << QStringList{"A", "A", "B"} << down << QStringList{"B", "A"};
    QTest::newRow("A A B, up") << QStringList{"A", "A", "B"} << up << QStringList{"B", "A"};
    const QStringList apart{"A", "D", "B", "D", "C"};
    // The distinct names in order of first appearance are A, D, B, C, so a round has four stops
    // although five names are reported.
    QTest::newRow("A D B D C, down") << apart << down << QStringList{"D", "B", "C", "A"};
    QTest::newRow("A D B D C, up") << apart << up << QStringList{"C", "B", "D", "A"};
    const QStringList gdi_like{"A", "A", "A", "B", "B", "C", "A", "C", "D"};
    QTest::newRow("runs and repeats, down") << gdi_like << down << QStringList{"B", "C", "D", "A"};
    QTest::newRow("runs and repeats, up") << gdi_like << up << QStringList{"D", "C", "B", "A"};
}

// Each result becomes the next current family, so only the name carries the position. Stepping by
// index from the first occurrence would circle in A D B D C: D leads to B, B to the second D, and
// that to B again, without reaching C. The round ends with the starting family, which proves that
// it closes.
void TestPreviewLogic::visits_every_distinct_family_once_per_round() {
    QFETCH(QStringList, families);
    QFETCH(qsizetype, step);
    QFETCH(QStringList, round);
    QString current = families.first();
    QStringList visited;
    for (qsizetype i = 0; i < round.size(); ++i) {
        current = stepped_family(families, current, step).value_or(QString());
        visited.append(current);
    }
    QCOMPARE(visited, round);
}

void TestPreviewLogic::follows_a_changed_listing() {
    // The distinct names are kept from one listing to the next; a changed listing must not
    // be answered from the old one.
    QStringList families{"A", "B", "C"};
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "C");
    // The same list object is edited in place to A, B, New, C, so the step from B must see the
    // inserted name.
    families.insert(2, "New");
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "New");
    families.removeAll("New");
    families.removeAll("C");
    // A and B remain, so Down from B wraps to A, and the removed C is no longer a place to step
    // from.
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "A");
    QCOMPARE(stepped_family(families, "C", down).value_or(QString()), "");
}

void TestPreviewLogic::offers_sizes_8_to_59() {
    const QStringList sizes = font_size_entries();
    QCOMPARE(sizes.size(), 52);
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(sizes.at(i), QString::number(8 + i));
}

// A face drawing everything below U+0300 but "z": whatever holds a mark, an emoji or any
// other later code point is missing.
bool draws_early_letters(char32_t code_point) {
    // The exception for "z" puts a missing character into plain Latin stretches too, so these are
    // tested for more than being passed over.
    return code_point < 0x0300 && code_point != U'z';
}

// Texts without spaces or control characters, where every grapheme cluster is a character; cut here
// by the boundary finder over the whole text.
MissingCharacters by_full_rules(const QString& text) {
    MissingCharacters expected;
    QSet<QString> seen;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // toNextBoundary() returns -1 past the end. The cluster is the text between from and to, and
    // the loop header moves from along even when the body continues early.
    for (qsizetype to = clusters.toNextBoundary(); to != -1;
         from = to, to = clusters.toNextBoundary()) {
        const QString cluster = text.mid(from, to - from);
        if (seen.contains(cluster))
            continue;
        seen.insert(cluster);
        ++expected.shown;
        const QList<uint> code_points = cluster.toUcs4();
        // One undrawable code point makes the whole cluster missing: "e" with U+0301 is missing
        // although "e" alone is drawn.
        if (std::all_of(code_points.begin(), code_points.end(),
                        [](uint code_point) { return draws_early_letters(code_point); }))
            continue;
        ++expected.missing;
        expected.listed.append(cluster);
    }
    return expected;
}

void TestPreviewLogic::cuts_characters_as_the_full_cluster_rules_do_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a mark every few letters") << QStringLiteral("abe\u0301").repeated(20);
    // The final mark joins the last of the 17 letters only, so plain "a" and "a" with the mark are
    // two different characters.
    QTest::newRow("marks around long Latin stretches")
        << QString(15, u'x') + QStringLiteral("e\u0301") + QString(16, u'y') +
               QStringLiteral("o\u0308\u0301") + QString(40, u'z') + QStringLiteral("👍🏽") +
               QString(17, u'a') + QStringLiteral("\u0301");
    // Each mark takes the last "c" before it. The distinct characters are c, c with U+0301, c with
    // U+0302 and d: 4 shown, 2 missing.
    QTest::newRow("a mark right after a calm run")
        << QString(16, u'c') + QStringLiteral("\u0301") + QString(16, u'c') +
               QStringLiteral("\u0302") + QString(32, u'd');
    // A mark with no letter before it is a character of its own, while the closing one belongs to
    // "c".
    QTest::newRow("starting with a mark") << QStringLiteral("\u0301abc\u0327");
    QTest::newRow("flags and a family") << QStringLiteral("🇩🇪🇫🇷") +
                                               QStringLiteral("ab").repeated(10) +
                                               QStringLiteral("👨‍👩‍👧🇩🇪");
    // The three jamo form one syllable and so one cluster; it appears twice but counts once.
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161\u11a8가abc\u1100\u1161\u11a8");
    // Capital "Z" is drawn; the "z" of "zip" is the one missing character.
    QTest::newRow("Latin only") << QStringLiteral("Zebra-crossing,with-a-zip").repeated(3);
}

void TestPreviewLogic::cuts_characters_as_the_full_cluster_rules_do() {
    QFETCH(QString, text);
    const MissingCharacters expected = by_full_rules(text);
    const MissingCharacters found = missing_characters(text, draws_early_letters, 1000);
    QCOMPARE(found.shown, expected.shown);
    QCOMPARE(found.missing, expected.missing);
    QCOMPARE(found.listed, expected.listed);
}

void TestPreviewLogic::walks_the_faces_past_those_that_fail_data() {
    QTest::addColumn<QStringList>("faces");   // "Family:characters it has", the own face first
    QTest::addColumn<QStringList>("failing"); // "Family:character" whose glyph fails
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("left_out");
    QTest::addColumn<QStringList>("checked"); // "Family:characters", in order
    QTest::addColumn<int>("most");            // the most faces taken, -1: no bound
    QTest::addColumn<QString>("unreached");
    // Once the own face has taken the whole text the walk ends, so F1 is not checked.
    QTest::newRow("the own face has every character and passes")
        << QStringList{"Own:abc", "F1:abc"} << QStringList{} << QStringList{"Own"} << ""
        << QStringList{"Own:abc"} << -1 << "";
    QTest::newRow("the own face fails: the first fallback that has the text")
        << QStringList{"Own:abc", "F1:abc", "F2:abc"} << QStringList{"Own:b"} << QStringList{"F1"}
        << "" << QStringList{"Own:abc", "F1:abc"} << -1 << "";
    // F2 has b and c but is asked about c alone, because Own already draws b.
    QTest::newRow("a fallback that fails is passed over")
        << QStringList{"Own:ab", "F1:c", "F2:bc"} << QStringList{"F1:c"} << QStringList{"Own", "F2"}
        << "" << QStringList{"Own:ab", "F1:c", "F2:c"} << -1 << "";
    QTest::newRow("only failing faces have a character: it is left out")
        << QStringList{"Own:ab", "F1:c", "F2:b"} << QStringList{"F1:c"} << QStringList{"Own"} << "c"
        << QStringList{"Own:ab", "F1:c"} << -1 << "";
    // F1 is set up to fail, so checking it needlessly would show up as a refusal.
    QTest::newRow("a face with nothing left to draw is not checked")
        << QStringList{"Own:ab", "F1:ab", "F2:c"} << QStringList{"F1:a"} << QStringList{"Own", "F2"}
        << "" << QStringList{"Own:ab", "F2:c"} << -1 << "";
    QTest::newRow("a failing face's sound characters go to the next face that has them")
        << QStringList{"Own:abc", "F1:a", "F2:bc"} << QStringList{"Own:a"}
        << QStringList{"F1", "F2"} << "" << QStringList{"Own:abc", "F1:a", "F2:bc"} << -1 << "";
    // Own is refused because of a, which also takes b from it. F1 supplies b, but no other face
    // has a.
    QTest::newRow("a face that fails for one character draws none")
        << QStringList{"Own:ab", "F1:b"} << QStringList{"Own:a"} << QStringList{"F1"} << "a"
        << QStringList{"Own:ab", "F1:b"} << -1 << "";
    QTest::newRow("characters beyond the BMP")
        << QStringList{"Own:a\U0001F600", "F1:\U0001F600"} << QStringList{"Own:\U0001F600"}
        << QStringList{"F1"} << "a" << QStringList{"Own:a\U0001F600", "F1:\U0001F600"} << -1 << "";
    QTest::newRow("no face at all")
        << QStringList{} << QStringList{} << QStringList{} << "" << QStringList{} << -1 << "";
    QTest::newRow("past the faces Qt reaches, the characters are unreached, not left out")
        << QStringList{"Own:ab", "F1:c", "F2:d", "F3:de"} << QStringList{}
        << QStringList{"Own", "F1"} << "" << QStringList{"Own:ab", "F1:c"} << 2 << "de";
    // The bound counts faces taken, not faces checked: F1 is refused, so F2 is the second one
    // taken. Then b is left out, while d, which only F3 has, is unreached.
    QTest::newRow("what only a refused face before them has stays left out")
        << QStringList{"Own:a", "F1:b", "F2:c", "F3:d"} << QStringList{"F1:b"}
        << QStringList{"Own", "F2"} << "b" << QStringList{"Own:a", "F1:b", "F2:c"} << 2 << "d";
}

void TestPreviewLogic::walks_the_faces_past_those_that_fail() {
    QFETCH(QStringList, faces);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, families);
    QFETCH(QString, left_out);
    QFETCH(QStringList, checked);
    QFETCH(int, most);
    QFETCH(QString, unreached);
    QStringList checks;
    const FacesForText walked = faces_for_text(
        covering_faces(faces),
        [&](const QString& family, const QString& text) {
            checks << family + u':' + text;
            // Goes by code points, so a character beyond the BMP is compared whole and not as two
            // surrogates.
            for (const char32_t character : text.toUcs4()) {
                if (failing.contains(family + u':' + QString::fromUcs4(&character, 1)))
                    return false;
            }
            return true;
        },
        most < 0 ? std::numeric_limits<qsizetype>::max() : most);
    QCOMPARE(walked.families, families);
    QCOMPARE(walked.left_out, left_out);
    QCOMPARE(walked.unreached, unreached);
    QCOMPARE(checks, checked);
    // Every face checked and not taken is reported refused, with what it would have drawn.
    QStringList refused;
    // Each check must appear here exactly when its family was not taken. Matching by family name
    // works because no row gives two faces the same name.
    for (const CoveringFace& face : walked.refused)
        refused << face.family + u':' + face.characters;
    for (const QString& check : std::as_const(checks))
        QCOMPARE(refused.contains(check), !families.contains(check.section(u':', 0, 0)));
}

// A face the walk may not take (a symbol font) is passed over unchecked and unrefused, its
// characters going to the next face that has them; only faces that would draw something are
// asked about, so a long list of fallbacks costs what the walk reaches.
void TestPreviewLogic::passes_over_the_faces_it_may_not_take() {
    QStringList asked;
    QStringList checked;
    const FacesForText walked = faces_for_text(
        covering_faces({"Own:ab", "Symbols:c", "F1:cd", "F2:a", "F3:d"}),
        [&](const QString& family, const QString& text) {
            checked << family + u':' + text;
            return true;
        },
        std::numeric_limits<qsizetype>::max(),
        [&](const QString& family) {
            asked << family;
            return family != u"Symbols";
        });
    // Own takes a and b, Symbols is passed over, and F1 takes c and d. F2 and F3 then have nothing
    // left to draw, so neither callback hears of them.
    QCOMPARE(walked.families, (QStringList{"Own", "F1"}));
    QCOMPARE(checked, (QStringList{"Own:ab", "F1:cd"}));
    QVERIFY(walked.refused.isEmpty());
    QVERIFY(walked.left_out.isEmpty());
    QCOMPARE(asked, (QStringList{"Own", "Symbols", "F1"}));
}

void TestPreviewLogic::leaves_characters_out_of_a_text() {
    // Both occurrences of "g" go, not just the first.
    QCOMPARE(without_characters(QStringLiteral("going"), QStringLiteral("g")),
             QStringLiteral("oin"));
    // U+1F600 is two UTF-16 units; each pair must go as a whole, with no stray surrogate left
    // behind.
    QCOMPARE(
        without_characters(QStringLiteral("a\U0001F600b\U0001F600"), QStringLiteral("\U0001F600")),
        QStringLiteral("ab"));
    QCOMPARE(without_characters(QStringLiteral("same"), QString()), QStringLiteral("same"));
}

// Runs the tests without any application object, so the functions called here must work without
// one.
QTEST_APPLESS_MAIN(TestPreviewLogic)
#include "tst_preview_logic.moc"

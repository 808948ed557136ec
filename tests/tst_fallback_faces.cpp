// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The faces a text falls back to are checked as Qt asks for them. Qt asks for a fallback
// family in the style of the face that lacks the character, not in the weight the font
// asked for: "Typarium Heavy" has a bold face only, so Qt draws its missing "g" in the bold
// face of "Typarium Styled", whose "g" FreeType fails to render; "Typarium Plain", regular
// only, gets the sound regular one.

#include "faces/clean_face.h"
#include "support/private_fontconfig.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

const QString styled = QStringLiteral("Typarium Styled");

// The style of the face Qt draws `character` of `text` in, laid out in `font`.
QString style_drawn(const QFont& font, const QString& text, QChar character) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QList<quint32> wanted = run.rawFont().glyphIndexesForString(QString(character));
        if (!wanted.isEmpty() && wanted.constFirst() != 0 &&
            run.glyphIndexes().contains(wanted.constFirst()) &&
            run.rawFont().familyName() == styled)
            return run.rawFont().styleName();
    }
    return {};
}

} // namespace

class TestFallbackFaces : public QObject {
    Q_OBJECT
private slots:
    void a_fallback_is_checked_in_the_style_qt_draws_data();
    void a_fallback_is_checked_in_the_style_qt_draws();
};

void TestFallbackFaces::a_fallback_is_checked_in_the_style_qt_draws_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style_qt_draws");
    QTest::addColumn<QString>("left_out");
    QTest::newRow("bold only: the damaged bold fallback")
        << QStringLiteral("Typarium Heavy") << QStringLiteral("Bold") << QStringLiteral("g");
    QTest::newRow("regular only: the sound regular fallback")
        << QStringLiteral("Typarium Plain") << QStringLiteral("Regular") << QString();
}

void TestFallbackFaces::a_fallback_is_checked_in_the_style_qt_draws() {
    QFETCH(QString, family);
    QFETCH(QString, style_qt_draws);
    QFETCH(QString, left_out);
    QFont font(family);
    font.setPixelSize(25);
    const QString text = QStringLiteral("Sample going");
    // What Qt itself does with these fonts: the fixture shows the fault only if it holds.
    QFont with_fallback = font;
    with_fallback.setFamilies({family, styled});
    QCOMPARE(style_drawn(with_fallback, text, u'g'), style_qt_draws);

    const CleanDrawing drawing = clean_drawing(font, text, 1.0);
    QCOMPARE(drawing.left_out, left_out);
    QCOMPARE(drawing.refused.contains(styled), !left_out.isEmpty());
    QCOMPARE(drawing.font.families().contains(styled), left_out.isEmpty());
}

// fontconfig is pointed at a font folder of this test's own before anything reads it.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const QString fonts = home.filePath("fonts");
    if (!QDir().mkpath(fonts) || !copy_font_files(FIXTURE_FONTS "/styles", fonts) ||
        !use_private_fontconfig(home.path(), {fonts}))
        return 1;
    QGuiApplication app(argc, argv);
    TestFallbackFaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fallback_faces.moc"

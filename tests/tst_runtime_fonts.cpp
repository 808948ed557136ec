// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// A font installed while the window runs, through the real font listing: reachable with the
// arrow keys, and drawn in its own face although Qt read the system's fonts before; one that Qt
// cannot read is said under typarium.fonts.

#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/text_variable.h"
#include "faces/drawable_family.h"
#include "support/private_fontconfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestRuntimeFonts : public QObject {
    Q_OBJECT
public:
    explicit TestRuntimeFonts(QString fonts)
        : fonts_(std::move(fonts)) {}

private slots:
    void a_font_installed_while_running_is_stepped_to_and_drawn();
    void a_font_file_qt_cannot_read_is_warned_about();

private:
    QString fonts_;
};

void TestRuntimeFonts::a_font_installed_while_running_is_stepped_to_and_drawn() {
    MainWindow w(Platform{system_font_families(), [](QWidget*) { return std::nullopt; }});
    w.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.root));
    const int entries_at_start = w.font_select->count();
    w.font_family->set(w.font_select->itemText(0));

    QVERIFY(QFile::copy(FIXTURE_FONTS "/late/late.ttf", fonts_ + "/late.ttf"));
    for (int step = 0; step <= entries_at_start && w.font_family->get() != "Typarium Late"; ++step)
        QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Late");
    QCOMPARE(QFontInfo(w.text_label->font()).family(), "Typarium Late");
    QCOMPARE(w.font_select->count(), entries_at_start);
}

// The file is listed while whole, then spoilt in place: the folder looks unchanged, so the
// listing keeps it, and Qt, given it, reads no font from it.
void TestRuntimeFonts::a_font_file_qt_cannot_read_is_warned_about() {
    const QString family = "Typarium Two Charsets";
    const QString path = fonts_ + "/two-charsets.ttf";
    QVERIFY(QFile::copy(FIXTURE_FONTS "/charsets/two-charsets.ttf", path));
    const FamilyLister listing = system_font_families();
    QTRY_VERIFY(listing().contains(family));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(QByteArray(int(file.size()), 'x')) == file.size());
    file.close();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Qt could not read the font file .*two-charsets"));
    drawable_family(family);
}

// fontconfig is pointed at a font folder of this test's own before Qt reads it.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const QString fonts = home.filePath("fonts");
    // Every fixture, "Typarium Alpha" reported twice among them: stepping counts it once,
    // so the families after it are reached too.
    if (!QDir().mkpath(fonts) || !copy_font_files(FIXTURE_FONTS "/installed", fonts) ||
        !use_private_fontconfig(home.path(), {fonts}))
        return 1;

    QApplication app(argc, argv);
    TestRuntimeFonts test(fonts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_runtime_fonts.moc"

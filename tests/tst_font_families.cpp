// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"
#include "platform/fontconfig_listing.h"
#include "support/private_fontconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

// Runs the system lister against a private font folder that the tests change at will.
class TestFontFamilies : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lists_families_as_the_system_reports_them();
    void keeps_names_exactly();
    void sees_fonts_added_and_removed_a_moment_ago();
    void sees_a_font_copied_in_while_the_fonts_are_read_data();
    void sees_a_font_copied_in_while_the_fonts_are_read();
    void lists_nothing_without_fonts();
    void skips_a_corrupt_font_file();
    void finds_the_files_of_a_family_data();
    void finds_the_files_of_a_family();
    void finds_the_files_of_a_family_installed_a_moment_ago();
    void finds_the_files_qt_draws_for_a_family_data();
    void finds_the_files_qt_draws_for_a_family();

private:
    void install(const QString& fixture_file);
    void uninstall(const QString& file_name);
    // To be called after a change to the folder and not before, as copying or removing a file sets
    // the folder's time to the present again.
    void stamp_font_folder();

    // Holds the folder for one test. Assigning a new one in init() destroys the old object, which
    // deletes its directory.
    std::unique_ptr<QTemporaryDir> home_;
    QString fonts_;
    // The second in which all stamps of one test fall. It is taken once in init() and then left
    // alone.
    std::time_t second_ = 0;
    // Stamps given so far in this test, used as the milliseconds within that second.
    long stamps_ = 0;
};

void TestFontFamilies::init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    fonts_ = home_->filePath("fonts");
    QVERIFY(QDir().mkpath(fonts_));
    // The folder must exist and the private configuration must point to it before any test asks
    // for fonts; otherwise the fonts of the machine would be listed.
    QVERIFY(use_private_fontconfig(home_->path(), {fonts_}));
    for (const QString& file : QDir(FIXTURE_FONTS "/installed").entryList(QDir::Files))
        install(QStringLiteral(FIXTURE_FONTS "/installed/") + file);
    second_ = std::time(nullptr);
    stamps_ = 0;
    // Comes last, since the copies above have just changed the folder's time. The tests' own
    // changes then follow at 2 ms, 3 ms and so on.
    stamp_font_folder();
}

// Gives the font folder a modification time within one fixed second, a millisecond later at
// each change, as when fonts are copied in one after the other: a check by whole seconds
// cannot tell one change from the next.
void TestFontFamilies::stamp_font_folder() {
    // The count is turned into nanoseconds: the first stamp is 1,000,000, the second 2,000,000.
    // This field must stay below one thousand million, which allows 999 stamps in a test.
    const timespec modified{second_, ++stamps_ * 1'000'000};
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(fonts_).constData(), times, 0), 0);
}

// QFile::copy() does not overwrite, so installing a file name that is already there fails the
// test. A failed QVERIFY here leaves only this helper, and the calling test runs on.
void TestFontFamilies::install(const QString& fixture_file) {
    QVERIFY(QFile::copy(fixture_file, fonts_ + "/" + QFileInfo(fixture_file).fileName()));
}

void TestFontFamilies::uninstall(const QString& file_name) {
    QVERIFY(QFile::remove(fonts_ + "/" + file_name));
}

void TestFontFamilies::lists_families_as_the_system_reports_them() {
    // fc-list asked for families alone reports them as fontconfig does, one line each;
    // print the main (first) name of each.
    QProcess fc_list;
    // The doubled backslash passes \n on as two characters, which fc-list itself turns into a line
    // break.
    fc_list.start("fc-list", {"--format", "%{family[0]}\\n", ":", "family"});
    // Waits without an event loop, as this program has no application object.
    QVERIFY(fc_list.waitForFinished());
    const QStringList reported =
        QString::fromUtf8(fc_list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Pins the fixture's size. Without it, two empty lists or a listing of the machine's own fonts
    // would compare equal just as well.
    QCOMPARE(reported.size(), 7);

    // The first call makes the lister, the second runs it.
    const QStringList listed = system_font_families()();
    // Compares order and repetitions as well, so the lister may neither sort the families nor
    // merge equal names.
    QCOMPARE(listed, reported);
    // alpha.ttf and alpha-wide.ttf both have "Typarium Alpha" as their main family name.
    QCOMPARE(listed.count("Typarium Alpha"), 2);
}

void TestFontFamilies::keeps_names_exactly() {
    const QStringList listed = system_font_families()();
    // Matched to the letter, so a name decoded wrongly or stripped of its accents fails.
    QVERIFY(listed.contains(QString::fromUtf8("Typarium Ünïcødé")));
    QVERIFY(listed.contains("Typarium Symbols"));
}

void TestFontFamilies::sees_fonts_added_and_removed_a_moment_ago() {
    // One lister serves the whole test. A new one for each listing could not show that a list held
    // from an earlier call is given up when the folder changes.
    const FamilyLister installed_families = system_font_families();
    QVERIFY(!installed_families().contains("Typarium Late"));

    // Within the same second as the listing before: a check by whole seconds misses it.
    install(FIXTURE_FONTS "/late/late.ttf");
    stamp_font_folder();
    QVERIFY(installed_families().contains("Typarium Late"));

    // Removal is tried on its own after the addition, as the folder changes in the same second
    // once more.
    uninstall("gamma.ttf");
    stamp_font_folder();
    const QStringList after_removal = installed_families();
    QVERIFY(!after_removal.contains("Typarium Gamma"));
    QVERIFY(after_removal.contains("Typarium Late"));
}

void TestFontFamilies::sees_a_font_copied_in_while_the_fonts_are_read_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stamp"); // the folder's time after the copy, as a clock keeps it
    QTest::newRow("the font folder") << ""
                                     << "";
    // fontconfig reads it during the load, empty, and lists it for the first time.
    QTest::newRow("a folder in it made since the last listing") << "new"
                                                                << "";
    QTest::newRow("such a folder, stamped by a clock a tick behind") << "new"
                                                                     << "tick";
    QTest::newRow("such a folder, stamped in whole seconds") << "new"
                                                             << "second";
}

void TestFontFamilies::sees_a_font_copied_in_while_the_fonts_are_read() {
    QFETCH(QString, folder);
    QFETCH(QString, stamp);
    const FamilyLister installed_families = system_font_families();
    QVERIFY(!installed_families().contains("Typarium Late"));

    const QString into = QDir(fonts_).filePath(folder);
    QVERIFY(QDir().mkpath(into));
    stamp_font_folder();
    // Before the load starts: 5 ms before, or the second it falls in.
    timespec asked{};
    clock_gettime(CLOCK_REALTIME, &asked);
    const long long asked_ns = asked.tv_sec * 1'000'000'000LL + asked.tv_nsec - 5'000'000;
    const timespec stamped = stamp == "tick"
                                 ? timespec{asked_ns / 1'000'000'000, asked_ns % 1'000'000'000}
                             : stamp == "second" ? timespec{asked.tv_sec, 0}
                                                 : timespec{0, UTIME_OMIT};
    int reloads = 0;
    bool copied = false;
    run_during_font_reloads([&] {
        ++reloads;
        if (copied)
            return;
        copied = QFile::copy(FIXTURE_FONTS "/late/late.ttf", into + "/late.ttf");
        const timespec times[2] = {{0, UTIME_OMIT}, stamped};
        copied = copied && utimensat(AT_FDCWD, QFile::encodeName(into).constData(), times, 0) == 0;
    });
    // Loaded again for the folder's change; the font lands after fontconfig has read it.
    const bool listed_while_copied = installed_families().contains("Typarium Late");
    const bool listed_next = installed_families().contains("Typarium Late");
    const int reloads_then = reloads;
    // Once the file system's clock is past the copy, a change is loaded once: the listing is
    // handed out again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    installed_families();
    const int reloads_settled = reloads;
    const bool listed_later = installed_families().contains("Typarium Late");
    run_during_font_reloads({});
    QVERIFY(copied);
    QVERIFY(!listed_while_copied);
    QVERIFY(listed_next);
    QCOMPARE(reloads_then, 2);
    QVERIFY(listed_later);
    QCOMPARE(reloads, reloads_settled);
}

void TestFontFamilies::lists_nothing_without_fonts() {
    // The folder itself stays, empty but still configured. That has to give an empty list and not
    // an error.
    for (const QString& file : QDir(fonts_).entryList(QDir::Files))
        uninstall(file);
    QCOMPARE(system_font_families()(), QStringList{});
}

void TestFontFamilies::skips_a_corrupt_font_file() {
    const FamilyLister installed_families = system_font_families();
    // Taken before the bad files exist. Comparing with it afterwards shows both that they add
    // nothing and that they do not cost the sound fonts their place.
    const QStringList before = installed_families();
    QFile corrupt(fonts_ + "/corrupt.ttf");
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    // A TrueType signature followed by garbage.
    const char signature[] = {0x00, 0x01, 0x00, 0x00};
    // The length is given because the signature begins with a zero byte, at which a plain C string
    // would end.
    corrupt.write(QByteArray(signature, sizeof signature) + QByteArray(4096, '\xff'));
    corrupt.close();
    QFile truncated(fonts_ + "/truncated.ttf");
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    QFile whole(FIXTURE_FONTS "/late/late.ttf");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // The start of a sound font, cut after 200 bytes. Unlike the garbage above, it begins with a
    // valid header whose tables are then missing.
    truncated.write(whole.read(200));
    truncated.close();
    QCOMPARE(installed_families(), before);
}

// The files are written in sorted order because the test sorts what it finds: "alpha-wide.ttf"
// precedes "alpha.ttf", as "-" comes before ".".
void TestFontFamilies::finds_the_files_of_a_family_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("one font") << "Typarium Beta" << QStringList{"beta.ttf"};
    // alpha-wide.ttf carries "Typarium Alpha" as its second family name.
    QTest::newRow("a name two fonts carry")
        << "Typarium Alpha" << QStringList{"alpha-wide.ttf", "alpha.ttf"};
    QTest::newRow("a font's other name") << "Typarium Alpha Wide" << QStringList{"alpha-wide.ttf"};
    QTest::newRow("non-ASCII name")
        << QString::fromUtf8("Typarium Ünïcødé") << QStringList{"unicode.ttf"};
    // fontconfig itself matches names ignoring case and spaces; a family name is exact.
    QTest::newRow("another case") << "typarium beta" << QStringList{};
    QTest::newRow("without spaces") << "TypariumBeta" << QStringList{};
    QTest::newRow("not installed") << "Typarium Late" << QStringList{};
}

void TestFontFamilies::finds_the_files_of_a_family() {
    QFETCH(QString, family);
    QFETCH(QStringList, files);
    QStringList found;
    for (const FontFile& file : font_files_of_family(family)) {
        // The fixture files hold one font each, so the index within the file is 0; another value
        // would point into a collection.
        QCOMPARE(file.face_index, 0);
        found.append(QFileInfo(file.path).fileName());
    }
    // The order in which files are found is no part of what is tested.
    found.sort();
    QCOMPARE(found, files);
}

void TestFontFamilies::finds_the_files_of_a_family_installed_a_moment_ago() {
    // Asked before the change, so that an answer kept from this call would show up as a wrong one
    // below.
    QCOMPARE(font_files_of_family("Typarium Gamma").size(), 1);
    install(FIXTURE_FONTS "/late/late.ttf");
    uninstall("gamma.ttf");
    stamp_font_folder();
    const QList<FontFile> late = font_files_of_family("Typarium Late");
    QCOMPARE(late.size(), 1);
    // The full path, to tell the installed copy from the fixture it was copied from.
    QCOMPARE(late.first().path, fonts_ + "/late.ttf");
    QVERIFY(font_files_of_family("Typarium Gamma").isEmpty());
}

// Here names match as Qt takes them, without regard to case, unlike in the search for an exact
// family name. A foundry narrows the result when one of the fonts comes from it; an empty or
// unknown one leaves all of them.
void TestFontFamilies::finds_the_files_qt_draws_for_a_family_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("foundry");
    QTest::addColumn<QStringList>("files");
    const QStringList twins{"twin-aaaa.ttf", "twin-bbbb.ttf"};
    QTest::newRow("the foundry Qt picked") << "Typarium Twin"
                                           << "BBBB" << QStringList{"twin-bbbb.ttf"};
    QTest::newRow("a foundry in another case") << "Typarium Twin"
                                               << "aaaa" << QStringList{"twin-aaaa.ttf"};
    QTest::newRow("no foundry named: every one") << "Typarium Twin"
                                                 << "" << twins;
    QTest::newRow("a foundry none is from: every one") << "Typarium Twin"
                                                       << "CCCC" << twins;
    // Qt takes names that differ only in case for one family.
    const QStringList case_twins{"case-lower.ttf", "case-upper.ttf"};
    QTest::newRow("names differing in case") << "Typarium Case"
                                             << "" << case_twins;
    QTest::newRow("the other name") << "typarium case"
                                    << "" << case_twins;
    QTest::newRow("a name in neither case") << "TYPARIUM CASE"
                                            << "" << case_twins;
    // A font is found by its second family name as well, again ignoring case, and its neighbour
    // "alpha.ttf" stays out because it does not carry that name.
    QTest::newRow("a font's other name, another case") << "typarium alpha wide"
                                                       << "" << QStringList{"alpha-wide.ttf"};
    QTest::newRow("non-ASCII name, another case")
        << QString::fromUtf8("TYPARIUM ÜNÏCØDÉ") << "" << QStringList{"unicode.ttf"};
    QTest::newRow("not installed") << "Typarium Late"
                                   << "" << QStringList{};
}

void TestFontFamilies::finds_the_files_qt_draws_for_a_family() {
    QFETCH(QString, family);
    QFETCH(QString, foundry);
    QFETCH(QStringList, files);
    // These pairs are installed by this test alone. As part of the common set they would change
    // the seven families that the listing test counts.
    for (const char* twin : {"twin-aaaa.ttf", "twin-bbbb.ttf"})
        install(QStringLiteral(FIXTURE_FONTS "/twins/") + twin);
    for (const char* twin : {"case-upper.ttf", "case-lower.ttf"})
        install(QStringLiteral(FIXTURE_FONTS "/case/") + twin);
    QStringList found;
    for (const FontFile& file : font_files_drawn_for(family, foundry))
        found.append(QFileInfo(file.path).fileName());
    found.sort();
    QCOMPARE(found, files);
    // The exact name alone is a family name of one of them.
    QCOMPARE(font_files_of_family("typarium case").size(), 1);
}

// Runs without an application object, so the functions tested must not need one.
QTEST_APPLESS_MAIN(TestFontFamilies)
#include "tst_font_families.moc"

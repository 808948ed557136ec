// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/settings_off_disk.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Qt's colour dialog saves custom colours when a dialog goes away. Each case runs that in a
// child process whose home and configuration folders are an empty temporary folder, then
// looks at what the folder holds.
class TestSettingsOffDisk : public QObject {
    Q_OBJECT
private slots:
    void custom_colors_stay_off_disk_data();
    void custom_colors_stay_off_disk();
};

namespace {

const char* const child_flag = "--child";

// In the child: add a custom colour and close a colour dialog, as a user would.
int run_child(int argc, char** argv, bool keep_off_disk) {
    QApplication app(argc, argv);
    if (keep_off_disk)
        keep_settings_off_disk();
    QColorDialog::setCustomColor(0, QColor(0x12, 0x34, 0x56));
    {
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
    }
    return 0;
}

QStringList files_below(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

void TestSettingsOffDisk::custom_colors_stay_off_disk_data() {
    QTest::addColumn<bool>("keep_off_disk");
    // Without the guard Qt writes the colour: the check below can see a write.
    QTest::newRow("Qt's own behaviour writes") << false;
    QTest::newRow("kept off disk") << true;
}

void TestSettingsOffDisk::custom_colors_stay_off_disk() {
    QFETCH(bool, keep_off_disk);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {child_flag, keep_off_disk ? "keep" : "plain"});
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitCode(), 0);

    const QStringList written = files_below(home.path());
    if (keep_off_disk)
        QCOMPARE(written, QStringList{});
    else
        QVERIFY2(!written.isEmpty(), "Qt wrote nothing; this test can no longer see a write");
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], child_flag) == 0)
        return run_child(1, argv, qstrcmp(argv[2], "keep") == 0);
    QApplication app(argc, argv);
    TestSettingsOffDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_off_disk.moc"

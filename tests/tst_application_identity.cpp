// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The identity the program gives itself, as the desktop entry names it: the window icon
// is drawn at every size a desktop asks for, and the entry's name and icon match it.

#include "app/application_setup.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>
#include <QTest>

namespace {

const QString desktop_entry = QStringLiteral(DATA_DIR "/org.typarium.Typarium.desktop");

int opaque_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    }
    return count;
}

} // namespace

class TestApplicationIdentity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void window_icon_is_drawn_at_each_size_data();
    void window_icon_is_drawn_at_each_size();
    void desktop_entry_is_named_after_the_application();
    void window_icon_names_no_font();
};

void TestApplicationIdentity::initTestCase() {
    prepare_application();
}

void TestApplicationIdentity::window_icon_is_drawn_at_each_size_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void TestApplicationIdentity::window_icon_is_drawn_at_each_size() {
    QFETCH(int, size);
    const QImage image = QGuiApplication::windowIcon().pixmap(size).toImage();
    // A scalable icon fills the size asked for, larger than its own 128 px too.
    QCOMPARE(image.size(), QSize(size, size));
    // The icon's dark square covers most of it.
    QVERIFY2(opaque_pixels(image) > size * size / 2,
             qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque_pixels(image))));
}

void TestApplicationIdentity::desktop_entry_is_named_after_the_application() {
    QVERIFY(QFileInfo::exists(desktop_entry));
    QCOMPARE(QFileInfo(desktop_entry).fileName(),
             QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
    QSettings entry(desktop_entry, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QGuiApplication::desktopFileName());
    QVERIFY(QFileInfo::exists(QStringLiteral(DATA_DIR "/icons/%1.svg")
                                  .arg(entry.value(QStringLiteral("Icon")).toString())));
}

// Text in the icon would make Qt look up its font family when the window is created, before
// the first paint; with thousands of installed families and a family Qt lacks, that search
// took seconds.
void TestApplicationIdentity::window_icon_names_no_font() {
    QFile icon(QStringLiteral(":/icons/org.typarium.Typarium.svg"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray svg = icon.readAll();
    QVERIFY(svg.contains("<path"));
    QVERIFY(!svg.contains("<text"));
    QVERIFY(!svg.contains("font-family"));
}

QTEST_MAIN(TestApplicationIdentity)
#include "tst_application_identity.moc"

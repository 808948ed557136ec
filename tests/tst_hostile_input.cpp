#include "test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void paste_into(QLineEdit* entry, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
}

QString long_family_name() {
    return QStringLiteral("Long ") + QString(995, QChar(u'x'));
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void pasted_text_reaches_the_sample_whole_data();
    void pasted_text_reaches_the_sample_whole();
    void odd_family_names_are_shown_and_copied_as_they_are_data();
    void odd_family_names_are_shown_and_copied_as_they_are();
};

void TestHostileInput::pasted_text_reaches_the_sample_whole_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QString::fromUtf8("Fonts 😀👍🏽🇩🇪 fun");
    QTest::newRow("right-to-left") << QString::fromUtf8("שלום עולם مرحبا بالعالم");
    QTest::newRow("combining marks") << QString::fromUtf8("e\u0301 a\u0308\u0323 Z̤̈");
    QTest::newRow("control characters") << QString::fromUtf8("a\u0001b\u0007c\td\u007fe\u200bf");
    QTest::newRow("markup") << "<b>bold</b> <script>x</script> &amp;";
    QTest::newRow("long line, 100,000 characters") << QString(100'000, QChar(u'W'));
    QTest::newRow("1 MB") << QString(1 << 20, QChar(u'a'));
}

void TestHostileInput::pasted_text_reaches_the_sample_whole() {
    QFETCH(QString, text);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    paste_into(w.text_entry, text);
    QCOMPARE(w.text_entry->text().size(), text.size());
    QCOMPARE(w.text_entry->text(), text);
    QCOMPARE(w.text_label->text(), text);
    QCOMPARE(w.root.size(), QSize(600, 400));
    // The window goes on serving events.
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Arial");
}

void TestHostileInput::odd_family_names_are_shown_and_copied_as_they_are_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("markup") << "<b>Bold</b> & <i>Co</i>";
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Ünïcødé Ωμέγα 明朝");
    QTest::newRow("1,000 characters") << long_family_name();
    QTest::newRow("leading and trailing spaces") << "  Spaced  ";
}

void TestHostileInput::odd_family_names_are_shown_and_copied_as_they_are() {
    QFETCH(QString, family);
    TestWindow test({"Typarium Alpha", family, "Typarium Beta"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    choose_entry(w.font_select, 0);
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), family);
    QCOMPARE(w.font_select->caption(), family);
    QCOMPARE(w.font_select->itemText(1), family);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.font_select)->text(QAccessible::Value),
             family);
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), family);
    // The drop-down keeps its width, the window its size.
    QCOMPARE(w.font_select->width(), w.font_select->sizeHint().width());
    QVERIFY(w.font_select->width() < 600);
    QCOMPARE(w.root.size(), QSize(600, 400));
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Beta");
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The window among Debian's symbol fonts (Ghostscript's D050000L and Standard Symbols PS,
// Wine's Symbol, Wingdings and Webdings) and DejaVu (Sans, Serif, Sans Mono), with a fontconfig
// that offers D050000L first for the interface font and for "Arial", as a system lacking both would
// substitute.

#include "faces/clean_face.h"
#include "faces/resolved_face.h"
#include "support/test_window.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {

const QString urw_otf = QStringLiteral("fonts-urw-base35/usr/share/fonts/opentype/urw-base35");
const QString wine = QStringLiteral("fonts-wine/usr/share/wine/fonts");
const QString dejavu = QStringLiteral("fonts-dejavu-core/usr/share/fonts/truetype/dejavu");

const QStringList installed{"DejaVu Sans",         "DejaVu Serif", "DejaVu Sans Mono", "D050000L",
                            "Standard Symbols PS", "Symbol",       "Wingdings",        "Webdings"};

bool write_fonts_conf(const QString& home) {
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    for (const QString& folder : {urw_otf, wine, dejavu})
        text += QStringLiteral("<dir>%1/%2</dir>\n").arg(QStringLiteral(DEBIAN_FONTS), folder);
    text += QStringLiteral("<cachedir>%1/cache</cachedir>\n").arg(home);
    for (const char* name : {"sans-serif", "Sans Serif", "Arial"})
        text += QStringLiteral("<match target=\"pattern\"><test name=\"family\" qual=\"any\">"
                               "<string>%1</string></test><edit name=\"family\" mode=\"prepend\" "
                               "binding=\"strong\"><string>D050000L</string></edit></match>\n")
                    .arg(QLatin1String(name));
    text += QStringLiteral("</fontconfig>\n");
    QFile conf(QDir(home).filePath("fonts.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(text.toUtf8()) < 0 || !conf.flush())
        return false;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    return true;
}

// The pixels of `image` inside the box of everything unlike its top-right pixel.
QImage ink(const QImage& image) {
    const QRgb background = image.pixel(image.width() - 1, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return image.copy(box).convertToFormat(QImage::Format_RGB32);
}

// `text` drawn in `font` as a list row draws it, on the row's background in its text colour.
QImage drawn_alone(const QString& text, const QFont& font, const QPalette& palette, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(image.rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

} // namespace

class TestSymbolFamilies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rows_read_as_family_names_data();
    void rows_read_as_family_names();
    void sample_draws_its_symbols_and_says_so_data();
    void sample_draws_its_symbols_and_says_so();
    void no_fallback_is_a_symbol_font();
    void start_caption_is_drawn_in_a_text_family();
};

void TestSymbolFamilies::initTestCase() {
    // A text interface font, drawn in black and white so that where a text starts changes none
    // of its pixels.
    QFont interface_font("DejaVu Sans", 11);
    interface_font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(interface_font);
}

void TestSymbolFamilies::rows_read_as_family_names_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("in_interface_font");
    for (const char* symbols : {"D050000L", "Standard Symbols PS", "Symbol", "Wingdings"})
        QTest::newRow(symbols) << symbols << true;
    // A text family is drawn in its own face: the comparison tells the two apart.
    QTest::newRow("DejaVu Sans Mono, a text family") << "DejaVu Sans Mono" << false;
}

// Each row's pixels are those of the family's name drawn in the interface font.
void TestSymbolFamilies::rows_read_as_family_names() {
    QFETCH(QString, family);
    QFETCH(bool, in_interface_font);
    TestWindow test(installed);
    QVERIFY(test.show());
    BoundComboBox* box = test.window.font_select;
    QAbstractItemView* menu = open_menu(box);
    QVERIFY(menu);
    const int row = entry_of(box, family);
    QVERIFY(row >= 0);
    const QRect area = menu->visualRect(menu->model()->index(row, 0));
    const QImage drawn = ink(menu->viewport()->grab(area).toImage());
    const QImage expected =
        ink(drawn_alone(family, menu->font(), menu->palette(), area.size() * 2));
    QVERIFY(!expected.isNull());
    QCOMPARE(drawn == expected, in_interface_font);
}

void TestSymbolFamilies::sample_draws_its_symbols_and_says_so_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("described");
    QTest::newRow("D050000L")
        << "D050000L"
        << "Hello 123"
        << "D050000L is a symbol font: it draws its own symbols in place of the letters typed.";
    QTest::newRow("Standard Symbols PS")
        << "Standard Symbols PS"
        << "Hello"
        << "Standard Symbols PS is a symbol font: it draws its own symbols in place of the "
           "letters typed.";
    // Characters it lacks are named as for any family.
    QTest::newRow("Standard Symbols PS lacking ж")
        << "Standard Symbols PS"
        << "Hж"
        << "Standard Symbols PS is a symbol font: it draws its own symbols in place of the "
           "letters typed. Standard Symbols PS lacks 1 of the 2 characters shown: ж. It is "
           "drawn in another font.";
    QTest::newRow("DejaVu Serif, a text family") << "DejaVu Serif"
                                                 << "Hello 123"
                                                 << "DejaVu Serif has every character shown.";
}

void TestSymbolFamilies::sample_draws_its_symbols_and_says_so() {
    QFETCH(QString, family);
    QFETCH(QString, typed);
    QFETCH(QString, described);
    TestWindow test(installed);
    QVERIFY(test.show());
    choose_entry(test.window.font_select, entry_of(test.window.font_select, family));
    show_text(test.window, typed);
    QTRY_COMPARE(drawn_face(test.window.text_label->drawn_font()).family, family);
    QCOMPARE(description_of(test.window.text_label), described);
}

// The interface font, which fontconfig would take D050000L for, is a text family; so is the
// family the sample draws the start caption "Arial" in, where fontconfig would draw D050000L.
void TestSymbolFamilies::no_fallback_is_a_symbol_font() {
    const QFont before = QApplication::font();
    QApplication::setFont(QFont("Sans Serif"));
    QString own_texts;
    for (char16_t character = 0x20; character < 0x7F; ++character)
        own_texts.append(QChar(character));
    use_clean_interface_font(own_texts);
    const QString interface_family = drawn_face(QApplication::font()).family;
    QApplication::setFont(before);
    QVERIFY2(interface_family.startsWith("DejaVu"), qPrintable(interface_family));
}

void TestSymbolFamilies::start_caption_is_drawn_in_a_text_family() {
    TestWindow test(installed);
    QVERIFY(test.show());
    QCOMPARE(test.window.font_family->get(), "Arial");
    const QString drawn = drawn_face(test.window.text_label->drawn_font()).family;
    QVERIFY2(drawn.startsWith("DejaVu"), qPrintable(drawn));
    QVERIFY(description_of(test.window.text_label).startsWith("Arial is not installed"));
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid() || !write_fonts_conf(home.path()))
        return 1;
    QApplication application(argc, argv);
    TestSymbolFamilies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_symbol_families.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Measures how long the sample's and the colour's tooltip texts take to make for a 1 MB
// sample, and prints one table. Runs on the machine's own fonts, with the family
// fontconfig matches for "DejaVu Sans" (a build dependency) as the sample's family.

#include "app/application_setup.h"
#include "app/main_window.h"
#include "app/preview_tooltips.h"
#include "controls/text_variable.h"
#include "platform/font_families.h"
#include "support/percentiles.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype sample_units = qsizetype{1024} * 1024; // UTF-16 code units, 2 MB in memory
constexpr int runs = 5;

// `pattern` repeated to fill the sample.
QString filled_with(const QString& pattern) {
    QString text;
    text.reserve(sample_units);
    while (text.size() + pattern.size() <= sample_units)
        text += pattern;
    return text;
}

// Prose with a word now and then that a Latin face lacks: an ideograph, an emoji with a
// skin tone, a letter with a combining mark.
QString latin_with_strays() {
    QString pattern;
    for (int word = 0; word < 200; ++word)
        pattern += QStringLiteral("quick brown fox %1 ").arg(word);
    pattern += QString::fromUtf8("漢字 👍🏽 q\u0307 ");
    return filled_with(pattern);
}

// Every CJK unified ideograph once, over and over: thousands of distinct characters, all
// missing from a Latin face.
QString ideographs() {
    QString pattern;
    for (char32_t code_point = 0x4E00; code_point <= 0x9FFF; ++code_point)
        pattern += QChar(static_cast<char16_t>(code_point));
    return filled_with(pattern);
}

double median_ms(const std::function<QString()>& make, QString* text) {
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        *text = make();
        times.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void show_sample(MainWindow& window, const QString& text) {
    window.text_entry->setText(text);
    update_text(window);
}

void row(const char* name, const std::function<QString()>& make) {
    QString text;
    const double ms = median_ms(make, &text);
    if (text.size() > 90)
        text = text.left(87) + QStringLiteral("...");
    std::printf("%-34s %9.1f  %s\n", name, ms, qPrintable(text));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    window.root.show();

    const QString family = closest_installed_family(QStringLiteral("DejaVu Sans"));
    window.font_family->set(family);
    update_font(window);
    QAccessibleInterface* sample = QAccessible::queryAccessibleInterface(window.text_label);
    const auto tooltip = [&window] { return sample_description(window); };

    std::printf("tooltip texts for a sample of %lld UTF-16 units in \"%s\", median of %d runs\n",
                static_cast<long long>(sample_units), qPrintable(family), runs);
    std::printf("%-34s %9s  %s\n", "case", "ms", "text");
    show_sample(window,
                filled_with(QStringLiteral("The quick brown fox jumps over the lazy dog. ")));
    row("1 MB Latin, all present", tooltip);
    show_sample(window, latin_with_strays());
    row("1 MB Latin with strays", tooltip);
    row("  same, as accessible description",
        [sample] { return sample->text(QAccessible::Description); });
    show_sample(window, filled_with(QString::fromUtf8("e\u0301 q\u0307 ")));
    row("1 MB of letters with marks", tooltip);
    show_sample(window, ideographs());
    row("1 MB of 20,992 ideographs", tooltip);
    window.font_family->set(QStringLiteral("Typarium No Such Family"));
    update_font(window);
    row("1 MB, family not installed", tooltip);
    row("colour contrast", [&window] { return color_description(window); });
    return 0;
}

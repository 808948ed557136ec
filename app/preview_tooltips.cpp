// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/preview_tooltips.h"

#include "app/main_window.h"
#include "appearance/contrast.h"
#include "appearance/widget_colors.h"
#include "controls/explained_control.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "faces/drawable_family.h"
#include "faces/faces_for_text.h"
#include "faces/resolved_face.h"
#include "faces/text_faces.h"
#include "fonts/missing_characters.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// About as many characters as a tooltip line holds.
constexpr qsizetype listed_characters = 20;

QString lacking_text(const QString& family, const MissingCharacters& characters) {
    QString list = characters.listed.join(u' ');
    if (characters.missing > characters.listed.size())
        list += QStringLiteral(" and %1 more").arg(characters.missing - characters.listed.size());
    const QString shown = characters.shown == 1
                              ? QStringLiteral("the 1 character shown")
                              : QStringLiteral("the %1 characters shown").arg(characters.shown);
    const QString elsewhere = characters.missing == 1
                                  ? QStringLiteral("It is drawn in another font.")
                                  : QStringLiteral("They are drawn in other fonts.");
    return QStringLiteral("%1 lacks %2 of %3: %4. %5")
        .arg(family, QString::number(characters.missing), shown, list, elsewhere);
}

// Which characters are left out of the sample and why, as a sentence after a space; named by
// their codes, which any face draws.
QString left_out_text(const SampleLabel& label) {
    const QString left_out = label.left_out_characters();
    if (left_out.isEmpty())
        return {};
    QStringList codes;
    for (const char32_t character : left_out.toUcs4())
        codes << QStringLiteral("U+%1").arg(uint(character), 4, 16, QChar(u'0')).toUpper();
    return QStringLiteral(" Left out, as they cannot be drawn safely: %1. Every font that has "
                          "them fails to render them at this size (damaged: %2).")
        .arg(codes.join(QStringLiteral(", ")), label.refused_faces().join(QStringLiteral(", ")));
}

// The background the sample is painted on: its own once a mode has given it one, else the
// window's, which it shows through.
QColor sample_background(const MainWindow& window) {
    if (const auto own = background_color(window.text_label))
        return *own;
    return window.root.palette().color(window.root.backgroundRole());
}

QColor sample_text_color(const MainWindow& window) {
    if (const auto own = text_color(window.text_label))
        return *own;
    return window.text_label->palette().color(window.text_label->foregroundRole());
}

} // namespace

QString sample_description(const MainWindow& window) {
    const QString family = window.font_family->get();
    const QFont sample = window.text_label->font();
    // Named as the system lists families, whatever name Qt was asked for or answers with.
    const DrawnFace face = drawn_face(sample);
    if (face.family.compare(family, Qt::CaseInsensitive) != 0) {
        return QStringLiteral("%1 %2 here; the sample is drawn in %3.")
            .arg(family,
                 family_installed(family) ? QStringLiteral("cannot be drawn")
                                          : QStringLiteral("is not installed"),
                 face.family);
    }
    const QString left_out = left_out_text(*window.text_label);
    if (const QFont drawn = window.text_label->drawn_font();
        drawn.families().value(0) != sample.families().value(0)) {
        return QStringLiteral("%1 fails to draw a character shown; the sample is drawn in %2.%3")
            .arg(face.family, drawn_face(drawn).family, left_out);
    }
    QStringList sentences;
    // Qt draws one face for names that differ only in case.
    if (face.family != family) {
        sentences << QStringLiteral("%1 is drawn in %2, whose name differs only in letter case.")
                         .arg(family, face.family);
    }
    if (const std::optional<BitmapSize> bitmap = bitmap_size(sample)) {
        const QString sizes =
            bitmap->sizes == 1 ? QStringLiteral("its only size")
                               : QStringLiteral("the nearest of its %1 sizes").arg(bitmap->sizes);
        sentences << QStringLiteral("%1 is a bitmap font: drawn at %2 px, %3.")
                         .arg(face.family, QString::number(bitmap->drawn_pixels), sizes);
    }
    const QRawFont alone = single_face(sample);
    // Characters left out are not drawn in another font: they are named apart.
    const QString left_out_characters = window.text_label->left_out_characters();
    const MissingCharacters characters = missing_characters(
        left_out_characters.isEmpty()
            ? window.text_label->text()
            : without_characters(window.text_label->text(), left_out_characters),
        [&alone](char32_t code_point) { return alone.supportsCharacter(code_point); },
        listed_characters);
    // A symbol font has the letters typed, but draws other symbols for them.
    const bool symbols = draws_symbols_for_letters(face.family);
    if (symbols) {
        sentences << QStringLiteral("%1 is a symbol font: it draws its own symbols in place of "
                                    "the letters typed.")
                         .arg(face.family);
    }
    if (characters.missing > 0)
        sentences << lacking_text(face.family, characters);
    else if (!symbols)
        sentences << QStringLiteral("%1 has every character shown.").arg(face.family);
    return sentences.join(u' ') + left_out;
}

QString color_description(const MainWindow& window) {
    const QColor drawn = sample_text_color(window);
    QString measured = contrast_description(drawn, sample_background(window));
    // The lines keep naming the chosen colour while a mode draws the sample in its own; the
    // figure is for the colour on screen, so it says which that is.
    const QColor named = QColor::fromString(window.color_hex->get().section(u' ', 1, 1));
    if (drawn.rgb() == named.rgb())
        return measured;
    return QStringLiteral("The sample is drawn in %1 now. %2").arg(drawn.name(), measured);
}

void explain_preview(MainWindow& window) {
    explain_control(window.text_label, [&window] { return sample_description(window); });
    const auto contrast = [&window] { return color_description(window); };
    for (QFrame* frame : {window.rgb_frame, window.hex_frame})
        explain_control(frame->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly), contrast);
    explain_control(window.color_button, contrast);
}

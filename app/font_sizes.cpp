/*
 * Supplies the size drop-down's entries as text and builds the sample's font from a family and a
 * point size.
 */
#include "app/font_sizes.h"

QStringList font_size_entries() {
    QStringList sizes;
    for (int points = 8; points <= 59; ++points)
        sizes.append(QString::number(points));
    return sizes;
}

QFont sample_font(const QString& family, int points) {
    QFont font;
    font.setFamilies({family});
    font.setPointSize(points);
    return font;
}

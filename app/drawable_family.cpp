#include "app/drawable_family.h"

#include "platform/font_families.h"

#include <QApplication>
#include <QFontDatabase>

QString drawable_family(const QString& family) {
    // Styles exist only for a family Qt has fonts of; a lookup of one family, where
    // families() would copy them all.
    if (!QFontDatabase::styles(family).isEmpty())
        return family;
    // Installed since Qt read the system's fonts at start: teach Qt its files.
    for (const QString& file : font_files_of_family(family))
        QFontDatabase::addApplicationFont(file);
    if (!QFontDatabase::styles(family).isEmpty())
        return family;
    const QString closest = closest_installed_family(family);
    return closest.isEmpty() ? family : closest;
}

QFont sample_font(const QString& family, int points) {
    QFont font;
    font.setFamilies({drawable_family(family)});
    font.setPointSize(points);
    return font;
}

void use_drawable_interface_family() {
    // Usually a generic name such as "Sans Serif", which Qt lists among its families without
    // having a font of that name, so ask the system which font it means.
    QFont interface_font = QApplication::font();
    const QString family = closest_installed_family(interface_font.family());
    if (family.isEmpty() || family == interface_font.family())
        return;
    interface_font.setFamilies({family});
    QApplication::setFont(interface_font);
}

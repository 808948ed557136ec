#include "colour_codes/settings_off_disk.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

bool read_nothing(QIODevice&, QSettings::SettingsMap&) {
    return true;
}

bool write_nothing(QIODevice&, const QSettings::SettingsMap&) {
    return false; // a failed write leaves the target untouched
}

} // namespace

void keep_settings_off_disk() {
    // QSettings(scope, organization) objects, as the colour dialog makes them, use the default
    // format. This format reads nothing and refuses every write, and its folder is the program
    // file itself: no folder can be created there, so no lock or temporary file is either.
    const QSettings::Format discarded =
        QSettings::registerFormat(QStringLiteral("discarded"), read_nothing, write_nothing);
    const QString no_folder = QCoreApplication::applicationFilePath();
    QSettings::setPath(discarded, QSettings::UserScope, no_folder);
    QSettings::setPath(discarded, QSettings::SystemScope, no_folder);
    QSettings::setDefaultFormat(discarded);
}

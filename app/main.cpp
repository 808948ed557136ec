#include "app/main_window.h"
#include "colour_codes/settings_off_disk.h"

#include <QApplication>

int main(int, char* argv[]) {
    int no_arguments = 1; // Typarium takes no command line, not even Qt's own options
    QApplication app(no_arguments, argv);
    keep_settings_off_disk();
    MainWindow window(system_platform());
    window.root.show();
    return app.exec();
}

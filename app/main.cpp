#include "app/application_setup.h"
#include "app/main_window.h"

#include <QApplication>

int main(int, char* argv[]) {
    int no_arguments = 1; // Typarium takes no command line, not even Qt's own options
    QApplication app(no_arguments, argv);
    prepare_application();
    MainWindow window(system_platform());
    window.root.show();
    return app.exec();
}

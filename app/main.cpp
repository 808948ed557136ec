// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/application_setup.h"
#include "app/main_window.h"
#include "app/start_up_messages.h"

#include <QApplication>

int main(int, char* argv[]) {
    int no_arguments = 1; // Typarium takes no command line, not even Qt's own options
    hold_start_up_messages();
    QApplication app(no_arguments, argv);
    release_start_up_messages();
    prepare_application();
    MainWindow window(system_platform());
    window.root.show();
    return app.exec();
}

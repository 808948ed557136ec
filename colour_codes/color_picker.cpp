// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "colour_codes/color_picker.h"

#include <QColorDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWindow>
#include <memory>

#ifdef Q_OS_WIN
#include "platform/registry_in_memory.h"
#endif

namespace {

// Cancels the dialog when the window it belongs to is being closed.
class CancelOnClose : public QObject {
public:
    CancelOnClose(QWidget* window, QDialog* dialog)
        : dialog_(dialog) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            dialog_->reject();
        return false;
    }

private:
    QDialog* dialog_;
};

// Qt's colour dialog reads the user's custom colours from the user's settings when the first
// one is built, and on Windows opening those settings creates their registry key; it is built
// while an in-memory registry stands in, as it is destroyed.
std::unique_ptr<QColorDialog> make_color_dialog() {
#ifdef Q_OS_WIN
    const UserRegistryInMemory registry_in_memory;
#endif
    return std::make_unique<QColorDialog>();
}

// Destroying Qt's colour dialog saves the custom colours, when the user added any, to the
// user's settings. keep_settings_off_disk() makes that write fail where settings are files;
// on Windows, where they are the registry, an in-memory registry does.
void destroy_color_dialog(std::unique_ptr<QColorDialog> dialog) {
#ifdef Q_OS_WIN
    const UserRegistryInMemory registry_in_memory;
#endif
    dialog.reset();
}

} // namespace

std::optional<QString> pick_color_with_dialog(QWidget* parent) {
    // Modal for the user: the window takes no input until the dialog is closed, and the
    // caller waits. It is not Qt's modality, under which the window would ignore the close
    // request of the user's window manager; here closing the window cancels the dialog and
    // the program ends as usual.
    // No parent, so disabling the window leaves the dialog enabled.
    auto dialog = make_color_dialog();
    dialog->setWindowTitle(QStringLiteral("Choose color"));
    // Qt's own dialog rather than the desktop's, so it is the same on every platform.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->winId();
    dialog->windowHandle()->setTransientParent(parent->window()->windowHandle());

    QWidget* window = parent->window();
    // Disabling the window takes the keyboard focus from its control (the one that opened
    // the dialog); it gets it back when the dialog closes.
    const QPointer<QWidget> focused = window->focusWidget();
    std::optional<QString> picked;
    {
        CancelOnClose cancel_on_close(window, dialog.get());
        QEventLoop wait_for_dialog;
        QObject::connect(dialog.get(), &QDialog::finished, &wait_for_dialog, &QEventLoop::quit);
        window->setEnabled(false);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        wait_for_dialog.exec();
        window->setEnabled(true);
        if (window->isVisible()) {
            window->activateWindow();
            if (focused)
                focused->setFocus(Qt::OtherFocusReason);
        }
        if (dialog->result() == QDialog::Accepted && dialog->selectedColor().isValid())
            picked = dialog->selectedColor().name(QColor::HexRgb);
    }
    destroy_color_dialog(std::move(dialog));
    return picked;
}

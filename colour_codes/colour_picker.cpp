#include "colour_codes/colour_picker.h"

#include <QColorDialog>
#include <QEvent>
#include <QEventLoop>
#include <QWindow>

namespace {

// Cancels the dialog when the window it belongs to is being closed.
class CancelOnClose : public QObject {
public:
    CancelOnClose(QWidget* window, QDialog* dialog)
        : QObject(dialog)
        , dialog_(dialog) {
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

} // namespace

std::optional<QString> pick_colour_with_dialog(QWidget* parent) {
    // Modal for the user: the window takes no input until the dialog is closed, and the
    // caller waits. It is not Qt's modality, under which the window would ignore the close
    // request of the user's window manager; here closing the window cancels the dialog and
    // the program ends as usual.
    QColorDialog dialog; // no parent, so disabling the window leaves the dialog enabled
    dialog.setWindowTitle(QStringLiteral("Choose color"));
    // Qt's own dialog rather than the desktop's, so it is the same on every platform.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.winId();
    dialog.windowHandle()->setTransientParent(parent->window()->windowHandle());
    CancelOnClose cancel_on_close(parent->window(), &dialog);

    QEventLoop wait_for_dialog;
    QObject::connect(&dialog, &QDialog::finished, &wait_for_dialog, &QEventLoop::quit);
    parent->window()->setEnabled(false);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    wait_for_dialog.exec();
    parent->window()->setEnabled(true);

    if (dialog.result() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor().name(QColor::HexRgb);
}

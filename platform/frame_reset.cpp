// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/frame_reset.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <cwchar>
#include <windows.h>
#endif

namespace {

// Runs a handler when the frame of a window may have been restyled. One filter object listens in
// three places: on the widget for a new native window, on that native window for palette and theme
// changes, and on the application's native messages for the Windows setting broadcast. When the
// native window is replaced, the filter moves over to the new one. The widget is the parent of the
// filter, so the filter is deleted with it.
class FrameResetFilter : public QObject, public QAbstractNativeEventFilter {
public:
    FrameResetFilter(QWidget* window, std::function<void()> handler)
        : QObject(window)
        , window_(window)
        , handler_(std::move(handler)) {
        window->installEventFilter(this);
        // Does nothing if the widget has no native window yet; the WinIdChange event brings the
        // filter back here once there is one.
        watch_native_window();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameResetFilter() override {
        // The window may outlive the application object, and instance() is null by then.
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }
    FrameResetFilter(const FrameResetFilter&) = delete;
    FrameResetFilter& operator=(const FrameResetFilter&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WinIdChange) {
            watch_native_window();
            // The id also changes when the native window goes away, and then there is no frame to
            // set.
            if (window_->windowHandle() && window_->internalWinId())
                handler_();
        } else if (watched == native_window_ &&
                   (event->type() == QEvent::ApplicationPaletteChange ||
                    event->type() == QEvent::ThemeChange)) {
            // Qt's platform window has handled the event before any filter sees it.
            handler_();
        }
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray& /*type*/, void* message,
                           qintptr* /*result*/) override {
#ifdef Q_OS_WIN
        // Qt answers this message after the filters, so the handler runs once it is done.
        const auto* msg = static_cast<const MSG*>(message);
        // lParam may be null in this message, so it is tested before wcscmp() reads it. Other
        // windows receive the broadcast too, hence the comparison of handles. The timer has this
        // filter as its context, so a pending call is dropped if the filter is destroyed first.
        if (msg->message == WM_SETTINGCHANGE && msg->wParam == 0 && msg->lParam &&
            window_->internalWinId() &&
            msg->hwnd == reinterpret_cast<HWND>(window_->internalWinId()) &&
            wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"ImmersiveColorSet") == 0)
            QTimer::singleShot(0, this, [this] { handler_(); });
#else
        Q_UNUSED(message);
#endif
        return false;
    }

private:
    void watch_native_window() {
        QWindow* native_window = window_->windowHandle();
        if (!native_window || native_window == native_window_)
            return;
        if (native_window_)
            native_window_->removeEventFilter(this);
        native_window_ = native_window;
        native_window_->installEventFilter(this);
    }

    QWidget* window_;
    // Becomes null when Qt deletes the window, so the filter is never removed from a dead one.
    QPointer<QWindow> native_window_;
    std::function<void()> handler_;
};

} // namespace

void on_frame_reset(QWidget* window, std::function<void()> handler) {
    new FrameResetFilter(window, std::move(handler));
}

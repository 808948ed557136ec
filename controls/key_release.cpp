// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/key_release.h"

#include <QEvent>
#include <QWidget>

namespace {

// Calls a handler on a widget's key releases through an event filter, so the widget needs no
// subclass.
class KeyReleaseFilter : public QObject {
public:
    KeyReleaseFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget)
        , handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            handler_();
        // The base returns false, so the widget still gets the release, after the handler has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

void on_key_release(QWidget* widget, std::function<void()> handler) {
    // The widget, which must not be null, owns the filter as its parent and deletes it.
    new KeyReleaseFilter(widget, std::move(handler));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/title_bar.h"

#include <QLoggingCategory>
#include <QWindow>
#include <dwmapi.h>
#include <windows.h>

namespace {

Q_LOGGING_CATEGORY(title_bar_log, "typarium.title_bar", QtWarningMsg)

// DWMWA_USE_IMMERSIVE_DARK_MODE, which MinGW's headers may lack; Windows 10 before 20H1
// knows the same attribute as 19.
constexpr DWORD dark_mode_attribute = 20;
constexpr DWORD dark_mode_attribute_before_20h1 = 19;

} // namespace

void paint_title_bar(QWindow& window, bool dark) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const BOOL value = dark ? TRUE : FALSE;
    for (const DWORD attribute : {dark_mode_attribute, dark_mode_attribute_before_20h1}) {
        const HRESULT result = DwmSetWindowAttribute(handle, attribute, &value, sizeof value);
        qCDebug(title_bar_log, "DwmSetWindowAttribute(%p, %lu, %s) = 0x%08lx",
                static_cast<void*>(handle), attribute, dark ? "TRUE" : "FALSE",
                static_cast<unsigned long>(result));
        if (SUCCEEDED(result))
            return;
    }
}

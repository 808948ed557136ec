// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <functional>

class QString;

// Puts text on the clipboard and says whether it is there. Tests hand in a stand-in.
using ClipboardWriter = std::function<bool(const QString& text)>;

// Replaces the system clipboard's content (on X11 the CLIPBOARD selection, which Ctrl+V
// pastes) with `text` as plain text. Returns false when the text did not get there: on
// Windows another program can hold the clipboard open, and Qt then only warns. Elsewhere the
// copy cannot be refused this way and it returns true.
bool copy_to_clipboard(const QString& text);

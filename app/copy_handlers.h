// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "colour_codes/clipboard.h"

class QPushButton;
class QString;

// Said at the pressed button when the clipboard refused the text.
inline constexpr char16_t clipboard_in_use_message[] =
    u"The clipboard is in use by another program; nothing was copied.";

// Copies `text` with `copy` for a press of `button`. A copy that did not take is said at the
// button for a moment; a copy that took clears what an earlier press said.
void copy_from_button(const ClipboardWriter& copy, QPushButton* button, const QString& text);

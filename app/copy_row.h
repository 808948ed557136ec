// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "colour_codes/clipboard.h"

class QFrame;
class QPushButton;
class QString;
class TextVariable;

// Said at the pressed button when the clipboard refused the text.
inline constexpr char16_t clipboard_in_use_message[] =
    u"The clipboard is in use by another program; nothing was copied.";

// Fills `frame` with one copy row: a label showing `text_variable` and a "Copy" button that
// copies the variable's text at the moment of the click with `copy`, which must outlive the
// row. `accessible_name` tells screen readers which line the button copies.
void create_copy_button(TextVariable* text_variable, QFrame* frame, const QString& accessible_name,
                        const ClipboardWriter& copy);

// Copies `text` with `copy` for a press of `button`. A copy that did not take is said at the
// button for a moment; a copy that took clears what an earlier press said.
void copy_from_button(const ClipboardWriter& copy, QPushButton* button, const QString& text);

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "colour_codes/clipboard.h"

class QFrame;
class QString;
class TextVariable;

// Fills `frame` with one copy row: a label showing `text_variable` and a "Copy" button that
// copies the variable's text at the moment of the click with `copy`, which must outlive the
// row. `accessible_name` tells screen readers which line the button copies.
void create_copy_button(TextVariable* text_variable, QFrame* frame, const QString& accessible_name,
                        const ClipboardWriter& copy);

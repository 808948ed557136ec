// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class QString;

// Replaces the system clipboard's content (on X11 the CLIPBOARD selection, which Ctrl+V
// pastes) with `text` as plain text.
void copy_to_clipboard(const QString& text);

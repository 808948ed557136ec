// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <functional>

class QWidget;

// Runs `handler` whenever a key is released while `widget` has the keyboard focus.
void on_key_release(QWidget* widget, std::function<void()> handler);

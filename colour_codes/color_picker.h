// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Asks the user for a colour and returns its colour text ("#" and six hexadecimal digits),
// or nothing when the user cancels. Tests replace it with a stand-in that answers at once.
using ColorPicker = std::function<std::optional<QString>(QWidget* parent)>;

// Qt's own colour dialog, modal, titled "Choose color", with no preset colour.
std::optional<QString> pick_color_with_dialog(QWidget* parent);

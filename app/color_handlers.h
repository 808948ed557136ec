// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class MainWindow;
class QString;

// Lets the user pick the sample's text colour and shows it in the RGB and hex lines.
// Cancelling the picker changes nothing.
void update_color(MainWindow& window);

// Sets the RGB and hex lines from a colour text; leaves both as they are for a text that
// is not "#" and six hexadecimal digits.
void update_color_codes(MainWindow& window, const QString& color_code);

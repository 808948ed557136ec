// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>

class QLabel;
class TextVariable;

// The program's own texts (captions, labels, messages) are drawn in the interface font. A
// character of theirs that no face passing the face check has at the interface size would be
// drawn by Qt in a face that fails, so it is left out of what is drawn. The characters are
// found once, at start-up (prepare_application()); until then none is left out.
void leave_out_of_own_texts(const QString& characters);

// `text` as drawn: without the characters left out of the program's own texts.
QString own_text(const QString& text);

// Makes `label` show `variable`'s value as an own text, as plain text, now and after every
// set(). Screen readers, which draw nothing, read the whole value.
void show_own_text(QLabel* label, TextVariable* variable);

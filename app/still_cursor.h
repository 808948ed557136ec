#pragma once

class QLineEdit;

// Qt's line edit lays out and draws its whole line at every blink of its cursor: with a long
// pasted text in `entry`, a blinking cursor keeps a core busy while nothing happens. While
// `entry` holds more than 10,000 characters the cursor stands still instead. Qt's flash time
// is application-wide, so it is restored as soon as the text is shorter again.
void keep_cursor_still_in_long_text(QLineEdit* entry);

#pragma once

#include <QString>
#include <QStringView>

// Whether the installed fonts of `family` load and render the glyph of every character of
// `text` they have, at `pixel_size` pixels per em, tried with the library the toolkit draws
// with. A damaged font whose glyph fails to render can crash the toolkit when it draws that
// glyph, so a family that fails here is not to be drawn in. Verdicts are remembered per
// family, size and character: a text whose characters were all checked before costs a few
// lookups. True where the system offers no such check, and for a family with no font files.
//
// The fonts of `family` are those Qt may draw for it (font_files_drawn_for()): every font
// whose family name differs from `family` at most in letter case, from `foundry`, the one Qt
// picked, or from every foundry when `foundry` is empty.
bool draws_cleanly(const QString& family, double pixel_size, QStringView text,
                   const QString& foundry = {});

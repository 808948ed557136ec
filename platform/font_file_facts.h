// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "platform/font_families.h"
#include "platform/symbol_font.h"

// What the checks ask of one installed font file, read with FreeType: the face's style name,
// which the face check filters by, and whether it is a symbol font, which the symbol check
// asks of every file of a family. Both are read in one opening of the file, the first time
// either is asked, and kept while the file is unchanged, so that a family's files are opened
// once per run however many checks ask about them. Systems with FreeType only.
struct FontFileFacts {
    bool readable = false; // FreeType opens the face
    QString style;         // FreeType's style name, as QRawFont::styleName() gives it
    SymbolVerdict symbol;  // as symbol_font_file() tells it
};

// The facts of `file`: read now if they were not read before or were dropped since.
FontFileFacts font_file_facts(const FontFile& file);

// Those of `files` whose FreeType style name is `style`: looked for among the files the
// system lists under that style name first (FontFile::listed_style), so that only those are
// read, and among all of them where none of those has it. Empty where none has it.
QList<FontFile> font_files_in_style(const QList<FontFile>& files, const QString& style);

// Drops the facts of every file changed or removed since they were read (its time or size
// differs), so that they are read again when next asked; installed_fonts_changed() calls it.
void drop_changed_font_file_facts();

// What was read and dropped this run, for the tests and the fonts log.
struct FontFileFactsCounts {
    quint64 files_read = 0; // files opened to read their facts (read again after a change: twice)
    quint64 drops = 0;      // calls of drop_changed_font_file_facts() that dropped any
};
FontFileFactsCounts font_file_facts_counts();

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/file_stamp.h"
#include "platform/font_file_facts.h"
#include "platform/fonts_log.h"
#include "platform/symbol_font_file.h"

#include <QFile>
#include <QHash>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>

namespace {

// Reads the style name and symbol verdict of a font file through FreeType once, then answers from
// a process-wide table keyed by path and face index. Picking the files of a style goes through the
// same table, so only files not yet known are opened. An entry is returned without looking at the
// disk until drop_changed_font_file_facts() finds its stamp out of date and erases it; the next
// request reads the file again.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// Started at the first call and kept until the program exits. A failed start is kept as null and
// not tried again, so read_facts() then reports each file as unreadable.
FT_Library library() {
    static const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> opened = [] {
        FT_Library made = nullptr;
        return std::unique_ptr<FT_LibraryRec_, LibraryDeleter>(
            FT_Init_FreeType(&made) == 0 ? made : nullptr);
    }();
    return opened.get();
}

struct Known {
    FileStamp stamp; // the file's when its facts were read
    FontFileFacts facts;
};

struct Facts {
    QHash<QPair<QString, int>, Known> known;
    FontFileFactsCounts counts;
};

Facts& facts() {
    static Facts kept;
    return kept;
}

FontFileFacts read_facts(const FontFile& file) {
    FontFileFacts read;
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), QFile::encodeName(file.path).constData(),
                                  file.face_index, &face) != 0) {
        read.symbol = {false, QStringLiteral("its file cannot be read")};
        return read;
    }
    read.readable = true;
    // style_name belongs to the face, so it is copied before FT_Done_Face() frees it.
    read.style = QString::fromUtf8(face->style_name);
    read.symbol = symbol_face_verdict(face);
    FT_Done_Face(face);
    return read;
}

} // namespace

FontFileFacts font_file_facts(const FontFile& file) {
    Facts& kept = facts();
    const QPair<QString, int> key{file.path, file.face_index};
    if (const auto found = kept.known.constFind(key); found != kept.known.cend())
        return found->facts;
    // Stamped before it is read: a change while it is read shows as a change after.
    const FileStamp stamp = stamp_of(file.path);
    ++kept.counts.files_read;
    // Failed reads are stored too: an unreadable file is not opened again until its stamp changes.
    return kept.known.insert(key, {stamp, read_facts(file)})->facts;
}

QList<FontFile> font_files_in_style(const QList<FontFile>& files, const QString& style) {
    const auto in_style = [&style](const QList<FontFile>& among) {
        QList<FontFile> styled;
        for (const FontFile& file : among) {
            if (font_file_facts(file).style == style)
                styled.append(file);
        }
        return styled;
    };
    QList<FontFile> listed_in_style;
    for (const FontFile& file : files) {
        if (file.listed_style == style)
            listed_in_style.append(file);
    }
    // The listed style only narrows which files are opened first; the style read from the file
    // decides. If no file listed as "Bold" calls itself "Bold", all files are asked.
    QList<FontFile> styled = in_style(listed_in_style);
    return styled.isEmpty() ? in_style(files) : styled;
}

void drop_changed_font_file_facts() {
    Facts& kept = facts();
    qsizetype dropped = 0;
    for (auto known = kept.known.begin(); known != kept.known.end();) {
        if (stamp_of(known.key().first) == known->stamp) {
            ++known;
            continue;
        }
        known = kept.known.erase(known);
        ++dropped;
    }
    if (dropped == 0)
        return;
    // Goes up once per call that dropped something, however many entries went. Holders of results
    // derived from these facts compare it with the value they last saw to know when to discard
    // them.
    ++kept.counts.drops;
    qCDebug(fonts_log, "dropped the style names and symbol verdicts of %lld changed font files",
            static_cast<long long>(dropped));
}

FontFileFactsCounts font_file_facts_counts() {
    return facts().counts;
}

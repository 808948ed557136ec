// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// A fontconfig of the test's own: it sees the given font folders and nothing of the machine's.

#include <QDir>
#include <QFile>
#include <QStringList>

// Writes `home`/fonts.conf, listing `font_folders` alone with a cache inside `home`, and points
// FONTCONFIG_FILE at it. fontconfig reads its configuration once, when Qt first asks for
// fonts, so this comes before the application is made. Returns false when it cannot write.
inline bool use_private_fontconfig(const QString& home, const QStringList& font_folders) {
    QString folders;
    for (const QString& folder : font_folders)
        folders += QStringLiteral("<dir>%1</dir>").arg(folder.toHtmlEscaped());
    QFile conf(QDir(home).filePath("fonts.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>%1<cachedir>%2"
                                           "</cachedir></fontconfig>\n")
                                .arg(folders, QDir(home).filePath("cache").toHtmlEscaped())
                                .toUtf8();
    if (conf.write(text) != text.size() || !conf.flush())
        return false;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    return true;
}

// Copies every file of the folder `from` into the folder `to`; false when one is not copied.
inline bool copy_font_files(const QString& from, const QString& to) {
    bool copied = true;
    for (const QString& file : QDir(from).entryList(QDir::Files))
        copied = QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)) && copied;
    return copied;
}

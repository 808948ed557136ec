// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QList>
#include <QStringView>

// The characters (code points) of `text`, each once, in the order they first stand in it.
QList<char32_t> distinct_characters(QStringView text);

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QByteArray>
#include <QStringList>

// The family names a TrueType/OpenType naming table (`name`) gives: its family, typographic
// family and WWS family names (name IDs 1, 16 and 21) in every platform and language it has
// them in, each once. Empty when `name_table` is no naming table.
QStringList family_names_in(const QByteArray& name_table);

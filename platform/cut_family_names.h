// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QByteArray>
#include <QString>

// The whole name of the family that GDI lists cut as `listed` (GDI names a family by at most
// 31 characters): the Windows family name (name ID 1, the one GDI lists) in `name_table` that
// begins with `listed` and is longer, in `language` where the table has one there, else in US
// English, else the first stored. `listed` itself when no name is longer, so a name that was
// not cut stays as it is. The name table is the one of the font GDI selects for `listed`,
// whose family names GDI chose its listed name from. Free of Windows, so that it is tested
// anywhere.
QString whole_family_name(const QString& listed, const QByteArray& name_table, quint16 language);

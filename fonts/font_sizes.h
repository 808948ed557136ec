// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QStringList>

// The sizes offered for the sample: every whole number of points from 8 to 59.
QStringList font_size_entries();

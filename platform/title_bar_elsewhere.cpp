// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/title_bar.h"

void paint_title_bar(QWindow& /*window*/, bool /*dark*/) {}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/reported_typefaces.h"

// Collects typeface names in two containers kept in step: seen_ finds repeats straight from the
// view, families_ keeps the order of arrival.
void ReportedTypefaces::add(std::wstring_view typeface) {
    if (typeface.empty() || is_vertical_form(typeface) || seen_.contains(typeface))
        return;
    seen_.emplace(typeface);
    families_.emplace_back(typeface);
}

bool is_vertical_form(std::wstring_view typeface) {
    return typeface.starts_with(L'@');
}

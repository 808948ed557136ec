// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The family list made from the typefaces GDI reports, one report at a time, in its order:
// each typeface once, at its first report (Wine reports one again for each character set it
// covers), and neither a nameless report nor a vertical-writing "@" form. GDI reports "@Name"
// beside every font marked for a CJK code page: the same family turned for vertical text, which
// neither Qt's font database nor Windows' font settings list as a family. Free of Qt and of
// Windows, so that it is tested anywhere.
class ReportedTypefaces {
public:
    void add(std::wstring_view typeface);
    const std::vector<std::wstring>& families() const { return families_; }

private:
    std::vector<std::wstring> families_;
    std::set<std::wstring, std::less<>> seen_;
};

// Whether `typeface` is GDI's vertical-writing form of a family ("@MS Gothic").
bool is_vertical_form(std::wstring_view typeface);

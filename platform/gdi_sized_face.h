// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "platform/font_families.h"

#include <QString>
#include <optional>
#include <windows.h>

// GDI's font for a family at a size in device pixels per em, selected into a memory device
// context of its own; both are freed with it.
class GdiSizedFace {
public:
    GdiSizedFace(const QString& family, int device_pixels)
        : context_(CreateCompatibleDC(nullptr)) {
        LOGFONTW request{};
        request.lfHeight = -device_pixels;
        request.lfCharSet = DEFAULT_CHARSET;
        name_known_to_system(family).left(LF_FACESIZE - 1).toWCharArray(request.lfFaceName);
        font_ = CreateFontIndirectW(&request);
        if (context_ && font_)
            previous_ = SelectObject(context_, font_);
    }
    ~GdiSizedFace() {
        if (previous_)
            SelectObject(context_, previous_);
        if (font_)
            DeleteObject(font_);
        if (context_)
            DeleteDC(context_);
    }
    GdiSizedFace(const GdiSizedFace&) = delete;
    GdiSizedFace& operator=(const GdiSizedFace&) = delete;

    bool usable() const { return previous_ != nullptr; }
    HDC context() const { return context_; }

    // The face's glyph for `character` (at most U+FFFF: GDI looks characters up by one UTF-16
    // unit), or none where it lacks it or GDI cannot tell.
    std::optional<WORD> glyph_of(char32_t character) const {
        if (!usable() || character > 0xFFFF)
            return std::nullopt;
        const wchar_t unit = static_cast<wchar_t>(character);
        WORD glyph = 0xFFFF;
        if (GetGlyphIndicesW(context_, &unit, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) ==
                GDI_ERROR ||
            glyph == 0xFFFF)
            return std::nullopt;
        return glyph;
    }

private:
    HDC context_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

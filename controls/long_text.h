// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QtGlobal>

// One rule for texts too long to treat like any other: beyond this many characters Qt's line
// edit and label would lay out and measure the whole text at every change and paint (seconds
// for a pasted megabyte), and Qt's undo would record some twenty bytes a character. The
// entry and the sample both switch to their long-text ways past it.
inline constexpr qsizetype long_text_length = 50'000;

constexpr bool is_long_text(qsizetype length) {
    return length > long_text_length;
}

// How much memory to set aside for a long text of `length` characters: a quarter more, room
// to type on that costs nothing until it is used.
constexpr qsizetype room_to_type_on(qsizetype length) {
    return length + length / 4;
}

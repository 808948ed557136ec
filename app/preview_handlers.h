// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// The handlers are declared with the window's state; this name stays only for the fuzz child
// and the benchmarks, which still include it.
#include "app/main_window.h"

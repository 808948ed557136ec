// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Lets screen readers read a bound drop-down's caption and entries; registered once per
// process, at start-up, before the first drop-down is shown.
void install_bound_combo_box_accessibility();

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Lets screen readers read and edit the sample entry as the text entry it is, whatever the
// length of its text; registered once per process, at start-up, before the entry is shown.
void install_long_text_entry_accessibility();

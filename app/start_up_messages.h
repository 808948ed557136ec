// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Qt cannot run without a display: where none can be opened, creating the application object
// ends the process with abort() and the advice to reinstall it, which would not help.
// Between these two calls a failure to start the platform instead prints one plain line,
// "Typarium needs a graphical session: no display could be opened", and exits with status 1.
// Qt's other messages of that moment are held back and passed on by the second call.
void hold_start_up_messages();
void release_start_up_messages();

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// The identity desktops match the window against: the desktop entry's name (the Wayland app
// id), the application name (the class of the X11 WM_CLASS, the desktop entry's
// StartupWMClass) and the window icon, built in so it shows even when nothing is installed.
void take_application_identity();

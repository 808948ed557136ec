// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/application_setup.h"

#include "app/application_identity.h"
#include "app/settings_off_disk.h"
#include "fonts/drawable_family.h"

void prepare_application() {
    keep_settings_off_disk();
    use_drawable_interface_family();
    take_application_identity();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/application_setup.h"

#include "app/application_identity.h"
#include "app/own_texts.h"
#include "app/settings_off_disk.h"
#include "faces/clean_face.h"

namespace {

// Every character the program's own texts use: printable ASCII and the footer's sign. What no
// passing face has is left out of them.
QString interface_texts() {
    QString texts;
    for (char16_t character = 0x20; character < 0x7F; ++character)
        texts.append(QChar(character));
    return texts + QStringLiteral("©");
}

} // namespace

void prepare_application() {
    keep_settings_off_disk();
    leave_out_of_own_texts(use_clean_interface_font(interface_texts()));
    take_application_identity();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

/* A keyboard and a pointer for a Wayland session that has no input device: one virtual
 * keyboard and one virtual pointer, kept open for the whole session (a compositor that sees a
 * keyboard come and go per command may drop its keys), driven by lines on standard input:
 *   key NAME     press and release a key: Up Down Left Right Return Escape Tab BackSpace
 *                Home End space
 *   click X Y    move the pointer to X,Y of the output and click the left button
 * Each line is answered, once the compositor has handled all its requests, by "ok" or by
 * "error: ..." on standard output.
 * usage: virtual_input OUTPUT_WIDTH OUTPUT_HEIGHT */
#define _GNU_SOURCE
#include "virtual_input-client-protocol.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

enum { evdev_to_xkb = 8, first_keycode = 9, button_left = 0x110 };

/* The keymap's keys, in keycode order from first_keycode. */
static const char* const named_keys[] = {"Up",  "Down",      "Left", "Right", "Return", "Escape",
                                         "Tab", "BackSpace", "Home", "End",   "space"};
enum { named_key_count = sizeof named_keys / sizeof named_keys[0] };

static struct wl_seat* seat;
static struct zwp_virtual_keyboard_manager_v1* keyboard_manager;
static struct zwlr_virtual_pointer_manager_v1* pointer_manager;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer_manager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static uint32_t now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* An XKB keymap in which every key of the table above has its own keycode and one keysym,
 * so no modifier is ever needed. */
static char* keymap_text(void) {
    char* text = NULL;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return NULL;
    const int last_keycode = first_keycode + named_key_count - 1;
    fprintf(out, "xkb_keymap {\nxkb_keycodes \"virtual\" {\nminimum = 8;\nmaximum = %d;\n",
            last_keycode + 1);
    for (int keycode = first_keycode; keycode <= last_keycode; ++keycode)
        fprintf(out, "<K%d> = %d;\n", keycode, keycode);
    fprintf(out, "};\nxkb_types \"virtual\" { include \"complete\" };\n"
                 "xkb_compatibility \"virtual\" { include \"complete\" };\n"
                 "xkb_symbols \"virtual\" {\n");
    int keycode = first_keycode;
    for (int i = 0; i < named_key_count; ++i)
        fprintf(out, "key <K%d> { [ %s ] };\n", keycode++, named_keys[i]);
    fprintf(out, "};\n};\n");
    fclose(out);
    return text;
}

/* The compositor reads the keymap from a file descriptor: a memory file holding the text
 * with its terminating NUL. */
static int keymap_fd(const char* text, uint32_t* size) {
    *size = (uint32_t)strlen(text) + 1;
    int fd = memfd_create("typarium-test-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (write(fd, text, *size) != (ssize_t)*size) {
        close(fd);
        return -1;
    }
    return fd;
}

/* The keycode (XKB numbering) of a named key; 0 for none. */
static int keycode_of(const char* name) {
    for (int i = 0; i < named_key_count; ++i) {
        if (strcmp(name, named_keys[i]) == 0)
            return first_keycode + i;
    }
    return 0;
}

static void press(struct zwp_virtual_keyboard_v1* keyboard, int keycode) {
    const uint32_t key = (uint32_t)(keycode - evdev_to_xkb);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), key, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), key, WL_KEYBOARD_KEY_STATE_RELEASED);
}

/* Runs one command line; returns NULL when done, else what went wrong. */
static const char* run(char* line, struct zwp_virtual_keyboard_v1* keyboard,
                       struct zwlr_virtual_pointer_v1* pointer, uint32_t width, uint32_t height) {
    if (strncmp(line, "key ", 4) == 0) {
        const int keycode = keycode_of(line + 4);
        if (!keycode)
            return "unknown key";
        press(keyboard, keycode);
        return NULL;
    }
    unsigned x, y;
    if (sscanf(line, "click %u %u", &x, &y) == 2) {
        if (x >= width || y >= height)
            return "outside the output";
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), button_left,
                                       WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), button_left,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        return NULL;
    }
    return "unknown command";
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: virtual_input OUTPUT_WIDTH OUTPUT_HEIGHT\n");
        return 2;
    }
    const uint32_t width = (uint32_t)strtoul(argv[1], NULL, 10);
    const uint32_t height = (uint32_t)strtoul(argv[2], NULL, 10);

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !keyboard_manager || !pointer_manager) {
        fprintf(stderr, "virtual_input: the compositor lacks a seat or a virtual-input protocol\n");
        return 1;
    }

    struct zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    char* text = keymap_text();
    uint32_t size = 0;
    const int fd = text ? keymap_fd(text, &size) : -1;
    free(text);
    if (fd < 0) {
        perror("virtual_input: keymap");
        return 1;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
    close(fd);
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "virtual_input: the compositor refused the devices\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    char* line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) {
        if (length > 0 && line[length - 1] == '\n')
            line[length - 1] = 0;
        const char* error = run(line, keyboard, pointer, width, height);
        if (wl_display_roundtrip(display) < 0)
            error = "the connection to the compositor broke";
        if (error)
            printf("error: %s\n", error);
        else
            printf("ok\n");
        fflush(stdout);
    }
    free(line);
    wl_display_disconnect(display);
    return 0;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Runs in the test VM: prints an input device's events, one a line (EV_KEY
 * with the key's name and its value, SYN_REPORT), until COUNT reports have
 * ended or nothing comes for TIMEOUT_MS; then "no more events" when it timed
 * out, or "device gone" when the device went away while it was open.
 *   evread DEVICE COUNT TIMEOUT_MS */
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define NAMED(code) \
    {               \
        code, #code \
    }

static const struct {
    unsigned code;
    const char *name;
} names[] = {NAMED(KEY_0),  NAMED(KEY_1),  NAMED(KEY_2),  NAMED(KEY_3),  NAMED(KEY_4),
             NAMED(KEY_5),  NAMED(KEY_6),  NAMED(KEY_7),  NAMED(KEY_8),  NAMED(KEY_9),
             NAMED(KEY_A),  NAMED(KEY_B),  NAMED(KEY_C),  NAMED(KEY_D),  NAMED(KEY_E),
             NAMED(KEY_F),  NAMED(KEY_F1), NAMED(KEY_F2), NAMED(KEY_F3), NAMED(KEY_F4),
             NAMED(KEY_F5), NAMED(KEY_F6), NAMED(KEY_F7), NAMED(KEY_F8), NAMED(KEY_ENTER)};

static void print_key(unsigned code, int value)
{
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); i++) {
        if (names[i].code == code) {
            printf("EV_KEY %s %d\n", names[i].name, value);
            return;
        }
    }
    printf("EV_KEY %u %d\n", code, value);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: evread DEVICE COUNT TIMEOUT_MS\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    int left = atoi(argv[2]);
    struct pollfd p = {fd, POLLIN, 0};
    while (left > 0) {
        struct input_event ev;
        int ready = poll(&p, 1, atoi(argv[3]));
        if (ready == 0) {
            printf("no more events\n");
            break;
        }
        if (ready < 0 || read(fd, &ev, sizeof(ev)) != (ssize_t)sizeof(ev)) {
            printf("device gone\n");
            break;
        }
        if (ev.type == EV_KEY) {
            print_key(ev.code, ev.value);
        } else if (ev.type == EV_SYN && ev.code == SYN_REPORT) {
            printf("SYN_REPORT\n");
            left--;
        } else {
            printf("type %u code %u value %d\n", ev.type, ev.code, ev.value);
        }
        fflush(stdout);
    }
    close(fd);
    return 0;
}

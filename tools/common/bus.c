/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#define _POSIX_C_SOURCE 200809L

#include "bus.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

/* Nonzero only for a non-empty run of ASCII digits, so an empty argument is never taken for a bus
   number and goes on to the name lookup instead. */
static int all_digits(const char *s)
{
    if (*s == '\0') {
        return 0;
    }
    for (; *s != '\0'; s++) {
        if (*s < '0' || *s > '9') {
            return 0;
        }
    }
    return 1;
}

/* The adapter name of an i2c-dev entry, without its newline; "" if unreadable. */
static void adapter_name(const char *entry, char *name, size_t size)
{
    /* A very long entry name is cut short by snprintf rather than overflowing, and the open then
       fails, which leaves the name empty. */
    char file[512];
    FILE *f;

    name[0] = '\0';
    (void)snprintf(file, sizeof file, "%s/%s/name", BUS_SYSFS, entry);
    f = fopen(file, "r");
    if (f == NULL) {
        return;
    }
    /* Only the first line is read, at most size - 1 bytes; an empty or unreadable file leaves the
       name empty, so it can only match an empty argument. */
    if (fgets(name, (int)size, f) == NULL) {
        name[0] = '\0';
    }
    name[strcspn(name, "\n")] = '\0';
    (void)fclose(f);
}

int bus_path(const char *arg, char *path, size_t size)
{
    char name[256];
    char found[256] = "";
    int matches = 0;
    struct dirent *e;
    DIR *dir;

    /* Up to five digits are taken as a bus number without looking at sysfs: "1" gives
       "/dev/i2c-1". A sixth digit sends the argument on to the name lookup. */
    if (all_digits(arg) && strlen(arg) <= 5U) {
        (void)snprintf(path, size, "/dev/i2c-%s", arg);
        return 0;
    }
    if (strchr(arg, '/') != NULL) {
        (void)snprintf(path, size, "%s", arg);
        return 0;
    }
    dir = opendir(BUS_SYSFS);
    if (dir == NULL) {
        return -1;
    }
    /* Every entry is scanned rather than stopping at the first match, so an adapter name that two
       buses share is counted twice and refused; found keeps the last match. */
    while ((e = readdir(dir)) != NULL) {
        if (strncmp(e->d_name, "i2c-", 4U) != 0) {
            continue;
        }
        adapter_name(e->d_name, name, sizeof name);
        if (strcmp(e->d_name, arg) == 0 || strcmp(name, arg) == 0) {
            matches++;
            (void)snprintf(found, sizeof found, "%s", e->d_name);
        }
    }
    (void)closedir(dir);
    /* On -1 or -2, path is left as the caller passed it. */
    if (matches != 1) {
        return matches == 0 ? -1 : -2;
    }
    (void)snprintf(path, size, "/dev/%s", found);
    return 0;
}

const char *bus_hint(int err, const char *path, char *buf, size_t size)
{
    /* num points into path just past "/dev/i2c-", so "/dev/i2c-3" lets the hint quote "3"; any
       other path gives NULL, and the hint then falls back to "BUS". */
    const char *num = strncmp(path, "/dev/i2c-", 9U) == 0 ? path + 9 : NULL;

    switch (err) {
    case ENOENT:
        return "no such bus: 'i2cdetect -l' lists the buses, and 'modprobe i2c-dev' adds them";
    case EACCES:
    case EPERM:
        return "no permission: join the i2c group (and log in again), or run as root";
    case EBUSY:
        return "a kernel driver holds this address: -f takes it all the same";
    /* The three no-answer errors share one hint, the only one built in buf; the returned pointer
       is then buf, and every other hint is a string constant. */
    case ENXIO:
    case EREMOTEIO:
    case ENODEV:
        (void)snprintf(buf, size, "no chip answered: check -a against 'i2cdetect -y %s'",
                       num != NULL && num[0] != '\0' ? num : "BUS");
        return buf;
    case ENOTTY:
        return "not an i2c-dev bus: 'i2cdetect -l' lists the buses";
    case EOPNOTSUPP:
        return "the adapter cannot make this transfer ('i2cdetect -F' lists what it can)";
    /* NULL tells the caller there is no hint for this errno. */
    default:
        return NULL;
    }
}

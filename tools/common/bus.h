/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The bus argument as i2c-tools users know it, and what to do about a bus error. */
#ifndef TOVIX_TOOLS_BUS_H
#define TOVIX_TOOLS_BUS_H

#include <stddef.h>

/** Where the i2c-dev adapters are listed, each with its name. */
#define BUS_SYSFS "/sys/class/i2c-dev"

/**
 * The device path of a bus argument: a number N (/dev/i2c-N), a path (any
 * argument with a '/'), an i2c-dev entry (i2c-N) or an adapter's name as
 * BUS_SYSFS/(entry)/name shows it.
 * @return 0, -1 when no adapter has that name, -2 when more than one has
 */
int bus_path(const char *arg, char *path, size_t size);

/** The next step a user would take about errno err on bus path (a sentence), or NULL. */
const char *bus_hint(int err, const char *path, char *buf, size_t size);

#endif /* TOVIX_TOOLS_BUS_H */

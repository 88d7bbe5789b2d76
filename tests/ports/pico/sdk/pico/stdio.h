/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#ifndef PICO_STDIO_H
#define PICO_STDIO_H
#include "pico.h"
bool stdio_init_all(void);
#endif

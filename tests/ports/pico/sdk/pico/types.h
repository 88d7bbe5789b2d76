/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#ifndef PICO_TYPES_H
#define PICO_TYPES_H
#include <stdint.h>
typedef unsigned int uint;
typedef uint64_t absolute_time_t;
#endif

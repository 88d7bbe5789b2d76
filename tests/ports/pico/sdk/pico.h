/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of the Pico SDK's pico.h: the declarations a port sees, from the SDK sheet. */
#ifndef PICO_H
#define PICO_H
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "pico/error.h"
#include "pico/types.h"

/* hardware/platform_defs.h, for the RP2040 (and the RP2350A). */
#define NUM_BANK0_GPIOS 30
#endif

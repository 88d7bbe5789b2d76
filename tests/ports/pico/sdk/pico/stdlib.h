/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#ifndef PICO_STDLIB_H
#define PICO_STDLIB_H
#include "hardware/gpio.h"
#include "pico/stdio.h"
#include "pico/time.h"
#endif

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#ifndef PICO_TIME_H
#define PICO_TIME_H
#include "pico.h"
void sleep_ms(uint32_t ms);
void sleep_us(uint64_t us);
#endif

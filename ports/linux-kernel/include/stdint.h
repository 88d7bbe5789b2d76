/* SPDX-License-Identifier: GPL-2.0-only OR MIT */
/* SPDX-FileCopyrightText: 2026 The tovix authors */
/*
 * The driver's <stdint.h> in a kernel build: the exact-width types are the
 * kernel's; the two fast types the driver counts with are not, so they are
 * named here, as wide as the driver needs them.
 */
#ifndef TOVIX_KERNEL_STDINT_H
#define TOVIX_KERNEL_STDINT_H

#include <linux/types.h>

#define uint_fast8_t u8
#define uint_fast16_t unsigned int

#endif

/* SPDX-License-Identifier: GPL-2.0-only OR MIT */
/* SPDX-FileCopyrightText: 2026 The tovix authors */
/*
 * The driver's <stddef.h> in a kernel build, which has no C library: size_t
 * and NULL come from the kernel's own headers.
 */
#ifndef TOVIX_KERNEL_STDDEF_H
#define TOVIX_KERNEL_STDDEF_H

#include <linux/stddef.h>
#include <linux/types.h>

#endif

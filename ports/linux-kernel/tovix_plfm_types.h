/* SPDX-License-Identifier: GPL-2.0-only OR MIT */
/* SPDX-FileCopyrightText: 2026 The tovix authors */
/*
 * The driver's platform in the kernel: the handle is the chip's I2C client
 * and its key-report register, the init information the same two.
 */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_kernel.h"

#define tovix_plfm_t struct tovix_kernel_plfm
#define tovix_plfm_init_info_t struct tovix_kernel_info

#endif

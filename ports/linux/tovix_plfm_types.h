/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on Linux i2c-dev: the handle is the open bus, the init
 * information the bus, address and report register. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_linux.h"

typedef tovix_linux_t tovix_plfm_t;
typedef tovix_linux_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

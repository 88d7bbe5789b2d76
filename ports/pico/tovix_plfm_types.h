/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on the Pico SDK: the handle is the chip on an i2c_inst_t bus,
 * the init information the bus, address, report register, INT pin and timeout. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_pico.h"

typedef tovix_pico_t tovix_plfm_t;
typedef tovix_pico_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

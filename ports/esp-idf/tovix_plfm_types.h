/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on ESP-IDF: the handle is the chip as a device on an I2C master bus,
 * the init information the bus, clock, timeout, INT pin, address and report register. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_esp_idf.h"

typedef tovix_esp_idf_t tovix_plfm_t;
typedef tovix_esp_idf_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

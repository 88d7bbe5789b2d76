/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A typical microcontroller port: an I2C peripheral index and a 7-bit chip address. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include <stdint.h>

typedef struct {
    uint8_t bus;
    uint8_t addr;
} tovix_plfm_t;

typedef tovix_plfm_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on STM32 HAL: the handle is the chip on an I2C_HandleTypeDef,
 * the init information the handle, INT pin, address, report register and timeout. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_stm32_hal.h"

typedef tovix_stm32_hal_t tovix_plfm_t;
typedef tovix_stm32_hal_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

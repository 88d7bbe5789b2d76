/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The example project's main.h as STM32CubeMX generates it for the real HAL:
 * the family's HAL header, the INT pin's label (PB5, input with pull-up),
 * Error_Handler. */
#ifndef __MAIN_H
#define __MAIN_H
#include "stm32f4xx_hal.h"

#define INT_Pin       GPIO_PIN_5
#define INT_GPIO_Port GPIOB

void Error_Handler(void);
#endif

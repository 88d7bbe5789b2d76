/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A CubeMX project's main.h, as the tool generates it, over the HAL double:
 * the family's HAL header, the INT pin's label, Error_Handler. */
#ifndef __MAIN_H
#define __MAIN_H
#include "stm32f4xx_hal.h"

extern GPIO_TypeDef fake_gpiob; /* GPIOB of the double */
#define INT_Pin       GPIO_PIN_5
#define INT_GPIO_Port (&fake_gpiob)

void Error_Handler(void);
#endif

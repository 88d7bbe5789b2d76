/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The CubeMX example's main.c with what CubeMX generates beside it, so that
 * it compiles and links on the HAL double. */
#include "main.c"

void SystemClock_Config(void) {}

static void MX_GPIO_Init(void) {}

static void MX_I2C1_Init(void)
{
    (void)HAL_I2C_Init(&hi2c1);
}

void Error_Handler(void) {}

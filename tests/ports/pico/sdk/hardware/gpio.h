/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of hardware/gpio.h (pico-sdk 2.2.0); gpio_get and gpio_set_dir
 * are inlines reading hardware there, functions here. Needs C11, as the real one. */
#ifndef HARDWARE_GPIO_H
#define HARDWARE_GPIO_H
#include <assert.h>

#include "pico.h"

static_assert(sizeof(uint) == 4, "uint is 32 bits");

typedef enum gpio_function {
    GPIO_FUNC_I2C = 3,
    GPIO_FUNC_SIO = 5,
    GPIO_FUNC_NULL = 0x1f,
} gpio_function_t;
enum gpio_dir { GPIO_OUT = 1, GPIO_IN = 0 };

void gpio_init(uint gpio);
void gpio_deinit(uint gpio);
void gpio_set_function(uint gpio, gpio_function_t fn);
void gpio_set_pulls(uint gpio, bool up, bool down);
void gpio_set_dir(uint gpio, bool out);
bool gpio_get(uint gpio);
static inline void gpio_pull_up(uint gpio)
{
    gpio_set_pulls(gpio, true, false);
}
#endif

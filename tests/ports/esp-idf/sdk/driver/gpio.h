/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of driver/gpio.h (ESP-IDF v5.4.4). */
#ifndef DRIVER_GPIO_H
#define DRIVER_GPIO_H
#include <stdint.h>

#include "esp_err.h"
#include "hal/gpio_types.h"

/* As in soc/soc_caps.h: the argument's '>= 0' test is unparenthesised. */
#define GPIO_IS_VALID_GPIO(gpio_num) \
    ((gpio_num >= 0) && (((1ULL << (gpio_num)) & SOC_GPIO_VALID_GPIO_MASK) != 0))

typedef struct {
    uint64_t pin_bit_mask;
    gpio_mode_t mode;
    gpio_pullup_t pull_up_en;
    gpio_pulldown_t pull_down_en;
    gpio_int_type_t intr_type;
} gpio_config_t;

esp_err_t gpio_config(const gpio_config_t *pGPIOConfig);
int gpio_get_level(gpio_num_t gpio_num);
esp_err_t gpio_reset_pin(gpio_num_t gpio_num);
esp_err_t gpio_set_direction(gpio_num_t gpio_num, gpio_mode_t mode);
esp_err_t gpio_set_pull_mode(gpio_num_t gpio_num, gpio_pull_mode_t pull);
#endif

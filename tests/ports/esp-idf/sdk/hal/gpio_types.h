/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of hal/gpio_types.h and soc/gpio_num.h, for the ESP32-C3 (GPIO 0 to 21). */
#ifndef HAL_GPIO_TYPES_H
#define HAL_GPIO_TYPES_H
#include <stdint.h>
/* GPIO_NUM_NC (-1) marks an unconnected pin and fails GPIO_IS_VALID_GPIO at the '>= 0' test;
   GPIO_NUM_MAX is 22, a pin count and not a pin. */
typedef enum {
    GPIO_NUM_NC = -1,
    GPIO_NUM_0 = 0,
    GPIO_NUM_1,
    GPIO_NUM_2,
    GPIO_NUM_3,
    GPIO_NUM_4,
    GPIO_NUM_5,
    GPIO_NUM_6,
    GPIO_NUM_7,
    GPIO_NUM_8,
    GPIO_NUM_9,
    GPIO_NUM_10,
    GPIO_NUM_11,
    GPIO_NUM_12,
    GPIO_NUM_13,
    GPIO_NUM_14,
    GPIO_NUM_15,
    GPIO_NUM_16,
    GPIO_NUM_17,
    GPIO_NUM_18,
    GPIO_NUM_19,
    GPIO_NUM_20,
    GPIO_NUM_21,
    GPIO_NUM_MAX
} gpio_num_t;
/* The modes are bit sets: 1 input, 2 output, 4 open drain. So 3 is 1|2, 6 is 2|4 and 7 is 1|2|4. */
typedef enum {
    GPIO_MODE_DISABLE = 0,
    GPIO_MODE_INPUT = 1,
    GPIO_MODE_OUTPUT = 2,
    GPIO_MODE_OUTPUT_OD = 6,
    GPIO_MODE_INPUT_OUTPUT_OD = 7,
    GPIO_MODE_INPUT_OUTPUT = 3,
} gpio_mode_t;
typedef enum { GPIO_PULLUP_DISABLE = 0, GPIO_PULLUP_ENABLE = 1 } gpio_pullup_t;
typedef enum { GPIO_PULLDOWN_DISABLE = 0, GPIO_PULLDOWN_ENABLE = 1 } gpio_pulldown_t;
/* These are numbered 0 to 3 in order, and they are separate from the pull-up and pull-down enable
   enums above. */
typedef enum {
    GPIO_PULLUP_ONLY,
    GPIO_PULLDOWN_ONLY,
    GPIO_PULLUP_PULLDOWN,
    GPIO_FLOATING
} gpio_pull_mode_t;
typedef enum {
    GPIO_INTR_DISABLE = 0,
    GPIO_INTR_POSEDGE = 1,
    GPIO_INTR_NEGEDGE = 2,
    GPIO_INTR_ANYEDGE = 3,
    GPIO_INTR_LOW_LEVEL = 4,
    GPIO_INTR_HIGH_LEVEL = 5,
    GPIO_INTR_MAX,
} gpio_int_type_t;
/* The mask has bits 0 to 21 set, one for each GPIO_NUM_0 to GPIO_NUM_21; a pin-22 bit (1ULL << 22)
   falls outside it, so gpio_config refuses such a mask. */
#define SOC_GPIO_VALID_GPIO_MASK ((1ULL << 22) - 1ULL)
#endif

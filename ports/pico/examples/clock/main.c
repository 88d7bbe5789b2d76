/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A counter on the display; a key pressed shows its number for a second.
 * The chip at 0x24 on I2C0, the board's default pins (GP4 SDA, GP5 SCL),
 * its INT line on GP6. */
#include "hardware/gpio.h"
#include "hardware/i2c.h"
#include "pico/stdlib.h"
#include "tovix.h"

#define KEY_REG 0x30U /* the key report's register (datasheet) */

static void on_key(void *p_arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)repeat;
    (void)funkeys;
    *(int *)p_arg = key; /* shown by the loop, outside the transfer */
}

int main(void)
{
    static tovix_dev_t display;
    const tovix_pico_cfg_t cfg = {i2c0, 0x24, KEY_REG, 6, 0}; /* 0: the 25 ms timeout */
    int key = -1;
    unsigned count = 0;

    i2c_init(i2c0, 100 * 1000);
    gpio_set_function(4, GPIO_FUNC_I2C);
    gpio_set_function(5, GPIO_FUNC_I2C);
    gpio_pull_up(4);
    gpio_pull_up(5);

    if (tovix_init(&display, &cfg) == NULL) {
        return 1; /* a configuration the layer refused */
    }
    (void)tovix_key_cb_set(&display, on_key, &key);
    for (;;) {
        if (key >= 0) {
            (void)tovix_digitron_disp_str(&display, 0, "  KEY");
            (void)tovix_digitron_disp_num(&display, 6, (uint8_t)(key / 10), 0, 0);
            (void)tovix_digitron_disp_num(&display, 7, (uint8_t)(key % 10), 0, 0);
            key = -1;
            sleep_ms(1000);
        }
        (void)tovix_digitron_disp_num(&display, 0, (uint8_t)(count / 10U % 10U), 0, 0);
        (void)tovix_digitron_disp_num(&display, 1, (uint8_t)(count % 10U), 0, 0);
        count++;
        /* 0: INT high, nothing read; a negative code: the bus failed. */
        (void)tovix_pico_poll(&display.plfm);
        sleep_ms(100);
    }
}

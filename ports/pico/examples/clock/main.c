/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A counter on the display's last two positions; a key pressed shows "Hit"
 * and its number for a second. The chip at 0x24 on I2C0, the board's
 * default pins (GP4 SDA, GP5 SCL), its INT line on GP6. A failure is printed
 * on stdio (UART0: GP0 TX, 115200 baud) and shown as "Err" with the code. */
#include <stdio.h>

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

/* A number from 0 to 99 at pos and pos + 1; 0 or the first failing result. */
static int show_2digits(tovix_dev_t *p_dev, uint8_t pos, unsigned n)
{
    int ret = tovix_digitron_disp_num(p_dev, pos, (uint8_t)(n / 10U % 10U), 0, 0);

    return ret != 0 ? ret
                    : tovix_digitron_disp_num(p_dev, (uint8_t)(pos + 1U), (uint8_t)(n % 10U), 0, 0);
}

int main(void)
{
    static tovix_dev_t display;
    const tovix_pico_cfg_t cfg = {i2c0, 0x24, KEY_REG, 6, 0}; /* 0: the 25 ms timeout */
    int key = -1;
    unsigned count = 0;
    int ret;

    stdio_init_all();
    i2c_init(i2c0, 100 * 1000);
    gpio_set_function(4, GPIO_FUNC_I2C);
    gpio_set_function(5, GPIO_FUNC_I2C);
    gpio_pull_up(4);
    gpio_pull_up(5);

    if (tovix_init(&display, &cfg) == NULL || tovix_key_cb_set(&display, on_key, &key) != 0) {
        printf("tovix: the configuration was refused\n");
        return 1;
    }
    for (;;) {
        ret = 0;
        if (key >= 0) {
            ret = tovix_digitron_disp_str(&display, 0, "Hit");
            if (ret == 0) {
                ret = show_2digits(&display, 4, (unsigned)key);
            }
            key = -1;
            sleep_ms(1000);
            if (ret == 0) {
                ret = tovix_digitron_disp_str(&display, 0, "      "); /* blank 0 to 5 again */
            }
        }
        if (ret == 0) {
            ret = show_2digits(&display, 10, count++);
        }
        if (ret == 0) {
            ret = tovix_pico_poll(&display.plfm); /* 0: INT high; 1: a report handed on */
        }
        if (ret < 0) {
            printf("tovix: error %d\n", ret);
            /* Shown if the display still answers: "Err" and the code without its sign. */
            (void)tovix_digitron_disp_str(&display, 0, "Err");
            (void)show_2digits(&display, 4, (unsigned)-ret);
        }
        sleep_ms(100);
    }
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A counter on the display; each key pressed goes to the console. The chip at
 * 0x24; its pins are the target's below (any free pins will do). A failure
 * goes to the console with its esp_err_t. */
#include <stdio.h>

#include "driver/i2c_master.h"
#include "esp_err.h"
#include "freertos/FreeRTOS.h"
#include "freertos/task.h"
#include "sdkconfig.h"
#include "tovix.h"

#define KEY_REG 0x30U /* the key report's register (datasheet) */

#if CONFIG_IDF_TARGET_ESP32
/* ESP32 modules: GPIO 6 to 11 are the SPI flash; 21 and 22 are the usual I2C pins. */
#define PIN_SDA GPIO_NUM_21
#define PIN_SCL GPIO_NUM_22
#define PIN_INT GPIO_NUM_4
#elif CONFIG_IDF_TARGET_ESP32C3
#define PIN_SDA GPIO_NUM_8
#define PIN_SCL GPIO_NUM_9
#define PIN_INT GPIO_NUM_10
#else
#error "choose the SDA, SCL and INT pins for this target here"
#endif

static void on_key(void *p_arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)p_arg;
    printf("key %u repeat %u funkeys 0x%02x\n", key, repeat, funkeys);
}

void app_main(void)
{
    static tovix_dev_t display;
    const i2c_master_bus_config_t bus_cfg = {
        .i2c_port = -1, /* the first free port */
        .sda_io_num = PIN_SDA,
        .scl_io_num = PIN_SCL,
        .clk_source = I2C_CLK_SRC_DEFAULT,
        .glitch_ignore_cnt = 7,
        .flags.enable_internal_pullup = 1,
    };
    i2c_master_bus_handle_t bus;
    esp_err_t err = i2c_new_master_bus(&bus_cfg, &bus);
    if (err != ESP_OK) {
        printf("no I2C bus: esp_err_t 0x%x\n", (unsigned)err);
        return;
    }

    /* Left at 0: 100 kHz, and 50 ms for each transfer. */
    const tovix_esp_idf_cfg_t cfg = {
        .bus = bus, .int_pin = PIN_INT, .addr = 0x24, .key_reg = KEY_REG};
    if (tovix_init(&display, &cfg) == NULL) {
        printf("the chip was not added: esp_err_t 0x%x\n", (unsigned)display.plfm.err);
        return;
    }
    if (tovix_key_cb_set(&display, on_key, NULL) != 0) {
        printf("no key callback\n");
        return;
    }
    for (unsigned count = 0;; count++) {
        int ret = tovix_digitron_disp_num(&display, 0, (uint8_t)(count / 10U % 10U), 0, 0);
        if (ret == 0) {
            ret = tovix_digitron_disp_num(&display, 1, (uint8_t)(count % 10U), 0, 0);
        }
        if (ret == 0) {
            ret = tovix_esp_idf_poll(&display.plfm); /* reads only while INT is low */
        }
        if (ret < 0) {
            printf("bus: %d (esp_err_t 0x%x)\n", ret, (unsigned)display.plfm.err);
        }
        vTaskDelay(pdMS_TO_TICKS(100));
    }
}

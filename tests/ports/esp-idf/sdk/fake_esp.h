/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The test's handle on the ESP-IDF double: what each call returns, what the
 * INT pin reads, and a record of every call. Every complete register write
 * also goes to fake_on_write, when set. */
#ifndef FAKE_ESP_H
#define FAKE_ESP_H
#include "driver/gpio.h"
#include "driver/i2c_master.h"

#define FAKE_XFERS 4

struct i2c_master_bus_t {
    int id;
};
struct i2c_master_dev_t {
    struct i2c_master_bus_t *bus;
    i2c_device_config_t cfg;
    int removed;
};

typedef struct {
    int receive; /* 0 i2c_master_transmit, 1 i2c_master_transmit_receive */
    i2c_master_dev_handle_t dev;
    uint8_t bytes[16];
    size_t write_size;
    size_t read_size;
    int timeout_ms;
} fake_xfer_t;

typedef struct {
    esp_err_t add_result, rm_result, gpio_result;
    esp_err_t result[FAKE_XFERS]; /* of the n-th transfer */
    uint8_t report[4];            /* what a read returns */
    int level;                    /* gpio_get_level of every pin */
    struct i2c_master_dev_t dev;  /* the device that add_device gives */
    unsigned adds, rms, gpio_configs, resets, levels_read;
    gpio_config_t gpio;  /* of the last gpio_config */
    gpio_num_t last_pin; /* of the last reset or level */
    fake_xfer_t xfer[FAKE_XFERS];
    int xfers;
} fake_esp_t;

extern fake_esp_t fake;
extern struct i2c_master_bus_t fake_bus;
extern void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);

/* Clears the record; every call succeeds, every pin reads high. */
void fake_reset(void);
#endif

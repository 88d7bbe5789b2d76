/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of driver/i2c_master.h (ESP-IDF v5.4.4), with the types of
 * driver/i2c_types.h and hal/i2c_types.h it brings. */
#ifndef DRIVER_I2C_MASTER_H
#define DRIVER_I2C_MASTER_H
#include <stddef.h>
#include <stdint.h>

#include "esp_err.h"
#include "hal/gpio_types.h"

typedef int i2c_port_num_t;
/* 0xffff fits the uint16_t device_address field but is above any 10-bit address (0x3FF), so no
   real device can have it. */
#define I2C_DEVICE_ADDRESS_NOT_USED (0xffff)
/* The handles point to structs this header leaves incomplete; fake_esp.h completes them, so the
   test can read a device's bus, config and removed flag through fake.dev. */
typedef struct i2c_master_bus_t *i2c_master_bus_handle_t;
typedef struct i2c_master_dev_t *i2c_master_dev_handle_t;
typedef enum { I2C_ADDR_BIT_LEN_7 = 0, I2C_ADDR_BIT_LEN_10 = 1 } i2c_addr_bit_len_t;
/* The enumerators have explicit, non-sequential values, so code must use the names and never rely
   on their order or do arithmetic on them. */
typedef enum {
    I2C_CLK_SRC_DEFAULT = 4,
    I2C_CLK_SRC_XTAL = 3,
    I2C_CLK_SRC_RC_FAST = 8
} i2c_clock_source_t;

typedef struct {
    i2c_port_num_t i2c_port;
    gpio_num_t sda_io_num;
    gpio_num_t scl_io_num;
    /* The anonymous union lets callers write cfg.clk_source directly, with no member name in
       between. */
    union {
        i2c_clock_source_t clk_source;
    };
    uint8_t glitch_ignore_cnt;
    int intr_priority;
    size_t trans_queue_depth;
    /* Each flag is one bit wide, so assigning 2 stores 0; assign only 0 or 1. */
    struct {
        uint32_t enable_internal_pullup : 1;
        uint32_t allow_pd : 1;
    } flags;
} i2c_master_bus_config_t;

typedef struct {
    i2c_addr_bit_len_t dev_addr_length;
    uint16_t device_address;
    uint32_t scl_speed_hz;
    uint32_t scl_wait_us;
    struct {
        uint32_t disable_ack_check : 1;
    } flags;
} i2c_device_config_t;

/* A device handle comes from i2c_master_bus_add_device, given a bus handle from
   i2c_new_master_bus; transfers take the device handle, while probe, reset and delete take the bus
   handle. */
esp_err_t i2c_new_master_bus(const i2c_master_bus_config_t *bus_config,
                             i2c_master_bus_handle_t *ret_bus_handle);
esp_err_t i2c_master_bus_add_device(i2c_master_bus_handle_t bus_handle,
                                    const i2c_device_config_t *dev_config,
                                    i2c_master_dev_handle_t *ret_handle);
esp_err_t i2c_master_transmit(i2c_master_dev_handle_t i2c_dev, const uint8_t *write_buffer,
                              size_t write_size, int xfer_timeout_ms);
/* Writes write_size bytes, then reads read_size bytes into read_buffer; in the double the read
   happens only when the call returns ESP_OK. */
esp_err_t i2c_master_transmit_receive(i2c_master_dev_handle_t i2c_dev, const uint8_t *write_buffer,
                                      size_t write_size, uint8_t *read_buffer, size_t read_size,
                                      int xfer_timeout_ms);
esp_err_t i2c_master_receive(i2c_master_dev_handle_t i2c_dev, uint8_t *read_buffer,
                             size_t read_size, int xfer_timeout_ms);
esp_err_t i2c_master_probe(i2c_master_bus_handle_t bus_handle, uint16_t address,
                           int xfer_timeout_ms);
/* Takes the device handle, not the bus: the device keeps its own bus pointer. */
esp_err_t i2c_master_bus_rm_device(i2c_master_dev_handle_t handle);
esp_err_t i2c_del_master_bus(i2c_master_bus_handle_t bus_handle);
esp_err_t i2c_master_bus_reset(i2c_master_bus_handle_t bus_handle);
#endif

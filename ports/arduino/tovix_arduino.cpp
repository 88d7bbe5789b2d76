/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include <Arduino.h>
#include <Wire.h>

#include "tovix_arduino.h"

/* endTransmission's results as this layer's codes. A switch, not a table:
 * on AVR a const table would be copied into RAM. */
static int wire_result(uint8_t status)
{
    switch (status) {
    case 0U:
        return 0;
    case 1U:
        return TOVIX_ARDUINO_ERR_LENGTH;
    case 2U:
        return TOVIX_ARDUINO_ERR_ADDR_NACK;
    case 3U:
        return TOVIX_ARDUINO_ERR_DATA_NACK;
    case 5U:
        return TOVIX_ARDUINO_ERR_TIMEOUT;
    default:
        return TOVIX_ARDUINO_ERR_BUS;
    }
}

int tovix_arduino_open(tovix_arduino_t *p_chip, const tovix_arduino_cfg_t *cfg,
                       void (*pfn_int_cb)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    p_chip->is_open = 0U;
    if (cfg->wire == NULL || cfg->addr < TOVIX_ADDR_MIN || cfg->addr > TOVIX_ADDR_MAX) {
        return TOVIX_ARDUINO_ERR_CONFIG;
    }
    p_chip->wire = cfg->wire;
    p_chip->addr = cfg->addr;
    p_chip->key_reg = cfg->key_reg;
    p_chip->int_pin = cfg->int_pin;
    p_chip->key_handler = pfn_int_cb;
    p_chip->key_arg = p_arg;
    pinMode(cfg->int_pin, INPUT_PULLUP);
    cfg->wire->begin();
    cfg->wire->setClock(cfg->clock_hz);
    cfg->wire->setWireTimeout(TOVIX_ARDUINO_TIMEOUT_US, true);
    p_chip->is_open = 1U;
    return 0;
}

int tovix_arduino_write(tovix_arduino_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    TwoWire *wire = p_chip->wire;

    if (p_chip->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    wire->beginTransmission(p_chip->addr);
    wire->write(reg);
    if (wire->write(p_buf, len) != len) {
        (void)wire->endTransmission(); /* sends what fit; the write still fails */
        return TOVIX_ARDUINO_ERR_LENGTH;
    }
    return wire_result(wire->endTransmission());
}

int tovix_arduino_close(tovix_arduino_t *p_chip)
{
    /* Other chips may share the bus: it stays up. */
    if (p_chip->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    p_chip->is_open = 0U; /* poll hands no report on from here */
    return 0;
}

int tovix_arduino_poll(tovix_arduino_t *p_chip)
{
    TwoWire *wire = p_chip->wire;
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    uint8_t n;
    int ret;

    if (p_chip->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    if (digitalRead(p_chip->int_pin) != LOW) {
        return 0;
    }
    wire->beginTransmission(p_chip->addr);
    wire->write(p_chip->key_reg);
    ret = wire_result(wire->endTransmission(false)); /* repeated START follows */
    if (ret != 0) {
        return ret;
    }
    n = wire->requestFrom(p_chip->addr, (uint8_t)TOVIX_KEY_REPORT_LEN);
    if (n != TOVIX_KEY_REPORT_LEN) {
        while (wire->available() > 0) {
            (void)wire->read();
        }
        if (wire->getWireTimeoutFlag()) {
            wire->clearWireTimeoutFlag();
            return TOVIX_ARDUINO_ERR_TIMEOUT;
        }
        return TOVIX_ARDUINO_ERR_SHORT_READ;
    }
    for (n = 0U; n < TOVIX_KEY_REPORT_LEN; n++) {
        report[n] = (uint8_t)wire->read();
    }
    if (p_chip->key_handler != NULL) {
        p_chip->key_handler(p_chip->key_arg, report);
    }
    return 1;
}

/* The driver's platform functions on this layer. */
int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    return tovix_arduino_open(p_plfm, p_info, pfn_int_cb, p_arg);
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    return tovix_arduino_write(p_plfm, reg, p_buf, len);
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    return tovix_arduino_close(p_plfm);
}

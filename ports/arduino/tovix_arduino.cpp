/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include <Arduino.h>
#include <Wire.h>

#include "tovix_arduino.h"

#define ADDR_MIN   0x08U
#define ADDR_MAX   0x77U
#define REPORT_LEN 4U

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

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    p_plfm->is_open = 0U;
    if (p_info->wire == NULL || p_info->addr < ADDR_MIN || p_info->addr > ADDR_MAX) {
        return TOVIX_ARDUINO_ERR_CONFIG;
    }
    p_plfm->wire = p_info->wire;
    p_plfm->addr = p_info->addr;
    p_plfm->key_reg = p_info->key_reg;
    p_plfm->int_pin = p_info->int_pin;
    p_plfm->key_handler = pfn_int_cb;
    p_plfm->key_arg = p_arg;
    pinMode(p_info->int_pin, INPUT_PULLUP);
    p_info->wire->begin();
    p_info->wire->setClock(p_info->clock_hz);
    p_info->wire->setWireTimeout(TOVIX_ARDUINO_TIMEOUT_US, true);
    p_plfm->is_open = 1U;
    return 0;
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    TwoWire *wire = p_plfm->wire;

    if (p_plfm->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    wire->beginTransmission(p_plfm->addr);
    wire->write(reg);
    if (len > 0U && wire->write(p_buf, len) != len) {
        (void)wire->endTransmission(); /* sends what fit; the write still fails */
        return TOVIX_ARDUINO_ERR_LENGTH;
    }
    return wire_result(wire->endTransmission());
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    /* Other chips may share the bus: it stays up. */
    if (p_plfm->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    p_plfm->is_open = 0U;
    p_plfm->key_handler = NULL;
    return 0;
}

int tovix_arduino_poll(tovix_plfm_t *p_plfm)
{
    TwoWire *wire = p_plfm->wire;
    uint8_t report[REPORT_LEN];
    uint8_t n;
    int ret;

    if (p_plfm->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    if (digitalRead(p_plfm->int_pin) != LOW) {
        return 0;
    }
    wire->beginTransmission(p_plfm->addr);
    wire->write(p_plfm->key_reg);
    ret = wire_result(wire->endTransmission(false)); /* repeated START follows */
    if (ret != 0) {
        return ret;
    }
    n = wire->requestFrom(p_plfm->addr, (uint8_t)REPORT_LEN);
    if (n != REPORT_LEN) {
        while (wire->available() > 0) {
            (void)wire->read();
        }
        if (wire->getWireTimeoutFlag()) {
            wire->clearWireTimeoutFlag();
            return TOVIX_ARDUINO_ERR_TIMEOUT;
        }
        return TOVIX_ARDUINO_ERR_SHORT_READ;
    }
    for (n = 0U; n < REPORT_LEN; n++) {
        report[n] = (uint8_t)wire->read();
    }
    if (p_plfm->key_handler != NULL) {
        p_plfm->key_handler(p_plfm->key_arg, report);
    }
    return 1;
}

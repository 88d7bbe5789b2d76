/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include <Arduino.h>
#include <Wire.h>

#include "tovix_arduino.h"

/* What this core's endTransmission() means by 2, 3 and 4, in this layer's
 * codes. The Arduino reference, and the cores that follow it (AVR, SAMD):
 * 2 address NACK, 3 data NACK, 4 other error. Some cores give one code for
 * either NACK; arduino-pico gives 4 for every failure. */
#if defined(ARDUINO_ARCH_MBED) || defined(ARDUINO_ARCH_MEGAAVR) || defined(ARDUINO_ARCH_ESP32) || \
    defined(ARDUINO_ARCH_RENESAS) || defined(ARDUINO_ARCH_RENESAS_UNO)
#define TOVIX_ARDUINO_WIRE_FAILS \
    TOVIX_ARDUINO_ERR_NACK, TOVIX_ARDUINO_ERR_NACK, TOVIX_ARDUINO_ERR_BUS
#elif defined(ARDUINO_ARCH_RP2040)
#define TOVIX_ARDUINO_WIRE_FAILS \
    TOVIX_ARDUINO_ERR_NACK, TOVIX_ARDUINO_ERR_NACK, TOVIX_ARDUINO_ERR_NACK
#else
#define TOVIX_ARDUINO_WIRE_FAILS \
    TOVIX_ARDUINO_ERR_ADDR_NACK, TOVIX_ARDUINO_ERR_DATA_NACK, TOVIX_ARDUINO_ERR_BUS
#endif

/* Where the core names its transmit buffer's size, a write of the register
 * and TOVIX_WRITE_MAX bytes must fit it. */
#if defined(BUFFER_LENGTH)
static_assert(BUFFER_LENGTH >= 1 + TOVIX_WRITE_MAX, "Wire's buffer is too small for one write");
#elif defined(I2C_BUFFER_LENGTH)
static_assert(I2C_BUFFER_LENGTH >= 1 + TOVIX_WRITE_MAX, "Wire's buffer is too small for one write");
#endif

namespace
{

/* Each core's own timeout call, found by what its TwoWire has, not by its
 * name: the highest rank that compiles is the one called. */
struct rank0 {
};
struct rank1 : rank0 {
};
struct rank2 : rank1 {
};
struct rank3 : rank2 {
};

template <class W>
auto set_timeout(W &wire, rank3)
    -> decltype(wire.setWireTimeout(0UL, true), void()) /* AVR, Renesas */
{
    wire.setWireTimeout(TOVIX_ARDUINO_TIMEOUT_US, true);
}
template <class W>
auto set_timeout(W &wire, rank2) -> decltype(wire.setTimeOut(uint16_t(0)), void()) /* ESP32 */
{
    wire.setTimeOut(uint16_t(TOVIX_ARDUINO_TIMEOUT_MS));
}
template <class W>
auto set_timeout(W &wire, rank1) -> decltype(wire.setTimeout(0UL, true), void()) /* arduino-pico */
{
    wire.setTimeout(TOVIX_ARDUINO_TIMEOUT_MS, true);
}
template <class W>
void set_timeout(W &, rank0) /* none: the README says which cores */
{
}

/* Whether the last transaction timed out, where the core keeps a flag; the flag is cleared. */
template <class W>
auto took_too_long(W &wire, rank2)
    -> decltype(wire.getWireTimeoutFlag(), wire.clearWireTimeoutFlag(), bool())
{
    if (!wire.getWireTimeoutFlag()) {
        return false;
    }
    wire.clearWireTimeoutFlag();
    return true;
}
template <class W>
auto took_too_long(W &wire, rank1)
    -> decltype(wire.getTimeoutFlag(), wire.clearTimeoutFlag(), bool())
{
    if (!wire.getTimeoutFlag()) {
        return false;
    }
    wire.clearTimeoutFlag();
    return true;
}
template <class W>
bool took_too_long(W &, rank0)
{
    return false;
}

/* A failed endTransmission() as this layer's code. A switch, not a table:
 * on AVR a const table would be copied into RAM. */
int failure(uint8_t status, int on2, int on3, int on4)
{
    switch (status) {
    case 1U:
        return TOVIX_ARDUINO_ERR_LENGTH;
    case 2U:
        return on2;
    case 3U:
        return on3;
    case 4U:
        return on4;
    case 5U:
        return TOVIX_ARDUINO_ERR_TIMEOUT;
    default:
        return TOVIX_ARDUINO_ERR_BUS;
    }
}

int end_transmission(TwoWire *wire, bool stop)
{
    const uint8_t status = wire->endTransmission(stop);

    if (status == 0U) {
        return 0;
    }
    if (took_too_long(*wire, rank2())) {
        return TOVIX_ARDUINO_ERR_TIMEOUT;
    }
    return failure(status, TOVIX_ARDUINO_WIRE_FAILS);
}

} // namespace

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
    if (cfg->int_pin != TOVIX_ARDUINO_NO_PIN) {
        pinMode(cfg->int_pin, INPUT_PULLUP);
    }
    if (cfg->clock_hz != TOVIX_ARDUINO_BUS_AS_IS) {
        cfg->wire->begin();
        cfg->wire->setClock(cfg->clock_hz);
    }
    set_timeout(*cfg->wire, rank3());
    p_chip->is_open = 1U;
    return 0;
}

int tovix_arduino_write(tovix_arduino_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    TwoWire *wire = p_chip->wire;

    if (p_chip->is_open == 0U) {
        return TOVIX_ARDUINO_ERR_CLOSED;
    }
    if (len > TOVIX_WRITE_MAX) {
        return TOVIX_ARDUINO_ERR_LENGTH;
    }
    wire->beginTransmission(p_chip->addr);
    (void)wire->write(reg);
    if (wire->write(p_buf, len) != len) {
        /* A buffer made smaller at run time (setBufferSize): the transaction
         * is ended all the same, since some cores hold the bus until then. */
        (void)wire->endTransmission();
        return TOVIX_ARDUINO_ERR_LENGTH;
    }
    return end_transmission(wire, true);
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
    if (p_chip->int_pin == TOVIX_ARDUINO_NO_PIN || digitalRead(p_chip->int_pin) != LOW) {
        return 0;
    }
    wire->beginTransmission(p_chip->addr);
    (void)wire->write(p_chip->key_reg);
    ret = end_transmission(wire, false); /* repeated START follows */
    if (ret != 0) {
        return ret;
    }
    if (wire->requestFrom(p_chip->addr, size_t(TOVIX_KEY_REPORT_LEN)) != TOVIX_KEY_REPORT_LEN) {
        while (wire->available() > 0) {
            (void)wire->read();
        }
        return took_too_long(*wire, rank2()) ? TOVIX_ARDUINO_ERR_TIMEOUT
                                             : TOVIX_ARDUINO_ERR_SHORT_READ;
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

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The Pico SDK layer. The SDK's headers need C11: this file is built as C11. */
#include "tovix.h"

#include "hardware/gpio.h"
#include "hardware/i2c.h"

/* A transfer's result as this layer's code. The SDK returns the byte count,
 * fewer bytes when the chip refused one after its address, or a negative
 * error named in pico/error.h. */
static int result(int ret, uint8_t len, int short_code)
{
    if (ret == (int)len) {
        return 0;
    }
    if (ret >= 0) {
        return short_code;
    }
    if (ret == PICO_ERROR_GENERIC) {
        return TOVIX_PICO_ERR_ADDR_NACK;
    }
    if (ret == PICO_ERROR_TIMEOUT) {
        return TOVIX_PICO_ERR_TIMEOUT;
    }
    return TOVIX_PICO_ERR_SDK;
}

/* One timed write from buf: the register, then any data. */
static int send(const tovix_pico_t *p_chip, const uint8_t *buf, uint8_t len, bool nostop)
{
    return result(i2c_write_timeout_us(p_chip->cfg.i2c, p_chip->cfg.addr, buf, len, nostop,
                                       p_chip->cfg.timeout_us),
                  len, TOVIX_PICO_ERR_DATA_NACK);
}

int tovix_pico_open(tovix_pico_t *p_chip, const tovix_pico_cfg_t *cfg,
                    void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    if (p_chip == NULL) {
        return TOVIX_PICO_ERR_CONFIG;
    }
    p_chip->cfg.i2c = NULL;
    /* The SDK checks a pin only with its parameter assertions on. */
    if (cfg == NULL || cfg->i2c == NULL || cfg->addr < TOVIX_ADDR_MIN ||
        cfg->addr > TOVIX_ADDR_MAX ||
        (cfg->int_pin != TOVIX_PICO_NO_PIN && cfg->int_pin >= NUM_BANK0_GPIOS)) {
        return TOVIX_PICO_ERR_CONFIG;
    }
    p_chip->cfg = *cfg;
    if (cfg->timeout_us == 0U) {
        /* 0 would be a deadline already passed, not "no timeout". */
        p_chip->cfg.timeout_us = TOVIX_PICO_TIMEOUT_US;
    }
    p_chip->key_handler = handler;
    p_chip->key_arg = p_arg;
    if (cfg->int_pin != TOVIX_PICO_NO_PIN) {
        /* gpio_init leaves the pin an input; the pads reset with the pull-down on. */
        gpio_init(cfg->int_pin);
        gpio_pull_up(cfg->int_pin);
    }
    return 0;
}

int tovix_pico_write(tovix_pico_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    uint8_t frame[1U + TOVIX_WRITE_MAX];
    uint8_t i;

    if (p_chip == NULL || p_chip->cfg.i2c == NULL) {
        return TOVIX_PICO_ERR_CLOSED;
    }
    if (len > TOVIX_WRITE_MAX || (p_buf == NULL && len > 0U)) {
        return TOVIX_PICO_ERR_LENGTH;
    }
    frame[0] = reg;
    for (i = 0U; i < len; i++) {
        frame[1U + i] = p_buf[i];
    }
    return send(p_chip, frame, (uint8_t)(1U + len), false);
}

int tovix_pico_poll(tovix_pico_t *p_chip)
{
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    int ret;

    if (p_chip == NULL || p_chip->cfg.i2c == NULL) {
        return TOVIX_PICO_ERR_CLOSED;
    }
    if (p_chip->cfg.int_pin != TOVIX_PICO_NO_PIN && gpio_get(p_chip->cfg.int_pin)) {
        return 0;
    }
    /* The register without a STOP: the read then starts with a repeated START. */
    ret = send(p_chip, &p_chip->cfg.key_reg, 1U, true);
    if (ret == 0) {
        ret = result(i2c_read_timeout_us(p_chip->cfg.i2c, p_chip->cfg.addr, report,
                                         TOVIX_KEY_REPORT_LEN, false, p_chip->cfg.timeout_us),
                     TOVIX_KEY_REPORT_LEN, TOVIX_PICO_ERR_SHORT_READ);
    }
    if (ret != 0) {
        return ret;
    }
    if (p_chip->key_handler != NULL) {
        p_chip->key_handler(p_chip->key_arg, report);
    }
    return 1;
}

int tovix_pico_close(tovix_pico_t *p_chip)
{
    if (p_chip == NULL || p_chip->cfg.i2c == NULL) {
        return TOVIX_PICO_ERR_CLOSED;
    }
    if (p_chip->cfg.int_pin != TOVIX_PICO_NO_PIN) {
        gpio_deinit(p_chip->cfg.int_pin);
    }
    p_chip->cfg.i2c = NULL;
    return 0;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_pico.h
 * @brief Raspberry Pi Pico SDK platform layer: the chip on an RP2040 or RP2350 I2C block.
 *
 * The application sets the bus up (i2c_init(), the pins' GPIO_FUNC_I2C) and
 * owns it; this layer only addresses the chip on it. A register write is one
 * transaction: START, address+W, register, data, STOP. The key report is
 * read as the register (no STOP), a repeated START and four bytes. Every
 * transfer uses the SDK's *_timeout_us calls, so a stuck bus ends in
 * #TOVIX_PICO_ERR_TIMEOUT, never in a hang.
 *
 * Every failure is a negative code of its own, none of them 0 or -2 (the
 * driver's "bad argument"); the driver hands them back unchanged. The SDK's
 * results are compared by name (PICO_ERROR_TIMEOUT, PICO_ERROR_GENERIC),
 * whose numbers changed between SDK 1.x and 2.x.
 *
 * Concurrency: hardware_i2c takes no lock. Make every call on one bus (the
 * driver's display operations, tovix_pico_poll(), tovix_deinit()) from one
 * core and one context, never from an interrupt. The key callback runs inside
 * tovix_pico_poll().
 *
 * This header needs only C99; the layer's source includes hardware/i2c.h and
 * hardware/gpio.h, which need C11.
 */
#ifndef TOVIX_PICO_H
#define TOVIX_PICO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Error codes
 * @{
 */
/** more bytes than one write takes, or no buffer (nothing sent) */
#define TOVIX_PICO_ERR_LENGTH (-50)
/** PICO_ERROR_GENERIC: no chip answered its address, or another abort */
#define TOVIX_PICO_ERR_ADDR_NACK (-51)
/** the chip refused the register or a data byte (a short byte count) */
#define TOVIX_PICO_ERR_DATA_NACK (-52)
/** PICO_ERROR_TIMEOUT: the transfer outlasted its timeout */
#define TOVIX_PICO_ERR_TIMEOUT (-53)
/** any other negative result of the SDK */
#define TOVIX_PICO_ERR_SDK (-54)
/** the key report came back short */
#define TOVIX_PICO_ERR_SHORT_READ (-55)
/** open: no bus, an address out of range, or an INT pin the chip lacks */
#define TOVIX_PICO_ERR_CONFIG (-56)
/** the chip is not open */
#define TOVIX_PICO_ERR_CLOSED (-57)
/** @} */

/** @brief The bound of each transfer when the configuration gives 0: 25 ms. */
#define TOVIX_PICO_TIMEOUT_US 25000U

/** @brief The INT pin of a display without keys: polling always reads the report. */
#define TOVIX_PICO_NO_PIN 0xFFU

struct i2c_inst; /* i2c_inst_t of hardware/i2c.h: i2c0 or i2c1 */

/** @brief What tovix_pico_open() needs. */
typedef struct {
    struct i2c_inst *i2c; /**< the bus, set up by the application: i2c0, i2c1 */
    uint8_t addr;         /**< the chip's 7-bit address, TOVIX_ADDR_MIN to TOVIX_ADDR_MAX */
    uint8_t key_reg;      /**< register the four-byte key report is read from (datasheet) */
    /** GPIO of the chip's INT line (low: a report is waiting), or #TOVIX_PICO_NO_PIN */
    uint8_t int_pin;
    uint32_t timeout_us; /**< bound of each transfer in µs; 0 for #TOVIX_PICO_TIMEOUT_US */
} tovix_pico_cfg_t;

/** @brief One chip on one bus; filled in by tovix_pico_open(). */
typedef struct {
    tovix_pico_cfg_t cfg; /**< as opened, the timeout resolved; @c cfg.i2c is null when closed */
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]); /**< the driver's handler */
    void *key_arg;                                             /**< its argument */
} tovix_pico_t;

/**
 * @brief Opens one chip on a bus the application has set up (tovix_init() calls it).
 *
 * With an INT pin, makes it an input with the pull-up on (gpio_init(),
 * gpio_pull_up()). No bus traffic.
 *
 * @param p_chip  handle to fill in
 * @param cfg     bus, address, report register, INT pin and timeout
 * @param handler key-report handler, called by tovix_pico_poll(); may be null
 * @param p_arg   its argument
 * @return 0, or #TOVIX_PICO_ERR_CONFIG for no bus, an address out of range or an
 *         INT pin at or past NUM_BANK0_GPIOS (the handle stays closed)
 */
int tovix_pico_open(tovix_pico_t *p_chip, const tovix_pico_cfg_t *cfg,
                    void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one I2C transaction.
 * @param p_chip the open handle
 * @param reg    first register
 * @param p_buf  bytes to send, read only during the call
 * @param len    byte count, 0 to #TOVIX_WRITE_MAX
 * @return 0, #TOVIX_PICO_ERR_CLOSED, #TOVIX_PICO_ERR_LENGTH, #TOVIX_PICO_ERR_ADDR_NACK,
 *         #TOVIX_PICO_ERR_DATA_NACK, #TOVIX_PICO_ERR_TIMEOUT or #TOVIX_PICO_ERR_SDK
 */
int tovix_pico_write(tovix_pico_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Reads the key report when INT is low (or always, without an INT pin)
 *        and hands it to the handler given at open.
 *
 * Call it from the main loop or a task, not from an interrupt: it is an I2C
 * transfer, and the key callback runs inside it.
 *
 * @param p_chip the open handle
 * @return 0 when INT is high (no bus traffic), 1 when a report was read and
 *         handed on, else #TOVIX_PICO_ERR_CLOSED, #TOVIX_PICO_ERR_ADDR_NACK,
 *         #TOVIX_PICO_ERR_DATA_NACK (the register byte), #TOVIX_PICO_ERR_TIMEOUT,
 *         #TOVIX_PICO_ERR_SHORT_READ or #TOVIX_PICO_ERR_SDK
 */
int tovix_pico_poll(tovix_pico_t *p_chip);

/**
 * @brief Closes the chip: releases the INT pin (gpio_deinit()); the bus stays the application's.
 * @param p_chip the open handle
 * @return 0, or #TOVIX_PICO_ERR_CLOSED
 */
int tovix_pico_close(tovix_pico_t *p_chip);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_PICO_H */

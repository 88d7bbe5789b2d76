/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_arduino.h
 * @brief Arduino platform layer: the chip on a Wire bus, its key reports polled from loop().
 *
 * A register write is one Wire transaction: START, address+W, register, the
 * data bytes, STOP. tovix_arduino_poll(), called from loop(), reads the key
 * report when the chip holds its INT pin low: the register, a repeated START
 * and four bytes. Nothing touches the bus from an interrupt.
 *
 * Every failure is a negative code of its own, none of them 0 or -2 (the
 * driver's "bad argument"); the driver hands them back unchanged.
 */
#ifndef TOVIX_ARDUINO_H
#define TOVIX_ARDUINO_H

#include "tovix.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Error codes
 * @{
 */
#define TOVIX_ARDUINO_ERR_LENGTH     (-10) /**< more bytes than Wire's buffer holds */
#define TOVIX_ARDUINO_ERR_ADDR_NACK  (-11) /**< no chip answered its address */
#define TOVIX_ARDUINO_ERR_DATA_NACK  (-12) /**< the chip refused a byte */
#define TOVIX_ARDUINO_ERR_BUS        (-13) /**< other bus error, such as lost arbitration */
#define TOVIX_ARDUINO_ERR_TIMEOUT    (-14) /**< the bus hung past the Wire timeout */
#define TOVIX_ARDUINO_ERR_SHORT_READ (-15) /**< the key report came back short */
#define TOVIX_ARDUINO_ERR_CONFIG     (-16) /**< open: no bus, or an address out of range */
#define TOVIX_ARDUINO_ERR_CLOSED     (-17) /**< the chip is not open */
/** @} */

/** @brief Wire's timeout, set at init: a stuck bus returns #TOVIX_ARDUINO_ERR_TIMEOUT. */
#define TOVIX_ARDUINO_TIMEOUT_US 25000UL

/**
 * @brief Opens one chip on its bus (tovix_init() calls it).
 *
 * Starts the bus, sets its clock and Wire's timeout, and the INT pin as an
 * input with its pull-up. No bus traffic.
 *
 * @param p_chip  handle to fill in
 * @param cfg     bus, address (#TOVIX_ADDR_MIN to #TOVIX_ADDR_MAX), report register, INT pin, clock
 * @param handler key-report handler, called by tovix_arduino_poll(); may be null
 * @param p_arg   its argument
 * @return 0, or #TOVIX_ARDUINO_ERR_CONFIG (the handle stays closed)
 */
int tovix_arduino_open(tovix_arduino_t *p_chip, const tovix_arduino_cfg_t *cfg,
                       void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one Wire transaction.
 * @return 0, #TOVIX_ARDUINO_ERR_CLOSED, or the code of what Wire reported
 */
int tovix_arduino_write(tovix_arduino_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Reads the chip's key report if its INT pin is low. Call it from loop().
 *
 * The report goes to the driver's handler, which calls the key callback (on
 * this context, before this function returns) when it holds a key event.
 *
 * @param p_chip the chip's handle, @c &dev.plfm
 * @return 0 when INT is high (no bus traffic), 1 when a report was read and
 *         handed on, else a negative error code
 */
int tovix_arduino_poll(tovix_arduino_t *p_chip);

/**
 * @brief Closes the chip; the bus stays up for the other chips on it.
 * @return 0, or #TOVIX_ARDUINO_ERR_CLOSED
 */
int tovix_arduino_close(tovix_arduino_t *p_chip);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_ARDUINO_H */

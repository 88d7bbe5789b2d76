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
#define TOVIX_ARDUINO_ERR_CONFIG     (-16) /**< init: no bus, or an address outside 0x08 to 0x77 */
#define TOVIX_ARDUINO_ERR_CLOSED     (-17) /**< the chip is not open */
/** @} */

/** @brief Wire's timeout, set at init: a stuck bus returns #TOVIX_ARDUINO_ERR_TIMEOUT. */
#define TOVIX_ARDUINO_TIMEOUT_US 25000UL

/**
 * @brief Reads the chip's key report if its INT pin is low. Call it from loop().
 *
 * The report goes to the driver's handler, which calls the key callback (on
 * this context, before this function returns) when it holds a key event.
 *
 * @param p_plfm the chip's handle, @c &dev.plfm
 * @return 0 when INT is high (no bus traffic), 1 when a report was read and
 *         handed on, else a negative error code
 */
int tovix_arduino_poll(tovix_plfm_t *p_plfm);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_ARDUINO_H */

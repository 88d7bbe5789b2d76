/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on Arduino's Wire: per chip, the bus, its address, the register
 * its key report is read from, its INT pin and the bus clock. Read by the
 * driver (C) and by the platform layer and sketches (C++). C++ takes the bus
 * type from the core's own <Wire.h>, whatever the core makes of it (a class,
 * arduino::TwoWire, a typedef); C only hands the pointer on, so it sees an
 * incomplete type of its own. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
#include <Wire.h>
typedef TwoWire tovix_arduino_wire_t;
#else
typedef struct tovix_arduino_wire tovix_arduino_wire_t;
#endif

/** What tovix_init() needs for one chip; every field is the board's or the chip's. */
typedef struct {
    tovix_arduino_wire_t *wire; /**< the bus, such as &Wire */
    uint8_t addr;               /**< the chip's 7-bit address, TOVIX_ADDR_MIN to TOVIX_ADDR_MAX */
    uint8_t key_reg;            /**< register the four-byte key report is read from (datasheet) */
    uint8_t int_pin;            /**< the pin the chip's INT (active low) is wired to, or
                                     TOVIX_ARDUINO_NO_PIN for a display without keys */
    uint32_t clock_hz;          /**< TOVIX_ARDUINO_BUS_AS_IS (0): the sketch has started the bus
                                     and init leaves it as it is; else init starts the bus and
                                     sets this clock, such as 100000 or 400000 */
} tovix_arduino_cfg_t;

/** One chip, filled in by tovix_init(). */
typedef struct {
    tovix_arduino_wire_t *wire;
    uint8_t addr;
    uint8_t key_reg;
    uint8_t int_pin;
    uint8_t is_open;
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]);
    void *key_arg;
} tovix_arduino_t;

typedef tovix_arduino_t tovix_plfm_t;
typedef tovix_arduino_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of hardware/i2c.h (pico-sdk 2.2.0). The *_timeout_us calls are
 * header inlines there; here they are functions that the double records.
 * Like the real header, it needs C11 (static_assert). */
#ifndef HARDWARE_I2C_H
#define HARDWARE_I2C_H
#include <assert.h>

#include "pico.h"
#include "pico/time.h"

/* The double's uint has to match the 32-bit uint the SDK declares. */
static_assert(sizeof(uint) == 4, "uint is 32 bits");

typedef struct i2c_hw i2c_hw_t;
/* The fields exist so that port code touching them still compiles; the double's functions never
   read them. */
typedef struct i2c_inst {
    i2c_hw_t *hw;
    bool restart_on_next;
} i2c_inst_t;
extern i2c_inst_t i2c0_inst;
extern i2c_inst_t i2c1_inst;
/* i2c0 and i2c1 are addresses of the instances defined in fake_pico.c, so a transfer's recorded
   i2c pointer shows which bus a port used. */
#define i2c0 (&i2c0_inst)
#define i2c1 (&i2c1_inst)

uint i2c_init(i2c_inst_t *i2c, uint baudrate);
void i2c_deinit(i2c_inst_t *i2c);
uint i2c_set_baudrate(i2c_inst_t *i2c, uint baudrate);
int i2c_write_blocking(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len, bool nostop);
int i2c_read_blocking(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop);
/* The deadline is ignored, and the transfer is recorded as untimed. */
int i2c_write_blocking_until(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len,
                             bool nostop, absolute_time_t until);
int i2c_read_blocking_until(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop,
                            absolute_time_t until);
/* This function and i2c_read_timeout_us are the only transfer calls recorded with timed 1 and
   their timeout; the other transfer calls record timed 0 and timeout 0. */
int i2c_write_timeout_us(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len, bool nostop,
                         uint timeout_us);
int i2c_read_timeout_us(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop,
                        uint timeout_us);
int i2c_write_timeout_per_char_us(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len,
                                  bool nostop, uint timeout_per_char_us);
int i2c_read_timeout_per_char_us(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len,
                                 bool nostop, uint timeout_per_char_us);
#endif

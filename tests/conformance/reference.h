/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* What the chip should receive for each operation, worked out from the
 * register map and the character table alone: none of the driver's code or
 * tables are used here. Each function takes the same arguments as the driver's
 * operation (the device record stands as "is it non-null"), appends the writes
 * the chip should see to a bus log (whose failure setting it honours) and
 * returns the result the caller should get. */
#ifndef REFERENCE_H
#define REFERENCE_H

#include <stdint.h>

#include "bus_log.h"

int ref_disp_char(bus_log_t *bus, int dev, uint8_t pos, uint8_t ch, uint8_t dp, uint8_t flash);
int ref_disp_num(bus_log_t *bus, int dev, uint8_t pos, uint8_t num, uint8_t dp, uint8_t flash);
int ref_disp_str(bus_log_t *bus, int dev, uint8_t pos, const char *str);
int ref_dispbuf_set(bus_log_t *bus, int dev, uint8_t pos, const uint8_t *buf, uint8_t len);
int ref_flash_time_cfg(bus_log_t *bus, int dev, uint16_t on_ms, uint16_t off_ms);
int ref_flash_ctrl(bus_log_t *bus, int dev, uint16_t mask);
int ref_disp_ctrl(bus_log_t *bus, int dev, uint16_t mask);
int ref_seg_ctrl(bus_log_t *bus, int dev, uint8_t pos, uint8_t seg, uint8_t on);
int ref_shift(bus_log_t *bus, int dev, uint8_t dir, uint8_t cyclic, uint8_t num);
int ref_disp_reset(bus_log_t *bus, int dev);
int ref_disp_test(bus_log_t *bus, int dev);
int ref_cmd90_send(bus_log_t *bus, int dev, uint8_t n);

/** The chip's code of a character, or -1 when the chip has none. */
int ref_char_code(uint8_t ch);

/** 1 when function key n is active in a function-key byte (its bit n mod 8 clear). */
int ref_funkey(uint8_t funkeys, uint8_t n);

/** 1 when a key report reaches the user: event bit set, a callback, a record. */
int ref_key_reaches_user(uint8_t status, int have_callback, int have_record);

#endif /* REFERENCE_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A log of register writes, filled by the recording platform on one side and
 * by the reference on the other, so that the two can be compared. A write can
 * be made to fail, to see what the driver does with a platform error. */
#ifndef BUS_LOG_H
#define BUS_LOG_H

#include <stdint.h>

#define BUS_LOG_WRITES 12U /* the most a single operation makes: a 12-position string */
#define BUS_LOG_BYTES  12U /* the most a single write carries: the whole display buffer */

typedef struct {
    uint8_t reg;
    uint8_t len;
    uint8_t buf[BUS_LOG_BYTES]; /* the first len bytes, at most BUS_LOG_BYTES */
} bus_write_t;

typedef struct {
    uint8_t count; /* writes made; only the first BUS_LOG_WRITES are kept */
    bus_write_t w[BUS_LOG_WRITES];
    uint8_t fail_at; /* 1-based number of the write that fails, 0 for none */
    int fail_code;   /* what that write returns */
} bus_log_t;

/** Empties the log and sets which write, if any, fails and how. */
void bus_log_reset(bus_log_t *log, uint8_t fail_at, int fail_code);

/** Records one write; returns 0, or fail_code for the write numbered fail_at. */
int bus_log_write(bus_log_t *log, uint8_t reg, const uint8_t *buf, uint8_t len);

/** 1 when both logs hold the same writes (count, registers, lengths, bytes). */
int bus_log_same(const bus_log_t *a, const bus_log_t *b);

#endif /* BUS_LOG_H */

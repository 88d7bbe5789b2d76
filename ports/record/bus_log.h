/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A log of register writes: what the recording platform was asked to send.
 * Two logs compare byte for byte. A write can be made to fail, to see what the
 * driver does with a platform error, and a key report can be queued for the
 * next poll. */
#ifndef BUS_LOG_H
#define BUS_LOG_H

#include <stdint.h>

#include "tovix.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BUS_LOG_WRITES TOVIX_DIGIT_NUM /* the most a single operation makes: a full string */
#define BUS_LOG_BYTES  TOVIX_WRITE_MAX /* the most a single write carries */

typedef struct {
    uint8_t reg;
    uint8_t len;
    uint8_t buf[BUS_LOG_BYTES]; /* the first len bytes, at most BUS_LOG_BYTES */
} bus_write_t;

typedef struct bus_log {
    uint8_t count; /* writes made; only the first BUS_LOG_WRITES are kept */
    bus_write_t w[BUS_LOG_WRITES];
    uint8_t fail_at;                      /* 1-based number of the write that fails, 0 for none */
    int fail_code;                        /* what that write returns */
    uint8_t report_ready;                 /* non-zero: the next poll hands report on */
    uint8_t report[TOVIX_KEY_REPORT_LEN]; /* a key report, as the chip would send it */
} bus_log_t;

/** Empties the log (no report queued) and sets which write, if any, fails and how. */
void bus_log_reset(bus_log_t *log, uint8_t fail_at, int fail_code);

/** Records one write; returns 0, or fail_code for the write numbered fail_at. */
int bus_log_write(bus_log_t *log, uint8_t reg, const uint8_t *buf, uint8_t len);

/** 1 when both logs hold the same writes (count, registers, lengths, bytes). */
int bus_log_same(const bus_log_t *a, const bus_log_t *b);

#ifdef __cplusplus
}
#endif

#endif /* BUS_LOG_H */

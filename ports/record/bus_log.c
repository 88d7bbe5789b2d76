/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "bus_log.h"

void bus_log_reset(bus_log_t *log, uint8_t fail_at, int fail_code)
{
    /* Only count is cleared: old entries in w and the report bytes stay, but bus_log_same reads no
       more than the first count entries, so stale entries never take part in a comparison. */
    log->count = 0U;
    log->fail_at = fail_at;
    log->fail_code = fail_code;
    log->report_ready = 0U;
}

int bus_log_write(bus_log_t *log, uint8_t reg, const uint8_t *buf, uint8_t len)
{
    /* Past BUS_LOG_WRITES a write is not stored but is still counted, so two logs that differ only
       in their extra writes still differ in count. */
    if (log->count < BUS_LOG_WRITES) {
        bus_write_t *w = &log->w[log->count];
        uint8_t i;

        w->reg = reg;
        w->len = len;
        /* Bytes beyond BUS_LOG_BYTES are dropped, while len keeps the length that was asked for. */
        for (i = 0U; i < len && i < BUS_LOG_BYTES; i++) {
            w->buf[i] = buf[i];
        }
    }
    /* The count stops at 255 instead of wrapping to 0. */
    if (log->count < UINT8_MAX) {
        log->count++;
    }
    /* After the increment count is at least 1, so a fail_at of 0 never matches; with count held at
       255 and fail_at 255, every further write fails. */
    return log->count == log->fail_at ? log->fail_code : 0;
}

int bus_log_same(const bus_log_t *a, const bus_log_t *b)
{
    uint8_t n;
    uint8_t i;

    if (a->count != b->count) {
        return 0;
    }
    /* Entries past BUS_LOG_WRITES were never stored, so only the kept ones are compared. */
    for (n = 0U; n < a->count && n < BUS_LOG_WRITES; n++) {
        const bus_write_t *x = &a->w[n];
        const bus_write_t *y = &b->w[n];

        if (x->reg != y->reg || x->len != y->len) {
            return 0;
        }
        for (i = 0U; i < x->len && i < BUS_LOG_BYTES; i++) {
            if (x->buf[i] != y->buf[i]) {
                return 0;
            }
        }
    }
    return 1;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* libFuzzer target: any bytes as the string of tovix_digitron_disp_str, from
 * any start position, with the platform failing at any write or none. Every
 * write and the result must match the reference's string rules.
 *
 * Input: [start position] [failure: write number in bits 3..0, code above] string... */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "record_plfm.h"
#include "reference.h"
#include "tovix.h"

#define STR_MAX 64

static void dump(const char *what, const bus_log_t *log)
{
    uint8_t n, i;

    fprintf(stderr, "%s: %u write(s)", what, (unsigned)log->count);
    for (n = 0U; n < log->count && n < BUS_LOG_WRITES; n++) {
        fprintf(stderr, " %02x:", log->w[n].reg);
        for (i = 0U; i < log->w[n].len && i < BUS_LOG_BYTES; i++) {
            fprintf(stderr, "%s%02x", i ? "," : "", log->w[n].buf[i]);
        }
    }
    fprintf(stderr, "\n");
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static tovix_dev_t dev;
    static bus_log_t expected;
    char str[STR_MAX + 1];
    size_t len;
    uint8_t pos, fail_at;
    int code, got, want;

    if (size < 2U) {
        return 0;
    }
    pos = data[0];
    fail_at = (uint8_t)(data[1] & 0x0FU);
    code = (data[1] >> 4) - 8; /* -8 .. 7; 0 means the write does not fail after all */
    len = size - 2U < STR_MAX ? size - 2U : STR_MAX;
    memcpy(str, data + 2, len);
    str[len] = '\0';

    bus_log_reset(&record.seen, fail_at, code);
    bus_log_reset(&expected, fail_at, code);
    got = tovix_digitron_disp_str(&dev, pos, str);
    want = ref_disp_str(&expected, 1, pos, str);
    if (got != want || !bus_log_same(&record.seen, &expected) ||
        (record.seen.count != 0U && record.write_plfm != &dev.plfm)) {
        fprintf(stderr, "disp_str(pos %u, failing write %u with %d): expected %d, seen %d\n",
                (unsigned)pos, (unsigned)fail_at, code, want, got);
        dump("expected", &expected);
        dump("seen", &record.seen);
        abort();
    }
    return 0;
}

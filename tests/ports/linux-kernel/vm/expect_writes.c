/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The writes the conformance reference gives for one operation, one a line:
 * the register and the data bytes, in hex. The kernel test holds the i2c
 * core's trace of each attribute write to them.
 *   expect_writes str POS TEXT | dispbuf POS (no bytes) | flash_time ON OFF |
 *                 flash_ctrl MASK | disp_ctrl MASK | reset | test */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bus_log.h"
#include "reference.h"

static unsigned long arg(char **argv, int i)
{
    return strtoul(argv[i], NULL, 0);
}

int main(int argc, char **argv)
{
    bus_log_t log;
    const char *op = argc > 1 ? argv[1] : "";
    int ret = -1;

    bus_log_reset(&log, 0U, 0);
    if (strcmp(op, "str") == 0 && argc == 4) {
        ret = ref_disp_str(&log, 1, (uint8_t)arg(argv, 2), argv[3]);
    } else if (strcmp(op, "dispbuf") == 0 && argc == 3) {
        ret = ref_dispbuf_set(&log, 1, (uint8_t)arg(argv, 2), (const uint8_t *)"", 0U);
    } else if (strcmp(op, "flash_time") == 0 && argc == 4) {
        ret = ref_flash_time_cfg(&log, 1, (uint16_t)arg(argv, 2), (uint16_t)arg(argv, 3));
    } else if (strcmp(op, "flash_ctrl") == 0 && argc == 3) {
        ret = ref_flash_ctrl(&log, 1, (uint16_t)arg(argv, 2));
    } else if (strcmp(op, "disp_ctrl") == 0 && argc == 3) {
        ret = ref_disp_ctrl(&log, 1, (uint16_t)arg(argv, 2));
    } else if (strcmp(op, "reset") == 0 && argc == 2) {
        ret = ref_disp_reset(&log, 1);
    } else if (strcmp(op, "test") == 0 && argc == 2) {
        ret = ref_disp_test(&log, 1);
    }
    if (ret != 0) {
        fprintf(stderr, "expect_writes: bad operation or refused (%d)\n", ret);
        return 2;
    }
    for (unsigned w = 0; w < log.count; w++) {
        printf("%02x", log.w[w].reg);
        for (unsigned i = 0; i < log.w[w].len; i++) {
            printf(" %02x", log.w[w].buf[i]);
        }
        printf("\n");
    }
    return 0;
}

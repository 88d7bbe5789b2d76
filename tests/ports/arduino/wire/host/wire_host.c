/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The wire test's calls on the host's recording platform, printed as the
 * bench prints the bus: "S <address+W> <register> <bytes> P" for each write,
 * then "= <result>" for each call. */
#include <stdio.h>

#include "record_plfm.h"
#include "wire_script.h"

#define CHIP_ADDR 0x24U

static void done(int ret)
{
    uint8_t n;
    uint8_t i;

    for (n = 0U; n < record.seen.count && n < BUS_LOG_WRITES; n++) {
        const bus_write_t *w = &record.seen.w[n];

        printf("S %02x %02x", (unsigned)(record.write_plfm->addr << 1), w->reg);
        for (i = 0U; i < w->len; i++) {
            printf(" %02x", w->buf[i]);
        }
        printf(" P\n");
    }
    printf("= %d\n", ret);
    bus_log_reset(&record.seen, 0U, 0);
}

int main(void)
{
    tovix_plfm_init_info_t info = {NULL, CHIP_ADDR};
    tovix_dev_t dev;

    if (tovix_init(&dev, &info) == NULL) {
        return 1;
    }
    dev.plfm.addr = info.addr; /* the instrumented platform fills in no handle */
    wire_script(&dev, done);
    printf("= %d\n", tovix_deinit(&dev));
    return 0;
}

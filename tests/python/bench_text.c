/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The C side of the Python binding's benchmark: what a dry-run text("12.34")
 * does in C (the tools' check of the request on the recording layer, which
 * also gives the writes), and the driver's call alone on a recording device.
 * With an argument N, only the check, N times (for an instruction count). */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "request.h"

#define ROUNDS  200000L
#define REPEATS 5 /* the best of these, as Python's side takes */

static double now_ns(void)
{
    struct timespec ts;

    (void)clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e9 + (double)ts.tv_nsec;
}

int main(int argc, char **argv)
{
    request_t rq;
    bus_log_t log;
    tovix_plfm_init_info_t info;
    tovix_dev_t dev;
    char msg[512];
    double t0;
    double t1;
    double best = 0.0;
    long i;
    int r;
    int bad = 0;

    memset(&rq, 0, sizeof rq);
    rq.op = OP_STR;
    rq.name = "text";
    rq.text = "12.34";
    if (argc > 1) {
        long n = strtol(argv[1], NULL, 10);

        for (i = 0; i < n; i++) {
            bad |= request_check(&rq, &log, msg, sizeof msg);
        }
        return bad != 0;
    }
    for (r = 0; r < REPEATS; r++) {
        t0 = now_ns();
        for (i = 0; i < ROUNDS; i++) {
            bad |= request_check(&rq, &log, msg, sizeof msg);
        }
        t1 = now_ns();
        best = r == 0 || t1 - t0 < best ? t1 - t0 : best;
    }
    printf("c_checked_text_ns %.1f\n", best / (double)ROUNDS);

    memset(&info, 0, sizeof info);
    info.dry.log = &log;
    info.dry.addr = TOVIX_ADDR_MIN;
    if (tovix_init(&dev, &info) == NULL) {
        return 1;
    }
    for (r = 0; r < REPEATS; r++) {
        t0 = now_ns();
        for (i = 0; i < ROUNDS; i++) {
            bus_log_reset(&log, 0U, 0);
            bad |= tovix_digitron_disp_str(&dev, 0U, "12.34");
        }
        t1 = now_ns();
        best = r == 0 || t1 - t0 < best ? t1 - t0 : best;
    }
    (void)tovix_deinit(&dev);
    printf("c_driver_text_ns %.1f\n", best / (double)ROUNDS);
    return bad != 0;
}

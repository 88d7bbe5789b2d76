/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "port_check.h"

#include <stdio.h>

#include "reference.h"

/* Filled through port_record() and emptied by start() before each operation, so it holds just the
   writes of the one being checked. */
bus_log_t port_bus;
int port_failures;
void (*port_on_bus)(const char *op, unsigned arg, int got, int want, const bus_log_t *expected);

/* The result of bus_log_write is discarded, so a mismatch can only show up later, in
   bus_log_same(). */
void port_record(uint8_t reg, const uint8_t *data, uint8_t len)
{
    (void)bus_log_write(&port_bus, reg, data, len);
}

void port_expect(int ok, const char *row, const char *what)
{
    if (!ok) {
        port_failures++;
        printf("FAIL %s: %s\n", row, what);
    }
}

/* Static and never reset, so a second call of port_conformance() returns a running total. */
static int checks;
static bus_log_t expected;

/* Before each operation: both logs empty. */
static void start(void)
{
    bus_log_reset(&port_bus, 0U, 0);
    bus_log_reset(&expected, 0U, 0);
}

static void same(const char *op, unsigned arg, int got, int want)
{
    char what[96];

    checks++;
    /* With port_on_bus set, nothing is compared here and no failure is counted; the operation and
       the reference's writes go to the hook instead. */
    if (port_on_bus != NULL) {
        port_on_bus(op, arg, got, want, &expected);
        return;
    }
    (void)snprintf(what, sizeof what, "argument %u: result %d (expected %d) and the writes", arg,
                   got, want);
    /* One check covers both the result and the whole write record. */
    port_expect(got == want && bus_log_same(&port_bus, &expected), op, what);
}

int port_conformance(tovix_dev_t *p_dev)
{
    /* Each pass takes a suffix of this text, from the whole string down to the terminating NUL
       alone, 18 in all. */
    static const char text[] = "8.8.:HELLO-12.34 ";
    uint8_t bytes[TOVIX_WRITE_MAX];
    unsigned v, pos;

    for (v = 0U; v < TOVIX_WRITE_MAX; v++) {
        /* e.g. v = 1 gives 0x5A ^ 0x11 = 0x4B, so neighbouring bytes differ. */
        bytes[v] = (uint8_t)(0x5AU ^ (v * 0x11U));
    }
    /* All 128 character codes; v & 1 and v & 2 give the two flags the values 0/1 and 0/2. */
    for (v = 0U; v < 128U; v++) {
        /* Positions cycle 0..12, so v = 12, 25, 38 and so on each try the out-of-range position. */
        pos = v % 13U; /* 12 is out of range */
        start();
        same("disp_char", v,
             tovix_digitron_disp_char(p_dev, (uint8_t)pos, (char)v, (uint8_t)(v & 1U),
                                      (uint8_t)(v & 2U)),
             ref_disp_char(&expected, 1, (uint8_t)pos, (uint8_t)v, (uint8_t)(v & 1U),
                           (uint8_t)(v & 2U)));
    }
    for (v = 0U; v < 40U; v++) {
        start();
        same("disp_num", v,
             tovix_digitron_disp_num(p_dev, (uint8_t)(v % 13U), (uint8_t)(v % 17U),
                                     (uint8_t)(v & 4U), (uint8_t)(v & 8U)),
             ref_disp_num(&expected, 1, (uint8_t)(v % 13U), (uint8_t)(v % 17U), (uint8_t)(v & 4U),
                          (uint8_t)(v & 8U)));
        start();
        same("seg_ctrl", v,
             tovix_digitron_seg_ctrl(p_dev, (uint8_t)(v % 13U), (uint8_t)(v % 9U),
                                     (uint8_t)(v & 1U)),
             ref_seg_ctrl(&expected, 1, (uint8_t)(v % 13U), (uint8_t)(v % 9U), (uint8_t)(v & 1U)));
        start();
        same("shift", v,
             tovix_digitron_shift(p_dev, (uint8_t)(v & 1U), (uint8_t)(v & 2U), (uint8_t)v),
             ref_shift(&expected, 1, (uint8_t)(v & 1U), (uint8_t)(v & 2U), (uint8_t)v));
        start();
        same("cmd90", v, tovix_digitron_cmd90_send(p_dev, (uint8_t)(v * 7U)),
             ref_cmd90_send(&expected, 1, (uint8_t)(v * 7U)));
    }
    for (v = 0U; v < sizeof text; v++) {
        start();
        same("disp_str", v, tovix_digitron_disp_str(p_dev, (uint8_t)(v % 13U), &text[v]),
             ref_disp_str(&expected, 1, (uint8_t)(v % 13U), &text[v]));
    }
    /* Every length at every position: the longest write is 12 bytes at 0. */
    for (pos = 0U; pos < 13U; pos++) {
        /* Runs from a zero length to one past TOVIX_WRITE_MAX. */
        for (v = 0U; v <= TOVIX_WRITE_MAX + 1U; v++) {
            start();
            /* The argument packs position and length, e.g. position 2 with length 5 prints 37; it
               decodes only while TOVIX_WRITE_MAX + 1 stays below 16. */
            same("dispbuf_set", pos * 16U + v,
                 tovix_digitron_dispbuf_set(p_dev, (uint8_t)pos, bytes, (uint8_t)v),
                 ref_dispbuf_set(&expected, 1, (uint8_t)pos, bytes, (uint8_t)v));
        }
    }
    for (v = 0U; v < 16U; v++) {
        /* One bit per pass; disp_ctrl gets its complement, e.g. v = 3 gives 0x0008 and 0xFFF7, and
           mask * 3 sets bits v and v + 1, narrowed to 0x8000 at v = 15. */
        uint16_t mask = (uint16_t)(1U << v);
        start();
        same("flash_ctrl", v, tovix_digitron_flash_ctrl(p_dev, mask),
             ref_flash_ctrl(&expected, 1, mask));
        start();
        same("disp_ctrl", v, tovix_digitron_disp_ctrl(p_dev, (uint16_t)~mask),
             ref_disp_ctrl(&expected, 1, (uint16_t)~mask));
        start();
        same("flash_time_cfg", v,
             tovix_digitron_flash_time_cfg(p_dev, (uint16_t)(mask * 3U), (uint16_t)(v * 100U)),
             ref_flash_time_cfg(&expected, 1, (uint16_t)(mask * 3U), (uint16_t)(v * 100U)));
    }
    start();
    same("disp_reset", 0U, tovix_digitron_disp_reset(p_dev), ref_disp_reset(&expected, 1));
    start();
    same("disp_test", 0U, tovix_digitron_disp_test(p_dev), ref_disp_test(&expected, 1));
    /* Counts operations, not failures; failures are in port_failures. */
    return checks;
}

static unsigned keys;
static uint8_t key_bytes[3];
static void on_key(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    /* Only a callback registered with &keys as its argument is counted. */
    if (p_arg == &keys) {
        keys++;
        key_bytes[0] = key_val;
        key_bytes[1] = repeat_cnt;
        key_bytes[2] = funkey_val;
    }
}

int port_keys(tovix_dev_t *p_dev, void (*queue)(const uint8_t report[TOVIX_KEY_REPORT_LEN]),
              int (*poll)(tovix_dev_t *p_dev))
{
    /* The first byte carries the event bit; no_event repeats the same key bytes with that byte
       cleared. */
    static const uint8_t event[TOVIX_KEY_REPORT_LEN] = {0x01, 21, 3, 0x7F};
    static const uint8_t no_event[TOVIX_KEY_REPORT_LEN] = {0x00, 21, 3, 0x7F};

    keys = 0U;
    port_expect(tovix_key_cb_set(p_dev, on_key, &keys) == 0, "driver", "a key callback");
    queue(event);
    port_expect(poll(p_dev) == 1 && keys == 1U && key_bytes[0] == 21 && key_bytes[1] == 3 &&
                    key_bytes[2] == 0x7F,
                "driver: key report", "the user's callback gets key 21, repeat 3, keys 0x7F");
    queue(no_event);
    /* keys still being 1 shows the callback did not run, while poll must still report that it read
       a report. */
    port_expect(poll(p_dev) == 1 && keys == 1U, "driver: report without event",
                "no callback when the event bit is clear");
    /* The three port_expect calls above. */
    return 3;
}

int port_summary(int total)
{
    printf("%d passed, %d failed\n", total - port_failures, port_failures);
    /* Exit status 0 only when no failure was counted. */
    return port_failures == 0 ? 0 : 1;
}

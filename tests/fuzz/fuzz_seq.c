/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* libFuzzer target: the input is a sequence of steps on two device records:
 * any operation with any arguments, on either record or none, with the
 * platform failing at any write, init or deinit, and key reports of any bytes
 * delivered through the handler the driver gave the platform. Each step's
 * writes, result and callbacks must match the reference and a model of what
 * each record holds (a callback and its argument, cleared by init).
 *
 * Each step: [operation and record] [failure] arguments... */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "record_plfm.h"
#include "reference.h"
#include "tovix.h"

typedef struct {
    const uint8_t *data;
    size_t left;
} input_t;

static int take(input_t *in, uint8_t *out)
{
    if (in->left == 0U) {
        return 0;
    }
    *out = *in->data++;
    in->left--;
    return 1;
}

static int take16(input_t *in, uint16_t *out)
{
    uint8_t hi, lo;

    if (!take(in, &hi) || !take(in, &lo)) {
        return 0;
    }
    *out = (uint16_t)((hi << 8) | lo);
    return 1;
}

/* Arguments a callback can be registered with, one per record. */
static int tags[2];

/* What the model says each record holds. */
typedef struct {
    int has_cb;
    void *cb_arg;
} model_t;

static void fail(const char *what, unsigned step, int got, int want)
{
    fprintf(stderr, "step %u, %s: expected %d, seen %d\n", step, what, want, got);
    abort();
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const tovix_plfm_init_info_t info = {NULL, 0x24U};
    tovix_dev_t dev[2];
    model_t model[2];
    bus_log_t expected;
    input_t in = {data, size};
    unsigned step;
    uint8_t op, how;

    memset(dev, 0, sizeof(dev));
    memset(model, 0, sizeof(model));
    memset(&record, 0, sizeof(record));
    for (step = 0U; take(&in, &op) && take(&in, &how); step++) {
        unsigned k = op & 1U;
        tovix_dev_t *p = (op & 2U) != 0U ? NULL : &dev[k]; /* one step in four has no record */
        int ok = p != NULL;
        uint8_t fail_at = (uint8_t)(how & 3U);
        int code = (how >> 2) - 32; /* -32 .. 31, -2 and 0 included */
        uint8_t a = 0U, b = 0U, c = 0U, d = 0U;
        uint16_t w = 0U, x = 0U;
        uint8_t bytes[16];
        char str[24];
        int got = 0, want = 0;

        bus_log_reset(&record.seen, fail_at, code);
        bus_log_reset(&expected, fail_at, code);
        switch ((op >> 2) % 16U) {
        case 0: { /* init: the platform's result is the failure code */
            tovix_dev_t *r;

            record.init_result = fail_at != 0U ? code : 0;
            r = tovix_init(p, &info);
            if (ok) {
                model[k].has_cb = 0; /* cleared before the platform opens */
                if (record.handler_arg != (void *)p || record.init_plfm != &p->plfm) {
                    fail("init arguments", step, 0, 1);
                }
            }
            got = r != NULL;
            want = ok && record.init_result == 0;
            break;
        }
        case 1: { /* a callback, or none */
            if (!take(&in, &a)) {
                return 0;
            }
            got = tovix_key_cb_set(p, (a & 1U) ? record_key_cb : NULL, (a & 2U) ? &tags[k] : NULL);
            want = ok && (a & 1U) ? 0 : TOVIX_ERR_PARAM;
            if (want == 0) {
                model[k].has_cb = 1;
                model[k].cb_arg = (a & 2U) ? &tags[k] : NULL;
            }
            break;
        }
        case 2: { /* a key report through the handler, to this record or with no argument */
            uint8_t report[4];
            unsigned before = record.key_calls;
            int reaches;

            if (!take(&in, &report[0]) || !take(&in, &report[1]) || !take(&in, &report[2]) ||
                !take(&in, &report[3]) || record.handler == NULL) {
                return 0;
            }
            reaches = ref_key_reaches_user(report[0], model[k].has_cb, ok);
            record.key_arg = NULL;
            record.handler(ok ? (void *)&dev[k] : NULL, report);
            got = (int)(record.key_calls - before);
            want = reaches;
            if (reaches && (record.key_arg != model[k].cb_arg || record.key_bytes[0] != report[1] ||
                            record.key_bytes[1] != report[2] || record.key_bytes[2] != report[3])) {
                fail("callback arguments", step, 0, 1);
            }
            break;
        }
        case 3:
            if (!take(&in, &a) || !take(&in, &b) || !take(&in, &c) || !take(&in, &d)) {
                return 0;
            }
            got = tovix_digitron_disp_char(p, a, (char)b, c, d);
            want = ref_disp_char(&expected, ok, a, b, c, d);
            break;
        case 4:
            if (!take(&in, &a) || !take(&in, &b) || !take(&in, &c) || !take(&in, &d)) {
                return 0;
            }
            got = tovix_digitron_disp_num(p, a, b, c, d);
            want = ref_disp_num(&expected, ok, a, b, c, d);
            break;
        case 5: { /* a string of up to 23 bytes, or a null one */
            uint8_t n, i;

            if (!take(&in, &a) || !take(&in, &n)) {
                return 0;
            }
            n = (uint8_t)(n % sizeof(str));
            for (i = 0U; i < n; i++) {
                if (!take(&in, (uint8_t *)&str[i])) {
                    return 0;
                }
            }
            str[n] = '\0';
            got = tovix_digitron_disp_str(p, a, n == 0U && (how & 0x80U) ? NULL : str);
            want = ref_disp_str(&expected, ok, a, n == 0U && (how & 0x80U) ? NULL : str);
            break;
        }
        case 6: { /* raw bytes: the buffer holds what the length asks for, or is null */
            uint8_t i;

            if (!take(&in, &a) || !take(&in, &b)) {
                return 0;
            }
            for (i = 0U; i < sizeof(bytes); i++) {
                bytes[i] = (uint8_t)(b * 31U + i);
            }
            c = (uint8_t)(b % 17U); /* lengths past the buffer are never asked of it */
            got = tovix_digitron_dispbuf_set(p, a, (b & 0x80U) ? NULL : bytes, c);
            want = ref_dispbuf_set(&expected, ok, a, (b & 0x80U) ? NULL : bytes, c);
            break;
        }
        case 7:
            if (!take16(&in, &w) || !take16(&in, &x)) {
                return 0;
            }
            got = tovix_digitron_flash_time_cfg(p, w, x);
            want = ref_flash_time_cfg(&expected, ok, w, x);
            break;
        case 8:
            if (!take16(&in, &w)) {
                return 0;
            }
            got = tovix_digitron_flash_ctrl(p, w);
            want = ref_flash_ctrl(&expected, ok, w);
            break;
        case 9:
            if (!take16(&in, &w)) {
                return 0;
            }
            got = tovix_digitron_disp_ctrl(p, w);
            want = ref_disp_ctrl(&expected, ok, w);
            break;
        case 10:
            if (!take(&in, &a) || !take(&in, &b) || !take(&in, &c)) {
                return 0;
            }
            got = tovix_digitron_seg_ctrl(p, a, b, c);
            want = ref_seg_ctrl(&expected, ok, a, b, c);
            break;
        case 11:
            if (!take(&in, &a) || !take(&in, &b) || !take(&in, &c)) {
                return 0;
            }
            got = tovix_digitron_shift(p, a, b, c);
            want = ref_shift(&expected, ok, a, b, c);
            break;
        case 12:
            got = tovix_digitron_disp_reset(p);
            want = ref_disp_reset(&expected, ok);
            break;
        case 13:
            got = tovix_digitron_disp_test(p);
            want = ref_disp_test(&expected, ok);
            break;
        case 14:
            if (!take(&in, &a)) {
                return 0;
            }
            got = tovix_digitron_cmd90_send(p, a);
            want = ref_cmd90_send(&expected, ok, a);
            break;
        default: /* deinit: the platform's result is the failure code */
            record.deinit_result = fail_at != 0U ? code : 0;
            record.deinit_calls = 0U;
            got = tovix_deinit(p);
            want = ok ? record.deinit_result : TOVIX_ERR_PARAM;
            if (record.deinit_calls != (ok ? 1U : 0U) || (ok && record.deinit_plfm != &p->plfm)) {
                fail("deinit call", step, (int)record.deinit_calls, ok);
            }
            break;
        }
        if (got != want) {
            fail("result", step, got, want);
        }
        if (!bus_log_same(&record.seen, &expected)) {
            fail("writes", step, record.seen.count, expected.count);
        }
        if (record.seen.count != 0U && record.write_plfm != &dev[k].plfm) {
            fail("written to the other record's bus", step, 0, 1);
        }
    }
    return 0;
}

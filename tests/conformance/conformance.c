/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Conformance runner: the real driver, linked with a recording platform, is
 * checked against the reference over every value of each 8-bit argument, every
 * 16-bit time and mask, null records and pointers, platform failures and key
 * reports. One source for the host and every target: it fits an ATmega328P, so
 * expectations are computed as it goes, never stored in tables.
 *
 * It prints each failure, one "stack <operation> <bytes>" line per operation
 * where the target can measure its stack, and closes with "N passed, N failed".
 * The exit status is 0 when nothing failed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bus_log.h"
#include "record_plfm.h"
#include "reference.h"
#include "tovix.h"

/* ---- Target glue: console, end of run, stack pointer. The rest is C99. ---- */
#if defined(__AVR__)
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
/* Texts stay in flash; simavr shows what goes out of USART0. */
#define TXT(s)        PSTR(s)
#define TXT_FMT       "%S"
#define OUT(fmt, ...) printf_P(PSTR(fmt), __VA_ARGS__)
#define RUNNER_SP()   ((uintptr_t)SP + 1U) /* SP addresses the next free byte */
static int uart_put(char c, FILE *stream)
{
    (void)stream;
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = (uint8_t)c;
    return 0;
}
static FILE uart = FDEV_SETUP_STREAM(uart_put, NULL, _FDEV_SETUP_WRITE);
static void console_open(void)
{
    UCSR0B = (uint8_t)(1U << TXEN0);
    stdout = &uart;
}
static void finish(int status) /* simavr stops on sleep with interrupts off */
{
    (void)status;
    cli();
    sleep_cpu();
    for (;;) {
    }
}
#else
#define TXT(s)        (s)
#define TXT_FMT       "%s"
#define OUT(fmt, ...) printf(fmt, __VA_ARGS__)
#if defined(__arm__)
static uintptr_t arm_sp(void)
{
    uintptr_t sp;

    __asm__ volatile("mov %0, sp" : "=r"(sp));
    return sp;
}
#define RUNNER_SP() arm_sp()
#endif
static void console_open(void) {}
static void finish(int status) /* semihosting passes the status to the emulator */
{
    fflush(stdout);
    exit(status);
}
#endif
/* ---- End of target glue ---- */

#define SHOWN_FAILURES 20U /* printed in full; the rest are counted */

static bus_log_t expected; /* what the reference says the driver should have written */

/* ---- Checks ---- */
static unsigned long passed, failed;

static void show_log(const bus_log_t *log)
{
    uint8_t n, i;

    OUT(" %u write(s)", (unsigned)log->count);
    for (n = 0U; n < log->count && n < BUS_LOG_WRITES; n++) {
        OUT(" %02x:", log->w[n].reg);
        for (i = 0U; i < log->w[n].len && i < BUS_LOG_BYTES; i++) {
            OUT("%s%02x", i ? "," : "", log->w[n].buf[i]);
        }
        if (log->w[n].len > BUS_LOG_BYTES) {
            OUT("..(%u)", (unsigned)log->w[n].len);
        }
    }
}

/* One check: the operation's result and writes against the reference's. */
static void check(const char *op, long a, long b, long c, int got, int want)
{
    if (got == want && bus_log_same(&record.seen, &expected)) {
        passed++;
        return;
    }
    if (++failed <= SHOWN_FAILURES) {
        OUT("FAIL " TXT_FMT "(%ld, %ld, %ld): expected %d,", op, a, b, c, want);
        show_log(&expected);
        OUT("%s", "; seen ");
        OUT("%d,", got);
        show_log(&record.seen);
        OUT("%s", "\n");
    }
}

/* A check of a plain condition, for what is not a bus write. */
static void expect(int ok, const char *what, long a, long b)
{
    if (ok) {
        passed++;
    } else if (++failed <= SHOWN_FAILURES) {
        OUT("FAIL " TXT_FMT " (%ld, %ld)\n", what, a, b);
    }
}

/* Each call may meet a failing platform: one call in eight fails at its first
 * write, with a code that differs from call to call (never 0 or -2). */
static void arm(unsigned long i)
{
    uint8_t fail_at = (i % 8U) == 3U ? 1U : 0U;
    int code = (int)(i % 100U) + 3;

    if ((i & 16U) != 0U) {
        code = -code;
    }
    bus_log_reset(&record.seen, fail_at, code);
    bus_log_reset(&expected, fail_at, code);
}

static const uint8_t flags[4] = {0U, 1U, 2U, 0xFFU};

static tovix_dev_t dev;
static const tovix_plfm_init_info_t info = {NULL, 0x24U};

/* The public lookup: every byte value has the reference's code, or none. */
static void check_char_codes(void)
{
    unsigned val;

    for (val = 0U; val < 256U; val++) {
        int want = ref_char_code((uint8_t)val);

        expect(tovix_char_code((char)val) == (want < 0 ? TOVIX_CHAR_NONE : want), TXT("char_code"),
               (long)val, (long)tovix_char_code((char)val));
    }
}

/* Every position with every character, every digit, every segment; both flags
 * run through 0, 1, 2 and 0xFF along the way. */
static void check_positions(void)
{
    unsigned pos, val;
    unsigned long i = 0U;

    for (pos = 0U; pos < 256U; pos++) {
        for (val = 0U; val < 256U; val++, i++) {
            uint8_t f1 = flags[i % 4U], f2 = flags[(i / 4U) % 4U];
            uint8_t p = (uint8_t)pos, v = (uint8_t)val;

            arm(i);
            check(TXT("disp_char"), (long)pos, (long)val, f1 * 256L + f2,
                  tovix_digitron_disp_char(&dev, p, (char)v, f1, f2),
                  ref_disp_char(&expected, 1, p, v, f1, f2));
            arm(i);
            check(TXT("disp_num"), (long)pos, (long)val, f1 * 256L + f2,
                  tovix_digitron_disp_num(&dev, p, v, f1, f2),
                  ref_disp_num(&expected, 1, p, v, f1, f2));
            arm(i);
            check(TXT("seg_ctrl"), (long)pos, (long)val, f1,
                  tovix_digitron_seg_ctrl(&dev, p, v, f1), ref_seg_ctrl(&expected, 1, p, v, f1));
        }
    }
}

/* Every position with every length; the bytes differ per position and index. */
static void check_dispbuf(void)
{
    static uint8_t bytes[256];
    unsigned pos, len;
    unsigned long i = 0U;

    for (pos = 0U; pos < 256U; pos++) {
        for (len = 0U; len < 256U; len++) {
            bytes[len] = (uint8_t)(len * 37U + pos);
        }
        for (len = 0U; len < 256U; len++, i++) {
            arm(i);
            check(TXT("dispbuf_set"), (long)pos, (long)len, 0L,
                  tovix_digitron_dispbuf_set(&dev, (uint8_t)pos, bytes, (uint8_t)len),
                  ref_dispbuf_set(&expected, 1, (uint8_t)pos, bytes, (uint8_t)len));
        }
    }
}

/* Every on time and every off time, each paired with times that move too, and
 * every value of both position masks. */
static void check_words(void)
{
    unsigned long v;

    for (v = 0U; v < 65536UL; v++) {
        uint16_t w = (uint16_t)v, other = (uint16_t)(v * 7919UL + 13UL);

        arm(v);
        check(TXT("flash_time_cfg"), (long)w, (long)other, 0L,
              tovix_digitron_flash_time_cfg(&dev, w, other),
              ref_flash_time_cfg(&expected, 1, w, other));
        arm(v);
        check(TXT("flash_time_cfg"), (long)other, (long)w, 0L,
              tovix_digitron_flash_time_cfg(&dev, other, w),
              ref_flash_time_cfg(&expected, 1, other, w));
        arm(v);
        check(TXT("flash_ctrl"), (long)w, 0L, 0L, tovix_digitron_flash_ctrl(&dev, w),
              ref_flash_ctrl(&expected, 1, w));
        arm(v);
        check(TXT("disp_ctrl"), (long)w, 0L, 0L, tovix_digitron_disp_ctrl(&dev, w),
              ref_disp_ctrl(&expected, 1, w));
    }
}

/* Shift with every count and every flag pair; command 0x90 with every count;
 * reset and test. */
static void check_commands(void)
{
    unsigned n, d, c;
    unsigned long i = 0U;

    for (n = 0U; n < 256U; n++) {
        for (d = 0U; d < 4U; d++) {
            for (c = 0U; c < 4U; c++, i++) {
                arm(i);
                check(TXT("shift"), (long)flags[d], (long)flags[c], (long)n,
                      tovix_digitron_shift(&dev, flags[d], flags[c], (uint8_t)n),
                      ref_shift(&expected, 1, flags[d], flags[c], (uint8_t)n));
            }
        }
        arm(n);
        check(TXT("cmd90_send"), (long)n, 0L, 0L, tovix_digitron_cmd90_send(&dev, (uint8_t)n),
              ref_cmd90_send(&expected, 1, (uint8_t)n));
    }
    for (i = 0U; i < 8U; i++) {
        arm(i);
        check(TXT("disp_reset"), 0L, 0L, 0L, tovix_digitron_disp_reset(&dev),
              ref_disp_reset(&expected, 1));
        arm(i);
        check(TXT("disp_test"), 0L, 0L, 0L, tovix_digitron_disp_test(&dev),
              ref_disp_test(&expected, 1));
    }
}

/* Strings: a fixed set that covers the dot rules, then pseudo-random ones over
 * an alphabet of characters, dots and bytes the chip has no code for. Each
 * from every start position, with the platform failing at no write, the first
 * and a later one. */
static const char alphabet[] = "0189AbCdEFhTUy .....x\x80\xFFo-";

static void make_string(char *s, unsigned long seed)
{
    unsigned len = (unsigned)(seed % 17U), k;

    for (k = 0U; k < len; k++) {
        seed = seed * 1103515245UL + 12345UL;
        s[k] = alphabet[(seed >> 16) % (sizeof(alphabet) - 1U)];
    }
    s[len] = '\0';
}

static void check_strings(void)
{
    static const char *const fixed[] = {"",
                                        "8",
                                        "8.",
                                        ".",
                                        "..",
                                        "...",
                                        ".8",
                                        "8..",
                                        "8.8.8.8.",
                                        "12.34",
                                        "0123456789Ab",
                                        "0123456789AbCdEF",
                                        "CdEFGHiJLopq",
                                        "rtUychT ",
                                        "x",
                                        "8x",
                                        "8.x",
                                        ".x",
                                        "x.",
                                        "12 34.",
                                        "8888888888888.",
                                        "8.8.8.8.8.8.8.8.8.8.8.8.8.",
                                        " . ",
                                        "HELLO",
                                        "\x80",
                                        "A\xFF"};
    char s[32];
    unsigned pos, k, fail;
    unsigned long i = 0U;

    for (k = 0U; k < sizeof(fixed) / sizeof(fixed[0]) + 40U; k++) {
        if (k < sizeof(fixed) / sizeof(fixed[0])) {
            strcpy(s, fixed[k]);
        } else {
            make_string(s, k * 2654435761UL);
        }
        for (pos = 0U; pos < 256U; pos++) {
            for (fail = 0U; fail < 3U; fail++, i++) {
                uint8_t at = fail == 0U ? 0U : (fail == 1U ? 1U : 3U);
                int code = (i & 1U) ? -(int)(k + 3U) : (int)(k + 3U);

                bus_log_reset(&record.seen, at, code);
                bus_log_reset(&expected, at, code);
                check(TXT("disp_str"), (long)pos, (long)k, (long)at,
                      tovix_digitron_disp_str(&dev, (uint8_t)pos, s),
                      ref_disp_str(&expected, 1, (uint8_t)pos, s));
            }
        }
    }
}

/* Null records on every operation and null pointers where one is taken:
 * -2 and no write. */
static void check_nulls(void)
{
    static const uint8_t bytes[12] = {0};
    /* An empty string sends nothing, so only the record check can refuse it. */
    static const char *const strings[] = {"8.", "", "x"};
    unsigned long i;
    unsigned k;

    for (i = 0U; i < 4U; i++) {
        uint8_t p = (uint8_t)(i * 3U);

        arm(i);
        check(TXT("null disp_char"), (long)p, 0L, 0L,
              tovix_digitron_disp_char(NULL, p, '8', 1U, 1U),
              ref_disp_char(&expected, 0, p, '8', 1U, 1U));
        arm(i);
        check(TXT("null disp_num"), (long)p, 0L, 0L, tovix_digitron_disp_num(NULL, p, 8U, 0U, 0U),
              ref_disp_num(&expected, 0, p, 8U, 0U, 0U));
        arm(i);
        for (k = 0U; k < sizeof(strings) / sizeof(strings[0]); k++) {
            arm(i);
            check(TXT("null disp_str"), (long)p, (long)k, 0L,
                  tovix_digitron_disp_str(NULL, p, strings[k]),
                  ref_disp_str(&expected, 0, p, strings[k]));
        }
        arm(i);
        check(TXT("disp_str null string"), (long)p, 0L, 0L, tovix_digitron_disp_str(&dev, p, NULL),
              ref_disp_str(&expected, 1, p, NULL));
        arm(i);
        check(TXT("null dispbuf_set"), (long)p, 0L, 0L,
              tovix_digitron_dispbuf_set(NULL, p, bytes, 12U),
              ref_dispbuf_set(&expected, 0, p, bytes, 12U));
        arm(i);
        check(TXT("dispbuf_set null buffer"), (long)p, 0L, 0L,
              tovix_digitron_dispbuf_set(&dev, p, NULL, 1U),
              ref_dispbuf_set(&expected, 1, p, NULL, 1U));
        arm(i);
        check(TXT("null flash_time_cfg"), 0L, 0L, 0L,
              tovix_digitron_flash_time_cfg(NULL, 500U, 500U),
              ref_flash_time_cfg(&expected, 0, 500U, 500U));
        arm(i);
        check(TXT("null flash_ctrl"), 0L, 0L, 0L, tovix_digitron_flash_ctrl(NULL, 0xFFFU),
              ref_flash_ctrl(&expected, 0, 0xFFFU));
        arm(i);
        check(TXT("null disp_ctrl"), 0L, 0L, 0L, tovix_digitron_disp_ctrl(NULL, 0xFFFU),
              ref_disp_ctrl(&expected, 0, 0xFFFU));
        arm(i);
        check(TXT("null seg_ctrl"), (long)p, 0L, 0L, tovix_digitron_seg_ctrl(NULL, p, 3U, 1U),
              ref_seg_ctrl(&expected, 0, p, 3U, 1U));
        arm(i);
        check(TXT("null shift"), (long)p, 0L, 0L, tovix_digitron_shift(NULL, 1U, 1U, p),
              ref_shift(&expected, 0, 1U, 1U, p));
        arm(i);
        check(TXT("null disp_reset"), 0L, 0L, 0L, tovix_digitron_disp_reset(NULL),
              ref_disp_reset(&expected, 0));
        arm(i);
        check(TXT("null disp_test"), 0L, 0L, 0L, tovix_digitron_disp_test(NULL),
              ref_disp_test(&expected, 0));
        arm(i);
        check(TXT("null cmd90_send"), (long)p, 0L, 0L, tovix_digitron_cmd90_send(NULL, p),
              ref_cmd90_send(&expected, 0, p));
    }
}

/* Delivers one report through the handler the driver gave the platform and
 * checks that the callback ran exactly when it should, with bytes 1 to 3. */
static void deliver(unsigned status, int have_callback, void *arg)
{
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    unsigned before = record.key_calls;
    int want = ref_key_reaches_user((uint8_t)status, have_callback, arg != NULL);

    report[0] = (uint8_t)status;
    report[1] = (uint8_t)(status ^ 0x5AU);
    report[2] = (uint8_t)(status + 7U);
    report[3] = (uint8_t)~status;
    record.key_arg = NULL;
    record.handler(arg, report);
    expect(record.key_calls - before == (want ? 1U : 0U) &&
               (!want || (record.key_arg == (void *)&info && record.key_bytes[0] == report[1] &&
                          record.key_bytes[1] == report[2] && record.key_bytes[2] == report[3])),
           TXT("key report"), (long)status, (long)have_callback);
}

/* init, the key callback, key reports and deinit. */
static void check_lifecycle(void)
{
    static tovix_dev_t spare;
    unsigned status, k;
    static const int results[3] = {1, -1, -7};

    /* A null argument: null, the platform is not called, the record untouched. */
    memset(&spare, 0xA5, sizeof(spare));
    record.init_calls = 0U;
    expect(tovix_init(NULL, &info) == NULL && record.init_calls == 0U, TXT("init null record"), 0L,
           0L);
    expect(tovix_init(&spare, NULL) == NULL && record.init_calls == 0U, TXT("init null info"), 0L,
           0L);
    memset(&dev, 0xA5, sizeof(dev));
    expect(memcmp(&spare, &dev, sizeof(dev)) == 0, TXT("init null info: record"), 0L, 0L);
    /* A failing platform: null, after one call that saw the right arguments. */
    for (k = 0U; k < 3U; k++) {
        record.init_calls = 0U;
        record.init_result = results[k];
        expect(tovix_init(&spare, &info) == NULL && record.init_calls == 1U,
               TXT("init failing platform"), (long)results[k], 0L);
    }
    record.init_result = 0;
    record.init_calls = 0U;
    memset(&dev, 0xA5, sizeof(dev)); /* a stale callback must not survive init */
    expect(tovix_init(&dev, &info) == &dev && record.init_calls == 1U &&
               record.init_plfm == &dev.plfm && record.init_info == &info &&
               record.handler != NULL && record.handler_arg == (void *)&dev,
           TXT("init"), 0L, 0L);
    for (status = 0U; status < 256U; status++) {
        deliver(status, 0, record.handler_arg);
    }
    expect(tovix_key_cb_set(NULL, record_key_cb, (void *)&info) == TOVIX_ERR_PARAM,
           TXT("key_cb_set null record"), 0L, 0L);
    expect(tovix_key_cb_set(&dev, NULL, (void *)&info) == TOVIX_ERR_PARAM,
           TXT("key_cb_set null callback"), 0L, 0L);
    for (status = 0U; status < 2U; status++) {
        deliver(status, 0, record.handler_arg);
    }
    expect(tovix_key_cb_set(&dev, record_key_cb, (void *)&info) == 0, TXT("key_cb_set"), 0L, 0L);
    expect(tovix_key_cb_set(&dev, NULL, NULL) == TOVIX_ERR_PARAM, TXT("key_cb_set keeps"), 0L, 0L);
    for (status = 0U; status < 256U; status++) {
        deliver(status, 1, record.handler_arg);
        deliver(status, 1, NULL);
    }
    /* deinit: the platform's result, unchanged; a null record is refused. */
    for (k = 0U; k < 3U; k++) {
        record.deinit_calls = 0U;
        record.deinit_result = k == 0U ? 0 : results[k];
        expect(tovix_deinit(&dev) == record.deinit_result && record.deinit_calls == 1U &&
                   record.deinit_plfm == &dev.plfm,
               TXT("deinit"), (long)record.deinit_result, 0L);
    }
    record.deinit_calls = 0U;
    expect(tovix_deinit(NULL) == TOVIX_ERR_PARAM && record.deinit_calls == 0U, TXT("deinit null"),
           0L, 0L);
    record.deinit_result = 0;
}

/* The function-key macro for every byte and every key number. */
static void check_funkeys(void)
{
    unsigned v, n;

    for (v = 0U; v < 256U; v++) {
        for (n = 0U; n < 256U; n++) {
            uint8_t byte = (uint8_t)v, num = (uint8_t)n; /* as a callback has them */

            expect(TOVIX_FUNKEY_CHECK(byte, num) == ref_funkey(byte, num), TXT("funkey"), (long)v,
                   (long)n);
        }
    }
}

#ifdef RUNNER_SP
/* Stack depth of each operation on its deepest path: the region below the
 * stack pointer is painted, the operation is called, and the lowest byte no
 * longer painted marks the depth, the recording platform's write included.
 * Nothing else may run between painting and reading, hence a macro. */
#define PAINT      0xA5U
#define PAINT_SIZE 256U
#define MEASURE(name, call)                                       \
    do {                                                          \
        volatile uint8_t *top = (volatile uint8_t *)RUNNER_SP();  \
        volatile uint8_t *p;                                      \
                                                                  \
        for (p = top - PAINT_SIZE; p < top; p++) {                \
            *p = PAINT;                                           \
        }                                                         \
        (void)(call);                                             \
        for (p = top - PAINT_SIZE; p < top && *p == PAINT; p++) { \
        }                                                         \
        OUT("stack " name " %u\n", (unsigned)(top - p));          \
    } while (0)

static void measure_stack(void)
{
    static const uint8_t bytes[12] = {1};

    bus_log_reset(&record.seen, 0U, 0);
    MEASURE("tovix_init", tovix_init(&dev, &info));
    MEASURE("tovix_key_cb_set", tovix_key_cb_set(&dev, record_key_cb, NULL));
    MEASURE("tovix_deinit", tovix_deinit(&dev));
    MEASURE("tovix_digitron_disp_char", tovix_digitron_disp_char(&dev, 11U, ' ', 1U, 1U));
    MEASURE("tovix_digitron_disp_str",
            tovix_digitron_disp_str(&dev, 0U, "8.8.8.8.8.8.8.8.8.8.8. ."));
    MEASURE("tovix_digitron_disp_num", tovix_digitron_disp_num(&dev, 11U, 9U, 1U, 1U));
    MEASURE("tovix_digitron_dispbuf_set", tovix_digitron_dispbuf_set(&dev, 0U, bytes, 255U));
    MEASURE("tovix_digitron_flash_time_cfg", tovix_digitron_flash_time_cfg(&dev, 65535U, 65535U));
    MEASURE("tovix_digitron_flash_ctrl", tovix_digitron_flash_ctrl(&dev, 0xFFFFU));
    MEASURE("tovix_digitron_disp_ctrl", tovix_digitron_disp_ctrl(&dev, 0xFFFFU));
    MEASURE("tovix_digitron_seg_ctrl", tovix_digitron_seg_ctrl(&dev, 11U, 7U, 1U));
    MEASURE("tovix_digitron_shift", tovix_digitron_shift(&dev, 1U, 1U, 11U));
    MEASURE("tovix_digitron_disp_reset", tovix_digitron_disp_reset(&dev));
    MEASURE("tovix_digitron_disp_test", tovix_digitron_disp_test(&dev));
    MEASURE("tovix_digitron_cmd90_send", tovix_digitron_cmd90_send(&dev, 255U));
}
#endif

int main(void)
{
    console_open();
    check_lifecycle();
    check_funkeys();
    check_nulls();
    check_commands();
    check_words();
    check_char_codes();
    check_positions();
    check_dispbuf();
    check_strings();
#ifdef RUNNER_SP
    measure_stack();
#endif
    OUT("%lu passed, %lu failed\n", passed, failed);
    finish(failed == 0U ? 0 : 1);
    return failed == 0U ? 0 : 1;
}

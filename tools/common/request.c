/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "request.h"

#include <stdio.h>
#include <string.h>

#include "text.h"
#include "tovix_text.h"

/* negative takes precedence over the bounds; with hex, lo 0 prints "0 to 0xHI" unpadded, and
   otherwise both bounds have at least two digits, so lo 8 and hi 0x77 give "0x08 to 0x77". */
void request_range_msg(char *msg, size_t size, const char *what, const char *shown, int negative,
                       unsigned long lo, unsigned long hi, int hex)
{
    if (negative) {
        (void)snprintf(msg, size, "%s %s: must not be negative", what, shown);
    } else if (!hex) {
        (void)snprintf(msg, size, "%s %s: must be %lu to %lu", what, shown, lo, hi);
    } else if (lo == 0UL) {
        (void)snprintf(msg, size, "%s %s: must be 0 to 0x%lx", what, shown, hi);
    } else {
        (void)snprintf(msg, size, "%s %s: must be 0x%02lx to 0x%02lx", what, shown, lo, hi);
    }
}

void request_number_msg(char *msg, size_t size, const char *number, int code, unsigned width)
{
    /* The number is quoted through text_shown, so bytes that cannot be printed appear by name and
       a long argument is cut with "...". */
    char shown[128];

    (void)text_shown(number, shown, sizeof shown);
    /* Every code other than negative is reported as not fitting the width. */
    if (code == TOVIX_TEXT_ERR_NEGATIVE) {
        (void)snprintf(msg, size, "number %s: must not be negative (the display has no minus)",
                       shown);
    } else {
        (void)snprintf(msg, size, "number %s: does not fit in %u positions", shown, width);
    }
}

/* Within a run of consecutive digits in code order. */
static int digit_after(char ch, char prev)
{
    /* True only for '1' to '9' directly after the digit one below it, so '0' always starts a run
       and never continues one. */
    return ch > '0' && ch <= '9' && prev == ch - 1;
}

/* The characters the display shows, in the order of their codes, as the
 * driver's lookup has them: a run of digits as "0-9", the blank as "space". */
const char *request_char_set(void)
{
    /* Static: every call rewrites it, and the returned pointer refers to it. */
    static char text[4U * TOVIX_CHAR_NONE + 8U];
    char by_code[TOVIX_CHAR_NONE + 1];
    size_t n = 0U;
    int code;
    int c;

    memset(by_code, 0, sizeof by_code);
    /* Counting down lets a lower byte overwrite a higher byte with the same code; byte 0 is never
       tried, and a code no byte maps to keeps 0. */
    for (c = 0xFF; c > 0; c--) { /* the lowest byte of a code wins */
        code = tovix_char_code((char)c);
        if (code != TOVIX_CHAR_NONE) {
            by_code[code] = (char)c;
        }
    }
    for (code = 0; code < TOVIX_CHAR_NONE; code++) {
        char ch = by_code[code];
        char prev = code > 0 ? by_code[code - 1] : '\0';

        /* A digit that both continues a run and is continued is skipped: codes '0' to '9' in order
           print '0', skip '1' to '8' and print "-9", giving "0-9". At the last code, by_code[code
           + 1] is the extra zero slot. */
        if (digit_after(ch, prev) && digit_after(by_code[code + 1], ch)) {
            continue;
        }
        if (ch == ' ') {
            n += (size_t)snprintf(text + n, sizeof text - n, ", space");
        } else {
            /* The separator is "-" when the character ends a digit run, a space between other
               characters, and nothing before the first. */
            n += (size_t)snprintf(text + n, sizeof text - n, "%s%c",
                                  digit_after(ch, prev) ? "-"
                                  : n > 0U              ? " "
                                                        : "",
                                  ch);
        }
    }
    return text;
}

uint8_t request_width(const request_t *rq)
{
    /* A width of 0 fills the field from pos to the last position, so on a display of 8 positions
       pos 3 gives 5. */
    return rq->width != 0U ? rq->width : (uint8_t)(TOVIX_DIGIT_NUM - rq->pos);
}

/* The text a request shows (num, scroll, clear) in buf: 0 or the helper's code. */
static int request_text(const request_t *rq, char *buf)
{
    /* The helper's code is passed back unchanged; buf must hold TOVIX_TEXT_SIZE bytes. */
    switch (rq->op) {
    case OP_NUM:
        if (rq->is_real) {
            return tovix_text_double(buf, request_width(rq), rq->real, rq->decimals, rq->zero_pad);
        }
        return tovix_text_fixed(buf, request_width(rq), rq->value, rq->decimals, rq->zero_pad);
    case OP_SCROLL:
        return tovix_text_frame(buf, rq->text, request_width(rq), rq->frame);
    default: /* clear: a blank in every position */
        memset(buf, ' ', TOVIX_DIGIT_NUM);
        buf[TOVIX_DIGIT_NUM] = '\0';
        return 0;
    }
}

int request_run(tovix_dev_t *dev, const request_t *rq)
{
    char text[TOVIX_TEXT_SIZE];

    switch (rq->op) {
    case OP_STR:
        return tovix_digitron_disp_str(dev, rq->pos, rq->text);
    case OP_NUM:
    case OP_SCROLL:
    case OP_CLEAR:
        /* Any helper failure becomes TOVIX_ERR_PARAM here. */
        if (request_text(rq, text) != 0) {
            return TOVIX_ERR_PARAM; /* request_check() says why */
        }
        /* Clear always writes from position 0, whatever pos holds. */
        return tovix_digitron_disp_str(dev, rq->op == OP_CLEAR ? 0U : rq->pos, text);
    case OP_PROBE: /* the address and the register, no data: does the chip answer? */
        /* A write of zero bytes only addresses the chip and register, so it succeeds only if the
           chip acknowledges. */
        return tovix_digitron_dispbuf_set(dev, 0U, rq->buf, 0U);
    case OP_CHAR:
        return tovix_digitron_disp_char(dev, rq->pos, rq->ch, rq->dp, rq->flash);
    case OP_DIGIT:
        return tovix_digitron_disp_num(dev, rq->pos, rq->a, rq->dp, rq->flash);
    case OP_RAW:
        return tovix_digitron_dispbuf_set(dev, rq->pos, rq->buf, rq->len);
    case OP_SEG:
        return tovix_digitron_seg_ctrl(dev, rq->pos, rq->a, rq->on);
    case OP_SHIFT:
        return tovix_digitron_shift(dev, rq->dp, rq->on, rq->a);
    case OP_FLASH_TIME:
        return tovix_digitron_flash_time_cfg(dev, rq->x, rq->y);
    case OP_FLASH:
        return tovix_digitron_flash_ctrl(dev, rq->x);
    case OP_DISPLAY:
        return tovix_digitron_disp_ctrl(dev, rq->x);
    case OP_RESET:
        return tovix_digitron_disp_reset(dev);
    case OP_TEST:
        return tovix_digitron_disp_test(dev);
    case OP_CMD90:
        return tovix_digitron_cmd90_send(dev, rq->a);
    /* OP_KEYS, and any op not listed, end in TOVIX_ERR_PARAM. */
    case OP_KEYS:
        break;
    }
    return TOVIX_ERR_PARAM;
}

/* The request on the recording layer: the driver's verdict on its
 * arguments, and the writes it makes. */
static int dry_run(const request_t *rq, bus_log_t *log)
{
    tovix_plfm_init_info_t info;
    tovix_dev_t dev;
    int ret;

    /* Zeroing leaves cfg.dev NULL, which makes tovix_plfm_init pick the recording layer alone, so
       no bus is opened. */
    memset(&info, 0, sizeof info);
    info.dry.log = log;
    info.dry.addr = TOVIX_ADDR_MIN;
    /* The log is cleared first, so after the run it holds only this request's writes. */
    bus_log_reset(log, 0U, 0);
    if (tovix_init(&dev, &info) == NULL) {
        return TOVIX_ERR_PARAM;
    }
    ret = request_run(&dev, rq);
    (void)tovix_deinit(&dev);
    return ret;
}

static void refused(const char *ch, char *msg, size_t size)
{
    /* A name is at most "U+10FFFF" or "\xNN" with its NUL, which fits in 16 bytes. */
    char name[16];

    (void)snprintf(msg, size, "character %s: not on the display (%s)",
                   text_char_name(ch, name, sizeof name), request_char_set());
}

/* num and scroll: the text they make, refused with its reason, or dry run. */
static int check_made(const request_t *rq, bus_log_t *log, char *msg, size_t size)
{
    char text[TOVIX_TEXT_SIZE];
    size_t at = 0U;
    int ret = request_text(rq, text);

    /* Number errors are reported with the field's width, from request_width. */
    if (ret == TOVIX_TEXT_ERR_NEGATIVE || ret == TOVIX_TEXT_ERR_FIT) {
        request_number_msg(msg, size, rq->text, ret, request_width(rq));
        return TOVIX_ERR_PARAM;
    }
    /* tovix_text_check, run from position 0, sets at to the byte offset of the first character the
       display refuses, which is then named. */
    if (ret == TOVIX_TEXT_ERR_CHAR) {
        (void)tovix_text_check(0U, rq->text, &at);
        refused(rq->text + at, msg, size);
        return TOVIX_ERR_PARAM;
    }
    /* Any other helper code gets a generic message with the request's name, and that code is
       returned. */
    if (ret != 0) {
        (void)snprintf(msg, size, "%s: refused", rq->name);
        return ret;
    }
    /* Only a text the helpers accept reaches the driver's dry run. */
    return dry_run(rq, log);
}

int request_check(const request_t *rq, bus_log_t *log, char *msg, size_t size)
{
    size_t at = 0U;
    int ret;

    if (rq->op == OP_NUM || rq->op == OP_SCROLL) {
        return check_made(rq, log, msg, size);
    }
    if (rq->op != OP_STR) {
        ret = dry_run(rq, log);
        /* For a character request, a parameter refusal is reported as a character the display
           lacks, quoting rq->text, the character as given. */
        if (ret == TOVIX_ERR_PARAM && rq->op == OP_CHAR) {
            refused(rq->text, msg, size);
        } else if (ret != 0) {
            (void)snprintf(msg, size, "%s: refused by the driver", rq->name);
        }
        return ret;
    }
    /* The text is checked from its own pos, so the fit check counts only the positions from pos to
       the last. */
    ret = tovix_text_check(rq->pos, rq->text, &at);
    if (ret == TOVIX_TEXT_ERR_CHAR) {
        refused(rq->text + at, msg, size); /* a character's first byte */
        return TOVIX_ERR_PARAM;
    }
    if (ret == TOVIX_TEXT_ERR_FIT) {
        char shown[128];

        (void)snprintf(msg, size, "text \"%s\": does not fit in positions %u to %u",
                       text_shown(rq->text, shown, sizeof shown), rq->pos, TOVIX_DIGIT_NUM - 1U);
        return TOVIX_ERR_PARAM;
    }
    return dry_run(rq, log);
}

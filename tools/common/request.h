/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* One display request, as tovixctl and the Python package take it: checked on
 * the recording layer first, so that the driver's own verdict (and the
 * writes it would make) is known before a bus is touched, and refused with
 * one message, the same in both. */
#ifndef TOVIX_TOOLS_REQUEST_H
#define TOVIX_TOOLS_REQUEST_H

#include <stddef.h>

#include "bus_log.h"
#include "tovix.h"

/* The requests up to OP_SCROLL take a position first. */
enum op {
    OP_STR,
    OP_NUM,
    OP_SCROLL,
    OP_CHAR,
    OP_DIGIT,
    OP_RAW,
    OP_SEG,
    OP_SHIFT,
    OP_FLASH_TIME,
    OP_FLASH,
    OP_DISPLAY,
    OP_RESET,
    OP_TEST,
    OP_CMD90,
    OP_CLEAR,
    OP_PROBE,
    OP_KEYS
};

/* One driver call, with its arguments in range. */
typedef struct {
    enum op op;
    const char *name;
    uint8_t pos;
    uint8_t a; /* digit, segment, direction, count */
    uint8_t dp;
    uint8_t flash;
    uint8_t on; /* segment on, cyclic shift */
    char ch;
    const char *text; /* str: the text; char: the character as given (UTF-8) */
    uint16_t x;       /* on time, masks; scroll: ms a frame */
    uint16_t y;       /* off time */
    uint8_t buf[TOVIX_DIGIT_NUM];
    uint8_t len;
    int32_t value; /* num: the number times 10^decimals */
    double real;   /* num with is_real: the number, rounded to decimals */
    uint8_t is_real;
    uint8_t decimals; /* num */
    uint8_t width;    /* num, scroll: the field's positions from pos on, 0 for all */
    uint8_t zero_pad; /* num */
    size_t frame;     /* scroll: which frame */
} request_t;

/* The message for a number out of lo..hi, for an argument shown as shown:
 * "WHAT SHOWN: must be LO to HI" (hex bounds when hex is set), or "...: must not
 * be negative" when negative is set. */
void request_range_msg(char *msg, size_t size, const char *what, const char *shown, int negative,
                       unsigned long lo, unsigned long hi, int hex);

/* The message for a number refused with the text helpers' code (negative, or
 * not fitting in width positions), the number shown as given. */
void request_number_msg(char *msg, size_t size, const char *number, int code, unsigned width);

/* The characters the display shows, as the driver's lookup has them. */
const char *request_char_set(void);

/* The positions of the request's field: its width, or pos to the last. */
uint8_t request_width(const request_t *rq);

/* The request on the device. */
int request_run(tovix_dev_t *dev, const request_t *rq);

/* The request on the recording layer, into log: 0, or TOVIX_ERR_PARAM with
 * what is refused said in msg (a character the display cannot show, a text or
 * a number that does not fit, a negative number). A text is refused whole:
 * nothing of it would be shown. */
int request_check(const request_t *rq, bus_log_t *log, char *msg, size_t size);

#endif /* TOVIX_TOOLS_REQUEST_H */

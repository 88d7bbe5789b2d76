/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* tovixctl: the tovix display and keypad controller from the shell, on a
 * Linux i2c-dev bus. Every argument is checked before the bus is opened (the
 * driver's own verdict comes from a dry run); a dry run prints the register
 * writes instead. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <getopt.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bus.h"
#include "bus_log.h"
#include "request.h"
#include "text.h"
#include "tovix.h"
#include "tovix_text.h"
#include "version.h"

/* Exit statuses besides 0; they are the numbers the help's "Exit status" paragraph lists, so a
   change here must be made there too. */
#define EXIT_BUS     1
#define EXIT_USAGE   2
#define EXIT_TIMEOUT 3 /* keys -c N -t SEC: the time ran out before N events */

#define SCROLL_MS 300UL /* scroll: default time of one frame */

/* The help's numbers and characters are the driver's own (tovix.h). */
static const char usage_text[] =
    "Usage: tovixctl [OPTION]... COMMAND [ARG]...\n"
    "Drive a tovix keypad and LED display controller on a Linux I2C bus.\n"
    "\n"
    "Options:\n"
    "  -b, --bus BUS         the I2C bus: a number (1 for /dev/i2c-1), a device path, or the\n"
    "                        adapter's name; 'i2cdetect -l' lists them\n"
    "  -a, --addr ADDR       the chip's 7-bit address, 0x%02x to 0x%02x; 'i2cdetect -y BUS'\n"
    "                        shows the addresses that answer\n"
    "  -f, --force           use the address even if a kernel driver holds it\n"
    "  -n, --dry-run         print the register writes instead of using a bus\n"
    "  -k, --key-reg REG     keys: the register the chip's four-byte key report is read\n"
    "                        from (the chip's datasheet)\n"
    "  -c, --count N         keys: stop after N events (default: no limit)\n"
    "  -t, --timeout SEC     keys: stop after SEC seconds (default: no limit)\n"
    "  -i, --interval MS     keys: read the report every MS ms (default 20)\n"
    "  -j, --json            print one JSON object a line: each key event, or the writes\n"
    "                        a command made (a dry run: would make)\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Commands (positions 0 to %u; numbers in decimal or 0x hex):\n"
    "  str POS TEXT                show TEXT from POS on; a '.' lights the point of the\n"
    "                              character before it; a character the display lacks, or\n"
    "                              more than the positions left, refuses the whole text\n"
    "  num POS VALUE [decimals N] [width N] [zero]\n"
    "                              show the number VALUE (digits, with a '.' for decimals;\n"
    "                              no minus) right-aligned in the positions from POS on, or in\n"
    "                              WIDTH of them; decimals N rounds or extends it to N\n"
    "                              digits after the point; zero pads with 0, not blanks\n"
    "  scroll POS TEXT [MS]        move TEXT through the positions from POS on, one position\n"
    "                              every MS ms (default %u), once\n"
    "  clear                       show a blank in every position\n"
    "  probe                       check that the chip answers: a write of no data bytes\n"
    "  char POS CH [dp] [flash]    show one character: %s\n"
    "  digit POS NUM [dp] [flash]  show the digit NUM, 0 to %u\n"
    "  raw POS [BYTE]...           write the display buffer from POS on, one byte a\n"
    "                              position (which bit drives which segment is the chip's)\n"
    "  seg POS SEG on|off          switch one segment (0 to %u) of a position\n"
    "  shift DIR COUNT [cyclic]    shift the display by COUNT, 0 to %u positions (command\n"
    "                              0x50 + COUNT for DIR 1, 0x70 + COUNT for DIR 0; cyclic adds\n"
    "                              0x10); which way each goes is the chip's\n"
    "  flash-time ON OFF           how long a flashing position is on and off, in ms: %u to\n"
    "                              %u in steps of %u (other values go to the nearest step)\n"
    "  flash MASK                  the flash-control mask: bit i is position i, 0 to 0x%x\n"
    "  display MASK                the display-control mask: bit i is position i, 0 to 0x%x\n"
    "  reset                       send the reset command (0x30)\n"
    "  test                        send the display-test command (0x40)\n"
    "  cmd90 N                     send command 0x90 + N, N 0 to %u (its effect is the chip's)\n"
    "  keys                        print key events: the key, its repeat count and the\n"
    "                              function keys (a function key is active while its bit is\n"
    "                              clear); needs -k\n"
    "\n"
    "Examples:\n"
    "  tovixctl -b 1 -a 0x24 str 0 12.34\n"
    "  tovixctl -b 1 -a 0x24 num 0 3.14159 decimals 2\n"
    "  tovixctl -b 1 -a 0x24 probe\n"
    "  tovixctl -n char 11 E dp\n"
    "  tovixctl -b 1 -a 0x24 -k 0x30 keys -c 1 -t 10\n"
    "\n"
    "Exit status: 0 done; 1 the bus failed, probe found no chip answering (or standard\n"
    "output could not be written);\n"
    "2 a bad command line; 3 keys -c N -t SEC: the time ran out before N events.\n";

/* The commands by their word; run looks a command up here and checks its argument count against
   min_args and max_args before parse_request, so parse_request can index its args without checking
   their number. num's 7 is POS VALUE plus "decimals N", "width N" and "zero"; raw's maximum is POS
   and one byte per position. */
static const struct {
    const char *name;
    enum op op;
    int min_args; /* after the command word */
    int max_args;
} commands[] = {
    {"str", OP_STR, 2, 2},
    {"num", OP_NUM, 2, 7},
    {"scroll", OP_SCROLL, 2, 3},
    {"clear", OP_CLEAR, 0, 0},
    {"probe", OP_PROBE, 0, 0},
    {"char", OP_CHAR, 2, 4},
    {"digit", OP_DIGIT, 2, 4},
    {"raw", OP_RAW, 1, 1 + (int)TOVIX_DIGIT_NUM},
    {"seg", OP_SEG, 3, 3},
    {"shift", OP_SHIFT, 2, 3},
    {"flash-time", OP_FLASH_TIME, 2, 2},
    {"flash", OP_FLASH, 1, 1},
    {"display", OP_DISPLAY, 1, 1},
    {"reset", OP_RESET, 0, 0},
    {"test", OP_TEST, 0, 0},
    {"cmd90", OP_CMD90, 1, 1},
    {"keys", OP_KEYS, 0, 0},
};

/* The options, and which of them were given (the letters of seen). */
typedef struct {
    /* Points into argv as given to -b; find_bus turns it into dev. */
    const char *bus_arg;
    /* The device path bus_path writes; also named in every bus message, and handed to the Linux
       layer as info.cfg.dev just before tovix_init. */
    char dev[256];
    tovix_plfm_init_info_t info;
    int dry;
    int json;
    /* 0 means no limit; -c takes 1 to 1000000, so 0 can only mean the option was not given. */
    unsigned long count;
    /* Seconds, 0 for no limit, as with count; -t takes 1 to 86400. */
    unsigned long timeout_s;
    unsigned long interval_ms;
    /* Each option letter once, in the order first given, as a string; take_option keeps at most 15
       letters so the terminator always fits, and the 11 letters of SHORT_OPTS fit. */
    char seen[16];
} options_t;

/* One buffer per slot: shown's result points into its slot's buffer, so the next call with the
   same slot overwrites it, and a message holding two shown arguments needs two slots. */
static char shown_buf[4][128];

/* An argument for a message: shortened, and safe for the terminal. */
static const char *shown(unsigned slot, const char *text)
{
    return text_shown(text, shown_buf[slot], sizeof shown_buf[slot]);
}

/* Writes the message to stderr with a pointer to --help and returns EXIT_USAGE, so a caller can
   return its result directly. */
static int usage_error(const char *fmt, ...)
{
    va_list ap;

    va_start(ap, fmt);
    fputs("tovixctl: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputs("\nTry 'tovixctl --help' for more information.\n", stderr);
    va_end(ap);
    return EXIT_USAGE;
}

static void usage(void)
{
    /* The arguments must follow usage_text's conversions in order and in type: two %02x for the
       address range, %u for the last position, %u for the scroll time, %s for the character set,
       and so on to %u for cmd90's maximum. */
    printf(usage_text, TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, TOVIX_DIGIT_NUM - 1U, (unsigned)SCROLL_MS,
           request_char_set(), TOVIX_DIGIT_MAX, TOVIX_SEG_NUM - 1U, TOVIX_DIGIT_NUM - 1U,
           TOVIX_FLASH_MIN_MS, TOVIX_FLASH_MAX_MS, TOVIX_FLASH_STEP_MS, TOVIX_POS_MASK,
           TOVIX_POS_MASK, TOVIX_CMD90_MAX);
}

static void out_of_range(const char *what, const char *text, int negative, unsigned long lo,
                         unsigned long hi, int hex)
{
    char msg[256];

    /* negative picks the message for a minus sign; hex shows the bounds in hex, as for addresses
       and masks. */
    request_range_msg(msg, sizeof msg, what, shown(0, text), negative, lo, hi, hex);
    fprintf(stderr, "tovixctl: %s\n", msg);
}

/* Strict number: decimal digits, or 0x and hex digits; nothing else. Prints
 * "<what> <text>: ..." and returns 0 when it is not a number in lo..hi. */
static int parse_num(const char *what, const char *text, unsigned long lo, unsigned long hi,
                     int hex, unsigned long *out)
{
    const char *p = text;
    unsigned long base = 10UL;
    unsigned long v = 0UL;
    int over = 0;

    /* A minus before a digit is reported as out of range, not as "not a number"; a lone "-" or
       "-x" falls through to the digit loop and is refused there. */
    if (p[0] == '-' && p[1] >= '0' && p[1] <= '9') {
        out_of_range(what, text, 1, lo, hi, hex);
        return 0;
    }
    /* "0x" or "0X" switches to base 16; the prefix alone leaves p at the terminator and is caught
       just below. */
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16UL;
        p += 2;
    }
    /* An empty argument, or "0x" with nothing after it, is no number. */
    if (*p == '\0') {
        fprintf(stderr, "tovixctl: %s %s: not a number\n", what, shown(0, text));
        return 0;
    }
    for (; *p != '\0'; p++) {
        unsigned long d;

        if (*p >= '0' && *p <= '9') {
            d = (unsigned long)(*p - '0');
        } else if (base == 16UL && *p >= 'a' && *p <= 'f') {
            d = (unsigned long)(*p - 'a' + 10);
        } else if (base == 16UL && *p >= 'A' && *p <= 'F') {
            d = (unsigned long)(*p - 'A' + 10);
        } else {
            fprintf(stderr, "tovixctl: %s %s: not a number\n", what, shown(0, text));
            return 0;
        }
        /* Tests v * base + d > hi without computing it, so v never grows past hi; once over is set
           v stops growing, yet the loop still runs so a later bad character is reported as "not a
           number". Example: "300" with hi 255 reaches v 30, d 0, and 30 > 255 / 10 = 25 sets over. */
        if (v > (hi - d) / base) {
            over = 1;
        } else {
            v = v * base + d;
        }
    }
    /* An overflowed number gets the same range message as one just outside lo..hi. */
    if (over || v < lo || v > hi) {
        out_of_range(what, text, 0, lo, hi, hex);
        return 0;
    }
    *out = v;
    return 1;
}

static int parse_u8(const char *what, const char *text, unsigned long hi, uint8_t *out)
{
    unsigned long v;

    /* Always decimal, so a value above hi cannot reach the uint8_t cast; callers pass hi at most
       0xFF. */
    if (!parse_num(what, text, 0UL, hi, 0, &v)) {
        return 0;
    }
    *out = (uint8_t)v;
    return 1;
}

/* Trailing words of char and digit: dp, flash. */
static int parse_flags(request_t *rq, char **words, int n)
{
    int i;

    for (i = 0; i < n; i++) {
        /* A flag already set makes its second use fall to the error branch, so "dp dp" is refused
           rather than ignored. */
        if (strcmp(words[i], "dp") == 0 && rq->dp == 0U) {
            rq->dp = 1U;
        } else if (strcmp(words[i], "flash") == 0 && rq->flash == 0U) {
            rq->flash = 1U;
        } else {
            fprintf(stderr, "tovixctl: %s: unknown or repeated flag '%s' (dp, flash)\n", rq->name,
                    shown(0, words[i]));
            return 0;
        }
    }
    return 1;
}

/* Says why a number is refused; returns 0. */
static int number_refused(const char *text, int code, unsigned width)
{
    char msg[256];

    request_number_msg(msg, sizeof msg, text, code, width);
    fprintf(stderr, "tovixctl: %s\n", msg);
    return 0;
}

/* A number as written: digits with at most one '.', into its digits and its
 * count of decimals. 0 with a message when it is none, or has more digits than
 * an int32_t holds. */
static int parse_fixed(const char *text, int32_t *value, uint8_t *decimals)
{
    const char *p = text;
    const char *dot = NULL;
    long long v = 0;

    /* "-5" and "-.5" get the driver's negative-number message; any other leading '-' stops the
       loop below as a non-digit and is "not a number". */
    if (p[0] == '-' && ((p[1] >= '0' && p[1] <= '9') || p[1] == '.')) {
        return number_refused(text, TOVIX_TEXT_ERR_NEGATIVE, TOVIX_DIGIT_NUM);
    }
    /* The first '.' is remembered; a second '.' or any other non-digit ends the loop early,
       leaving *p non-zero. */
    for (; *p != '\0'; p++) {
        if (*p == '.' && dot == NULL) {
            dot = p;
        } else if (*p >= '0' && *p <= '9' && v <= INT32_MAX) {
            v = v * 10 + (*p - '0');
        } else if (*p < '0' || *p > '9') {
            break;
        }
    }
    /* Refused: a stopped scan, an empty text, or a text that is only ".". A text such as "5." or
       ".5" passes. */
    if (*p != '\0' || p == text || (dot != NULL && p - text == 1)) {
        fprintf(stderr, "tovixctl: number %s: not a number (digits, and a '.' for decimals)\n",
                shown(0, text));
        return 0;
    }
    /* Too large for int32_t, or more decimals than there are positions, both go out as the
       driver's does-not-fit message. Example: "12.345" gives v 12345 and 3 decimals. */
    if (v > INT32_MAX || (dot != NULL && p - dot - 1 > (long)TOVIX_DIGIT_NUM)) {
        return number_refused(text, TOVIX_TEXT_ERR_FIT, TOVIX_DIGIT_NUM);
    }
    *value = (int32_t)v;
    *decimals = dot != NULL ? (uint8_t)(p - dot - 1) : 0U;
    return 1;
}

/* num's value to n decimals: zeros added, or digits dropped rounding half up. */
static int set_decimals(request_t *rq, uint8_t n)
{
    long long v = rq->value;

    /* Extends: each step multiplies by 10 and is refused once it passes INT32_MAX. Example: "7"
       with decimals 2 becomes 700 with 2 decimals, shown as 7.00. */
    for (; rq->decimals < n; rq->decimals++) {
        v *= 10;
        if (v > INT32_MAX) {
            return number_refused(rq->text, TOVIX_TEXT_ERR_FIT, TOVIX_DIGIT_NUM);
        }
    }
    /* Drops one digit a step, adding 5 first to round half up. Example: 3.14159 is 314159 with 5
       decimals; decimals 2 gives 31416, then 3142, then 314, shown as 3.14. */
    for (; rq->decimals > n; rq->decimals--) {
        v = (v + 5) / 10;
    }
    rq->value = (int32_t)v;
    return 1;
}

/* num's trailing words: decimals N, width N, zero; each once. */
static int parse_num_words(request_t *rq, char **words, int n)
{
    unsigned long v;
    int seen_decimals = 0;
    int i;

    for (i = 0; i < n; i++) {
        /* Each word only once: width uses 0 as not seen (its values start at 1), decimals needs
           its own flag because 0 is a valid count. */
        if (strcmp(words[i], "zero") == 0 && rq->zero_pad == 0U) {
            rq->zero_pad = 1U;
        } else if (strcmp(words[i], "width") == 0 && rq->width == 0U && i + 1 < n) {
            /* The width may not run past the last position: from POS it is at most TOVIX_DIGIT_NUM
               - POS. */
            if (!parse_num("width", words[++i], 1UL, TOVIX_DIGIT_NUM - rq->pos, 0, &v)) {
                return 0;
            }
            rq->width = (uint8_t)v;
        } else if (strcmp(words[i], "decimals") == 0 && !seen_decimals && i + 1 < n) {
            if (!parse_num("decimals", words[++i], 0UL, TOVIX_DIGIT_NUM - 1U, 0, &v)) {
                return 0;
            }
            seen_decimals = 1;
            if (!set_decimals(rq, (uint8_t)v)) {
                return 0;
            }
        } else {
            fprintf(stderr,
                    "tovixctl: num: unknown or repeated word '%s' (decimals N, width N, "
                    "zero)\n",
                    shown(0, words[i]));
            return 0;
        }
    }
    return 1;
}

static int parse_request(request_t *rq, char **args, int n)
{
    unsigned long v;
    int i;

    /* Every op ordered at or before OP_SEG is taken to start with a position, so the enum's order
       matters here; after this step args and n no longer include it. */
    if (rq->op <= OP_SEG) {
        if (!parse_u8("position", args[0], TOVIX_DIGIT_NUM - 1U, &rq->pos)) {
            return 0;
        }
        args++;
        n--;
    }
    switch (rq->op) {
    case OP_STR:
        rq->text = args[0];
        return 1;
    case OP_NUM:
        rq->text = args[0];
        return parse_fixed(args[0], &rq->value, &rq->decimals) &&
               parse_num_words(rq, &args[1], n - 1);
    case OP_SCROLL:
        rq->text = args[0];
        rq->x = (uint16_t)SCROLL_MS;
        /* n is 2 or 3 here; the table's bounds for scroll ensure it. 60000 fits the uint16_t
           field. */
        if (n == 2) {
            if (!parse_num("time", args[1], 1UL, 60000UL, 0, &v)) {
                return 0;
            }
            rq->x = (uint16_t)v;
        }
        return 1;
    case OP_CHAR:
        /* text_chars must count exactly one character; ch keeps the first byte, and text keeps the
           whole word for messages. */
        if (text_chars(args[0]) != 1U) {
            fprintf(stderr, "tovixctl: character \"%s\": must be one character\n",
                    shown(0, args[0]));
            return 0;
        }
        rq->text = args[0];
        /* args[1..] are the optional dp and flash words, n - 1 of them, at most two by the table. */
        rq->ch = args[0][0];
        return parse_flags(rq, &args[1], n - 1);
    case OP_DIGIT:
        return parse_u8("digit", args[0], TOVIX_DIGIT_MAX, &rq->a) &&
               parse_flags(rq, &args[1], n - 1);
    case OP_RAW:
        /* Every byte must land on a position: with POS p there is room for TOVIX_DIGIT_NUM - p
           bytes. */
        if ((unsigned)n > TOVIX_DIGIT_NUM - rq->pos) {
            fprintf(stderr, "tovixctl: raw: %d bytes from position %u: at most %u\n", n, rq->pos,
                    TOVIX_DIGIT_NUM - rq->pos);
            return 0;
        }
        for (i = 0; i < n; i++) {
            if (!parse_u8("byte", args[i], 0xFFUL, &rq->buf[i])) {
                return 0;
            }
        }
        rq->len = (uint8_t)n;
        return 1;
    case OP_SEG:
        if (!parse_u8("segment", args[0], TOVIX_SEG_NUM - 1U, &rq->a)) {
            return 0;
        }
        if (strcmp(args[1], "on") != 0 && strcmp(args[1], "off") != 0) {
            fprintf(stderr, "tovixctl: seg: '%s': must be on or off\n", shown(0, args[1]));
            return 0;
        }
        /* Both words are checked above, so anything but "on" is "off" here. */
        rq->on = strcmp(args[1], "on") == 0 ? 1U : 0U;
        return 1;
    case OP_SHIFT:
        /* shift reuses the request's fields: the direction (0 or 1) goes in dp, the count in a,
           and cyclic in on. */
        if (!parse_u8("direction", args[0], 1UL, &rq->dp) ||
            !parse_u8("count", args[1], TOVIX_DIGIT_NUM - 1U, &rq->a)) {
            return 0;
        }
        if (n == 3 && strcmp(args[2], "cyclic") != 0) {
            fprintf(stderr, "tovixctl: shift: unknown flag '%s' (cyclic)\n", shown(0, args[2]));
            return 0;
        }
        rq->on = n == 3 ? 1U : 0U;
        return 1;
    case OP_FLASH_TIME:
        /* 0 to 0xFFFF fits the uint16_t x and y fields; the ms range and steps the help lists are
           left to request_check. */
        if (!parse_num("on time", args[0], 0UL, 0xFFFFUL, 0, &v)) {
            return 0;
        }
        rq->x = (uint16_t)v;
        if (!parse_num("off time", args[1], 0UL, 0xFFFFUL, 0, &v)) {
            return 0;
        }
        rq->y = (uint16_t)v;
        return 1;
    case OP_FLASH:
    case OP_DISPLAY:
        /* hex only formats the range message; the mask itself may be decimal or 0x hex like every
           number. */
        if (!parse_num("mask", args[0], 0UL, TOVIX_POS_MASK, 1, &v)) {
            return 0;
        }
        rq->x = (uint16_t)v;
        return 1;
    case OP_CMD90:
        return parse_u8("count", args[0], TOVIX_CMD90_MAX, &rq->a);
    case OP_RESET:
    case OP_TEST:
    case OP_CLEAR:
    case OP_PROBE:
    case OP_KEYS:
        return 1;
    }
    return 0;
}

/* The writes of a request: a line each, or with --json one object for them
 * all: {"command": NAME, "dry_run": BOOL, "writes": [{"reg": R, "data": [B...]}...]},
 * with "frame": N for scroll and "answers": true for probe on the bus. */
static void print_log(const options_t *opt, const request_t *rq, const bus_log_t *log)
{
    uint8_t n;
    uint8_t i;

    /* With --json one object per request, or per scroll frame, whether or not this is a dry run. */
    if (opt->json) {
        printf("{\"command\": \"%s\", \"dry_run\": %s, ", rq->name, opt->dry ? "true" : "false");
        if (rq->op == OP_SCROLL) {
            printf("\"frame\": %lu, ", (unsigned long)rq->frame);
        }
        /* On the bus a probe reaches this print only after request_run succeeded; its failure is
           printed in show_frames. */
        if (rq->op == OP_PROBE && !opt->dry) {
            printf("\"answers\": true, ");
        }
        printf("\"writes\": [");
        /* Also bounded by BUS_LOG_WRITES so a count above the array's size cannot read past it. */
        for (n = 0U; n < log->count && n < BUS_LOG_WRITES; n++) {
            printf("%s{\"reg\": %u, \"data\": [", n > 0U ? ", " : "", log->w[n].reg);
            for (i = 0U; i < log->w[n].len; i++) {
                printf("%s%u", i > 0U ? ", " : "", log->w[n].buf[i]);
            }
            printf("]}");
        }
        printf("]}\n");
        return;
    }
    /* Without --json only a dry run prints its writes, each as "write 0xRR: bb bb ...". */
    if (!opt->dry) {
        return; /* a request on the bus prints nothing */
    }
    for (n = 0U; n < log->count && n < BUS_LOG_WRITES; n++) {
        printf("write 0x%02x:", log->w[n].reg);
        for (i = 0U; i < log->w[n].len; i++) {
            printf(" %02x", log->w[n].buf[i]);
        }
        putchar('\n');
    }
}

/* A bus error: the bus, the address, what failed and, where there is one,
 * the next step to take. */
static int bus_error(const options_t *opt, int err)
{
    char buf[128];
    /* bus_hint may fill buf and return it, or return NULL when the error has no next step to
       suggest. */
    const char *hint = bus_hint(err, opt->dev, buf, sizeof buf);

    if (hint != NULL) {
        fprintf(stderr, "tovixctl: %s, address 0x%02x: %s (%s)\n", shown(0, opt->dev),
                opt->info.cfg.addr, strerror(err), hint);
    } else {
        fprintf(stderr, "tovixctl: %s, address 0x%02x: %s\n", shown(0, opt->dev),
                opt->info.cfg.addr, strerror(err));
    }
    return EXIT_BUS;
}

/* Standard output, flushed: 0, or a message and EXIT_BUS when it could not be written. */
static int output_done(int close_it)
{
    /* fflush reports a failure of this write, ferror one from any earlier write, so a lost key
       line is caught on a later flush too. */
    int failed = fflush(stdout) != 0 || ferror(stdout);

    /* Closing is only asked for at the very end, from main, where a failing close is the last
       chance to see a lost write. */
    if (close_it && fclose(stdout) != 0) {
        failed = 1;
    }
    if (failed) {
        fprintf(stderr, "tovixctl: standard output: %s\n", strerror(errno));
        return EXIT_BUS;
    }
    return 0;
}

static unsigned long long now_ms(void)
{
    struct timespec ts;

    /* The monotonic clock does not jump when the wall clock is set, so the -t deadline and time_ms
       differences stay true. */
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000ULL + (unsigned long long)ts.tv_nsec / 1000000ULL;
}

/* The state shared between watch_keys and the key callback: the options, the number of events
   printed, and a flag for a failed output, since the callback returns nothing. */
typedef struct {
    const options_t *opt;
    unsigned long seen;
    int out_failed;
} watch_t;

/* Prints one key event (a line, or a JSON object) and counts it. */
static void print_key(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    /* p_arg is the watch_t handed to tovix_key_cb_set in watch_keys. */
    watch_t *w = p_arg;

    if (w->opt->json) {
        const char *sep = "";
        unsigned n;

        printf("{\"time_ms\": %llu, \"key\": %u, \"repeat\": %u, \"funkeys\": %u, \"active\": [",
               now_ms(), key_val, repeat_cnt, funkey_val);
        /* Lists the numbers of the function keys TOVIX_FUNKEY_CHECK reports active, per the help's
           rule that a key is active while its bit is clear. */
        for (n = 0U; n < 8U; n++) {
            if (TOVIX_FUNKEY_CHECK(funkey_val, n)) {
                printf("%s%u", sep, n);
                sep = ", ";
            }
        }
        printf("]}\n");
    } else {
        printf("key %u repeat %u funkeys 0x%02x\n", key_val, repeat_cnt, funkey_val);
    }
    /* Flushed at once so each event is seen as it comes; a failure is only recorded here and
       watch_keys stops on it after the poll. */
    if (output_done(0) != 0) {
        w->out_failed = 1;
    }
    w->seen++;
}

static void sleep_ms(unsigned long long ms)
{
    struct timespec pause;

    pause.tv_sec = (time_t)(ms / 1000ULL);
    pause.tv_nsec = (long)(ms % 1000ULL) * 1000000L;
    (void)nanosleep(&pause, NULL);
}

/* Reads the report every interval until -c events or the -t time; each sleep
 * is the shorter of the interval and the time left. */
static int watch_keys(tovix_dev_t *dev, const options_t *opt)
{
    watch_t w = {opt, 0UL, 0};
    /* Computed even with no -t; then it is never compared. Example: -t 10 puts the end 10000 ms
       after now. */
    unsigned long long end = now_ms() + (unsigned long long)opt->timeout_s * 1000ULL;

    (void)tovix_key_cb_set(dev, print_key, &w);
    for (;;) {
        unsigned long long now;
        /* The key callback, print_key, runs from inside this poll, so seen and out_failed may
           change during the call. */
        int ret = tovix_linux_poll(&dev->plfm.bus);

        if (ret < 0) {
            return bus_error(opt, tovix_linux_errno(ret));
        }
        /* Checked before the count so a failed line is never counted as done. */
        if (w.out_failed) {
            return EXIT_BUS;
        }
        /* With -c 1 the first event printed ends the loop after this poll. */
        if (opt->count != 0UL && w.seen >= opt->count) {
            return 0;
        }
        now = now_ms();
        if (opt->timeout_s != 0UL && now >= end) {
            /* Running out of time is a failure only when -c was given and not reached; with -t
               alone it is the normal end. */
            return opt->count != 0UL ? EXIT_TIMEOUT : 0;
        }
        /* The last sleep is cut to the time left. Example: interval 20 and 7 ms to the end sleeps
           7 ms, and the next pass returns. */
        sleep_ms(opt->timeout_s != 0UL && end - now < opt->interval_ms ? end - now
                                                                       : opt->interval_ms);
    }
}

/* The long names match the short letters of SHORT_OPTS; takes_next reads both tables to tell which
   words take a value. */
static const struct option long_opts[] = {
    {"bus", required_argument, NULL, 'b'},     {"addr", required_argument, NULL, 'a'},
    {"key-reg", required_argument, NULL, 'k'}, {"force", no_argument, NULL, 'f'},
    {"dry-run", no_argument, NULL, 'n'},       {"count", required_argument, NULL, 'c'},
    {"timeout", required_argument, NULL, 't'}, {"interval", required_argument, NULL, 'i'},
    {"json", no_argument, NULL, 'j'},          {"help", no_argument, NULL, 'h'},
    {"version", no_argument, NULL, 'V'},       {NULL, 0, NULL, 0}};
/* '+': stop at the command word; ':': a missing value is ours to report. */
#define SHORT_OPTS "+:b:a:k:fnc:t:i:jhV"
#define KEYS_ONLY  "kcti" /* options that only keys takes */

/* 1 when an option word takes the next word as its value (-c 1, --count 1). */
static int takes_next(const char *word)
{
    const struct option *o;

    if (word[1] != '-') {
        const char *p = strchr(SHORT_OPTS, word[1]);

        /* A single letter followed by ':' in SHORT_OPTS takes a value; a joined form such as "-c1"
           carries its value and takes none. */
        return word[1] != '\0' && word[2] == '\0' && p != NULL && p[1] == ':';
    }
    /* Long names must match exactly here; "--count=5" carries its value and matches no name, so it
       takes none. */
    for (o = long_opts; o->name != NULL; o++) {
        if (strcmp(word + 2, o->name) == 0) {
            return o->has_arg == required_argument;
        }
    }
    return 0;
}

/* One option; 0, or an exit status. */
static int take_option(options_t *opt, int c, const char *word)
{
    unsigned long v;

    /* Called for every option, also a repeated one, so seen holds each letter once; ':' and '?'
       from getopt go in too, but those end in a usage error. */
    if (strchr(opt->seen, c) == NULL && strlen(opt->seen) + 1U < sizeof opt->seen) {
        opt->seen[strlen(opt->seen)] = (char)c;
    }
    switch (c) {
    case 'b':
        opt->bus_arg = optarg;
        return 0;
    case 'a':
        if (!parse_num("address", optarg, TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, 1, &v)) {
            return EXIT_USAGE;
        }
        opt->info.cfg.addr = (uint8_t)v;
        return 0;
    case 'k':
        if (!parse_num("key register", optarg, 0UL, 0xFFUL, 1, &v)) {
            return EXIT_USAGE;
        }
        opt->info.cfg.key_reg = (uint8_t)v;
        return 0;
    case 'f':
        opt->info.cfg.force = 1U;
        return 0;
    case 'n':
        opt->dry = 1;
        return 0;
    case 'j':
        opt->json = 1;
        return 0;
    case 'c':
        return parse_num("count", optarg, 1UL, 1000000UL, 0, &opt->count) ? 0 : EXIT_USAGE;
    case 't':
        return parse_num("timeout", optarg, 1UL, 86400UL, 0, &opt->timeout_s) ? 0 : EXIT_USAGE;
    case 'i':
        return parse_num("interval", optarg, 1UL, 60000UL, 0, &opt->interval_ms) ? 0 : EXIT_USAGE;
    case 'h':
    case 'V':
        return 0;
    case ':':
        /* ':' comes back because SHORT_OPTS starts with ':' after '+', so a missing value is told
           apart from an unknown option. */
        return usage_error("option %s: needs a value", shown(0, word));
    default:
        return usage_error("unknown option %s", shown(0, word));
    }
}

/* Options in argv[1..argc-1], up to the first word that is not one. */
static int take_options(options_t *opt, int argc, char **argv, int *next)
{
    int c;

    /* Keeps getopt silent; take_option writes every message itself. */
    opterr = 0;
    /* Allows the second call from parse_command_line to scan a fresh array from its start. */
    optind = 0; /* GNU: start afresh */
    while ((c = getopt_long(argc, argv, SHORT_OPTS, long_opts, NULL)) != -1) {
        /* argv[optind - 1] is the word just read, or the one holding the bad option, for the
           message. */
        int ret = take_option(opt, c, argv[optind - 1]);
        if (ret != 0) {
            return ret;
        }
    }
    *next = optind;
    return 0;
}

/* Options before the command, then the command's own words with any options
 * among them (keys -c 1): a word that starts with '-' and a digit is a
 * (negative) value, not an option. On return argv[*cmd] is the command and
 * its *nargs arguments follow it. */
static int parse_command_line(options_t *opt, int argc, char **argv, int *cmd, int *nargs)
{
    /* The option words found after the command, behind a copy of argv[0] in opts[0] because getopt
       skips the first word; argc + 1 slots hold them all and a NULL end. */
    char **opts = calloc((size_t)argc + 1U, sizeof *opts);
    int nopts = 1;
    int kept;
    int next = 0;
    int i;
    int ret;

    if (opts == NULL) {
        return EXIT_USAGE;
    }
    ret = take_options(opt, argc, argv, &next);
    *cmd = next;
    kept = next + 1;
    opts[0] = argv[0];
    /* ret is 0 unless the first pass failed, in which case nothing here runs. */
    for (i = next + 1; ret == 0 && i < argc; i++) {
        const char *w = argv[i];

        /* "-" alone and a minus before a digit stay command words, the latter so parse_num and
           parse_fixed can report a negative value. */
        if (w[0] == '-' && w[1] != '\0' && !(w[1] >= '0' && w[1] <= '9')) {
            opts[nopts++] = argv[i];
            /* A value word goes with its option; when none follows, getopt reports the option as
               missing its value. */
            if (takes_next(w) && i + 1 < argc) {
                opts[nopts++] = argv[++i];
            }
        } else {
            /* Packs the command's words just after argv[cmd] in argv itself; kept never passes i,
               so no word is overwritten before it is read. */
            argv[kept++] = argv[i]; /* the command's words, in order */
        }
    }
    /* The second pass adds to the same opt and seen, so options before and after the command count
       alike. */
    if (ret == 0 && nopts > 1) {
        ret = take_options(opt, nopts, opts, &next);
        /* A word getopt stops at without consuming is reported rather than silently dropped. */
        if (ret == 0 && next < nopts) {
            ret = usage_error("unexpected word %s", shown(0, opts[next]));
        }
    }
    free(opts);
    *nargs = kept - *cmd - 1;
    return ret;
}

/* An option the command does not take is a usage error. */
static int check_options(const options_t *opt, const request_t *rq)
{
    const char *c;

    for (c = opt->seen; *c != '\0'; c++) {
        /* Options given for another command are refused, not ignored: k, c, t, i are only for
           keys. */
        if (rq->op != OP_KEYS && strchr(KEYS_ONLY, *c) != NULL) {
            return usage_error("%s: takes no option -%c (it is for keys)", rq->name, *c);
        }
    }
    if (rq->op == OP_KEYS) {
        /* keys reads the report from the chip, so a recording layer has nothing to give it. */
        if (opt->dry) {
            return usage_error("keys: reads the chip, so it has no dry run");
        }
        if (strchr(opt->seen, 'k') == NULL) {
            return usage_error("keys: give the report register with -k REG");
        }
    }
    return 0;
}

/* The bus and the chip: the device path from -b, or a message. */
static int find_bus(options_t *opt)
{
    int ret;

    /* A bus run needs both -b and -a; -a is tested in seen since any address the user gives is
       nonzero but the zeroed default is not. */
    if (opt->bus_arg == NULL || strchr(opt->seen, 'a') == NULL) {
        return usage_error("give the bus with -b BUS and the chip with -a ADDR (or --dry-run)");
    }
    /* bus_path returns -1 when the argument matches no number, path or adapter name, and another
       non-zero value when a name matches several adapters. */
    ret = bus_path(opt->bus_arg, opt->dev, sizeof opt->dev);
    if (ret != 0) {
        fprintf(stderr, "tovixctl: bus %s: %s ('i2cdetect -l' lists the buses)\n",
                shown(0, opt->bus_arg),
                ret == -1 ? "no such number, path or adapter name"
                          : "more than one adapter has this name");
        return EXIT_BUS;
    }
    return 0;
}

/* The request on the device, or (dev null) its dry run, which log holds
 * already; scroll: each frame in turn, MS apart. Prints the writes as asked. */
static int show_frames(tovix_dev_t *dev, const options_t *opt, request_t *rq, bus_log_t *log)
{
    char msg[512];
    /* A scroll runs once per frame tovix_text_frames gives for the text in the request's width;
       every other command is one frame. */
    size_t frames = rq->op == OP_SCROLL ? tovix_text_frames(rq->text, request_width(rq)) : 1U;

    for (rq->frame = 0U; rq->frame < frames; rq->frame++) {
        if (rq->frame > 0U) {
            (void)request_check(rq, log, msg, sizeof msg); /* the first frame's passed */
            /* A dry run prints all frames at once without waiting. */
            if (dev != NULL) {
                sleep_ms(rq->x);
            }
        }
        if (dev != NULL) {
            int ret = request_run(dev, rq);

            /* A probe that gets no answer is its own result, "no chip answers", with answers false
               in JSON, rather than a general bus error. */
            if (ret != 0 && rq->op == OP_PROBE) {
                if (opt->json) {
                    printf("{\"command\": \"probe\", \"dry_run\": false, \"answers\": false}\n");
                }
                fprintf(stderr, "tovixctl: %s, address 0x%02x: no chip answers (%s)\n",
                        shown(0, opt->dev), opt->info.cfg.addr, strerror(tovix_linux_errno(ret)));
                return EXIT_BUS;
            }
            if (ret != 0) {
                return bus_error(opt, tovix_linux_errno(ret));
            }
        }
        /* Printed after the frame ran, so output shows only what was written, and a failing stdout
           stops the scroll. */
        print_log(opt, rq, log);
        if (output_done(0) != 0) {
            return EXIT_BUS;
        }
    }
    return 0;
}

static int run(options_t *opt, int argc, char **argv)
{
    request_t rq;
    bus_log_t log;
    tovix_dev_t dev;
    char msg[512];
    size_t i;
    int cmd = 0;
    int nargs = 0;
    int ret;

    /* Zeroed so every field parse_request does not set, such as dp, flash, width and zero_pad,
       starts at 0. */
    memset(&rq, 0, sizeof rq);
    ret = parse_command_line(opt, argc, argv, &cmd, &nargs);
    if (ret != 0) {
        return ret;
    }
    /* --help and --version win over everything else once the command line parsed, even with no
       command. */
    if (strchr(opt->seen, 'h') != NULL) {
        usage();
        return 0;
    }
    if (strchr(opt->seen, 'V') != NULL) {
        puts("tovixctl " TOVIX_VERSION_SEMVER);
        return 0;
    }
    if (cmd >= argc) {
        return usage_error("missing command");
    }
    rq.name = argv[cmd];
    /* Linear search; i equal to the table's size after the loop means no match. */
    for (i = 0U; i < sizeof commands / sizeof commands[0]; i++) {
        if (strcmp(commands[i].name, rq.name) == 0) {
            break;
        }
    }
    if (i == sizeof commands / sizeof commands[0]) {
        return usage_error("%s: unknown command", shown(0, rq.name));
    }
    rq.op = commands[i].op;
    /* Counts are checked against the table before any argument is parsed. */
    if (nargs < commands[i].min_args) {
        return usage_error("%s: missing argument", rq.name);
    }
    if (nargs > commands[i].max_args) {
        return usage_error("%s: too many arguments", rq.name);
    }
    ret = check_options(opt, &rq);
    if (ret != 0) {
        return ret;
    }
    /* Passes the words after the command; nargs is within the command's table bounds. */
    if (!parse_request(&rq, &argv[cmd + 1], nargs)) {
        return EXIT_USAGE;
    }
    /* Checked for every command but keys before the bus is opened, so the driver's verdict and,
       for a dry run, the writes are in log first. */
    if (rq.op != OP_KEYS && request_check(&rq, &log, msg, sizeof msg) != 0) {
        fprintf(stderr, "tovixctl: %s\n", msg);
        return EXIT_USAGE;
    }
    /* A dry run never opens a bus, so -b and -a are not needed. */
    if (opt->dry) {
        return show_frames(NULL, opt, &rq, &log);
    }
    ret = find_bus(opt);
    if (ret != 0) {
        return ret;
    }
    /* dev must be filled by find_bus before tovix_init reads it. */
    opt->info.cfg.dev = opt->dev;
    if (tovix_init(&dev, &opt->info) == NULL) {
        return bus_error(opt, errno); /* the Linux layer's open sets it */
    }
    ret = rq.op == OP_KEYS ? watch_keys(&dev, opt) : show_frames(&dev, opt, &rq, &log);
    /* On failure the device is still closed, and its own result is dropped so the first error is
       the one reported. */
    if (ret != 0) {
        (void)tovix_deinit(&dev);
        return ret;
    }
    /* A failed close is also a bus error, reported with its errno. */
    ret = tovix_deinit(&dev);
    return ret != 0 ? bus_error(opt, tovix_linux_errno(ret)) : 0;
}

int main(int argc, char **argv)
{
    options_t opt;
    int ret;
    int out;

    memset(&opt, 0, sizeof opt);
    /* The help's default for -i; count and timeout_s stay 0, meaning no limit. */
    opt.interval_ms = 20UL;
    ret = run(&opt, argc, argv);
    if (ret != 0) {
        (void)fclose(stdout); /* its failure, if any, was already said */
        return ret;
    }
    /* Flushes and closes standard output so a failed write still turns a successful run into
       EXIT_BUS. */
    out = output_done(1);
    return out;
}

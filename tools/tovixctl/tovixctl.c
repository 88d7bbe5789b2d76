/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* tovixctl: the tovix display and keypad controller from the shell, on a
 * Linux i2c-dev bus. Every argument is checked before the bus is opened; a
 * dry run prints the register writes instead. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <getopt.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bus_log.h"
#include "tovix.h"

#define EXIT_BUS   1
#define EXIT_USAGE 2

#define STR_(x) #x
#define STR(x)  STR_(x)
#define VERSION STR(TOVIX_VERSION_MAJOR) "." STR(TOVIX_VERSION_MINOR) "." STR(TOVIX_VERSION_PATCH)

/* The help's numbers and characters are the driver's own (tovix.h). */
static const char usage_head[] =
    "Usage: tovixctl [OPTION]... COMMAND [ARG]...\n"
    "Drive a tovix keypad and LED display controller on a Linux I2C bus.\n"
    "\n"
    "Options:\n"
    "  -b, --bus BUS         I2C bus: a number (1 for /dev/i2c-1) or a device path\n"
    "  -a, --addr ADDR       the chip's 7-bit address, 0x%02x to 0x%02x\n"
    "  -k, --key-reg REG     register of the four-byte key report (keys)\n"
    "  -f, --force           use the address even if a kernel driver holds it\n"
    "  -n, --dry-run         print the register writes instead of using a bus\n"
    "  -c, --count N         keys: stop after N events (default: no limit)\n"
    "  -t, --timeout SEC     keys: stop after SEC seconds (default: no limit)\n"
    "  -i, --interval MS     keys: read the report every MS ms (default 20)\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Commands (positions 0 to %u; numbers in decimal or 0x hex):\n"
    "  str POS TEXT                show TEXT from POS; a '.' is the point before it\n"
    "  char POS CH [dp] [flash]    show one character: %s\n"
    "  digit POS NUM [dp] [flash]  show the digit NUM, 0 to %u\n"
    "  raw POS [BYTE]...           write segment bytes to the display buffer from POS\n"
    "  seg POS SEG on|off          switch segment SEG (0 to %u) of position POS\n"
    "  shift DIR COUNT [cyclic]    shift by COUNT, 0 to %u; DIR 1 is command 0x50, 0 is 0x70\n"
    "  flash-time ON OFF           flash on and off times in ms, 0 to 65535\n"
    "  flash MASK                  flashing positions, bit i for position i, 0 to 0x%x\n"
    "  display MASK                display-control mask, bit i for position i, 0 to 0x%x\n"
    "  reset                       reset the display\n"
    "  test                        run the display test\n"
    "  cmd90 N                     send command 0x90 + N, N 0 to %u\n"
    "  keys                        print key events: key, repeat count, function keys (-k)\n"
    "\n"
    "Exit status: 0 done, 1 bus failure, 2 bad command line.\n";

/* Within a run of consecutive digits in code order. */
static int digit_after(char ch, char prev)
{
    return ch > '0' && ch <= '9' && prev == ch - 1;
}

/* The characters the display shows, in the order of their codes, as the
 * driver's lookup has them: a run of digits as "0-9", the blank as "space". */
static const char *char_set(void)
{
    static char text[4U * TOVIX_CHAR_NONE + 8U];
    char by_code[TOVIX_CHAR_NONE + 1];
    size_t n = 0U;
    int code;
    int c;

    memset(by_code, 0, sizeof by_code);
    for (c = 0xFF; c > 0; c--) { /* the lowest byte of a code wins */
        code = tovix_char_code((char)c);
        if (code != TOVIX_CHAR_NONE) {
            by_code[code] = (char)c;
        }
    }
    for (code = 0; code < TOVIX_CHAR_NONE; code++) {
        char ch = by_code[code];
        char prev = code > 0 ? by_code[code - 1] : '\0';

        if (digit_after(ch, prev) && digit_after(by_code[code + 1], ch)) {
            continue;
        }
        if (ch == ' ') {
            n += (size_t)snprintf(text + n, sizeof text - n, ", space");
        } else {
            n += (size_t)snprintf(text + n, sizeof text - n, "%s%c",
                                  digit_after(ch, prev) ? "-"
                                  : n > 0U              ? " "
                                                        : "",
                                  ch);
        }
    }
    return text;
}

static void usage(void)
{
    printf(usage_head, TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, TOVIX_DIGIT_NUM - 1U, char_set(),
           TOVIX_DIGIT_MAX, TOVIX_SEG_NUM - 1U, TOVIX_DIGIT_NUM - 1U, TOVIX_POS_MASK,
           TOVIX_POS_MASK, TOVIX_CMD90_MAX);
}

/* The commands up to OP_SEG take a position first. */
enum op {
    OP_STR,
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
    OP_KEYS
};

static const struct {
    const char *name;
    enum op op;
    int min_args; /* after the command word */
    int max_args;
} commands[] = {
    {"str", OP_STR, 2, 2},
    {"char", OP_CHAR, 2, 4},
    {"digit", OP_DIGIT, 2, 4},
    {"raw", OP_RAW, 1, 64},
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

/* One driver call, with its arguments checked. */
typedef struct {
    enum op op;
    const char *name;
    uint8_t pos;
    uint8_t a; /* digit, segment, direction, count */
    uint8_t dp;
    uint8_t flash;
    uint8_t on; /* segment on, cyclic shift */
    char ch;
    const char *text;
    uint16_t x; /* on time, masks */
    uint16_t y; /* off time */
    uint8_t buf[TOVIX_DIGIT_NUM];
    uint8_t len;
} request_t;

typedef struct {
    const char *dev;
    tovix_plfm_init_info_t info;
    int dry;
    int have_addr;
    int have_key_reg;
    unsigned long count;
    unsigned long timeout_s;
    unsigned long interval_ms;
} options_t;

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

/* Strict number: decimal digits, or 0x and hex digits; nothing else. Prints
 * "<what> <text>: ..." and returns 0 when it is not a number in lo..hi. */
static int parse_num(const char *what, const char *text, unsigned long lo, unsigned long hi,
                     int hex, unsigned long *out)
{
    const char *p = text;
    unsigned long base = 10UL;
    unsigned long v = 0UL;
    int over = 0;

    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16UL;
        p += 2;
    }
    if (*p == '\0') {
        fprintf(stderr, "tovixctl: %s %s: not a number\n", what, text);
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
            fprintf(stderr, "tovixctl: %s %s: not a number\n", what, text);
            return 0;
        }
        if (v > (hi - d) / base) {
            over = 1;
        } else {
            v = v * base + d;
        }
    }
    if (over || v < lo || v > hi) {
        if (!hex) {
            fprintf(stderr, "tovixctl: %s %s: must be %lu to %lu\n", what, text, lo, hi);
        } else if (lo == 0UL) {
            fprintf(stderr, "tovixctl: %s %s: must be 0 to 0x%lx\n", what, text, hi);
        } else {
            fprintf(stderr, "tovixctl: %s %s: must be 0x%02lx to 0x%02lx\n", what, text, lo, hi);
        }
        return 0;
    }
    *out = v;
    return 1;
}

static int parse_u8(const char *what, const char *text, unsigned long hi, uint8_t *out)
{
    unsigned long v;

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
        if (strcmp(words[i], "dp") == 0 && rq->dp == 0U) {
            rq->dp = 1U;
        } else if (strcmp(words[i], "flash") == 0 && rq->flash == 0U) {
            rq->flash = 1U;
        } else {
            fprintf(stderr, "tovixctl: %s: unknown or repeated flag '%s' (dp, flash)\n", rq->name,
                    words[i]);
            return 0;
        }
    }
    return 1;
}

static int parse_request(request_t *rq, char **args, int n)
{
    unsigned long v;
    int i;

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
    case OP_CHAR:
        if (strlen(args[0]) != 1U) {
            fprintf(stderr, "tovixctl: character \"%s\": must be one character\n", args[0]);
            return 0;
        }
        rq->ch = args[0][0];
        return parse_flags(rq, &args[1], n - 1);
    case OP_DIGIT:
        return parse_u8("digit", args[0], TOVIX_DIGIT_MAX, &rq->a) &&
               parse_flags(rq, &args[1], n - 1);
    case OP_RAW:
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
            fprintf(stderr, "tovixctl: seg: '%s': must be on or off\n", args[1]);
            return 0;
        }
        rq->on = strcmp(args[1], "on") == 0 ? 1U : 0U;
        return 1;
    case OP_SHIFT:
        if (!parse_u8("direction", args[0], 1UL, &rq->dp) ||
            !parse_u8("count", args[1], TOVIX_DIGIT_NUM - 1U, &rq->a)) {
            return 0;
        }
        if (n == 3 && strcmp(args[2], "cyclic") != 0) {
            fprintf(stderr, "tovixctl: shift: unknown flag '%s' (cyclic)\n", args[2]);
            return 0;
        }
        rq->on = n == 3 ? 1U : 0U;
        return 1;
    case OP_FLASH_TIME:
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
        if (!parse_num("mask", args[0], 0UL, TOVIX_POS_MASK, 1, &v)) {
            return 0;
        }
        rq->x = (uint16_t)v;
        return 1;
    case OP_CMD90:
        return parse_u8("count", args[0], TOVIX_CMD90_MAX, &rq->a);
    case OP_RESET:
    case OP_TEST:
    case OP_KEYS:
        return 1;
    }
    return 0;
}

static int run_request(tovix_dev_t *dev, const request_t *rq)
{
    switch (rq->op) {
    case OP_STR:
        return tovix_digitron_disp_str(dev, rq->pos, rq->text);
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

    memset(&info, 0, sizeof info);
    info.dry.log = log;
    info.dry.addr = TOVIX_ADDR_MIN;
    bus_log_reset(log, 0U, 0);
    if (tovix_init(&dev, &info) == NULL) {
        return TOVIX_ERR_PARAM;
    }
    ret = run_request(&dev, rq);
    (void)tovix_deinit(&dev);
    return ret;
}

/* The text's first n bytes shown from the request's position, dry. */
static int dry_prefix(const request_t *rq, char *scratch, size_t n, bus_log_t *log)
{
    request_t part = *rq;

    memcpy(scratch, rq->text, n);
    scratch[n] = '\0';
    part.text = scratch;
    return dry_run(&part, log);
}

/* What the driver makes of a text, found by dry runs alone (it has the
 * rules: characters, points, the last position). The shortest prefix that
 * the driver treats as the whole text is what it takes of it: a refused
 * character is the prefix's last byte, and bytes past the prefix would not be
 * shown. Both properties hold for every longer prefix, so a bisection finds
 * it. Returns the prefix length; *ret is the whole text's result. */
static size_t text_taken(const request_t *rq, bus_log_t *whole, int *ret)
{
    size_t len = strlen(rq->text);
    size_t lo = 0U;
    size_t hi = len;
    char *scratch = malloc(len + 1U);
    bus_log_t part;

    *ret = dry_run(rq, whole);
    if (scratch == NULL) {
        return len;
    }
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2U;
        int r = dry_prefix(rq, scratch, mid, &part);

        if (r == *ret && bus_log_same(&part, whole)) {
            hi = mid;
        } else {
            lo = mid + 1U;
        }
    }
    free(scratch);
    return lo;
}

/* Checks a request on the recording layer, naming what the driver refuses. */
static int check_request(const request_t *rq, bus_log_t *log)
{
    size_t taken;
    int ret;

    if (rq->op != OP_STR) {
        ret = dry_run(rq, log);
        if (ret == TOVIX_ERR_PARAM) {
            fprintf(stderr, "tovixctl: character '%c': not on the display (%s)\n", rq->ch,
                    char_set());
        }
        return ret;
    }
    taken = text_taken(rq, log, &ret);
    if (ret == TOVIX_ERR_PARAM) {
        fprintf(stderr, "tovixctl: character '%c': not on the display (%s)\n",
                taken > 0U ? rq->text[taken - 1U] : '?', char_set());
        return ret;
    }
    if (ret == 0 && taken < strlen(rq->text)) {
        fprintf(stderr, "tovixctl: text \"%s\": does not fit in positions %u to %u\n", rq->text,
                rq->pos, TOVIX_DIGIT_NUM - 1U);
        return TOVIX_ERR_PARAM;
    }
    return ret;
}

static void print_log(const bus_log_t *log)
{
    uint8_t n;
    uint8_t i;

    for (n = 0U; n < log->count && n < BUS_LOG_WRITES; n++) {
        printf("write 0x%02x:", log->w[n].reg);
        for (i = 0U; i < log->w[n].len; i++) {
            printf(" %02x", log->w[n].buf[i]);
        }
        putchar('\n');
    }
}

static int bus_error(const char *dev, int err)
{
    fprintf(stderr, "tovixctl: %s: %s\n", dev, strerror(err));
    return EXIT_BUS;
}

/* Prints one key event and counts it in the unsigned long its argument points to. */
static void print_key(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    unsigned long *seen = p_arg;

    printf("key %u repeat %u funkeys 0x%02x\n", key_val, repeat_cnt, funkey_val);
    fflush(stdout);
    (*seen)++;
}

static double now_s(void)
{
    struct timespec ts;

    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static int watch_keys(tovix_dev_t *dev, const options_t *opt)
{
    unsigned long seen = 0UL;
    double end = now_s() + (double)opt->timeout_s;
    struct timespec pause;

    pause.tv_sec = (time_t)(opt->interval_ms / 1000UL);
    pause.tv_nsec = (long)(opt->interval_ms % 1000UL) * 1000000L;
    (void)tovix_key_cb_set(dev, print_key, &seen);
    for (;;) {
        int ret = tovix_linux_poll(&dev->plfm.bus);
        if (ret < 0) {
            return ret;
        }
        if ((opt->count != 0UL && seen >= opt->count) ||
            (opt->timeout_s != 0UL && now_s() >= end)) {
            return 0;
        }
        (void)nanosleep(&pause, NULL);
    }
}

static int parse_options(options_t *opt, int argc, char **argv)
{
    static const struct option long_opts[] = {{"bus", required_argument, NULL, 'b'},
                                              {"addr", required_argument, NULL, 'a'},
                                              {"key-reg", required_argument, NULL, 'k'},
                                              {"force", no_argument, NULL, 'f'},
                                              {"dry-run", no_argument, NULL, 'n'},
                                              {"count", required_argument, NULL, 'c'},
                                              {"timeout", required_argument, NULL, 't'},
                                              {"interval", required_argument, NULL, 'i'},
                                              {"help", no_argument, NULL, 'h'},
                                              {"version", no_argument, NULL, 'V'},
                                              {NULL, 0, NULL, 0}};
    static char dev_path[32];
    unsigned long v;
    int c;

    /* Options may follow the command too (keys -c 1); its arguments never
     * start with '-'. */
    while ((c = getopt_long(argc, argv, "b:a:k:fnc:t:i:hV", long_opts, NULL)) != -1) {
        switch (c) {
        case 'b':
            if (optarg[0] == '/') {
                opt->dev = optarg;
            } else if (parse_num("bus", optarg, 0UL, 0xFFFFUL, 0, &v)) {
                (void)snprintf(dev_path, sizeof dev_path, "/dev/i2c-%lu", v);
                opt->dev = dev_path;
            } else {
                return EXIT_USAGE;
            }
            break;
        case 'a':
            if (!parse_num("address", optarg, TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, 1, &v)) {
                return EXIT_USAGE;
            }
            opt->info.cfg.addr = (uint8_t)v;
            opt->have_addr = 1;
            break;
        case 'k':
            if (!parse_num("key register", optarg, 0UL, 0xFFUL, 1, &v)) {
                return EXIT_USAGE;
            }
            opt->info.cfg.key_reg = (uint8_t)v;
            opt->have_key_reg = 1;
            break;
        case 'f':
            opt->info.cfg.force = 1U;
            break;
        case 'n':
            opt->dry = 1;
            break;
        case 'c':
            if (!parse_num("count", optarg, 1UL, 1000000UL, 0, &opt->count)) {
                return EXIT_USAGE;
            }
            break;
        case 't':
            if (!parse_num("timeout", optarg, 1UL, 86400UL, 0, &opt->timeout_s)) {
                return EXIT_USAGE;
            }
            break;
        case 'i':
            if (!parse_num("interval", optarg, 1UL, 60000UL, 0, &opt->interval_ms)) {
                return EXIT_USAGE;
            }
            break;
        case 'h':
            usage();
            exit(0);
        case 'V':
            puts("tovixctl " VERSION);
            exit(0);
        default:
            fputs("Try 'tovixctl --help' for more information.\n", stderr);
            return EXIT_USAGE;
        }
    }
    return 0;
}

int main(int argc, char **argv)
{
    options_t opt;
    request_t rq;
    bus_log_t log;
    tovix_dev_t dev;
    size_t i;
    int nargs;
    int ret;

    memset(&opt, 0, sizeof opt);
    memset(&rq, 0, sizeof rq);
    opt.interval_ms = 20UL;
    ret = parse_options(&opt, argc, argv);
    if (ret != 0) {
        return ret;
    }
    if (optind >= argc) {
        return usage_error("missing command");
    }
    rq.name = argv[optind];
    for (i = 0U; i < sizeof commands / sizeof commands[0]; i++) {
        if (strcmp(commands[i].name, rq.name) == 0) {
            break;
        }
    }
    if (i == sizeof commands / sizeof commands[0]) {
        return usage_error("%s: unknown command", rq.name);
    }
    rq.op = commands[i].op;
    nargs = argc - optind - 1;
    if (nargs < commands[i].min_args) {
        return usage_error("%s: missing argument", rq.name);
    }
    if (nargs > commands[i].max_args) {
        return usage_error("%s: too many arguments", rq.name);
    }
    if (!parse_request(&rq, &argv[optind + 1], nargs)) {
        return EXIT_USAGE;
    }

    if (rq.op == OP_KEYS) {
        if (opt.dry) {
            return usage_error("keys: reads the chip, so it has no dry run");
        }
        if (!opt.have_key_reg) {
            return usage_error("keys: give the report register with -k REG");
        }
    } else if (check_request(&rq, &log) != 0) {
        return EXIT_USAGE;
    }
    if (opt.dry) {
        print_log(&log);
        return 0;
    }
    if (opt.dev == NULL || !opt.have_addr) {
        return usage_error("give the bus with -b BUS and the chip with -a ADDR (or --dry-run)");
    }

    opt.info.cfg.dev = opt.dev;
    if (tovix_init(&dev, &opt.info) == NULL) {
        return bus_error(opt.dev, errno); /* the Linux layer's open sets it */
    }
    ret = rq.op == OP_KEYS ? watch_keys(&dev, &opt) : run_request(&dev, &rq);
    if (ret != 0) {
        (void)tovix_deinit(&dev);
        return bus_error(opt.dev, tovix_linux_errno(ret));
    }
    ret = tovix_deinit(&dev);
    return ret != 0 ? bus_error(opt.dev, tovix_linux_errno(ret)) : 0;
}

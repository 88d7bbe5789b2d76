/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The bytes and refusals the MicroPython module must give, made by the C
 * driver. Each call of the Python API in the grid below is checked and run as
 * the CPython package runs it: its own argument checks (src/_tovix.c and
 * tovix/__init__.py, their messages formatted alike), then the request checks
 * and messages of tools/common on the recording layer. One JSON line a vector:
 * the call, the writes it makes and what it raises or returns. An accepted call
 * is also run once per write with that write failing: the writes up to and
 * including it, then BusError, and nothing after.
 *
 * number() of a float is worked out twice, in double precision as the driver
 * computes it and in single precision as a port with 32-bit floats (the
 * RP2040's MicroPython) computes the same steps; the vectors whose outcome
 * differs are flagged.
 *
 *   tovix_mp_vectors ALL.jsonl FLOAT.jsonl
 */
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bus_log.h"
#include "request.h"
#include "text.h"
#include "tovix.h"
#include "tovix_text.h"
#include "version.h"

#define MSG_MAX    512
#define ARGS_MAX   6
#define FRAMES_MAX 24
/* Room for the writes of FRAMES_MAX requests at TOVIX_DIGIT_NUM writes each; outcome_t sizes its
   write array with it. */
#define WRITES_MAX (FRAMES_MAX * TOVIX_DIGIT_NUM)
/* put() exits with status 2 instead of cutting a line that would reach this size. */
#define LINE_MAX   65536
#define ADDRESS    0x24 /* the chip's address when a vector names none */

/* ---- Python values, as the calls give them ---- */

enum kind { K_INT, K_FLOAT, K_STR, K_BOOL, K_NONE, K_BYTES, K_BYTEARRAY, K_LIST, K_SET };

/* One struct stands for every Python kind; k says which fields hold the value. s and items point
   at the caller's storage and are never copied, so the literals and static arrays they name must
   outlive the call. */
typedef struct val {
    enum kind k;
    long long i; /* int, bool */
    double f;
    const char *s; /* str (UTF-8), bytes */
    size_t n;      /* bytes of s; items of a list or set */
    const struct val *items;
} val_t;

static val_t vi(long long i)
{
    val_t v = {K_INT, i, 0.0, NULL, 0U, NULL};
    return v;
}

static val_t vf(double f)
{
    val_t v = {K_FLOAT, 0, f, NULL, 0U, NULL};
    return v;
}

static val_t vb(int b)
{
    /* Any nonzero b is stored as 1, matching how the JSON and py_str print a bool. */
    val_t v = {K_BOOL, b != 0, 0.0, NULL, 0U, NULL};
    return v;
}

static val_t vnone(void)
{
    val_t v = {K_NONE, 0, 0.0, NULL, 0U, NULL};
    return v;
}

/* A str of n bytes of UTF-8 (it may hold a NUL). */
static val_t vsn(const char *s, size_t n)
{
    val_t v = {K_STR, 0, 0.0, s, n, NULL};
    return v;
}

static val_t vs(const char *s)
{
    return vsn(s, strlen(s));
}

static val_t vbytes(enum kind k, const char *s, size_t n)
{
    val_t v = {k, 0, 0.0, s, n, NULL};
    return v;
}

static val_t vlist(enum kind k, const val_t *items, size_t n)
{
    val_t v = {k, 0, 0.0, NULL, n, items};
    return v;
}

/* The table is indexed by enum kind, so its order must follow the enum's. */
static const char *type_name(const val_t *v)
{
    static const char *const names[] = {"int",   "float",     "str",  "bool", "NoneType",
                                        "bytes", "bytearray", "list", "set"};
    return names[v->k];
}

/* Python truth: numbers are true when nonzero (a NaN float counts as true, since NaN != 0.0), None
   is false, and a str, bytes, list or set is true when non-empty. */
static int truthy(const val_t *v)
{
    switch (v->k) {
    case K_INT:
    case K_BOOL:
        return v->i != 0;
    case K_FLOAT:
        return v->f != 0.0;
    case K_NONE:
        return 0;
    default:
        return v->n != 0U;
    }
}

/* Python's repr() of a float: the shortest text that reads back as it, in
 * positional form from 1e-4 to below 1e16, else with an exponent. */
static void float_repr(double f, char *out, size_t size)
{
    char buf[40];
    char digits[24];
    size_t nd = 0U;
    int p;
    int exp;
    const char *at;

    if (isnan(f)) {
        (void)snprintf(out, size, "nan");
        return;
    }
    if (isinf(f)) {
        (void)snprintf(out, size, "%sinf", f < 0 ? "-" : "");
        return;
    }
    if (f == 0.0) {
        (void)snprintf(out, size, "%s0.0", signbit(f) ? "-" : "");
        return;
    }
    /* Tries 1 to 17 significant digits and keeps the first text that strtod reads back as the same
       double; 17 digits always round-trip a double, so the loop always breaks. For 0.1, "%.0e"
       already gives "1e-01", which reads back exactly. */
    for (p = 1; p <= 17; p++) {
        (void)snprintf(buf, sizeof buf, "%.*e", p - 1, f);
        if (strtod(buf, NULL) == f) {
            break;
        }
    }
    /* Collects the mantissa digits before the 'e', skipping the sign and the decimal point. */
    for (at = buf; *at != 'e'; at++) {
        if (*at >= '0' && *at <= '9') {
            digits[nd++] = *at;
        }
    }
    exp = atoi(at + 1);
    /* Trailing zeros are dropped but one digit is always kept, so 100.0 leaves digits "1" with
       exponent 2. */
    while (nd > 1U && digits[nd - 1U] == '0') {
        nd--;
    }
    digits[nd] = '\0';
    /* Exponent form as Python writes it: 1e16 becomes "1e+16" and 1.5e-05 keeps a two-digit
       exponent. */
    if (exp < -4 || exp >= 16) {
        (void)snprintf(out, size, "%s%c%s%se%c%02d", f < 0 ? "-" : "", digits[0],
                       nd > 1U ? "." : "", digits + 1, exp < 0 ? '-' : '+', abs(exp));
    } else if (exp >= 0) {
        /* Positional with a non-negative exponent: the integer part is the first exp+1 digits
           padded with zeros. For 1234.5 (digits "12345", exp 3) this gives "1234.5"; for 100.0
           (digits "1", exp 2) it gives "100.0". */
        char ip[24];
        size_t k;

        for (k = 0U; k <= (size_t)exp; k++) {
            ip[k] = k < nd ? digits[k] : '0';
        }
        ip[k] = '\0';
        (void)snprintf(out, size, "%s%s.%s", f < 0 ? "-" : "", ip,
                       nd > (size_t)exp + 1U ? digits + exp + 1 : "0");
    } else {
        (void)snprintf(out, size, "%s0.%.*s%s", f < 0 ? "-" : "", -exp - 1, "0000", digits);
    }
}

/* Python's str() of an int, a bool or a float. */
static const char *py_str(const val_t *v, char *buf, size_t size)
{
    /* For a small negative exponent the text is "0.", then -exp-1 zeros (at most three, taken from
       "0000"), then the digits; 0.005 (digits "5", exp -3) gives "0.005". */
    if (v->k == K_FLOAT) {
        float_repr(v->f, buf, size);
    } else if (v->k == K_BOOL) {
        (void)snprintf(buf, size, "%s", v->i ? "True" : "False");
    } else {
        (void)snprintf(buf, size, "%lld", v->i);
    }
    /* Returns the caller's buffer so the text can be used inside an expression, as in the message
       calls. */
    return buf;
}

/* ---- A line of JSON ---- */

static char line[LINE_MAX];
static size_t used;

/* Appends formatted text to the shared line at used; emit sets used back to 0 before each vector,
   so a line is built only by consecutive calls. */
static void put(const char *fmt, ...)
{
    va_list ap;
    int n;

    va_start(ap, fmt);
    n = vsnprintf(line + used, sizeof line - used, fmt, ap);
    va_end(ap);
    if (n < 0 || (size_t)n >= sizeof line - used) {
        fprintf(stderr, "vectors: a line longer than %u bytes\n", (unsigned)LINE_MAX);
        exit(2);
    }
    used += (size_t)n;
}

static void put_str(const char *s, size_t n)
{
    size_t i;

    put("\"");
    for (i = 0U; i < n; i++) {
        const unsigned char c = (unsigned char)s[i];

        if (c == '"' || c == '\\') {
            put("\\%c", c);
        } else if (c < 0x20U || c == 0x7FU) {
            put("\\u%04x", c);
        } else {
            put("%c", c); /* UTF-8 as it is */
        }
    }
    put("\"");
}

/* Lower-case hex, two digits a byte, with no separator; the bytes 0x3f, 0x06 give "3f06". */
static void put_hex(const uint8_t *b, size_t n)
{
    size_t i;

    put("\"");
    for (i = 0U; i < n; i++) {
        put("%02x", b[i]);
    }
    put("\"");
}

/* Writes one Python value as JSON. A bytes or bytearray becomes an object keyed by its type name.
   A set becomes {"set": [...]} in the order its items were given, and a list becomes a plain
   array. */
static void put_val(const val_t *v)
{
    char text[40];
    size_t i;

    switch (v->k) {
    case K_INT:
        put("%lld", v->i);
        break;
    case K_BOOL:
        put("%s", v->i ? "true" : "false");
        break;
    case K_NONE:
        put("null");
        break;
    case K_STR:
        put_str(v->s, v->n);
        break;
    case K_FLOAT: {
        /* The text a user types, and the bits it must read as in double and in
         * single precision (a port's parser is checked with them). */
        double d;
        float f;
        uint64_t db;
        uint32_t fb;

        /* The text written is the repr; the bit patterns come from reading that same text back, so
           they describe what a parser makes of the text rather than the stored double. */
        float_repr(v->f, text, sizeof text);
        d = strtod(text, NULL);
        f = strtof(text, NULL);
        memcpy(&db, &d, sizeof db);
        memcpy(&fb, &f, sizeof fb);
        put("{\"float\": \"%s\", \"d\": \"%016llx\", \"f\": \"%08lx\"}", text,
            (unsigned long long)db, (unsigned long)fb);
        break;
    }
    case K_BYTES:
    case K_BYTEARRAY:
        put("{\"%s\": ", type_name(v));
        put_hex((const uint8_t *)v->s, v->n);
        put("}");
        break;
    case K_LIST:
    case K_SET:
        put(v->k == K_SET ? "{\"set\": [" : "[");
        for (i = 0U; i < v->n; i++) {
            put(i > 0U ? ", " : "");
            put_val(&v->items[i]);
        }
        put(v->k == K_SET ? "]}" : "]");
        break;
    }
}

/* ---- A call ---- */

typedef struct {
    const char *name;
    val_t v;
} kw_t;

typedef struct {
    const char *fn; /* a method of Chip; "Chip"; or a function of the module */
    int nargs;
    val_t args[ARGS_MAX];
    int nkw;
    kw_t kw[ARGS_MAX];
} call_t;

/* Packs nargs positional values, each passed as a val_t, with no keywords; nargs must not exceed
   ARGS_MAX. */
static call_t call(const char *fn, int nargs, ...)
{
    call_t c;
    va_list ap;
    int i;

    memset(&c, 0, sizeof c);
    c.fn = fn;
    c.nargs = nargs;
    va_start(ap, nargs);
    for (i = 0; i < nargs; i++) {
        c.args[i] = va_arg(ap, val_t);
    }
    va_end(ap);
    return c;
}

/* Appends one keyword and returns the call by value, so with() calls nest. The names written
   follow the order they were added. */
static call_t with(call_t c, const char *name, val_t v)
{
    c.kw[c.nkw].name = name;
    c.kw[c.nkw].v = v;
    c.nkw++;
    return c;
}

/* The argument of the parameter named, given by position (its place in
 * params) or by name; null when left out. */
static const val_t *arg(const call_t *c, const char *const *params, const char *name)
{
    int i;

    for (i = 0; params[i] != NULL; i++) {
        if (strcmp(params[i], name) == 0 && i < c->nargs) {
            return &c->args[i];
        }
    }
    for (i = 0; i < c->nkw; i++) {
        if (strcmp(c->kw[i].name, name) == 0) {
            return &c->kw[i].v;
        }
    }
    return NULL;
}

/* ---- What a call does: refused by its argument checks, or requests to make ---- */

enum ret { R_NONE, R_TRUE, R_INT, R_STR };

/* The outcome of the argument checks. Either type and msg name a refusal, or rq[0..n) are the
   requests to run and ret says what the call returns. For number() of a float, shown keeps the
   repr, and the request's text points into it, so a copy of the plan still points at this plan's
   shown. */
typedef struct {
    const char *type; /* an exception raised before any request; null when none */
    char msg[MSG_MAX];
    request_t rq[FRAMES_MAX];
    int n;
    enum ret ret;
    long long ret_i;
    const char *ret_s;
    int is_float;   /* number() of a float */
    double real;    /* its value */
    char shown[48]; /* its repr */
} plan_t;

/* Records the exception and formats its message, then returns 0 so a check can end with return
   refuse(...). */
static int refuse(plan_t *p, const char *type, const char *fmt, ...)
{
    va_list ap;

    p->type = type;
    va_start(ap, fmt);
    (void)vsnprintf(p->msg, sizeof p->msg, fmt, ap);
    va_end(ap);
    return 0;
}

/* The CPython package's int argument: an int (a bool is one) in lo..hi, or
 * TypeError, or ValueError with tovixctl's range message. */
static int get_num(plan_t *p, const val_t *v, const char *what, unsigned long lo, unsigned long hi,
                   int hex, unsigned long *out)
{
    char text[64];
    char shown[64];

    if (v->k != K_INT && v->k != K_BOOL) {
        return refuse(p, "TypeError", "%s: must be an int, not %s", what, type_name(v));
    }
    if (v->i < (long long)lo || v->i > (long long)hi) {
        (void)text_shown(py_str(v, text, sizeof text), shown, sizeof shown);
        p->type = "ValueError";
        request_range_msg(p->msg, sizeof p->msg, what, shown, v->i < 0, lo, hi, hex);
        return 0;
    }
    *out = (unsigned long)v->i;
    return 1;
}

static int get_u8(plan_t *p, const val_t *v, const char *what, unsigned long hi, uint8_t *out)
{
    unsigned long n;

    if (!get_num(p, v, what, 0UL, hi, 0, &n)) {
        return 0;
    }
    *out = (uint8_t)n;
    return 1;
}

static int get_pos(plan_t *p, const val_t *v, uint8_t *pos)
{
    /* An omitted position leaves *pos as it was; every caller zeroes the request first, so the
       default is 0. */
    return v == NULL || get_u8(p, v, "position", TOVIX_DIGIT_NUM - 1U, pos);
}

/* width=None or 1 to the positions left from pos. */
static int get_width(plan_t *p, const val_t *v, uint8_t pos, uint8_t *width)
{
    /* None or an omitted width leaves *width at 0 from the caller's memset. The range check comes
       first, so at pos 0 a width of 13 gets the range message. A width of 0 passes that check (lo
       is 0) and gets its own message. */
    if (v == NULL || v->k == K_NONE) {
        return 1;
    }
    if (!get_u8(p, v, "width", TOVIX_DIGIT_NUM - pos, width)) {
        return 0;
    }
    if (*width == 0U) {
        return refuse(p, "ValueError", "width 0: must be 1 to %u", TOVIX_DIGIT_NUM - pos);
    }
    return 1;
}

/* A str argument that C reads up to its first NUL: refused when it holds one. */
static int no_nul(plan_t *p, const val_t *v, const char *what)
{
    /* strlen stops at the first NUL, so a str holding one is shorter by strlen than by its byte
       count; this relies on s being NUL-terminated after n bytes, as literals are. */
    if (strlen(v->s) != v->n) {
        return refuse(p, "ValueError", "%s: embedded null character", what);
    }
    return 1;
}

/* Appends a zeroed request at index n and returns it for its fields to be set. */
static request_t *one(plan_t *p, enum op op, const char *name)
{
    request_t *rq = &p->rq[p->n++];

    memset(rq, 0, sizeof *rq);
    rq->op = op;
    rq->name = name;
    return rq;
}

/* A set of positions as a mask, iterated as Python iterates it. */
static int get_positions(plan_t *p, const val_t *v, uint16_t *mask)
{
    size_t i;
    uint8_t pos;

    *mask = 0U;
    /* Iterating an empty str yields nothing, so it gives an empty mask. Any other str fails on its
       first item, which is a str. */
    if (v->k == K_STR) {
        if (v->n == 0U) {
            return 1;
        }
        return refuse(p, "TypeError", "position: must be an int, not str");
    }
    /* A bytes or bytearray iterates as ints 0 to 255, each checked as a position. */
    if (v->k == K_BYTES || v->k == K_BYTEARRAY) {
        for (i = 0U; i < v->n; i++) {
            val_t item = vi((unsigned char)v->s[i]);

            if (!get_u8(p, &item, "position", TOVIX_DIGIT_NUM - 1U, &pos)) {
                return 0;
            }
            *mask = (uint16_t)(*mask | (1U << pos));
        }
        return 1;
    }
    if (v->k != K_LIST && v->k != K_SET) {
        return refuse(p, "TypeError", "positions: must be an iterable of ints");
    }
    /* Items are checked in their given order and the first bad one is refused. A repeat sets the
       same bit, so [3, 3, 8] gives 0x108. */
    for (i = 0U; i < v->n; i++) {
        if (!get_u8(p, &v->items[i], "position", TOVIX_DIGIT_NUM - 1U, &pos)) {
            return 0;
        }
        *mask = (uint16_t)(*mask | (1U << pos));
    }
    return 1;
}

/* Characters of a str (code points), as len() counts them. */
static size_t code_points(const val_t *v)
{
    size_t i;
    size_t n = 0U;

    for (i = 0U; i < v->n; i++) {
        /* Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "é", two bytes,
           counts as one. */
        n += ((unsigned char)v->s[i] & 0xC0U) != 0x80U;
    }
    return n;
}

/* Parameter names of each call in positional order, NULL-terminated, for arg() to map positions to
   names. */
static const char *const P_TEXT[] = {"text", "pos", NULL};
static const char *const P_CHAR[] = {"pos", "ch", "dot", "flash", NULL};
static const char *const P_DIGIT[] = {"pos", "n", "dot", "flash", NULL};
static const char *const P_RAW[] = {"pos", "data", NULL};
static const char *const P_SEG[] = {"pos", "seg", "on", NULL};
static const char *const P_SHIFT[] = {"direction", "count", "cyclic", NULL};
static const char *const P_FLASH_TIME[] = {"on_ms", "off_ms", NULL};
static const char *const P_POSITIONS[] = {"positions", NULL};
static const char *const P_CMD90[] = {"n", NULL};
static const char *const P_NUMBER[] = {"value", "decimals", "pos", "width", "zero_pad", NULL};
static const char *const P_FRAME[] = {"text", "index", "pos", "width", NULL};
static const char *const P_MARQUEE[] = {"text", "pos", "width", "delay", NULL};
static const char *const P_FRAMES[] = {"text", "width", NULL};
static const char *const P_CHIP[] = {"address", "key_register", NULL};

static void plan_text(plan_t *p, const call_t *c)
{
    const val_t *text = arg(c, P_TEXT, "text");
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* The checks run as type, then NUL, then position, and the first failure is the one reported;
       a None text with pos 12 is refused as a TypeError. */
    if (text->k != K_STR) {
        (void)refuse(p, "TypeError", "text: must be a str, not %s", type_name(text));
        return;
    }
    if (!no_nul(p, text, "text") || !get_pos(p, arg(c, P_TEXT, "pos"), &rq.pos)) {
        return;
    }
    rq.op = OP_STR;
    rq.name = "text";
    rq.text = text->s;
    p->rq[p->n++] = rq;
}

static void plan_one_position(plan_t *p, const call_t *c, enum op op)
{
    /* char() and digit() share this path and differ only in the value's parameter name and check.
       The position is checked before the value. */
    const char *const *params = op == OP_DIGIT ? P_DIGIT : P_CHAR;
    const val_t *value = arg(c, params, op == OP_DIGIT ? "n" : "ch");
    const val_t *dot = arg(c, params, "dot");
    const val_t *flash = arg(c, params, "flash");
    request_t rq;

    memset(&rq, 0, sizeof rq);
    if (!get_pos(p, arg(c, params, "pos"), &rq.pos)) {
        return;
    }
    rq.op = op;
    /* dot and flash follow Python truth and are 0 when omitted, so dot=2 counts as set. */
    rq.dp = (uint8_t)(dot != NULL && truthy(dot));
    rq.flash = (uint8_t)(flash != NULL && truthy(flash));
    if (op == OP_DIGIT) {
        rq.name = "digit";
        if (!get_u8(p, value, "digit", TOVIX_DIGIT_MAX, &rq.a)) {
            return;
        }
    } else {
        char shown[128];

        rq.name = "char";
        if (value->k != K_STR) {
            (void)refuse(p, "TypeError", "char: must be a str, not %s", type_name(value));
            return;
        }
        rq.text = value->s;
        /* Both the code-point count and text_chars must give one, so "1." (two code points) and ""
           are refused. On success the first byte is stored as ch. */
        if (code_points(value) != 1U || text_chars(rq.text) != 1U) {
            (void)refuse(p, "ValueError", "character \"%s\": must be one character",
                         text_shown(rq.text, shown, sizeof shown));
            return;
        }
        rq.ch = rq.text[0];
    }
    p->rq[p->n++] = rq;
}

static void plan_raw(plan_t *p, const call_t *c)
{
    const val_t *data = arg(c, P_RAW, "data");
    request_t rq;

    memset(&rq, 0, sizeof rq);
    if (!get_pos(p, arg(c, P_RAW, "pos"), &rq.pos)) {
        return;
    }
    /* At most the positions left from pos: data of n bytes fits when n <= TOVIX_DIGIT_NUM - pos. */
    if (data->n > (size_t)(TOVIX_DIGIT_NUM - rq.pos)) {
        (void)refuse(p, "ValueError", "raw: %zu bytes from position %u: at most %u", data->n,
                     rq.pos, TOVIX_DIGIT_NUM - rq.pos);
        return;
    }
    memcpy(rq.buf, data->s, data->n);
    rq.len = (uint8_t)data->n;
    rq.op = OP_RAW;
    rq.name = "raw";
    p->rq[p->n++] = rq;
}

static void plan_segment(plan_t *p, const call_t *c)
{
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* Position first, then the segment in 0 to TOVIX_SEG_NUM - 1. on takes Python truth and must
       be given. */
    if (!get_pos(p, arg(c, P_SEG, "pos"), &rq.pos) ||
        !get_u8(p, arg(c, P_SEG, "seg"), "segment", TOVIX_SEG_NUM - 1U, &rq.a)) {
        return;
    }
    rq.op = OP_SEG;
    rq.name = "seg";
    rq.on = (uint8_t)truthy(arg(c, P_SEG, "on"));
    p->rq[p->n++] = rq;
}

static void plan_shift(plan_t *p, const call_t *c)
{
    const val_t *cyclic = arg(c, P_SHIFT, "cyclic");
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* The direction (0 or 1) goes in dp, the count in a and cyclic in on; the direction is checked
       first. */
    if (!get_u8(p, arg(c, P_SHIFT, "direction"), "direction", 1UL, &rq.dp) ||
        !get_u8(p, arg(c, P_SHIFT, "count"), "count", TOVIX_DIGIT_NUM - 1U, &rq.a)) {
        return;
    }
    rq.op = OP_SHIFT;
    rq.name = "shift";
    rq.on = (uint8_t)(cyclic != NULL && truthy(cyclic));
    p->rq[p->n++] = rq;
}

static void plan_flash_time(plan_t *p, const call_t *c)
{
    unsigned long on;
    unsigned long off;
    request_t *rq;

    /* Both times are 0 to 65535 ms, on time first. The request carries them in x and y, and the
       driver turns them into codes. */
    if (!get_num(p, arg(c, P_FLASH_TIME, "on_ms"), "on time", 0UL, 0xFFFFUL, 0, &on) ||
        !get_num(p, arg(c, P_FLASH_TIME, "off_ms"), "off time", 0UL, 0xFFFFUL, 0, &off)) {
        return;
    }
    rq = one(p, OP_FLASH_TIME, "flash-time");
    rq->x = (uint16_t)on;
    rq->y = (uint16_t)off;
}

static void plan_mask(plan_t *p, const call_t *c, enum op op, const char *name)
{
    uint16_t mask;

    if (get_positions(p, arg(c, P_POSITIONS, "positions"), &mask)) {
        /* A request is added only when every position passed its check. */
        one(p, op, name)->x = mask;
    }
}

static void plan_cmd90(plan_t *p, const call_t *c)
{
    uint8_t n;

    if (get_u8(p, arg(c, P_CMD90, "n"), "count", TOVIX_CMD90_MAX, &n)) {
        one(p, OP_CMD90, "cmd90")->a = n;
    }
}

static void plan_number(plan_t *p, const call_t *c)
{
    const val_t *value = arg(c, P_NUMBER, "value");
    const val_t *decimals = arg(c, P_NUMBER, "decimals");
    const val_t *zero_pad = arg(c, P_NUMBER, "zero_pad");
    request_t rq;

    memset(&rq, 0, sizeof rq);
    if ((decimals != NULL &&
         !get_u8(p, decimals, "decimals", TOVIX_DIGIT_NUM - 1U, &rq.decimals)) ||
        !get_pos(p, arg(c, P_NUMBER, "pos"), &rq.pos) ||
        !get_width(p, arg(c, P_NUMBER, "width"), rq.pos, &rq.width)) {
        return;
    }
    /* shown is filled before the type check; only an accepted value uses it. */
    py_str(value, p->shown, sizeof p->shown);
    if (value->k == K_FLOAT) {
        rq.is_real = 1U;
        rq.real = value->f;
        p->is_float = 1;
        p->real = value->f;
    } else if (value->k == K_INT) {
        long long v = value->i;
        unsigned i;

        /* Multiplying stops as soon as the value leaves 0..INT32_MAX, so the long long product
           cannot overflow. With 2 decimals, 21474836 gives 2147483600 and fits, while 21474837
           gives 2147483700 and is refused. */
        for (i = 0U; i < rq.decimals && v >= 0 && v <= INT32_MAX; i++) {
            v *= 10;
        }
        if (v < 0 || v > INT32_MAX) { /* the helper takes an int32_t */
            p->type = "ValueError";
            request_number_msg(p->msg, sizeof p->msg, p->shown,
                               v < 0 ? TOVIX_TEXT_ERR_NEGATIVE : TOVIX_TEXT_ERR_FIT,
                               request_width(&rq));
            return;
        }
        rq.value = (int32_t)v;
    } else {
        (void)refuse(p, "TypeError", "value: must be an int or a float, not %s", type_name(value));
        return;
    }
    rq.zero_pad = (uint8_t)(zero_pad != NULL && truthy(zero_pad));
    /* The repr is handed over as the request's text; for a float the driver does its own scaling
       of real. */
    rq.text = p->shown;
    rq.op = OP_NUM;
    rq.name = "number";
    p->rq[p->n++] = rq;
}

/* frame(text, index, pos=0, width=None), and the frame checks of marquee(). */
static int plan_frame_of(plan_t *p, const val_t *text, long long index, const val_t *pos,
                         const val_t *width)
{
    request_t rq;
    size_t frames;

    /* Unlike get_width, the zero-width check comes after the NUL check, so a zero width with an
       embedded NUL reports the NUL. */
    memset(&rq, 0, sizeof rq);
    if (!get_pos(p, pos, &rq.pos)) {
        return 0;
    }
    if (width != NULL && width->k != K_NONE &&
        !get_u8(p, width, "width", TOVIX_DIGIT_NUM - rq.pos, &rq.width)) {
        return 0;
    }
    if (!no_nul(p, text, "text")) {
        return 0;
    }
    if (width != NULL && width->k != K_NONE && rq.width == 0U) {
        return refuse(p, "ValueError", "width 0: must be 1 to %u", TOVIX_DIGIT_NUM - rq.pos);
    }
    rq.text = text->s;
    rq.op = OP_SCROLL;
    rq.name = "scroll";
    /* The frame count depends on the width the request works out from pos and width. A text with
       no frames refuses even frame 0 with IndexError. */
    frames = tovix_text_frames(text->s, request_width(&rq));
    if (index < 0 || (size_t)index >= frames) {
        return refuse(p, "IndexError", "frame %lld: the text has %zu frames", index, frames);
    }
    rq.frame = (size_t)index;
    p->rq[p->n++] = rq;
    return 1;
}

static void plan_frame(plan_t *p, const call_t *c)
{
    (void)plan_frame_of(p, arg(c, P_FRAME, "text"), arg(c, P_FRAME, "index")->i,
                        arg(c, P_FRAME, "pos"), arg(c, P_FRAME, "width"));
}

/* marquee(text, pos=0, width=None, delay=0.3): every frame in turn. */
static void plan_marquee(plan_t *p, const call_t *c)
{
    const val_t *text = arg(c, P_MARQUEE, "text");
    const val_t *delay = arg(c, P_MARQUEE, "delay");
    char shown[48];
    size_t frames;
    size_t i;

    /* A NaN delay fails >= 0.0 and is refused as negative, its text shown as "nan"; an int or bool
       delay is compared through i. */
    if (delay != NULL && !(delay->k == K_FLOAT ? delay->f >= 0.0 : delay->i >= 0)) {
        (void)refuse(p, "ValueError", "delay %s: must not be negative",
                     py_str(delay, shown, sizeof shown));
        return;
    }
    /* Frame 0 carries every argument check, so a refusal there ends the call before any request is
       copied. */
    if (!plan_frame_of(p, text, 0, arg(c, P_MARQUEE, "pos"), arg(c, P_MARQUEE, "width"))) {
        return;
    }
    /* One request per frame, each a copy of frame 0 with its index changed. More frames than the
       plan can hold stops the program with status 2. */
    frames = tovix_text_frames(text->s, request_width(&p->rq[0]));
    if (frames > FRAMES_MAX) {
        fprintf(stderr, "vectors: a marquee of more than %d frames\n", FRAMES_MAX);
        exit(2);
    }
    for (i = 1U; i < frames; i++) {
        p->rq[p->n] = p->rq[0];
        p->rq[p->n++].frame = i;
    }
}

static void plan_frames(plan_t *p, const call_t *c)
{
    const val_t *text = arg(c, P_FRAMES, "text");
    uint8_t width;

    /* frames() takes no position, so the width may be anything from 1 to TOVIX_DIGIT_NUM. */
    if (!get_u8(p, arg(c, P_FRAMES, "width"), "width", TOVIX_DIGIT_NUM, &width)) {
        return;
    }
    if (width == 0U) {
        (void)refuse(p, "ValueError", "width 0: must be 1 to %u", TOVIX_DIGIT_NUM);
        return;
    }
    p->ret = R_INT;
    /* The text is not checked for a NUL; C counts frames only up to the first one. */
    p->ret_i = (long long)tovix_text_frames(text->s, width);
}

static void plan_chip(plan_t *p, const call_t *c)
{
    const val_t *address = arg(c, P_CHIP, "address");
    const val_t *key_register = arg(c, P_CHIP, "key_register");
    unsigned long v;

    /* Chip() makes no request; the address is checked first, so when both arguments are bad only
       the address is reported. A None key register is accepted. */
    if (address != NULL && !get_num(p, address, "address", TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, 1, &v)) {
        return;
    }
    if (key_register != NULL && key_register->k != K_NONE) {
        (void)get_num(p, key_register, "key register", 0UL, 0xFFUL, 1, &v);
    }
}

static void plan(plan_t *p, const call_t *c)
{
    /* Clearing the plan resets n, type and ret for each call. An unknown call name ends the
       program with status 2. */
    memset(p, 0, sizeof *p);
    if (strcmp(c->fn, "text") == 0) {
        plan_text(p, c);
    } else if (strcmp(c->fn, "char") == 0) {
        plan_one_position(p, c, OP_CHAR);
    } else if (strcmp(c->fn, "digit") == 0) {
        plan_one_position(p, c, OP_DIGIT);
    } else if (strcmp(c->fn, "raw") == 0) {
        plan_raw(p, c);
    } else if (strcmp(c->fn, "segment") == 0) {
        plan_segment(p, c);
    } else if (strcmp(c->fn, "shift") == 0) {
        plan_shift(p, c);
    } else if (strcmp(c->fn, "flash_time") == 0) {
        plan_flash_time(p, c);
    } else if (strcmp(c->fn, "set_flashing") == 0) {
        plan_mask(p, c, OP_FLASH, "flash");
    } else if (strcmp(c->fn, "set_lit") == 0) {
        plan_mask(p, c, OP_DISPLAY, "display");
    } else if (strcmp(c->fn, "reset") == 0) {
        (void)one(p, OP_RESET, "reset");
    } else if (strcmp(c->fn, "test") == 0) {
        (void)one(p, OP_TEST, "test");
    } else if (strcmp(c->fn, "clear") == 0) {
        (void)one(p, OP_CLEAR, "clear");
    } else if (strcmp(c->fn, "cmd90") == 0) {
        plan_cmd90(p, c);
    } else if (strcmp(c->fn, "number") == 0) {
        plan_number(p, c);
    } else if (strcmp(c->fn, "frame") == 0) {
        plan_frame(p, c);
    } else if (strcmp(c->fn, "marquee") == 0) {
        plan_marquee(p, c);
    } else if (strcmp(c->fn, "probe") == 0) {
        (void)one(p, OP_PROBE, "probe");
        p->ret = R_TRUE;
    } else if (strcmp(c->fn, "frames") == 0) {
        plan_frames(p, c);
    } else if (strcmp(c->fn, "char_set") == 0) {
        p->ret = R_STR;
        p->ret_s = request_char_set();
    } else if (strcmp(c->fn, "Chip") == 0) {
        plan_chip(p, c);
    } else {
        fprintf(stderr, "vectors: no call %s\n", c->fn);
        exit(2);
    }
}

/* ---- number() of a float, step by step as tovix_text_double() takes it ---- */

enum scaled { S_INT, S_NEGATIVE, S_FIT, S_NAN };

/* The value times 10^decimals, rounded half up, in double precision. */
static enum scaled scaled_double(double value, unsigned decimals, int32_t *out)
{
    /* volatile makes each step be stored as a double, so no wider intermediate precision creeps
       in. */
    volatile double s = value;
    unsigned i;

    if (value != value) {
        return S_NAN;
    }
    /* Multiplied by ten once per decimal, each product rounded on its own, as the driver's steps
       are described to do. */
    for (i = 0U; i < decimals; i++) {
        s = s * 10.0;
    }
    /* A value at or below -0.5 would round to a negative number: -0.5 is refused, while -0.49
       becomes 0.01 after the half is added and truncates to 0. A negative infinity also lands
       here. */
    if (s <= -0.5) {
        return S_NEGATIVE;
    }
    s = s + 0.5;
    /* Adding a half and truncating rounds half up: 1.5 gives 2. 2147483647.5 becomes 2147483648.0
       and does not fit, while 2147483647.4 gives 2147483647. */
    if (s >= 2147483648.0) {
        return S_FIT;
    }
    *out = (int32_t)s;
    return S_INT;
}

/* The same steps with each result rounded to single precision, from the
 * value as a single-precision port reads its text. */
static enum scaled scaled_single(const char *text, unsigned decimals, int32_t *out)
{
    /* The value comes from the repr as a 32-bit float reads it, so 16777217.0 becomes 16777216 and
       2147483647.4 becomes 2147483648 before any step. */
    volatile float s = strtof(text, NULL);
    unsigned i;

    if (s != s) {
        return S_NAN;
    }
    for (i = 0U; i < decimals; i++) {
        s = s * 10.0F;
    }
    if (s <= -0.5F) {
        return S_NEGATIVE;
    }
    s = s + 0.5F;
    if (s >= 2147483648.0F) {
        return S_FIT;
    }
    *out = (int32_t)s;
    return S_INT;
}

/* The plan of number() with its scaled value given, the value shown as shown. */
static void plan_scaled(plan_t *p, enum scaled how, int32_t scaled, const char *shown)
{
    /* Rewrites the single number() request of a copied plan. Negative and fit refusals drop the
       request and take the driver's message text; an integer replaces the real value; NaN leaves
       the request as it was. */
    request_t *rq = &p->rq[0];

    if (how == S_NEGATIVE || how == S_FIT) {
        p->n = 0;
        p->type = "ValueError";
        request_number_msg(p->msg, sizeof p->msg, shown,
                           how == S_NEGATIVE ? TOVIX_TEXT_ERR_NEGATIVE : TOVIX_TEXT_ERR_FIT,
                           request_width(rq));
        return;
    }
    if (how == S_INT) {
        rq->is_real = 0U;
        rq->value = scaled;
    }
    rq->text = shown;
}

/* ---- Running a plan on the recording layer ---- */

typedef struct {
    uint8_t reg;
    uint8_t len;
    uint8_t buf[TOVIX_WRITE_MAX];
} write_t;

typedef struct {
    int nw;
    write_t w[WRITES_MAX];
    const char *type; /* what it raises, or null */
    char msg[MSG_MAX];
    int bus_errno; /* BusError's errno */
} outcome_t;

/* Appends count writes from the log to the outcome, with no check against WRITES_MAX. */
static void take_writes(outcome_t *o, const bus_log_t *log, int count)
{
    int i;

    for (i = 0; i < count; i++) {
        write_t *w = &o->w[o->nw++];

        w->reg = log->w[i].reg;
        w->len = log->w[i].len;
        memcpy(w->buf, log->w[i].buf, log->w[i].len);
    }
}

/* Request rq on the recording layer with its write number fail_at failing:
 * the driver must stop at that write and return its failure. */
static void run_failing(const request_t *rq, int fail_at, bus_log_t *log)
{
    tovix_plfm_init_info_t info;
    tovix_dev_t dev;
    int ret;

    /* The device opens on the recording layer at TOVIX_ADDR_MIN; the address in a vector line does
       not reach it. */
    memset(&info, 0, sizeof info);
    info.dry.log = log;
    info.dry.addr = TOVIX_ADDR_MIN;
    if (tovix_init(&dev, &info) == NULL) {
        fprintf(stderr, "vectors: the recording layer did not open\n");
        exit(2);
    }
    bus_log_reset(log, (uint8_t)fail_at, -1);
    ret = request_run(&dev, rq);
    (void)tovix_deinit(&dev);
    /* The run must return -1 with exactly fail_at writes logged, the failing one included;
       anything else exits with status 2. */
    if (ret != -1 || log->count != fail_at) {
        fprintf(stderr, "vectors: %s went on past its failing write %d (%d writes, result %d)\n",
                rq->name, fail_at, log->count, ret);
        exit(2);
    }
}

/* What the plan gives with write fail_at (from 1; 0: none) failing with bus_errno. */
static void run_plan(const plan_t *p, int fail_at, int bus_errno, outcome_t *o)
{
    int j;

    o->nw = 0;
    o->type = NULL;
    o->msg[0] = '\0';
    /* A refusal by the argument checks gives no writes. */
    if (p->type != NULL) {
        o->type = p->type;
        (void)snprintf(o->msg, sizeof o->msg, "%s", p->msg);
        return;
    }
    for (j = 0; j < p->n; j++) {
        bus_log_t log;

        /* request_check fills the log with the request's writes or writes a message; its refusal
           is a ValueError that keeps the writes of earlier requests. */
        if (request_check(&p->rq[j], &log, o->msg, sizeof o->msg) != 0) {
            o->type = "ValueError";
            return;
        }
        /* fail_at counts across all requests. With 3 writes already taken, fail_at 5 makes the
           next request fail at its own second write. */
        if (fail_at > o->nw && fail_at <= o->nw + log.count) {
            run_failing(&p->rq[j], fail_at - o->nw, &log);
            take_writes(o, &log, log.count);
            o->type = "BusError";
            o->bus_errno = bus_errno;
            return;
        }
        take_writes(o, &log, log.count);
    }
}

/* ---- The vectors ---- */

static FILE *all_out;
static FILE *float_out;
/* count is the id of the next vector line in ALL and advances in emit. */
static long count;
static long float_count;
/* Ids of the unfailed float lines whose single-precision outcome differs; both trailers list them. */
static long differs[1024]; /* the calls (not their failures) that differ */
static int ndiffers;

/* A failure of write k: an errno the port's bus gives, or a short write. */
static const int fail_errnos[] = {5, 110, -1, 19};

static void put_outcome(const outcome_t *o, const plan_t *p)
{
    int i;

    put("\"writes\": [");
    for (i = 0; i < o->nw; i++) {
        put(i > 0 ? ", [%u, " : "[%u, ", o->w[i].reg);
        put_hex(o->w[i].buf, o->w[i].len);
        put("]");
    }
    put("]");
    if (o->type != NULL && strcmp(o->type, "BusError") == 0) {
        /* A short write, given as -1, is raised with errno 5 in the line. */
        put(", \"raises\": [\"BusError\", %d]", o->bus_errno < 0 ? 5 : o->bus_errno);
    } else if (o->type != NULL) {
        put(", \"raises\": [\"%s\", ", o->type);
        put_str(o->msg, strlen(o->msg));
        put("]");
    } else if (p->ret == R_TRUE) {
        put(", \"returns\": true");
    } else if (p->ret == R_INT) {
        put(", \"returns\": %lld", p->ret_i);
    } else if (p->ret == R_STR) {
        put(", \"returns\": ");
        put_str(p->ret_s, strlen(p->ret_s));
    }
}

static int same_outcome(const outcome_t *a, const outcome_t *b)
{
    int i;

    /* bus_errno is not compared, so two BusError outcomes with the same writes are equal. */
    if (a->nw != b->nw || (a->type == NULL) != (b->type == NULL) ||
        (a->type != NULL && (strcmp(a->type, b->type) != 0 || strcmp(a->msg, b->msg) != 0))) {
        return 0;
    }
    for (i = 0; i < a->nw; i++) {
        if (a->w[i].reg != b->w[i].reg || a->w[i].len != b->w[i].len ||
            memcmp(a->w[i].buf, b->w[i].buf, a->w[i].len) != 0) {
            return 0;
        }
    }
    return 1;
}

static const char *scaled_name(enum scaled how, int32_t v, char *buf, size_t size)
{
    /* Indexed by enum scaled; the empty first entry is never printed, since S_INT prints the
       number. */
    static const char *const names[] = {"", "negative", "fit", "nan"};

    if (how == S_INT) {
        (void)snprintf(buf, size, "%ld", (long)v);
    } else {
        (void)snprintf(buf, size, "\"%s\"", names[how]);
    }
    return buf;
}

static void emit(const call_t *c, const plan_t *p, int fail_at, int bus_errno, int address)
{
    /* Kept static; each outcome holds WRITES_MAX writes of TOVIX_WRITE_MAX bytes. */
    static outcome_t o;
    static outcome_t single;
    static outcome_t model;
    /* Static because vector() emits a call's unfailed line first; its failure lines reuse the
       value set then. */
    static int call_differs; /* the outcome of the call without a failure differs */
    int i;

    run_plan(p, fail_at, bus_errno, &o);
    used = 0U;
    put("{\"id\": %ld, \"call\": \"%s\", \"args\": [", count, c->fn);
    for (i = 0; i < c->nargs; i++) {
        put(i > 0 ? ", " : "");
        put_val(&c->args[i]);
    }
    put("], \"kwargs\": {");
    for (i = 0; i < c->nkw; i++) {
        put(i > 0 ? ", \"%s\": " : "\"%s\": ", c->kw[i].name);
        put_val(&c->kw[i].v);
    }
    put("}");
    /* The address appears only in the line, and only when it is not ADDRESS. */
    if (address != ADDRESS) {
        put(", \"address\": %d", address);
    }
    if (fail_at > 0) {
        /* A short write shows as null in "fail". */
        put(bus_errno < 0 ? ", \"fail\": [%d, null]" : ", \"fail\": [%d, %d]", fail_at, bus_errno);
    }
    put(", ");
    put_outcome(&o, p);
    /* Only a float number() whose argument checks passed has its one request to model. */
    if (p->is_float && p->n == 1) {
        /* The driver's steps in double precision must give the driver's own
         * outcome; in single precision they may differ. */
        static plan_t q;
        int32_t d = 0;
        int32_t f = 0;
        enum scaled dh = scaled_double(p->real, p->rq[0].decimals, &d);
        enum scaled fh = scaled_single(p->shown, p->rq[0].decimals, &f);
        char dn[24];
        char fn[24];
        int differ;

        q = *p;
        plan_scaled(&q, dh, d, p->shown);
        run_plan(&q, fail_at, bus_errno, &model);
        /* A mismatch between the double model and the driver ends the program with status 2, so
           every written line's "scaled.d" agrees with the driver. */
        if (!same_outcome(&model, &o)) {
            fprintf(stderr, "vectors: number(%s, %u): the double model differs from the driver\n",
                    p->shown, p->rq[0].decimals);
            exit(2);
        }
        q = *p;
        plan_scaled(&q, fh, f, p->shown);
        run_plan(&q, fail_at, bus_errno, &single);
        if (fail_at == 0) {
            call_differs = !same_outcome(&single, &o);
        }
        differ = call_differs; /* its failures are held to the single outcome too */
        put(", \"scaled\": {\"d\": %s, \"f\": %s}, \"differs\": %s",
            scaled_name(dh, d, dn, sizeof dn), scaled_name(fh, f, fn, sizeof fn),
            differ ? "true" : "false");
        if (differ) {
            put(", \"single\": {");
            put_outcome(&single, &q);
            put("}");
        }
        if (differ && fail_at == 0) {
            if (ndiffers == (int)(sizeof differs / sizeof differs[0])) {
                fprintf(stderr, "vectors: too many calls differ in single precision\n");
                exit(2);
            }
            differs[ndiffers++] = count;
        }
        put("}\n");
        /* FLOAT gets only the unfailed line of each float call, in the same text as its line in
           ALL. */
        if (fail_at == 0) { /* the failures are the same as an int's */
            fputs(line, float_out);
            float_count++;
        }
    } else {
        put("}\n");
    }
    fputs(line, all_out);
    count++;
}

/* One call: its vector, and for an accepted call one vector per write failing. */
static void vector(call_t c)
{
    /* Static, like emit's outcomes, since a plan holds FRAMES_MAX requests. */
    static plan_t p;
    static outcome_t o;
    int k;

    plan(&p, &c);
    emit(&c, &p, 0, 0, ADDRESS);
    /* Run again without failure to learn how many writes the call makes. */
    run_plan(&p, 0, 0, &o);
    if (o.type != NULL || strcmp(c.fn, "probe") == 0) {
        return; /* probe's answer to a failure is the port's */
    }
    for (k = 1; k <= o.nw; k++) {
        /* count has already advanced past the unfailed line, so the errno index is (that line's id
           + 1 + k) % 4 and the four failure kinds take turns. Every third id gives a failure line
           the address 0x70. */
        int e = fail_errnos[(count + k) % 4];

        emit(&c, &p, k, e, (count % 3 == 0) ? 0x70 : ADDRESS);
    }
}

/* ---- The grid ---- */

static const char table[] = "0123456789AbCdEFGHiJLopqrtUychT ";
/* Each character of table as a NUL-terminated one-character str, filled in main before any grid
   runs; the entry for table's terminator stays an empty str. */
static char table_chars[sizeof table][2]; /* each of its characters as a str */
/* Characters the display lacks: letters of the other case, signs, control
 * characters, and UTF-8 of two, three and four bytes; at each edge of the
 * printable ASCII a message names as it is, and U+0080 and U+0081 (past ASCII,
 * the ordinals past the table of codes). */
static const char *const lacking[] = {"O",
                                      "a",
                                      "B",
                                      "I",
                                      "-",
                                      ":",
                                      "\t",
                                      "\x1f",
                                      "~",
                                      "\x7f",
                                      "\xc2\x80",
                                      "\xc2\x81",
                                      "\xc3\xa9",
                                      "\xe2\x82\xac",
                                      "\xf0\x9f\x98\x80"};
#define NLACKING (sizeof lacking / sizeof lacking[0])

static void grid_text(void)
{
    static const char *const texts[] = {"",
                                        "12.34",
                                        ".5",
                                        "1..2",
                                        "1.",
                                        "..",
                                        ".",
                                        "8.8.8.8.8.8.8.8.8.8.8.8.",
                                        "8.8.8.8.8.8.8.8.8.8.8.8.8",
                                        "8.8.8.8.8.8.8.8.8.8.8.8..",
                                        "0123456789Ab",
                                        "0123456789AbC",
                                        "0123456789AbCO",
                                        " 1 2 ",
                                        "HELLo",
                                        "a very long text that will not fit anywhere",
                                        "1234567890123456789012345678",
                                        "12.34\xc3\xa9",
                                        "1\n2",
                                        "oPEn"};
    size_t i;
    size_t k;

    /* i + 1 < sizeof table leaves out the terminating NUL of table. */
    for (i = 0U; i + 1U < sizeof table; i++) {
        vector(call("text", 1, vs(table_chars[i])));
    }
    for (i = 0U; i < NLACKING; i++) {
        vector(call("text", 2, vs(lacking[i]), vi(3)));
    }
    for (i = 0U; i < sizeof texts / sizeof texts[0]; i++) {
        vector(call("text", 1, vs(texts[i])));
    }
    /* the fit at each end of the display */
    for (k = 0U; k < 6U; k++) {
        static const struct {
            const char *text;
            int pos;
        } fits[] = {{"1", 11},   {"12", 11},         {"1.", 11},
                    {"1..", 11}, {"0123456789A", 1}, {"0123456789Ab", 1}};
        vector(call("text", 2, vs(fits[k].text), vi(fits[k].pos)));
    }
    vector(with(with(call("text", 0), "text", vs("1.2")), "pos", vi(4)));
    vector(with(call("text", 1, vs("42")), "pos", vi(10)));
    /* refused arguments, in the order they are checked */
    vector(call("text", 2, vs("1"), vi(12)));
    vector(call("text", 2, vs("1"), vi(-1)));
    vector(call("text", 2, vs("1"), vi(1000)));
    vector(call("text", 2, vs("1"), vf(1.0)));
    vector(call("text", 2, vs("1"), vnone()));
    vector(call("text", 2, vs("12"), vb(1)));
    vector(call("text", 1, vi(5)));
    vector(call("text", 2, vnone(), vi(12)));
    vector(call("text", 1, vbytes(K_BYTES, "12", 2U)));
    vector(call("text", 1, vsn("1\0002", 3U)));
    vector(call("text", 2, vsn("1\0002", 3U), vi(12)));
}

static void grid_char(void)
{
    static const int flags[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    size_t i;

    for (i = 0U; i + 1U < sizeof table; i++) {
        /* Positions cycle through the display, and dot and flash take turns being set. */
        vector(with(call("char", 2, vi((long long)(i % TOVIX_DIGIT_NUM)), vs(table_chars[i])),
                    i % 2U ? "dot" : "flash", vb(1)));
    }
    for (i = 0U; i < 4U; i++) {
        vector(with(with(call("char", 2, vi(5), vs("A")), "dot", vb(flags[i][0])), "flash",
                    vb(flags[i][1])));
        /* dot=2 and flash=3 check that ints are taken by their truth. */
        vector(with(with(call("char", 2, vi(7), vs(" ")), "dot", vi(flags[i][0] * 2)), "flash",
                    vi(flags[i][1] * 3)));
    }
    for (i = 0U; i < NLACKING; i++) {
        vector(call("char", 2, vi(0), vs(lacking[i])));
    }
    vector(call("char", 2, vi(11), vs("9")));
    vector(with(with(call("char", 0), "ch", vs("E")), "pos", vi(2)));
    vector(call("char", 2, vb(1), vs("E")));
    vector(call("char", 2, vi(12), vs("1")));
    vector(call("char", 2, vi(-1), vs("1")));
    vector(call("char", 2, vi(12), vi(1)));
    vector(call("char", 2, vf(0.0), vs("1")));
    vector(call("char", 2, vi(0), vi(1)));
    vector(call("char", 2, vi(0), vnone()));
    vector(call("char", 2, vi(0), vs("")));
    vector(call("char", 2, vi(0), vs("ab")));
    vector(call("char", 2, vi(0), vs("1.")));
    vector(call("char", 2, vi(0), vs(".")));
    vector(call("char", 2, vi(0), vsn("\0", 1U)));
    vector(call("char", 2, vi(0), vs("\xc3\xa9\xc3\xa9")));
    /* how a message shows a str: each edge of the printable ASCII, the end at
     * a NUL, and the cut after 24 characters (named ones counting as one) */
    vector(call("char", 2, vi(0), vs("\x1f \x7e\x7f\xc2\x80\xc2\x81")));
    vector(call("char", 2, vi(0), vsn("ab\0cd", 5U)));
    vector(call("char", 2, vi(0), vs("abcdefghijklmnopqrstuvwx")));
    vector(call("char", 2, vi(0), vs("abcdefghijklmnopqrstuvwxy")));
    vector(call("char", 2, vi(0),
                vs("\x01"
                   "bcdefghijklmnopqrstuvw\xc3\xa9yz")));
}

static void grid_digit(void)
{
    long long n;

    for (n = 0; n <= 9; n++) {
        vector(with(with(call("digit", 2, vi(n), vi(n)), "dot", vb(n % 2 == 1)), "flash",
                    vb(n % 3 == 0)));
    }
    vector(call("digit", 2, vi(11), vi(0)));
    vector(with(with(call("digit", 0), "n", vi(4)), "pos", vi(3)));
    vector(call("digit", 2, vi(0), vi(10)));
    vector(call("digit", 2, vi(0), vi(-1)));
    vector(call("digit", 2, vi(0), vi(255)));
    vector(call("digit", 2, vi(0), vi(1099511627776LL)));
    vector(call("digit", 2, vi(0), vf(1.0)));
    vector(call("digit", 2, vi(0), vs("1")));
    vector(call("digit", 2, vi(0), vb(1)));
    vector(call("digit", 2, vi(12), vi(1)));
    vector(call("digit", 2, vi(12), vi(10)));
    vector(call("digit", 2, vi(-5), vi(1)));
}

static void grid_raw(void)
{
    /* 13 bytes, so every length below, 13 at most, stays inside the array. */
    static const char bytes[] = "\x00\xff\x3f\x06\x5b\x4f\x66\x6d\x7d\x07\x7f\x6f\x80";
    static const struct {
        int pos;
        size_t len;
    } cases[] = {{0, 0U}, {0, 1U}, {0, 12U}, {0, 13U}, {11, 0U}, {11, 1U}, {11, 2U},
                 {5, 7U}, {5, 8U}, {6, 6U},  {1, 12U}, {12, 1U}, {-1, 1U}, {12, 13U}};
    size_t i;

    for (i = 0U; i < sizeof cases / sizeof cases[0]; i++) {
        vector(call("raw", 2, vi(cases[i].pos), vbytes(K_BYTES, bytes, cases[i].len)));
    }
    vector(call("raw", 2, vi(3), vbytes(K_BYTEARRAY, bytes + 1, 4U)));
    vector(with(with(call("raw", 0), "data", vbytes(K_BYTES, bytes + 2, 2U)), "pos", vi(10)));
    vector(call("raw", 2, vf(1.0), vbytes(K_BYTES, bytes, 1U)));
}

static void grid_segment(void)
{
    static const long long segs[] = {0, 3, 7, 8, -1};
    static const long long poss[] = {0, 6, 11, 12};
    size_t s;
    size_t q;

    for (q = 0U; q < sizeof poss / sizeof poss[0]; q++) {
        for (s = 0U; s < sizeof segs / sizeof segs[0]; s++) {
            /* on alternates with (q + s) % 2, so both values occur across positions and segments. */
            vector(call("segment", 3, vi(poss[q]), vi(segs[s]), vb((q + s) % 2U)));
        }
    }
    vector(call("segment", 3, vi(2), vi(5), vi(2)));
    vector(call("segment", 3, vi(2), vi(5), vi(0)));
    vector(with(with(with(call("segment", 0), "on", vb(1)), "seg", vi(1)), "pos", vi(9)));
    vector(call("segment", 3, vi(0), vf(1.0), vb(1)));
    vector(call("segment", 3, vi(12), vi(8), vb(1)));
}

static void grid_shift(void)
{
    static const long long dirs[] = {0, 1, 2, -1};
    static const long long counts[] = {0, 1, 11, 12};
    size_t d;
    size_t n;
    int cyclic;

    for (d = 0U; d < sizeof dirs / sizeof dirs[0]; d++) {
        for (n = 0U; n < sizeof counts / sizeof counts[0]; n++) {
            for (cyclic = 0; cyclic < 2; cyclic++) {
                call_t c = call("shift", 2, vi(dirs[d]), vi(counts[n]));

                vector(cyclic ? with(c, "cyclic", vb(1)) : c);
            }
        }
    }
    vector(with(with(call("shift", 0), "count", vi(3)), "direction", vb(1)));
    vector(call("shift", 2, vi(1), vf(2.0)));
}

static void grid_flash_time(void)
{
    /* Past the ends, and each code's edge: 150 + 50k - 25 ms is the first time
     * that rounds up to code k (a tie goes up), one less rounds down. */
    static const long long ends[] = {0, 1, 149, 150, 151, 900, 901, 1000, 65535};
    static const long long others[] = {0, 175, 875};
    long long k;
    size_t i;
    size_t j;

    for (k = 1; k <= 15; k++) {
        /* For k = 1 the edge is 175 ms, so 174 and 175 are tried for each time. */
        const long long edge = 150 + 50 * k - 25;

        vector(call("flash_time", 2, vi(edge - 1), vi(0)));
        vector(call("flash_time", 2, vi(edge), vi(0)));
        vector(call("flash_time", 2, vi(0), vi(edge - 1)));
        vector(call("flash_time", 2, vi(0), vi(edge)));
    }
    for (i = 0U; i < sizeof ends / sizeof ends[0]; i++) {
        for (j = 0U; j < sizeof others / sizeof others[0]; j++) {
            vector(call("flash_time", 2, vi(ends[i]), vi(others[j])));
            vector(call("flash_time", 2, vi(others[j]), vi(ends[i])));
        }
    }
    vector(with(with(call("flash_time", 0), "off_ms", vi(300)), "on_ms", vi(600)));
    vector(call("flash_time", 2, vi(65536), vi(0)));
    vector(call("flash_time", 2, vi(0), vi(65536)));
    vector(call("flash_time", 2, vi(-1), vi(0)));
    vector(call("flash_time", 2, vi(0), vi(-1)));
    vector(call("flash_time", 2, vi(-1), vi(65536)));
    vector(call("flash_time", 2, vf(500.0), vi(0)));
    vector(call("flash_time", 2, vi(0), vf(500.0)));
}

static void grid_masks(void)
{
    /* Items are written in val_t field order (k, i, f, s, n, items). all holds 0 to 12, so all +
       11 is [11], all + 12 is [12] and all 13 items include 12. */
    static const val_t all[] = {
        {K_INT, 0, 0, 0, 0, 0}, {K_INT, 1, 0, 0, 0, 0},  {K_INT, 2, 0, 0, 0, 0},
        {K_INT, 3, 0, 0, 0, 0}, {K_INT, 4, 0, 0, 0, 0},  {K_INT, 5, 0, 0, 0, 0},
        {K_INT, 6, 0, 0, 0, 0}, {K_INT, 7, 0, 0, 0, 0},  {K_INT, 8, 0, 0, 0, 0},
        {K_INT, 9, 0, 0, 0, 0}, {K_INT, 10, 0, 0, 0, 0}, {K_INT, 11, 0, 0, 0, 0},
        {K_INT, 12, 0, 0, 0, 0}};
    static const val_t mixed[] = {{K_INT, 0, 0, 0, 0, 0}, {K_INT, 12, 0, 0, 0, 0}};
    static const val_t negative[] = {{K_INT, -1, 0, 0, 0, 0}};
    static const val_t twice[] = {
        {K_INT, 3, 0, 0, 0, 0}, {K_INT, 3, 0, 0, 0, 0}, {K_INT, 8, 0, 0, 0, 0}};
    static const val_t floats[] = {{K_FLOAT, 0, 1.0, 0, 0, 0}};
    static const val_t bools[] = {{K_BOOL, 1, 0, 0, 0, 0}};
    static const char *const fns[] = {"set_flashing", "set_lit"};
    size_t f;

    for (f = 0U; f < 2U; f++) {
        const char *fn = fns[f];

        vector(call(fn, 1, vlist(K_LIST, all, 0U)));
        vector(call(fn, 1, vlist(K_LIST, all, 1U)));
        vector(call(fn, 1, vlist(K_LIST, all + 11, 1U)));
        vector(call(fn, 1, vlist(K_LIST, all + 7, 2U)));
        vector(call(fn, 1, vlist(K_LIST, all, 12U)));
        vector(call(fn, 1, vlist(K_SET, all + 2, 3U)));
        vector(call(fn, 1, vlist(K_LIST, twice, 3U)));
        vector(with(call(fn, 0), "positions", vlist(K_LIST, all + 4, 4U)));
        vector(call(fn, 1, vbytes(K_BYTES, "\x01\x0b", 2U)));
        vector(call(fn, 1, vlist(K_LIST, bools, 1U)));
        vector(call(fn, 1, vlist(K_LIST, all, 13U)));
        vector(call(fn, 1, vlist(K_LIST, all + 12, 1U)));
        vector(call(fn, 1, vlist(K_LIST, mixed, 2U)));
        vector(call(fn, 1, vlist(K_LIST, negative, 1U)));
        vector(call(fn, 1, vlist(K_LIST, floats, 1U)));
        vector(call(fn, 1, vi(5)));
        vector(call(fn, 1, vnone()));
        vector(call(fn, 1, vs("01")));
        vector(call(fn, 1, vs("")));
    }
}

static void grid_commands(void)
{
    long long n;

    vector(call("reset", 0));
    vector(call("test", 0));
    vector(call("clear", 0));
    vector(call("probe", 0));
    for (n = 0; n <= 13; n++) {
        vector(call("cmd90", 1, vi(n)));
    }
    vector(with(call("cmd90", 0), "n", vi(7)));
    vector(call("cmd90", 1, vi(-1)));
    vector(call("cmd90", 1, vi(255)));
    vector(call("cmd90", 1, vf(3.0)));
}

/* number(value, decimals, pos, width, zero_pad), positionally: null leaves
 * an argument out from there on. */
static void number(val_t value, const val_t *decimals, const val_t *pos, const val_t *width,
                   const val_t *zero_pad)
{
    /* value goes by position and each argument given after it by keyword; a null pointer omits
       that argument. */
    call_t c = call("number", 1, value);

    if (decimals != NULL) {
        c = with(c, "decimals", *decimals);
    }
    if (pos != NULL) {
        c = with(c, "pos", *pos);
    }
    if (width != NULL) {
        c = with(c, "width", *width);
    }
    if (zero_pad != NULL) {
        c = with(c, "zero_pad", *zero_pad);
    }
    vector(c);
}

static void grid_number(void)
{
    static const long long ints[] = {0, 5, 42, 1234, 99999, 123456789, 2147483647, 2147483648LL};
    static const long long decimals[] = {0, 2, 5};
    static const struct {
        int pos;
        int width; /* -1: None */
    } fields[] = {{0, -1}, {0, 4}, {4, -1}, {4, 8}, {11, -1}, {0, 12}, {8, 3}};
    /* Rounding edges: halves that a double holds above or below, values near
     * 2^31 once scaled, integers past a float's 24 bits. */
    static const struct {
        double value;
        int decimals;
    } floats[] = {{12.34, 2},
                  {0.125, 2},
                  {0.005, 2},
                  {2.675, 2},
                  {1.005, 2},
                  {12.345, 2},
                  {0.5, 0},
                  {1.5, 0},
                  {2.5, 0},
                  {-0.001, 2},
                  {-0.5, 0},
                  {-0.49, 0},
                  {-0.4999999, 0},
                  {0.0, 0},
                  {-0.0, 1},
                  {9.995, 2},
                  {2147483647.4, 0},
                  {2147483647.5, 0},
                  {2147483646.5, 0},
                  {1e20, 0},
                  {1e-20, 3},
                  {16777217.0, 0},
                  {123456789.0, 0},
                  {0.1, 1},
                  {0.30000000000000004, 1},
                  {3.14159, 4},
                  {1234.5678, 4},
                  {999999.95, 1},
                  {0.05, 1},
                  {21474836.475, 2},
                  {214748364.8, 1},
                  {214748364.7, 1},
                  {0.123456789012, 11},
                  {1e-5, 11},
                  {3.0, 11},
                  {0.0001, 4},
                  {99.5, 0},
                  {65535.5, 0},
                  {1e15, 0},
                  {1.7976931348623157e308, 2}};
    char dp[16];
    size_t i;
    size_t d;
    size_t f;
    int z;

    /* Every int under every decimals count, field and zero_pad: 8 ints, 3 decimals, 7 fields and 2
       pads. */
    for (i = 0U; i < sizeof ints / sizeof ints[0]; i++) {
        for (d = 0U; d < sizeof decimals / sizeof decimals[0]; d++) {
            for (f = 0U; f < sizeof fields / sizeof fields[0]; f++) {
                for (z = 0; z < 2; z++) {
                    val_t dec = vi(decimals[d]);
                    val_t pos = vi(fields[f].pos);
                    val_t width = fields[f].width < 0 ? vnone() : vi(fields[f].width);
                    val_t pad = vb(z);

                    number(vi(ints[i]), &dec, &pos, &width, &pad);
                }
            }
        }
    }
    for (i = 0U; i < sizeof floats / sizeof floats[0]; i++) {
        val_t dec = vi(floats[i].decimals);

        number(vf(floats[i].value), &dec, NULL, NULL, NULL);
    }
    /* halves at two decimals, and at one, in two fields */
    for (i = 1U; i < 200U; i += 2U) {
        val_t dec = vi(2);
        val_t pos = vi(6);

        (void)snprintf(dp, sizeof dp, "%u.%03u", (unsigned)(i / 40U), (unsigned)(i * 5U % 1000U));
        number(vf(strtod(dp, NULL)), &dec, &pos, NULL, NULL);
    }
    for (i = 0U; i < 40U; i++) {
        val_t dec = vi(1);
        val_t width = vi(5);
        val_t pos = vi(0);
        val_t pad = vb(1);

        (void)snprintf(dp, sizeof dp, "%u.%02u", (unsigned)(1000U + i * 37U),
                       (unsigned)(5U + 10U * (i % 9U)));
        number(vf(strtod(dp, NULL)), &dec, &pos, &width, &pad);
    }
    /* the float's own edges */
    {
        val_t none = vnone();
        val_t dec2 = vi(2);
        val_t pos0 = vi(0);
        val_t w5 = vi(5);
        val_t w4 = vi(4);
        val_t yes = vb(1);

        number(vf(NAN), &dec2, NULL, NULL, NULL);
        number(vf(INFINITY), NULL, NULL, NULL, NULL);
        number(vf(-INFINITY), NULL, NULL, NULL, NULL);
        number(vf(99.995), &dec2, &pos0, &w5, NULL);
        number(vf(9.995), &dec2, &pos0, &w4, &yes);
        number(vf(0.5), &dec2, &pos0, &none, &yes);
    }
    /* argument checks, in their order */
    {
        val_t dec12 = vi(12);
        val_t decm = vi(-1);
        val_t decf = vf(1.0);
        val_t dec2 = vi(2);
        val_t dec10 = vi(10);
        val_t pos12 = vi(12);
        val_t pos4 = vi(4);
        val_t pos0 = vi(0);
        val_t w0 = vi(0);
        val_t w13 = vi(13);
        val_t w9 = vi(9);
        val_t w8 = vi(8);
        val_t w3 = vi(3);
        val_t wf = vf(3.0);

        number(vi(1), &dec12, NULL, NULL, NULL);
        number(vi(1), &decm, NULL, NULL, NULL);
        number(vi(1), &decf, NULL, NULL, NULL);
        number(vi(1), &dec2, &pos12, NULL, NULL);
        number(vi(1), &dec2, &pos0, &w0, NULL);
        number(vi(1), &dec2, &pos0, &w13, NULL);
        number(vi(1), &dec2, &pos4, &w9, NULL);
        number(vi(1), &dec2, &pos4, &w8, NULL);
        number(vi(1), &dec2, &pos0, &wf, NULL);
        number(vi(-1), NULL, NULL, NULL, NULL);
        number(vi(-2147483648LL), NULL, NULL, NULL, NULL);
        number(vi(-5), &dec12, NULL, NULL, NULL);
        number(vi(1), &dec10, NULL, NULL, NULL);
        number(vi(21474836), &dec2, NULL, NULL, NULL);
        number(vi(21474837), &dec2, NULL, NULL, NULL);
        number(vi(1000), &dec2, &pos0, &w3, NULL);
        number(vi(100), &dec2, &pos0, &w3, NULL);
        number(vs("12"), NULL, NULL, NULL, NULL);
        number(vnone(), NULL, NULL, NULL, NULL);
        number(vb(1), NULL, NULL, NULL, NULL);
        number(vs("12"), &dec12, NULL, NULL, NULL);
        number(vf(-1.0), &dec2, &pos0, &w0, NULL);
        vector(with(with(with(call("number", 0), "zero_pad", vb(1)), "width", vi(6)), "value",
                    vi(42)));
        vector(call("number", 5, vi(7), vi(1), vi(3), vi(4), vb(1)));
    }
}

static void grid_frames(void)
{
    static const struct {
        const char *text;
        int width;
    } marquees[] = {{"HELLo", 4},
                    {"1.2.3.4.5", 3},
                    {"    12.34    ", 4},
                    {"0123456789AbCdEF", 12},
                    {"Good", 12},
                    {"", 2},
                    {"..", 1}};
    size_t m;
    long long i;

    for (m = 0U; m < sizeof marquees / sizeof marquees[0]; m++) {
        const char *text = marquees[m].text;
        /* The frame count comes from the same library function the plan uses, so the indexes
           follow it. */
        long long frames = (long long)tovix_text_frames(text, (uint8_t)marquees[m].width);

        /* Indexes run from -1 to frames inclusive, so one out-of-range index is tried past each
           end. */
        for (i = -1; i <= frames; i++) {
            vector(call("frame", 4, vs(text), vi(i), vi(0), vi(marquees[m].width)));
        }
        vector(call("frames", 2, vs(text), vi(marquees[m].width)));
        vector(with(call("marquee", 3, vs(text), vi(0), vi(marquees[m].width)), "delay", vi(0)));
    }
    vector(call("frame", 2, vs("HELLo 12"), vi(0)));
    vector(call("frame", 3, vs("HELLo 12"), vi(2), vi(8)));
    vector(call("frame", 3, vs("HELLo 12"), vi(4), vi(8)));
    vector(with(with(call("frame", 2, vs("HELLo"), vi(1)), "width", vi(3)), "pos", vi(9)));
    vector(call("frame", 2, vs("HELLO"), vi(0)));
    vector(call("frame", 4, vs("HELLO"), vi(9), vi(0), vi(4)));
    vector(call("frame", 4, vs("HELLo"), vi(0), vi(0), vi(0)));
    vector(call("frame", 4, vs("HELLo"), vi(0), vi(0), vi(13)));
    vector(call("frame", 4, vs("HELLo"), vi(0), vi(4), vi(9)));
    vector(call("frame", 4, vs("HELLo"), vi(0), vi(12), vi(1)));
    vector(call("frame", 4, vs("HELLo"), vi(0), vi(0), vf(4.0)));
    vector(call("frame", 3, vsn("HE\0Lo", 5U), vi(0), vi(0)));
    vector(with(with(call("marquee", 1, vs("HELLo 12.34")), "width", vi(6)), "delay", vf(0.0)));
    vector(with(with(call("marquee", 2, vs("1.2.3"), vi(9)), "width", vnone()), "delay", vi(0)));
    vector(with(call("marquee", 1, vs("HELLO")), "delay", vi(0)));
    vector(with(call("marquee", 1, vs("HELLo")), "delay", vi(-1)));
    vector(with(call("marquee", 1, vs("HELLo")), "delay", vf(-0.5)));
    vector(with(call("marquee", 1, vs("HELLo")), "delay", vf(NAN)));
    vector(with(with(call("marquee", 1, vs("HELLo")), "width", vi(0)), "delay", vi(0)));
    vector(call("frames", 2, vs("HELLo 12.34"), vi(1)));
    vector(call("frames", 2, vs("HELLO"), vi(2)));
    vector(call("frames", 2, vs("x"), vi(0)));
    vector(call("frames", 2, vs("x"), vi(13)));
    vector(call("frames", 2, vs("x"), vi(-1)));
    vector(call("frames", 2, vs("x"), vf(2.0)));
    vector(call("frames", 2,
                vsn("\0"
                    "1234",
                    5U),
                vi(1))); /* as C sees it: no text */
    vector(call("frames", 2,
                vsn("12\0"
                    "34",
                    5U),
                vi(1)));
    vector(with(with(call("frames", 0), "width", vi(3)), "text", vs("1234")));
    vector(call("char_set", 0));
}

static void grid_chip(void)
{
    static const long long addresses[] = {0x07, 0x08, 0x24, 0x77, 0x78, -1, 0x100};
    static const long long registers[] = {0x00, 0x30, 0xFF, 0x100, -1};
    size_t i;

    for (i = 0U; i < sizeof addresses / sizeof addresses[0]; i++) {
        vector(with(call("Chip", 0), "address", vi(addresses[i])));
    }
    for (i = 0U; i < sizeof registers / sizeof registers[0]; i++) {
        vector(with(call("Chip", 0), "key_register", vi(registers[i])));
    }
    vector(with(with(call("Chip", 0), "address", vi(0x07)), "key_register", vi(0x100)));
    vector(with(call("Chip", 0), "key_register", vnone()));
    vector(with(call("Chip", 0), "address", vs("0x24")));
    vector(with(call("Chip", 0), "key_register", vf(48.0)));
}

static FILE *open_out(const char *path)
{
    /* A file that cannot be opened ends the program with status 2. */
    FILE *f = fopen(path, "w");

    if (f == NULL) {
        perror(path);
        exit(2);
    }
    return f;
}

static void close_out(FILE *f, long n)
{
    int i;

    /* The trailer gives the line count, version and number of positions, and the same
       single-precision ids are written to both files. */
    fprintf(f, "{\"end\": %ld, \"version\": \"%s\", \"positions\": %u, \"single_differs\": [", n,
            TOVIX_VERSION_PEP440, TOVIX_DIGIT_NUM);
    for (i = 0; i < ndiffers; i++) {
        fprintf(f, i > 0 ? ", %ld" : "%ld", differs[i]);
    }
    fprintf(f, "]}\n");
    /* fclose is checked, so a write that failed only on flush still ends with status 2. */
    if (fclose(f) != 0) {
        perror("vectors");
        exit(2);
    }
}

int main(int argc, char **argv)
{
    size_t i;

    if (argc != 3) {
        fprintf(stderr, "usage: %s ALL.jsonl FLOAT.jsonl\n", argv[0]);
        return 2;
    }
    /* table_chars must be filled before the grids, which take their strs from it. */
    for (i = 0U; i < sizeof table; i++) {
        table_chars[i][0] = table[i];
    }
    all_out = open_out(argv[1]);
    float_out = open_out(argv[2]);
    /* The grid order fixes every vector's id, which the single-precision list refers to. */
    grid_chip();
    grid_text();
    grid_char();
    grid_digit();
    grid_raw();
    grid_segment();
    grid_shift();
    grid_flash_time();
    grid_masks();
    grid_commands();
    grid_number();
    grid_frames();
    close_out(all_out, count);
    close_out(float_out, float_count);
    printf("%ld vectors (%ld of number() with a float, %d of them differ in single precision)\n",
           count, float_count, ndiffers);
    return 0;
}

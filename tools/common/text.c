/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "text.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The code point of a valid UTF-8 sequence of 2 to 4 bytes at p, and its
 * length; 0 for anything else (ASCII included). Overlong forms, surrogates and
 * values past U+10FFFF are not valid. */
static size_t utf8_decode(const unsigned char *p, uint32_t *cp)
{
    size_t len;
    size_t i;
    uint32_t v;
    uint32_t min;

    /* The lead byte sets the length and the lowest value that length may encode; C0, C1 and F5 to
       FF never start a sequence. */
    if (p[0] >= 0xC2U && p[0] <= 0xDFU) {
        len = 2U;
        v = p[0] & 0x1FU;
        min = 0x80U;
    } else if (p[0] >= 0xE0U && p[0] <= 0xEFU) {
        len = 3U;
        v = p[0] & 0x0FU;
        min = 0x800U;
    } else if (p[0] >= 0xF0U && p[0] <= 0xF4U) {
        len = 4U;
        v = p[0] & 0x07U;
        min = 0x10000U;
    } else {
        return 0U;
    }
    for (i = 1U; i < len; i++) {
        /* A NUL fails the continuation test, so decoding never reads past the end of the string. */
        if ((p[i] & 0xC0U) != 0x80U) {
            return 0U; /* also stops at the NUL */
        }
        v = (v << 6) | (p[i] & 0x3FU);
    }
    /* The bounds reject overlong forms, surrogates and values past U+10FFFF: E0 80 80 decodes to
       0, below 0x800, and ED A0 80 decodes to 0xD800, a surrogate. */
    if (v < min || v > 0x10FFFFU || (v >= 0xD800U && v <= 0xDFFFU)) {
        return 0U;
    }
    *cp = v;
    return len;
}

size_t text_char_len(const char *p)
{
    uint32_t cp;
    size_t len = utf8_decode((const unsigned char *)p, &cp);

    /* ASCII and invalid bytes count as one byte, so every walk over a string advances at least one
       byte. */
    return len != 0U ? len : 1U;
}

size_t text_chars(const char *s)
{
    size_t n = 0U;

    while (*s != '\0') {
        s += text_char_len(s);
        n++;
    }
    return n;
}

const char *text_char_name(const char *p, char *buf, size_t size)
{
    const unsigned char c = (unsigned char)*p;
    uint32_t cp;

    /* "é" (C3 A9) gives "U+00E9"; a stray C3 followed by 'a' gives "\xc3". */
    if (c >= 0x20U && c < 0x7FU) {
        (void)snprintf(buf, size, "'%c'", c);
    } else if (utf8_decode((const unsigned char *)p, &cp) != 0U) {
        (void)snprintf(buf, size, "U+%04X", (unsigned)cp);
    } else {
        (void)snprintf(buf, size, "\\x%02x", c);
    }
    return buf;
}

const char *text_shown(const char *s, char *buf, size_t size)
{
    size_t used = 0U;
    size_t n = 0U;
    char name[16];

    buf[0] = '\0';
    /* The loop stops once fewer than 17 bytes remain, which leaves room for one name of up to 15
       bytes and its NUL. */
    while (*s != '\0' && used + 16U < size) {
        const unsigned char c = (unsigned char)*s;

        /* "..." is added only when characters remain after TEXT_SHOWN_MAX of them have been shown. */
        if (n == TEXT_SHOWN_MAX) {
            (void)snprintf(buf + used, size - used, "...");
            return buf;
        }
        if (c >= 0x20U && c < 0x7FU) {
            buf[used++] = (char)c;
            /* The NUL is kept after each byte, so buf is always terminated, even if the loop ends
               on the size limit. */
            buf[used] = '\0';
        } else {
            text_char_name(s, name, sizeof name);
            used += (size_t)snprintf(buf + used, size - used, "%s", name);
        }
        s += text_char_len(s);
        n++;
    }
    return buf;
}

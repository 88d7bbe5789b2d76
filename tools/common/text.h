/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Command-line text as text: UTF-8 characters counted and named, and echoed in
 * a form that cannot disturb a terminal. */
#ifndef TOVIX_TOOLS_TEXT_H
#define TOVIX_TOOLS_TEXT_H

#include <stddef.h>

/** Characters echoed from an argument before it is cut short with "...". */
#define TEXT_SHOWN_MAX 24U

/** Bytes of the character at p: a valid UTF-8 sequence, or 1 for any other byte. */
size_t text_char_len(const char *p);

/** Characters in s: valid UTF-8 sequences, each other byte one character. */
size_t text_chars(const char *s);

/** The character at p, named safely: 'x' for printable ASCII, U+00E9 for valid
 * UTF-8 beyond ASCII, \xc3 for a control character or a byte that is not UTF-8. */
const char *text_char_name(const char *p, char *buf, size_t size);

/** s for a message: at most TEXT_SHOWN_MAX characters (then "..."), printable
 * ASCII as it is, every other character named as text_char_name() does. */
const char *text_shown(const char *s, char *buf, size_t size);

#endif /* TOVIX_TOOLS_TEXT_H */

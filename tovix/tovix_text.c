/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "tovix_text.h"

/* Digits an int32_t can have: 2147483647. */
#define TOVIX_TEXT_DIGITS_MAX 10U

/* Byte index of the position after the one that starts at str[i], which is
 * not the NUL: a character with the dot after it is one position, as in
 * tovix_digitron_disp_str(). */
static size_t tovix_text_next(const char *str, size_t i)
{
    if ((str[i] != '.') && (str[i + 1U] == '.')) {
        return i + 2U;
    }
    return i + 1U;
}

/* 10^k for k below TOVIX_TEXT_DIGITS_MAX, by multiplication: cores without a
 * divider need no library call. */
static uint32_t tovix_text_pow10(unsigned int k)
{
    uint32_t p = 1U;

    while (k > 0U) {
        p *= 10U;
        k--;
    }
    return p;
}

size_t tovix_text_len(const char *str)
{
    size_t n = 0U;
    size_t i = 0U;

    if (str == NULL) {
        return 0U;
    }
    while (str[i] != '\0') {
        i = tovix_text_next(str, i);
        n++;
    }
    return n;
}

/* TOVIX_TEXT_ERR_CHAR when str has a character the chip cannot show (a '.'
 * is a point), with the first one's index in *p_at; else 0. */
static int tovix_text_bad(const char *str, size_t *p_at)
{
    size_t i;

    for (i = 0U; str[i] != '\0'; i++) {
        if ((str[i] != '.') && (tovix_char_code(str[i]) == TOVIX_CHAR_NONE)) {
            *p_at = i;
            return TOVIX_TEXT_ERR_CHAR;
        }
    }
    return 0;
}

int tovix_text_check(uint8_t pos, const char *str, size_t *p_at)
{
    unsigned int n = pos;
    size_t i = 0U;
    int ret;

    if ((str == NULL) || (pos >= TOVIX_DIGIT_NUM)) {
        return TOVIX_ERR_PARAM;
    }
    ret = tovix_text_bad(str, &i);
    if (ret == 0) {
        while ((str[i] != '\0') && (n < TOVIX_DIGIT_NUM)) {
            i = tovix_text_next(str, i);
            n++;
        }
        if (str[i] != '\0') {
            ret = TOVIX_TEXT_ERR_FIT;
        }
    }
    if ((ret != 0) && (p_at != NULL)) {
        *p_at = i;
    }
    return ret;
}

int tovix_text_fixed(char *buf, uint8_t width, int32_t value, uint8_t decimals, uint8_t zero_pad)
{
    uint32_t rest;
    unsigned int digits = decimals + 1U; /* a digit always stands before the point */
    unsigned int i;
    size_t at = 0U;

    if ((buf == NULL) || (width > TOVIX_DIGIT_NUM)) {
        return TOVIX_ERR_PARAM;
    }
    if (value < 0) {
        return TOVIX_TEXT_ERR_NEGATIVE;
    }
    rest = (uint32_t)value;
    while ((digits < TOVIX_TEXT_DIGITS_MAX) && (rest >= tovix_text_pow10(digits))) {
        digits++;
    }
    if (digits > ((width != 0U) ? width : TOVIX_DIGIT_NUM)) {
        return TOVIX_TEXT_ERR_FIT;
    }
    for (i = width; i > digits; i--) { /* none for a width of 0 */
        buf[at++] = (zero_pad != 0U) ? '0' : ' ';
    }
    for (i = digits; i > 0U; i--) {
        char digit = '0';

        if (i <= TOVIX_TEXT_DIGITS_MAX) { /* higher digits of an int32_t are 0 */
            const uint32_t step = tovix_text_pow10(i - 1U);

            while (rest >= step) {
                rest -= step;
                digit++;
            }
        }
        buf[at++] = digit;
        if ((i - 1U == decimals) && (decimals > 0U)) {
            buf[at++] = '.';
        }
    }
    buf[at] = '\0';
    return 0;
}

int tovix_text_int(char *buf, uint8_t width, int32_t value, uint8_t zero_pad)
{
    return tovix_text_fixed(buf, width, value, 0U, zero_pad);
}

#ifndef TOVIX_TEXT_NO_DOUBLE
int tovix_text_double(char *buf, uint8_t width, double value, uint8_t decimals, uint8_t zero_pad)
{
    double scaled = value;
    unsigned int i;

    if (value != value) { /* NaN */
        return TOVIX_ERR_PARAM;
    }
    for (i = 0U; i < decimals; i++) {
        scaled *= 10.0;
    }
    if (scaled <= -0.5) { /* rounds to -1 or below */
        return TOVIX_TEXT_ERR_NEGATIVE;
    }
    scaled += 0.5;
    if (scaled >= 2147483648.0) {
        return TOVIX_TEXT_ERR_FIT;
    }
    return tovix_text_fixed(buf, width, (int32_t)scaled, decimals, zero_pad); /* cut toward 0 */
}
#endif

size_t tovix_text_frames(const char *str, uint8_t width)
{
    size_t len = tovix_text_len(str);

    if ((str == NULL) || (width == 0U) || (width > TOVIX_DIGIT_NUM)) {
        return 0U;
    }
    return (len > width) ? (len - width + 1U) : 1U;
}

int tovix_text_frame(char *buf, const char *str, uint8_t width, size_t index)
{
    size_t i;
    size_t at = 0U;
    size_t n;
    int ret;

    if ((buf == NULL) || (index >= tovix_text_frames(str, width))) {
        return TOVIX_ERR_PARAM; /* a null text or a bad width has no frames */
    }
    ret = tovix_text_bad(str, &i);
    if (ret != 0) {
        return ret;
    }
    i = 0U;
    for (n = 0U; n < index; n++) {
        i = tovix_text_next(str, i);
    }
    for (n = 0U; n < width; n++) {
        if (str[i] != '\0') {
            const size_t end = tovix_text_next(str, i);

            while (i < end) {
                buf[at++] = str[i++];
            }
        } else {
            buf[at++] = ' ';
        }
    }
    buf[at] = '\0';
    return 0;
}

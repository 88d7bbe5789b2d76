/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_text.h
 * @brief Texts for the display, made and checked before anything is sent.
 *
 * Pure helpers beside the driver: no bus, no device record, no heap. They
 * check a text as tovix_digitron_disp_str() would take it, format numbers
 * right-aligned in a field, and cut a long text into the frames of a
 * marquee. What they make is shown with tovix_digitron_disp_str().
 *
 * Positions: each character takes one position; a '.' joins the character
 * before it as its decimal point, and a leading dot, or a dot after a dot,
 * takes a position of its own (a blank with the point), as
 * tovix_digitron_disp_str() counts them.
 *
 * The chip has no minus sign: negative numbers are refused. Nothing here is
 * ever cut short: a text or a number that does not fit is refused whole.
 */
#ifndef TOVIX_TEXT_H
#define TOVIX_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "tovix.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Results
 * Besides 0 and #TOVIX_ERR_PARAM (a null pointer, or a position, width or
 * frame out of range), each refusal has a code of its own.
 * @{
 */
#define TOVIX_TEXT_ERR_CHAR     (-3) /**< a character the chip cannot show */
#define TOVIX_TEXT_ERR_FIT      (-4) /**< more positions than the field has */
#define TOVIX_TEXT_ERR_NEGATIVE (-5) /**< a negative number: the chip has no minus */
/** @} */

/* SDCC has no double: there the helpers leave it out, as TOVIX_TEXT_NO_DOUBLE asks. */
#if defined(__SDCC) && !defined(TOVIX_TEXT_NO_DOUBLE)
#define TOVIX_TEXT_NO_DOUBLE
#endif

/** @brief Bytes of a buffer that holds any text made here: 12 positions, each with
 * its point, and the NUL. */
#define TOVIX_TEXT_SIZE (2U * TOVIX_DIGIT_NUM + 1U)

/**
 * @brief Positions that @p str takes on the display, points joined as
 *        tovix_digitron_disp_str() joins them.
 * @param str NUL-terminated text, not null
 * @return the number of positions; 0 for an empty text or a null pointer
 */
TOVIX_API size_t tovix_text_len(const char *str);

/**
 * @brief Checks that tovix_digitron_disp_str() would show the whole of @p str from @p pos.
 *
 * Every character is checked, those past the last position too, before the fit.
 *
 * @param pos  start position, 0 to 11
 * @param str  NUL-terminated text, not null
 * @param p_at where the byte index of the fault goes: the character the chip
 *             lacks, or the first that would not be shown; may be null
 * @return 0; #TOVIX_TEXT_ERR_CHAR, #TOVIX_TEXT_ERR_FIT; #TOVIX_ERR_PARAM
 *         for a null text or a position past 11 (@p p_at untouched)
 */
TOVIX_API int tovix_text_check(uint8_t pos, const char *str, size_t *p_at);

/**
 * @brief Formats the fixed-point number @p value / 10^@p decimals, right-aligned.
 *
 * 1234 with 2 decimals is "12.34"; 5 with 2 decimals is "0.05" (a digit always
 * stands before the point). The text fills @p width positions, padded in front
 * with blanks, or with zeros when @p zero_pad is non-zero; a @p width of 0 makes
 * it as wide as the number. No floating point, no division.
 *
 * @param buf      where the text goes, #TOVIX_TEXT_SIZE bytes; untouched on a refusal
 * @param width    field width in positions, 0 to 12 (0: the number's own)
 * @param value    the number times 10^@p decimals
 * @param decimals digits after the point
 * @param zero_pad non-zero pads with '0' instead of ' '
 * @return 0; #TOVIX_TEXT_ERR_NEGATIVE for a value below 0; #TOVIX_TEXT_ERR_FIT
 *         when its digits need more positions than the field has; #TOVIX_ERR_PARAM
 *         for a null buffer or a width past 12
 */
TOVIX_API int tovix_text_fixed(char *buf, uint8_t width, int32_t value, uint8_t decimals,
                               uint8_t zero_pad);

/**
 * @brief Formats an integer right-aligned: tovix_text_fixed() with no decimals.
 * @param buf      where the text goes, #TOVIX_TEXT_SIZE bytes; untouched on a refusal
 * @param width    field width in positions, 0 to 12 (0: the number's own)
 * @param value    the number
 * @param zero_pad non-zero pads with '0' instead of ' '
 * @return as tovix_text_fixed()
 */
TOVIX_API int tovix_text_int(char *buf, uint8_t width, int32_t value, uint8_t zero_pad);

#ifndef TOVIX_TEXT_NO_DOUBLE
/**
 * @brief Formats @p value rounded to @p decimals digits after the point, right-aligned.
 *
 * Rounds half away from zero (as far as a @c double holds @p value exactly),
 * then formats as tovix_text_fixed(): 0.125 with 2 decimals is "0.13". A value that rounds to 0
 * shows as 0, so -0.001 with 2 decimals is "0.00". Leave it out of a build by defining
 * TOVIX_TEXT_NO_DOUBLE; SDCC's builds leave it out, having no double.
 *
 * @param buf      where the text goes, #TOVIX_TEXT_SIZE bytes; untouched on a refusal
 * @param width    field width in positions, 0 to 12 (0: the number's own)
 * @param value    the number
 * @param decimals digits after the point
 * @param zero_pad non-zero pads with '0' instead of ' '
 * @return as tovix_text_fixed() (a value below -0.5 is refused whatever else is
 *         wrong); #TOVIX_TEXT_ERR_FIT as well when the rounded
 *         value times 10^@p decimals passes 2147483647; #TOVIX_ERR_PARAM for a NaN
 */
TOVIX_API int tovix_text_double(char *buf, uint8_t width, double value, uint8_t decimals,
                                uint8_t zero_pad);
#endif

/**
 * @brief Frames of a marquee: how many texts tovix_text_frame() makes of @p str.
 *
 * A text of n positions in a field of @p width has n - width + 1 frames when it
 * is longer than the field, and one frame when it is not.
 *
 * @param str   NUL-terminated text, not null
 * @param width field width in positions, 1 to 12
 * @return the number of frames; 0 for a null text or a width out of range
 */
TOVIX_API size_t tovix_text_frames(const char *str, uint8_t width);

/**
 * @brief Frame @p index of a marquee: positions @p index onwards of @p str,
 *        @p width of them, padded with blanks to the whole field.
 *
 * Shown one after the other at the field's first position, the frames move the
 * text one position to the left each. Blanks at the text's start or end make it
 * come in from the right or leave to the left.
 *
 * @param buf   where the text goes, #TOVIX_TEXT_SIZE bytes; untouched on a refusal
 * @param str   NUL-terminated text, not null
 * @param width field width in positions, 1 to 12
 * @param index frame number, 0 to tovix_text_frames() - 1
 * @return 0; #TOVIX_TEXT_ERR_CHAR when the text has a character the chip cannot
 *         show; #TOVIX_ERR_PARAM for a null pointer, a width out of range or an
 *         index past the last frame
 */
TOVIX_API int tovix_text_frame(char *buf, const char *str, uint8_t width, size_t index);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_TEXT_H */

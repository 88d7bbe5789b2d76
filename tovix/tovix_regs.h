/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The chip's register map and character table, private to the driver (and
 * read by its formal contracts, so that they are written once). */
#ifndef TOVIX_REGS_H
#define TOVIX_REGS_H

#include "tovix.h"

/* Register map: every register the driver writes (it reads none). A write of
 * n bytes at register r fills r .. r + n - 1. */
#define TOVIX_REG_CMD        0x07U /* command byte [, operand byte] */
#define TOVIX_REG_FLASH_TIME 0x0BU /* [7:4] on-time code, [3:0] off-time code */
#define TOVIX_REG_DISP_CTRL  0x0CU /* [3:0] positions 11..8; 0x0D: [7:0] positions 7..0 */
#define TOVIX_REG_FLASH_CTRL 0x0EU /* laid out as 0x0C, 0x0D */
#define TOVIX_REG_DISPBUF    0x10U /* + position: one raw segment byte, up to 0x1B */

/* Commands written to TOVIX_REG_CMD */
#define TOVIX_CMD_SEG_OFF    0x10U /* operand: [7:4] position, [3:0] segment */
#define TOVIX_CMD_SEG_ON     0x11U
#define TOVIX_CMD_CHAR       0x20U /* + position; operand: */
#define TOVIX_CHAR_DP        0x80U /*   [7] decimal point on */
#define TOVIX_CHAR_FLASH     0x40U /*   [6] position flashes; [4:0] character code */
#define TOVIX_CMD_RESET      0x30U
#define TOVIX_CMD_TEST       0x40U
#define TOVIX_CMD_SHIFT      0x50U /* + count, dir set */
#define TOVIX_CMD_SHIFT_BACK 0x70U /* + count, dir clear */
#define TOVIX_SHIFT_CYCLIC   0x10U /*   added to either base: 0x60, 0x80 */
#define TOVIX_CMD_90         0x90U /* + count 0..TOVIX_CMD90_MAX */

/* Key report delivered by the platform */
#define TOVIX_KEY_STATUS 0U /* [0] key event present, other bits ignored */
#define TOVIX_KEY_VAL    1U
#define TOVIX_KEY_REPEAT 2U
#define TOVIX_KEY_FUNKEY 3U
#define TOVIX_KEY_EVENT  0x01U

/* Flash time code k stands for 150 + 50k ms, k = 0..15 */
#define TOVIX_FLASH_CODE_MAX 15U
#define TOVIX_FLASH_UP1_MS   175U /* first time that rounds up to code 1 */

/* Where plain const data is copied into RAM at start-up, constant tables
 * need a qualifier to stay in flash: avr-gcc's __flash (GNU C). Elsewhere
 * const is enough; a port may define TOVIX_ROM for its own compiler. */
#ifndef TOVIX_ROM
#if defined(__AVR__) && defined(__FLASH) && !defined(__STRICT_ANSI__)
#define TOVIX_ROM __flash
#else
#define TOVIX_ROM
#endif
#endif

/* The index of a character is its code on the chip; the lookup's "none" is
 * the code past the last. */
#define TOVIX_CHAR_NUM ((unsigned int)TOVIX_CHAR_NONE)
static const TOVIX_ROM char tovix_char_table[TOVIX_CHAR_NUM + 1U] =
    "0123456789AbCdEFGHiJLopqrtUychT ";

#endif /* TOVIX_REGS_H */

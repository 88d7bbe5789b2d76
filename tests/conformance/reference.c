/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "reference.h"

#include <stddef.h>

/* The result of every refused call, returned before anything is logged. */
#define BAD_ARG   (-2)
/* Valid positions are 0..11; a start position at or past this is refused. */
#define POSITIONS 12U

/* The chip's characters, in code order (code 0x00 is '0', 0x1F the blank). */
static const char ref_chars[32] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                   'b', 'C', 'd', 'E', 'F', 'G', 'H', 'i', 'J', 'L', 'o',
                                   'p', 'q', 'r', 't', 'U', 'y', 'c', 'h', 'T', ' '};

/* Both bytes are filled but only len of them (1 or 2) reach the log, so b1 is dropped for one-byte
   writes. */
static int send(bus_log_t *bus, uint8_t reg, uint8_t b0, uint8_t b1, uint8_t len)
{
    uint8_t bytes[2];

    bytes[0] = b0;
    bytes[1] = b1;
    return bus_log_write(bus, reg, bytes, len);
}

/* Register 0x07 takes a command byte and, for some commands, one operand. */
static int command(bus_log_t *bus, uint8_t cmd)
{
    return send(bus, 0x07U, cmd, 0U, 1U);
}

static int command2(bus_log_t *bus, uint8_t cmd, uint8_t operand)
{
    return send(bus, 0x07U, cmd, operand, 2U);
}

/* A linear search of the 32 codes; every table entry is below 0x80, so a byte with the top bit
   set, such as 0xB0, finds no code instead of matching '0'. */
int ref_char_code(uint8_t ch)
{
    int code;

    for (code = 0; code < 32; code++) {
        if ((uint8_t)ref_chars[code] == ch) {
            return code;
        }
    }
    return -1;
}

/* Command 0x20 + position, operand: dp in bit 7, flash in bit 6, code in 4..0. */
static int show(bus_log_t *bus, uint8_t pos, int code, int dp, int flash)
{
    /* The code is at most 31, so it stays in bits 4..0 and never clashes with the flag bits. */
    uint8_t operand = (uint8_t)code;

    if (dp) {
        operand |= 0x80U;
    }
    if (flash) {
        operand |= 0x40U;
    }
    return command2(bus, (uint8_t)(0x20U + pos), operand);
}

int ref_disp_char(bus_log_t *bus, int dev, uint8_t pos, uint8_t ch, uint8_t dp, uint8_t flash)
{
    int code = ref_char_code(ch);

    /* The lookup runs first, but nothing is written unless all three checks pass. */
    if (!dev || pos >= POSITIONS || code < 0) {
        return BAD_ARG;
    }
    return show(bus, pos, code, dp != 0U, flash != 0U);
}

int ref_disp_num(bus_log_t *bus, int dev, uint8_t pos, uint8_t num, uint8_t dp, uint8_t flash)
{
    if (!dev || pos >= POSITIONS || num > 9U) {
        return BAD_ARG;
    }
    return show(bus, pos, num, dp != 0U, flash != 0U);
}

/* A string is cut into positions: a character, with the decimal point when a
 * '.' follows it; a '.' that follows no character is a blank with the point. */
int ref_disp_str(bus_log_t *bus, int dev, uint8_t pos, const char *str)
{
    size_t i = 0U;

    if (!dev || str == NULL || pos >= POSITIONS) {
        return BAD_ARG;
    }
    /* The loop stops at the string's end or past position 11, and extra characters are dropped
       with result 0; "1.2" from position 0 writes code 1 with the point at 0, then code 2 at 1. */
    for (; str[i] != '\0' && pos < POSITIONS; pos++) {
        uint8_t ch = (uint8_t)str[i++];
        int dp = 0;
        int code;
        int ret;

        if (ch == '.') {
            ch = ' ';
            dp = 1;
        } else if (str[i] == '.') {
            dp = 1;
            i++;
        }
        code = ref_char_code(ch);
        if (code < 0) {
            /* An unknown character returns BAD_ARG, and positions already written stay written. */
            return BAD_ARG;
        }
        ret = show(bus, pos, code, dp, 0);
        if (ret != 0) {
            return ret;
        }
    }
    return 0;
}

int ref_dispbuf_set(bus_log_t *bus, int dev, uint8_t pos, const uint8_t *buf, uint8_t len)
{
    unsigned int room;

    if (!dev || buf == NULL || pos >= POSITIONS) {
        return BAD_ARG;
    }
    /* room is 1..12 and the comparison is done in unsigned int, so position 11 with len 255 sends
       1 byte instead of wrapping. */
    room = POSITIONS - pos;
    return bus_log_write(bus, (uint8_t)(0x10U + pos), buf, (uint8_t)(len < room ? len : room));
}

/* Code k stands for 150 + 50k ms; a time takes the nearest code, a tie the
 * higher one, within 0..15. */
static uint8_t flash_code(uint16_t ms)
{
    unsigned long steps;

    /* This check keeps the subtraction from going below zero; 175 ms gives 1, taking the higher
       code on the tie between 150 and 200, and anything from 875 ms up gives 15. */
    if (ms < 125U) {
        return 0U;
    }
    steps = ((unsigned long)ms - 125UL) / 50UL;
    return (uint8_t)(steps > 15UL ? 15UL : steps);
}

int ref_flash_time_cfg(bus_log_t *bus, int dev, uint16_t on_ms, uint16_t off_ms)
{
    if (!dev) {
        return BAD_ARG;
    }
    /* The on code goes in the high nibble and the off code in the low, so 175 ms on and 300 ms off
       send 0x13. */
    return send(bus, 0x0BU, (uint8_t)(flash_code(on_ms) * 16U + flash_code(off_ms)), 0U, 1U);
}

/* Position masks: the first register holds positions 11..8, the next 7..0. */
static int mask_write(bus_log_t *bus, int dev, uint8_t reg, uint16_t mask)
{
    if (!dev) {
        return BAD_ARG;
    }
    /* Bits 15..12 are dropped, so 0xF801 sends 0x08 then 0x01. */
    return send(bus, reg, (uint8_t)((mask / 256U) % 16U), (uint8_t)(mask % 256U), 2U);
}

int ref_flash_ctrl(bus_log_t *bus, int dev, uint16_t mask)
{
    return mask_write(bus, dev, 0x0EU, mask);
}

int ref_disp_ctrl(bus_log_t *bus, int dev, uint16_t mask)
{
    return mask_write(bus, dev, 0x0CU, mask);
}

int ref_seg_ctrl(bus_log_t *bus, int dev, uint8_t pos, uint8_t seg, uint8_t on)
{
    if (!dev || pos >= POSITIONS || seg >= 8U) {
        return BAD_ARG;
    }
    /* The position goes in the high nibble and the segment in the low, so position 11, segment 7
       sends 0xB7. */
    return command2(bus, on != 0U ? 0x11U : 0x10U, (uint8_t)(pos * 16U + seg));
}

int ref_shift(bus_log_t *bus, int dev, uint8_t dir, uint8_t cyclic, uint8_t num)
{
    /* Indexing uses != 0, so any nonzero dir or cyclic counts as 1; the shift count is added to
       the chosen base. */
    static const uint8_t base[2][2] = {{0x70U, 0x80U}, {0x50U, 0x60U}}; /* [dir][cyclic] */

    if (!dev || num >= POSITIONS) {
        return BAD_ARG;
    }
    return command(bus, (uint8_t)(base[dir != 0U][cyclic != 0U] + num));
}

int ref_disp_reset(bus_log_t *bus, int dev)
{
    return dev ? command(bus, 0x30U) : BAD_ARG;
}

int ref_disp_test(bus_log_t *bus, int dev)
{
    return dev ? command(bus, 0x40U) : BAD_ARG;
}

int ref_cmd90_send(bus_log_t *bus, int dev, uint8_t n)
{
    if (!dev) {
        return BAD_ARG;
    }
    /* Counts above 12 are clamped, not refused, so 13 and 200 both send 0x9C. */
    return command(bus, (uint8_t)(0x90U + (n > 12U ? 12U : n)));
}

int ref_funkey(uint8_t funkeys, uint8_t n)
{
    static const uint8_t bit[8] = {0x01U, 0x02U, 0x04U, 0x08U, 0x10U, 0x20U, 0x40U, 0x80U};

    /* A clear bit means active, and n wraps mod 8, so key 9 reads bit 1. */
    return (funkeys & bit[n % 8U]) == 0U;
}

int ref_key_reaches_user(uint8_t status, int have_callback, int have_record)
{
    /* Only bit 0 of status counts: 0x03 gets through, 0xFE does not. */
    return (status % 2U) == 1U && have_callback && have_record;
}

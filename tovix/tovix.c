/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix.c
 * @brief tovix keypad and seven-segment LED controller driver.
 */
#include "tovix.h"
#include "tovix_regs.h"

static int tovix_reg_write(tovix_dev_t *p_dev, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    return tovix_plfm_i2c_write(&p_dev->plfm, reg, p_buf, len);
}

/* The single- and two-byte writes below hold the device check that every
 * operation needs, so each operation checks only its own ranges. */
static int tovix_write1(tovix_dev_t *p_dev, uint8_t reg, uint8_t val)
{
    uint8_t buf[1];

    if (p_dev == NULL) {
        return TOVIX_ERR_PARAM;
    }
    buf[0] = val;
    return tovix_reg_write(p_dev, reg, buf, 1U);
}

static int tovix_write2(tovix_dev_t *p_dev, uint8_t reg, uint8_t val0, uint8_t val1)
{
    uint8_t buf[2];

    if (p_dev == NULL) {
        return TOVIX_ERR_PARAM;
    }
    buf[0] = val0;
    buf[1] = val1;
    return tovix_reg_write(p_dev, reg, buf, 2U);
}

static uint8_t tovix_char_flags(uint8_t is_dp_disp, uint8_t is_flash)
{
    return (uint8_t)(((is_dp_disp != 0U) ? TOVIX_CHAR_DP : 0U) |
                     ((is_flash != 0U) ? TOVIX_CHAR_FLASH : 0U));
}

/* Character command shared by characters, strings and digits; operand is
 * the code (0x00..0x1F) with its flag bits. */
static int tovix_char_send(tovix_dev_t *p_dev, uint8_t pos, uint8_t operand)
{
    if (pos >= TOVIX_DIGIT_NUM) {
        return TOVIX_ERR_PARAM;
    }
    return tovix_write2(p_dev, TOVIX_REG_CMD, (uint8_t)(TOVIX_CMD_CHAR + pos), operand);
}

int tovix_char_code(char ch)
{
    int code = 0;

    /*@ loop invariant 0 <= code <= TOVIX_CHAR_NUM;
      @ loop invariant \forall integer k; 0 <= k < code ==> tovix_char_table[k] != ch;
      @ loop assigns code;
      @ loop variant TOVIX_CHAR_NUM - code;
      @*/
    while ((code < (int)TOVIX_CHAR_NUM) && (tovix_char_table[code] != ch)) {
        code++;
    }
    return code; /* past the table: TOVIX_CHAR_NONE */
}

/* Four arguments, all in registers: strings call this rather than the
 * five-argument public operation to keep their stack chain short. */
/*@ requires p_dev == \null || \valid(p_dev);
  @ requires 0 <= tovix_log.writes < TOVIX_DIGIT_NUM;
  @ assigns tovix_log.writes, tovix_log.reg[tovix_log.writes], tovix_log.len[tovix_log.writes],
  @         tovix_log.ret[tovix_log.writes],
  @         tovix_log.data[tovix_log.writes][0 .. TOVIX_DIGIT_NUM - 1];
  @ behavior refused:
  @   assumes p_dev == \null || pos >= TOVIX_DIGIT_NUM || !tovix_has_char(ch);
  @   ensures \result == TOVIX_ERR_PARAM && tovix_log.writes == \old(tovix_log.writes);
  @ behavior shown:
  @   assumes p_dev != \null && pos < TOVIX_DIGIT_NUM && tovix_has_char(ch);
  @   ensures tovix_log.writes == \old(tovix_log.writes) + 1;
  @   ensures \let w = \old(tovix_log.writes);
  @     tovix_log.reg[w] == TOVIX_REG_CMD && tovix_log.len[w] == 2 &&
  @     tovix_log.data[w][0] == TOVIX_CMD_CHAR + pos && \result == tovix_log.ret[w] &&
  @     \exists integer code;
  @       tovix_is_code(ch, code) && tovix_log.data[w][1] == (uint8_t)(code | flags);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
static int tovix_char_show(tovix_dev_t *p_dev, uint8_t pos, char ch, uint8_t flags)
{
    int code = tovix_char_code(ch);

    if (code == TOVIX_CHAR_NONE) {
        return TOVIX_ERR_PARAM;
    }
    /*@ assert tovix_is_code(ch, code); */
    return tovix_char_send(p_dev, pos, (uint8_t)((unsigned int)code | flags));
}

/* Position masks go out as bits 11..8, then bits 7..0. */
static int tovix_mask_write(tovix_dev_t *p_dev, uint8_t reg, uint16_t mask)
{
    return tovix_write2(p_dev, reg, (uint8_t)((mask >> 8) & 0x0FU), (uint8_t)(mask & 0xFFU));
}

/* Rounds to the nearest 50 ms step, a tie going up. Counting steps keeps a
 * software divide out of cores without a divider. The stop at code 15 sits
 * inside the loop: in the loop condition, clang -Oz turns the count back into
 * a divide (the footprint gate checks every compiler for helpers). */
static uint8_t tovix_flash_code(uint16_t time_ms)
{
    uint_fast16_t left = time_ms; /* fast types: no narrowing after each step */
    uint_fast8_t code = 0U;

    /*@ loop invariant 0 <= code < TOVIX_FLASH_CODE_MAX;
      @ loop invariant left == time_ms - code * TOVIX_FLASH_STEP_MS;
      @ loop invariant code == 0 || time_ms >= TOVIX_FLASH_UP1_MS +
      @                                         (code - 1) * TOVIX_FLASH_STEP_MS;
      @ loop assigns left, code;
      @ loop variant left;
      @*/
    while (left >= TOVIX_FLASH_UP1_MS) {
        code++;
        if (code == TOVIX_FLASH_CODE_MAX) {
            break;
        }
        left -= TOVIX_FLASH_STEP_MS;
    }
    return (uint8_t)code;
}

static void tovix_key_int_handler(void *p_arg, const uint8_t key_buf[])
{
    const tovix_dev_t *p_dev = (const tovix_dev_t *)p_arg;

    /* A report may come before any callback is registered: drop it. */
    if ((p_dev == NULL) || ((key_buf[TOVIX_KEY_STATUS] & TOVIX_KEY_EVENT) == 0U) ||
        (p_dev->pfn_key_cb == NULL)) {
        return;
    }
    /*@ calls tovix_user_key_cb; */
    p_dev->pfn_key_cb(p_dev->p_key_arg, key_buf[TOVIX_KEY_VAL], key_buf[TOVIX_KEY_REPEAT],
                      key_buf[TOVIX_KEY_FUNKEY]);
}

tovix_dev_t *tovix_init(tovix_dev_t *p_dev, const tovix_plfm_init_info_t *p_info)
{
    if ((p_dev == NULL) || (p_info == NULL)) {
        return NULL;
    }
    /* The platform may deliver a report as soon as it is open. */
    p_dev->pfn_key_cb = NULL;
    p_dev->p_key_arg = NULL;
    if (tovix_plfm_init(&p_dev->plfm, p_info, tovix_key_int_handler, p_dev) != 0) {
        return NULL;
    }
    return p_dev;
}

int tovix_key_cb_set(tovix_dev_t *p_dev, tovix_key_cb_t pfn_key_cb, void *p_key_arg)
{
    if ((p_dev == NULL) || (pfn_key_cb == NULL)) {
        return TOVIX_ERR_PARAM;
    }
    p_dev->pfn_key_cb = pfn_key_cb;
    p_dev->p_key_arg = p_key_arg;
    return 0;
}

int tovix_deinit(tovix_dev_t *p_dev)
{
    if (p_dev == NULL) {
        return TOVIX_ERR_PARAM;
    }
    return tovix_plfm_deinit(&p_dev->plfm);
}

int tovix_digitron_disp_char(tovix_dev_t *p_dev, uint8_t pos, char ch, uint8_t is_dp_disp,
                             uint8_t is_flash)
{
    return tovix_char_show(p_dev, pos, ch, tovix_char_flags(is_dp_disp, is_flash));
}

int tovix_digitron_disp_str(tovix_dev_t *p_dev, uint8_t pos, const char *str)
{
    if ((p_dev == NULL) || (str == NULL) || (pos >= TOVIX_DIGIT_NUM)) {
        return TOVIX_ERR_PARAM;
    }
    /*@ loop invariant \at(pos, Pre) <= pos <= TOVIX_DIGIT_NUM;
      @ loop invariant tovix_log.writes == pos - \at(pos, Pre);
      @ loop invariant 0 <= tovix_str_at((char *)\at(str, Pre), tovix_log.writes) <=
      @                 strlen(\at(str, Pre));
      @ loop invariant \forall integer k; 0 <= k < tovix_log.writes ==>
      @   tovix_log.reg[k] == TOVIX_REG_CMD && tovix_log.len[k] == 2 &&
      @   tovix_log.data[k][0] == TOVIX_CMD_CHAR + \at(pos, Pre) + k &&
      @   (tovix_log.data[k][1] & TOVIX_CHAR_FLASH) == 0 && tovix_log.ret[k] == 0;
      @ loop invariant str == \at(str, Pre) + tovix_str_at((char *)\at(str, Pre), tovix_log.writes);
      @ loop invariant \forall integer k; 0 <= k < tovix_log.writes ==>
      @   \at(str, Pre)[tovix_str_at((char *)\at(str, Pre), k)] != '\0' &&
      @   tovix_has_char(tovix_str_char((char *)\at(str, Pre), k));
      @ loop invariant \forall integer k, code; 0 <= k < tovix_log.writes &&
      @   tovix_is_code(tovix_str_char((char *)\at(str, Pre), k), code) ==>
      @   tovix_log.data[k][1] == code + tovix_str_dp((char *)\at(str, Pre), k);
      @ loop assigns pos, str, tovix_log;
      @ loop variant TOVIX_DIGIT_NUM - pos;
      @*/
    while ((*str != '\0') && (pos < TOVIX_DIGIT_NUM)) {
        char ch = *str;
        uint8_t flags = 0U; /* strings never flash */
        int ret;

        str++;
        if (ch == '.') {
            ch = ' '; /* a dot with no character of its own lights a blank position */
            flags = TOVIX_CHAR_DP;
        } else if (*str == '.') {
            flags = TOVIX_CHAR_DP; /* the dot joins the character before it */
            str++;
        } else {
            /* a character without a point */
        }
        /*@ assert str == \at(str, Pre) + tovix_str_next((char *)\at(str, Pre),
          @                   tovix_str_at((char *)\at(str, Pre), tovix_log.writes)) &&
          @        str - \at(str, Pre) <= strlen(\at(str, Pre)); */
        ret = tovix_char_show(p_dev, pos, ch, flags);
        if (ret != 0) {
            return ret;
        }
        pos++;
    }
    return 0;
}

int tovix_digitron_disp_num(tovix_dev_t *p_dev, uint8_t pos, uint8_t num, uint8_t is_dp_disp,
                            uint8_t is_flash)
{
    /* Digits lead the character table, so a digit's code is its value. */
    if (num > TOVIX_DIGIT_MAX) {
        return TOVIX_ERR_PARAM;
    }
    return tovix_char_send(p_dev, pos, (uint8_t)(num | tovix_char_flags(is_dp_disp, is_flash)));
}

int tovix_digitron_dispbuf_set(tovix_dev_t *p_dev, uint8_t pos, const uint8_t *p_buf, uint8_t len)
{
    if ((p_buf == NULL) || (p_dev == NULL) || (pos >= TOVIX_DIGIT_NUM)) {
        return TOVIX_ERR_PARAM;
    }
    if (((unsigned int)pos + len) > TOVIX_DIGIT_NUM) { /* full width: 11 + 255 must not wrap */
        len = (uint8_t)(TOVIX_DIGIT_NUM - pos);
    }
    return tovix_reg_write(p_dev, (uint8_t)(TOVIX_REG_DISPBUF + pos), p_buf, len);
}

int tovix_digitron_flash_time_cfg(tovix_dev_t *p_dev, uint16_t on_time, uint16_t off_time)
{
    return tovix_write1(p_dev, TOVIX_REG_FLASH_TIME,
                        (uint8_t)((tovix_flash_code(on_time) << 4) | tovix_flash_code(off_time)));
}

int tovix_digitron_flash_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val)
{
    return tovix_mask_write(p_dev, TOVIX_REG_FLASH_CTRL, ctrl_val);
}

int tovix_digitron_disp_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val)
{
    return tovix_mask_write(p_dev, TOVIX_REG_DISP_CTRL, ctrl_val);
}

int tovix_digitron_seg_ctrl(tovix_dev_t *p_dev, uint8_t pos, uint8_t seg, uint8_t is_on)
{
    if ((pos >= TOVIX_DIGIT_NUM) || (seg >= TOVIX_SEG_NUM)) {
        return TOVIX_ERR_PARAM;
    }
    return tovix_write2(p_dev, TOVIX_REG_CMD, (is_on != 0U) ? TOVIX_CMD_SEG_ON : TOVIX_CMD_SEG_OFF,
                        (uint8_t)((pos << 4) | seg));
}

int tovix_digitron_shift(tovix_dev_t *p_dev, uint8_t dir, uint8_t is_cyclic, uint8_t num)
{
    unsigned int cmd = TOVIX_CMD_SHIFT_BACK;

    if (num >= TOVIX_DIGIT_NUM) {
        return TOVIX_ERR_PARAM;
    }
    if (dir != 0U) {
        cmd = TOVIX_CMD_SHIFT;
    }
    if (is_cyclic != 0U) {
        cmd += TOVIX_SHIFT_CYCLIC; /* a sum: 0x70 + 0x10 carries into 0x80 */
    }
    return tovix_write1(p_dev, TOVIX_REG_CMD, (uint8_t)(cmd + num));
}

int tovix_digitron_disp_reset(tovix_dev_t *p_dev)
{
    return tovix_write1(p_dev, TOVIX_REG_CMD, TOVIX_CMD_RESET);
}

int tovix_digitron_disp_test(tovix_dev_t *p_dev)
{
    return tovix_write1(p_dev, TOVIX_REG_CMD, TOVIX_CMD_TEST);
}

int tovix_digitron_cmd90_send(tovix_dev_t *p_dev, uint8_t n)
{
    if (n > TOVIX_CMD90_MAX) {
        n = TOVIX_CMD90_MAX; /* a count is clamped, never refused */
    }
    return tovix_write1(p_dev, TOVIX_REG_CMD, (uint8_t)(TOVIX_CMD_90 + n));
}

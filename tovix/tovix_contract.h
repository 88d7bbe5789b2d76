/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver's formal datasheet: ACSL contracts of every public operation,
 * of the key-report handler and of the platform, proved with Frama-C's WP
 * (scripts/check wp). Only the proof reads this file: it is included ahead of
 * tovix.c, and its contracts join those of the definitions.
 *
 * Ghost state records what crosses the platform boundary: each register write
 * of one operation (register, count, bytes and the platform's result), each
 * init and deinit, and each call of the user's key callback. An operation's
 * contract starts from an empty write log. */
#ifndef TOVIX_CONTRACT_H
#define TOVIX_CONTRACT_H

#include <string.h> /* Frama-C's: valid_read_string */

#include "tovix.h"
#include "tovix_regs.h"

/* ---- Ghost state ---- */
/* The write log of one operation: write k went to register reg[k] with the
 * len[k] bytes data[k][0 ..], and the platform answered ret[k]. */
/*@ ghost struct tovix_write_log {
  @   int writes;
  @   uint8_t reg[TOVIX_DIGIT_NUM];
  @   uint8_t len[TOVIX_DIGIT_NUM];
  @   uint8_t data[TOVIX_DIGIT_NUM][TOVIX_DIGIT_NUM];
  @   int ret[TOVIX_DIGIT_NUM];
  @ } tovix_log; */
/*@ ghost int tovix_ghost_inits; */
/*@ ghost int tovix_ghost_init_ret; */
/*@ ghost int tovix_ghost_deinits; */
/*@ ghost int tovix_ghost_deinit_ret; */
/*@ ghost int tovix_ghost_key_calls; */
/*@ ghost void *tovix_ghost_key_arg; */
/*@ ghost uint8_t tovix_ghost_key_bytes[3]; */

/*@ predicate tovix_log_empty = tovix_log.writes == 0;
  @
  @ // A refused operation: -2, and nothing sent.
  @ predicate tovix_refused(integer result) = result == TOVIX_ERR_PARAM && tovix_log_empty;
  @
  @ // The one write of a single-write operation: register, count, bytes; the
  @ // operation's result is the platform's.
  @ predicate tovix_wrote1(integer reg, integer b0, integer result) =
  @   tovix_log.writes == 1 && tovix_log.reg[0] == reg && tovix_log.len[0] == 1 &&
  @   tovix_log.data[0][0] == b0 && result == tovix_log.ret[0];
  @ predicate tovix_wrote2(integer reg, integer b0, integer b1, integer result) =
  @   tovix_log.writes == 1 && tovix_log.reg[0] == reg && tovix_log.len[0] == 2 &&
  @   tovix_log.data[0][0] == b0 && tovix_log.data[0][1] == b1 && result == tovix_log.ret[0];
  @
  @ // The bytes a display-buffer write carries: the length, cut to the positions left.
  @ logic integer tovix_clip(integer pos, integer len) =
  @   pos + len > TOVIX_DIGIT_NUM ? TOVIX_DIGIT_NUM - pos : len;
  @
  @ // A character the chip has: one of the table's entries.
  @ predicate tovix_has_char(char c) =
  @   \exists integer k; 0 <= k < TOVIX_CHAR_NUM && tovix_char_table[k] == c;
  @ // Its code: the index of the first entry equal to it.
  @ predicate tovix_is_code(char c, integer code) =
  @   0 <= code < TOVIX_CHAR_NUM && tovix_char_table[code] == c &&
  @   \forall integer k; 0 <= k < code ==> tovix_char_table[k] != c;
  @
  @ // So a character has one code.
  @ lemma tovix_code_unique: \forall char c, integer a, b;
  @   tovix_is_code(c, a) && tovix_is_code(c, b) ==> a == b;
  @
  @ // The point sits above every code (proved case by case).
  @ lemma tovix_code_dp: \forall integer code; 0 <= code < TOVIX_CHAR_NUM ==>
  @   (code | TOVIX_CHAR_DP) == code + TOVIX_CHAR_DP;
  @
  @ // A code with or without the point leaves the flash bit clear (proved case by case).
  @ lemma tovix_code_no_flash: \forall integer code; 0 <= code < TOVIX_CHAR_NUM ==>
  @   (code & TOVIX_CHAR_FLASH) == 0 && ((code | TOVIX_CHAR_DP) & TOVIX_CHAR_FLASH) == 0;
  @
  @ // Flash time code: the nearest 50 ms step of 150 + 50k ms, a tie up, 0..15.
  @ logic integer tovix_flash_code(integer ms) =
  @   ms < TOVIX_FLASH_UP1_MS ? 0 :
  @   ms >= TOVIX_FLASH_UP1_MS + (TOVIX_FLASH_CODE_MAX - 1) * TOVIX_FLASH_STEP_MS ?
  @     TOVIX_FLASH_CODE_MAX :
  @     (ms - (TOVIX_FLASH_UP1_MS - TOVIX_FLASH_STEP_MS)) / TOVIX_FLASH_STEP_MS;
  @*/

/* Bits 7 and 6 of a character operand: the point and flashing. */
#define TOVIX_CONTRACT_FLAGS(dp, flash) \
    (((dp) != 0 ? TOVIX_CHAR_DP : 0) | ((flash) != 0 ? TOVIX_CHAR_FLASH : 0))

/* ---- The platform: what every proof assumes of it ---- */

/*@ requires \valid(p_plfm) && \valid_read(p_info);
  @ requires \valid((tovix_dev_t *)p_arg) && p_plfm == &((tovix_dev_t *)p_arg)->plfm;
  @ // A report may come at once: the record it will name has no callback yet.
  @ requires ((tovix_dev_t *)p_arg)->pfn_key_cb == \null;
  @ assigns *p_plfm, tovix_ghost_inits, tovix_ghost_init_ret;
  @ ensures tovix_ghost_inits == \old(tovix_ghost_inits) + 1;
  @ ensures tovix_ghost_init_ret == \result;
  @*/
int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg);

/*@ requires \valid(p_plfm) && \valid_read(p_buf + (0 .. len - 1));
  @ requires 0 <= tovix_log.writes < TOVIX_DIGIT_NUM && len <= TOVIX_DIGIT_NUM;
  @ assigns tovix_log.writes, tovix_log.reg[tovix_log.writes],
  @         tovix_log.len[tovix_log.writes], tovix_log.ret[tovix_log.writes],
  @         tovix_log.data[tovix_log.writes][0 .. TOVIX_DIGIT_NUM - 1];
  @ ensures tovix_log.writes == \old(tovix_log.writes) + 1;
  @ ensures tovix_log.reg[\old(tovix_log.writes)] == reg;
  @ ensures tovix_log.len[\old(tovix_log.writes)] == len;
  @ ensures \forall integer i; 0 <= i < len ==>
  @           tovix_log.data[\old(tovix_log.writes)][i] == p_buf[i];
  @ ensures tovix_log.ret[\old(tovix_log.writes)] == \result;
  @*/
int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/*@ requires \valid(p_plfm);
  @ assigns tovix_ghost_deinits, tovix_ghost_deinit_ret;
  @ ensures tovix_ghost_deinits == \old(tovix_ghost_deinits) + 1;
  @ ensures tovix_ghost_deinit_ret == \result;
  @*/
int tovix_plfm_deinit(tovix_plfm_t *p_plfm);

/* The user's key callback, whichever it is: it is known by what it is given. */
/*@ assigns tovix_ghost_key_calls, tovix_ghost_key_bytes[0 .. 2];
  @ assigns tovix_ghost_key_arg \from p_arg;
  @ ensures tovix_ghost_key_calls == \old(tovix_ghost_key_calls) + 1;
  @ ensures tovix_ghost_key_arg == p_arg;
  @ ensures tovix_ghost_key_bytes[0] == key_val && tovix_ghost_key_bytes[1] == repeat_cnt &&
  @         tovix_ghost_key_bytes[2] == funkey_val;
  @*/
void tovix_user_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val);

/* ---- Display operations: one write each ---- */

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote1(TOVIX_REG_CMD, TOVIX_CMD_RESET, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_reset(tovix_dev_t *p_dev);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote1(TOVIX_REG_CMD, TOVIX_CMD_TEST, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_test(tovix_dev_t *p_dev);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote1(TOVIX_REG_CMD,
  @                        TOVIX_CMD_90 + (n > TOVIX_CMD90_MAX ? TOVIX_CMD90_MAX : n), \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_cmd90_send(tovix_dev_t *p_dev, uint8_t n);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || num >= TOVIX_DIGIT_NUM;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null && num < TOVIX_DIGIT_NUM;
  @   ensures tovix_wrote1(TOVIX_REG_CMD, (dir != 0 ? TOVIX_CMD_SHIFT : TOVIX_CMD_SHIFT_BACK) +
  @                                       (is_cyclic != 0 ? TOVIX_SHIFT_CYCLIC : 0) + num, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_shift(tovix_dev_t *p_dev, uint8_t dir, uint8_t is_cyclic, uint8_t num);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || pos >= TOVIX_DIGIT_NUM || seg >= TOVIX_SEG_NUM;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null && pos < TOVIX_DIGIT_NUM && seg < TOVIX_SEG_NUM;
  @   ensures tovix_wrote2(TOVIX_REG_CMD, is_on != 0 ? TOVIX_CMD_SEG_ON : TOVIX_CMD_SEG_OFF,
  @                        (pos << 4) | seg, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_seg_ctrl(tovix_dev_t *p_dev, uint8_t pos, uint8_t seg, uint8_t is_on);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote2(TOVIX_REG_FLASH_CTRL, (ctrl_val >> 8) & 0x0F, ctrl_val & 0xFF, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_flash_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote2(TOVIX_REG_DISP_CTRL, (ctrl_val >> 8) & 0x0F, ctrl_val & 0xFF, \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null;
  @   ensures tovix_wrote1(TOVIX_REG_FLASH_TIME, (uint8_t)((tovix_flash_code(on_time) << 4) |
  @                                                        tovix_flash_code(off_time)), \result);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_flash_time_cfg(tovix_dev_t *p_dev, uint16_t on_time, uint16_t off_time);

/*@ assigns \nothing;
  @ behavior found:
  @   assumes tovix_has_char(ch);
  @   ensures tovix_is_code(ch, \result);
  @ behavior none:
  @   assumes !tovix_has_char(ch);
  @   ensures \result == TOVIX_CHAR_NONE;
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_char_code(char ch);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || pos >= TOVIX_DIGIT_NUM || !tovix_has_char(ch);
  @   ensures tovix_refused(\result);
  @ behavior shown:
  @   assumes p_dev != \null && pos < TOVIX_DIGIT_NUM && tovix_has_char(ch);
  @   ensures tovix_log.writes == 1 && tovix_log.reg[0] == TOVIX_REG_CMD && tovix_log.len[0] == 2;
  @   ensures tovix_log.data[0][0] == TOVIX_CMD_CHAR + pos;
  @   ensures \forall integer code; tovix_is_code(ch, code) ==>
  @             tovix_log.data[0][1] == (code | TOVIX_CONTRACT_FLAGS(is_dp_disp, is_flash));
  @   ensures \result == tovix_log.ret[0];
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_char(tovix_dev_t *p_dev, uint8_t pos, char ch, uint8_t is_dp_disp,
                             uint8_t is_flash);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || pos >= TOVIX_DIGIT_NUM || num > TOVIX_DIGIT_MAX;
  @   ensures tovix_refused(\result);
  @ behavior shown:
  @   assumes p_dev != \null && pos < TOVIX_DIGIT_NUM && num <= TOVIX_DIGIT_MAX;
  @   ensures tovix_log.writes == 1 && tovix_log.reg[0] == TOVIX_REG_CMD && tovix_log.len[0] == 2;
  @   ensures tovix_log.data[0][0] == TOVIX_CMD_CHAR + pos;
  @   ensures tovix_log.data[0][1] == (num | TOVIX_CONTRACT_FLAGS(is_dp_disp, is_flash));
  @   // The same byte as for the digit's character: digits lead the table.
  @   ensures tovix_is_code((char)('0' + num), num);
  @   ensures \result == tovix_log.ret[0];
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_num(tovix_dev_t *p_dev, uint8_t pos, uint8_t num, uint8_t is_dp_disp,
                            uint8_t is_flash);

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ requires p_buf != \null && pos < TOVIX_DIGIT_NUM ==>
  @            \valid_read(p_buf + (0 .. tovix_clip(pos, len) - 1));
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || p_buf == \null || pos >= TOVIX_DIGIT_NUM;
  @   ensures tovix_refused(\result);
  @ behavior sent:
  @   assumes p_dev != \null && p_buf != \null && pos < TOVIX_DIGIT_NUM;
  @   ensures tovix_log.writes == 1 && tovix_log.reg[0] == TOVIX_REG_DISPBUF + pos;
  @   ensures tovix_log.len[0] == tovix_clip(pos, len);
  @   ensures \forall integer i; 0 <= i < tovix_clip(pos, len) ==> tovix_log.data[0][i] == p_buf[i];
  @   ensures \result == tovix_log.ret[0];
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_dispbuf_set(tovix_dev_t *p_dev, uint8_t pos, const uint8_t *p_buf, uint8_t len);

/* ---- Strings: one write per position shown ---- */

/*@ // What a string shows, position by position. A dot joins the character before
  @ // it as its point; a dot with none before it is a blank with its point.
  @ // tovix_str_at(s, k): where the k-th position's character starts in s.
  @ logic integer tovix_str_next(char *s, integer i) =
  @   s[i] != '.' && s[i + 1] == '.' ? i + 2 : i + 1;
  @ logic integer tovix_str_at(char *s, integer k) =
  @   k <= 0 ? 0 : tovix_str_next(s, tovix_str_at(s, k - 1));
  @ logic char tovix_str_char(char *s, integer k) =
  @   s[tovix_str_at(s, k)] == '.' ? (char)' ' : s[tovix_str_at(s, k)];
  @ logic integer tovix_str_dp(char *s, integer k) =
  @   s[tovix_str_at(s, k)] == '.' || s[tovix_str_at(s, k) + 1] == '.' ? TOVIX_CHAR_DP : 0;
  @
  @ // Write k shows the k-th position's character: its code plus the point, if any.
  @ predicate tovix_str_wrote(char *s, integer k) =
  @   s[tovix_str_at(s, k)] != '\0' && tovix_has_char(tovix_str_char(s, k)) &&
  @   \forall integer code; tovix_is_code(tovix_str_char(s, k), code) ==>
  @     tovix_log.data[k][1] == code + tovix_str_dp(s, k);
  @*/

/*@ requires tovix_log_empty;
  @ requires p_dev == \null || \valid(p_dev);
  @ requires str == \null || valid_read_string(str);
  @ assigns tovix_log;
  @ behavior refused:
  @   assumes p_dev == \null || str == \null || pos >= TOVIX_DIGIT_NUM;
  @   ensures tovix_refused(\result);
  @ behavior shown:
  @   assumes p_dev != \null && str != \null && pos < TOVIX_DIGIT_NUM;
  @   // At most the positions left, one after another from pos, never flashing,
  @   // each showing the string's next character.
  @   ensures 0 <= tovix_log.writes <= TOVIX_DIGIT_NUM - pos;
  @   ensures \forall integer k; 0 <= k < tovix_log.writes ==>
  @             tovix_log.reg[k] == TOVIX_REG_CMD && tovix_log.len[k] == 2 &&
  @             tovix_log.data[k][0] == TOVIX_CMD_CHAR + pos + k &&
  @             (tovix_log.data[k][1] & TOVIX_CHAR_FLASH) == 0;
  @   ensures \forall integer k; 0 <= k < tovix_log.writes ==> tovix_str_wrote((char *)str, k);
  @   // Every write but the last succeeded; a failed one ends the string with its result.
  @   ensures \forall integer k; 0 <= k < tovix_log.writes - 1 ==> tovix_log.ret[k] == 0;
  @   ensures tovix_log.writes > 0 && tovix_log.ret[tovix_log.writes - 1] != 0 ==>
  @             \result == tovix_log.ret[tovix_log.writes - 1];
  @   // Otherwise: 0 at the string's end or past the last position, -2 at a character
  @   // the chip has not.
  @   ensures (tovix_log.writes == 0 || tovix_log.ret[tovix_log.writes - 1] == 0) ==>
  @             (\result == 0 &&
  @              (tovix_log.writes == TOVIX_DIGIT_NUM - pos ||
  @               str[tovix_str_at((char *)str, tovix_log.writes)] == '\0')) ||
  @             (\result == TOVIX_ERR_PARAM && tovix_log.writes < TOVIX_DIGIT_NUM - pos &&
  @              str[tovix_str_at((char *)str, tovix_log.writes)] != '\0' &&
  @              !tovix_has_char(tovix_str_char((char *)str, tovix_log.writes)));
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_digitron_disp_str(tovix_dev_t *p_dev, uint8_t pos, const char *str);

/* ---- The record: set up, callback, release ---- */

/*@ requires p_dev == \null || \valid(p_dev);
  @ requires p_info == \null || \valid_read(p_info);
  @ assigns p_dev->plfm, p_dev->pfn_key_cb, p_dev->p_key_arg, tovix_ghost_inits,
  @         tovix_ghost_init_ret;
  @ behavior refused:
  @   assumes p_dev == \null || p_info == \null;
  @   assigns \nothing;
  @   ensures \result == \null;
  @ behavior opened:
  @   assumes p_dev != \null && p_info != \null;
  @   ensures tovix_ghost_inits == \old(tovix_ghost_inits) + 1;
  @   ensures p_dev->pfn_key_cb == \null && p_dev->p_key_arg == \null;
  @   ensures tovix_ghost_init_ret == 0 ==> \result == p_dev;
  @   ensures tovix_ghost_init_ret != 0 ==> \result == \null;
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
tovix_dev_t *tovix_init(tovix_dev_t *p_dev, const tovix_plfm_init_info_t *p_info);

/*@ requires p_dev == \null || \valid(p_dev);
  @ assigns p_dev->pfn_key_cb, p_dev->p_key_arg;
  @ behavior refused:
  @   assumes p_dev == \null || pfn_key_cb == \null;
  @   assigns \nothing;
  @   ensures \result == TOVIX_ERR_PARAM;
  @ behavior set:
  @   assumes p_dev != \null && pfn_key_cb != \null;
  @   ensures p_dev->pfn_key_cb == pfn_key_cb && p_dev->p_key_arg == p_key_arg;
  @   ensures \result == 0;
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_key_cb_set(tovix_dev_t *p_dev, tovix_key_cb_t pfn_key_cb, void *p_key_arg);

/*@ requires p_dev == \null || \valid(p_dev);
  @ assigns tovix_ghost_deinits, tovix_ghost_deinit_ret;
  @ behavior refused:
  @   assumes p_dev == \null;
  @   assigns \nothing;
  @   ensures \result == TOVIX_ERR_PARAM;
  @ behavior closed:
  @   assumes p_dev != \null;
  @   ensures tovix_ghost_deinits == \old(tovix_ghost_deinits) + 1;
  @   ensures \result == tovix_ghost_deinit_ret;
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
int tovix_deinit(tovix_dev_t *p_dev);

/* ---- The key-report handler the platform calls ---- */

/*@ requires \valid_read(key_buf + (0 .. 3));
  @ requires p_arg == \null || \valid_read((tovix_dev_t *)p_arg);
  @ requires p_arg != \null ==> ((tovix_dev_t *)p_arg)->pfn_key_cb == \null ||
  @                             ((tovix_dev_t *)p_arg)->pfn_key_cb == &tovix_user_key_cb;
  @ assigns tovix_ghost_key_calls, tovix_ghost_key_arg, tovix_ghost_key_bytes[0 .. 2];
  @ behavior delivered:
  @   assumes p_arg != \null && (key_buf[TOVIX_KEY_STATUS] & TOVIX_KEY_EVENT) != 0 &&
  @           ((tovix_dev_t *)p_arg)->pfn_key_cb == &tovix_user_key_cb;
  @   ensures tovix_ghost_key_calls == \old(tovix_ghost_key_calls) + 1;
  @   ensures tovix_ghost_key_arg == ((tovix_dev_t *)p_arg)->p_key_arg;
  @   ensures tovix_ghost_key_bytes[0] == key_buf[TOVIX_KEY_VAL] &&
  @           tovix_ghost_key_bytes[1] == key_buf[TOVIX_KEY_REPEAT] &&
  @           tovix_ghost_key_bytes[2] == key_buf[TOVIX_KEY_FUNKEY];
  @ behavior dropped:
  @   assumes p_arg == \null || (key_buf[TOVIX_KEY_STATUS] & TOVIX_KEY_EVENT) == 0 ||
  @           ((tovix_dev_t *)p_arg)->pfn_key_cb != &tovix_user_key_cb;
  @   ensures tovix_ghost_key_calls == \old(tovix_ghost_key_calls);
  @ complete behaviors;
  @ disjoint behaviors;
  @*/
static void tovix_key_int_handler(void *p_arg, const uint8_t key_buf[]);

#endif /* TOVIX_CONTRACT_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix.h
 * @brief Driver for the tovix I2C keypad and 12-digit seven-segment LED controller.
 *
 * The driver never touches hardware: it hands one register write at a time to
 * the platform layer (tovix_plfm_init(), tovix_plfm_i2c_write(),
 * tovix_plfm_deinit()) and is called back by it with each four-byte key
 * report. All state lives in the caller's ::tovix_dev_t; the driver keeps no
 * globals, takes no locks and never allocates.
 *
 * Return convention of every operation with an @c int result:
 * - @c 0: success;
 * - @c -2 (#TOVIX_ERR_PARAM): invalid argument; nothing was sent and the
 *   record is unchanged;
 * - any other value: the failing platform call's own result, unchanged.
 *
 * The platform types `tovix_plfm_t` and `tovix_plfm_init_info_t` come from
 * @c tovix_plfm_types.h, which each platform supplies on the include path.
 */
#ifndef TOVIX_H
#define TOVIX_H

#include <stddef.h>
#include <stdint.h>

#include "tovix_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Version
 * The driver's release (semantic versioning). Every artefact of the project
 * takes its version from here. Between releases TOVIX_VERSION_DEV counts the
 * development versions before the release MAJOR.MINOR.PATCH (2.0.0-dev.1);
 * a release has 0.
 * @{
 */
#define TOVIX_VERSION_MAJOR 2 /**< incompatible API changes */
#define TOVIX_VERSION_MINOR 0 /**< compatible additions */
#define TOVIX_VERSION_PATCH 0 /**< compatible fixes */
#define TOVIX_VERSION_DEV   1 /**< n-th development version before the release; 0 in a release */
/** @} */

/** @brief Result of an operation given an invalid argument (nothing was sent). */
#define TOVIX_ERR_PARAM (-2)

/** @brief Number of digit positions, numbered 0 to 11. */
#define TOVIX_DIGIT_NUM 12U

/** @brief Number of segments per position, numbered 0 to 7. */
#define TOVIX_SEG_NUM 8U

/**
 * @name Chip facts
 * What ports, tools and callers need to know of the chip, defined here once.
 * @{
 */
#define TOVIX_DIGIT_MAX      9U      /**< highest digit of tovix_digitron_disp_num() */
#define TOVIX_POS_MASK       0x0FFFU /**< every position in a mask: bit i is position i */
#define TOVIX_CMD90_MAX      12U     /**< highest count of tovix_digitron_cmd90_send() */
#define TOVIX_KEY_REPORT_LEN 4U      /**< key report: status, key, repeat count, function keys */
#define TOVIX_WRITE_MAX      TOVIX_DIGIT_NUM /**< most bytes of one write: the display buffer */
#define TOVIX_ADDR_MIN       0x08U /**< lowest 7-bit address a port takes (0x00-0x07 are reserved) */
#define TOVIX_ADDR_MAX       0x77U /**< highest 7-bit address a port takes (0x78-0x7F are reserved) */
#define TOVIX_CHAR_NONE      32    /**< tovix_char_code() of a character the chip lacks */
#define TOVIX_FLASH_MIN_MS   150U /**< shortest flash time the chip has (code 0) */
#define TOVIX_FLASH_STEP_MS  50U  /**< one flash-time code more is this much longer */
#define TOVIX_FLASH_MAX_MS   900U /**< longest flash time the chip has (code 15) */
/** @} */

#ifdef __cplusplus
}
#endif

/* After the chip facts: a platform's types may use them. */
#include "tovix_plfm_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @brief Tests one function key of a key report's function-key byte.
 *
 * A function key reads as active when its bit is clear. Only the low three
 * bits of @p funkey_num count, so key 8 tests bit 0.
 *
 * @param funkey_val function-key byte (byte 3 of the key report)
 * @param funkey_num function-key number, 0 to 7
 * @return 1 when bit @p funkey_num of @p funkey_val is 0 (key active), else 0
 */
/* Test reports quote this expansion as written. */
/* clang-format off */
#define TOVIX_FUNKEY_CHECK(funkey_val, funkey_num) \
    (((funkey_val) & (1 << ((funkey_num) & 0x07))) ? 0 : 1)
/* clang-format on */

/**
 * @brief The user's key callback.
 * @param p_arg      the argument registered with tovix_key_cb_set()
 * @param key_val    key value (report byte 1), passed on uninterpreted
 * @param repeat_cnt repeat count (report byte 2), passed on uninterpreted
 * @param funkey_val function-key bits (report byte 3), see #TOVIX_FUNKEY_CHECK
 */
typedef void (*tovix_key_cb_t)(void *p_arg, uint8_t key_val, uint8_t repeat_cnt,
                               uint8_t funkey_val);

/**
 * @brief Key-report handler that the driver hands to the platform.
 *
 * The platform calls it with the argument it was given and a pointer to the
 * four report bytes: status (bit 0 set = key event present), key value,
 * repeat count, function-key bits. The bytes are read only during the call.
 */
typedef void (*tovix_plfm_int_cb_t)(void *p_arg, const uint8_t key_buf[]);

/** @brief Device record: one per chip, owned by the caller. */
typedef struct tovix_dev {
    tovix_plfm_t plfm;         /**< platform handle, filled in by tovix_plfm_init() */
    tovix_key_cb_t pfn_key_cb; /**< key callback; null until tovix_key_cb_set() */
    void *p_key_arg;           /**< first argument handed to @c pfn_key_cb */
} tovix_dev_t;

/**
 * @defgroup tovix_plfm Platform contract
 * @brief Supplied by the platform layer, called only by the driver.
 *
 * The driver's proofs (tovix_contract.h) assume what every platform layer
 * must honour: a write reads only the @p len bytes it is handed and changes no
 * memory of the driver's, init changes only the handle it fills in, deinit
 * nothing of the driver's, and each key report gets back the @p p_arg of init.
 * @{
 */

/**
 * @brief Opens the platform for one chip.
 *
 * On success the platform has stored its handle in @p p_plfm and keeps
 * @p pfn_int_cb and @p p_arg; from then on it calls
 * `pfn_int_cb(p_arg, report)` whenever the chip has a key report.
 *
 * @param p_plfm     handle to fill in (the record's @c plfm field)
 * @param p_info     the caller's init information, passed through unread
 * @param pfn_int_cb the driver's key-report handler
 * @param p_arg      argument for @p pfn_int_cb (the device record)
 * @return 0 on success, anything else on failure
 */
int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg);

/**
 * @brief Writes @p len bytes to consecutive chip registers starting at @p reg.
 * @param p_plfm the platform handle
 * @param reg    first register
 * @param p_buf  bytes to send, read only during the call
 * @param len    byte count
 * @return 0 on success, anything else is a failure code
 */
int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Releases the platform; no key report may be delivered afterwards.
 * @param p_plfm the platform handle
 * @return the platform's result, returned by tovix_deinit() unchanged
 */
int tovix_plfm_deinit(tovix_plfm_t *p_plfm);

/** @} */

/**
 * @brief Sets up a device record and opens the platform for it.
 *
 * Clears the key callback first, so a key report that the platform delivers
 * before tovix_key_cb_set() is dropped. Then calls
 * `tovix_plfm_init(&p_dev->plfm, p_info, handler, p_dev)` once. No bus traffic.
 *
 * @param p_dev  record to set up, not null
 * @param p_info platform init information, not null, handed to the platform unread
 * @return @p p_dev on success; null for a null argument (record untouched, platform
 *         not called) or when the platform fails to open
 */
TOVIX_API tovix_dev_t *tovix_init(tovix_dev_t *p_dev, const tovix_plfm_init_info_t *p_info);

/**
 * @brief Registers the key callback, replacing any earlier one. No bus traffic.
 * @param p_dev      device record, not null
 * @param pfn_key_cb callback, not null
 * @param p_key_arg  first argument of each callback, any value
 * @return 0, or -2 for a null argument (the earlier callback stays)
 */
TOVIX_API int tovix_key_cb_set(tovix_dev_t *p_dev, tovix_key_cb_t pfn_key_cb, void *p_key_arg);

/**
 * @brief Releases the platform; the record itself is left as it is.
 * @param p_dev device record, not null
 * @return -2 for a null record (platform not called), else tovix_plfm_deinit()'s result
 */
TOVIX_API int tovix_deinit(tovix_dev_t *p_dev);

/**
 * @brief The chip's code of a character: its index in "0123456789AbCdEFGHiJLopqrtUychT ".
 *
 * Letter case counts; ' ' is the blank, code 0x1F. No bus traffic, no record needed.
 *
 * @param ch any character
 * @return the code, 0 to 31, or #TOVIX_CHAR_NONE when the chip cannot show @p ch
 */
TOVIX_API int tovix_char_code(char ch);

/**
 * @brief Shows one character: register 0x07 <- {0x20 | pos, flags | code}.
 *
 * The code is tovix_char_code()'s.
 *
 * @param p_dev      device record, not null
 * @param pos        position, 0 to 11
 * @param ch         a character of the table above
 * @param is_dp_disp non-zero lights the decimal point (0x80)
 * @param is_flash   non-zero makes the position flash (0x40)
 * @return 0, -2 (bad argument or character not in the table), or the write's result
 */
TOVIX_API int tovix_digitron_disp_char(tovix_dev_t *p_dev, uint8_t pos, char ch, uint8_t is_dp_disp,
                                       uint8_t is_flash);

/**
 * @brief Shows a string from @p pos on, one tovix_digitron_disp_char() per position.
 *
 * A '.' joins the character before it as its decimal point; a leading dot, or a
 * dot after a dot, shows as a blank with the decimal point. Characters past
 * position 11 are dropped. The flash bit is never set.
 *
 * @param p_dev device record, not null
 * @param pos   start position, 0 to 11
 * @param str   NUL-terminated string, not null
 * @return 0 (an empty string sends nothing), -2 for a bad argument or at the first
 *         character not in the table, or the first failing write's result. Positions
 *         written before an error stay written.
 */
TOVIX_API int tovix_digitron_disp_str(tovix_dev_t *p_dev, uint8_t pos, const char *str);

/**
 * @brief Shows one decimal digit: register 0x07 <- {0x20 | pos, flags | num}.
 * @param p_dev      device record, not null
 * @param pos        position, 0 to 11
 * @param num        digit, 0 to #TOVIX_DIGIT_MAX
 * @param is_dp_disp non-zero lights the decimal point (0x80)
 * @param is_flash   non-zero makes the position flash (0x40)
 * @return 0, -2 for a bad argument, or the write's result
 */
TOVIX_API int tovix_digitron_disp_num(tovix_dev_t *p_dev, uint8_t pos, uint8_t num,
                                      uint8_t is_dp_disp, uint8_t is_flash);

/**
 * @brief Writes raw segment bytes into the display buffer, registers 0x10 + pos onwards.
 *
 * One write of @p len bytes, clipped to the 12 - @p pos positions left; the
 * bytes go out as they stand, the first to position @p pos. A @p len of 0 is
 * sent as a write of 0 bytes.
 *
 * @param p_dev device record, not null
 * @param pos   first position, 0 to 11
 * @param p_buf bytes, one per position, not null
 * @param len   byte count, any value
 * @return 0, -2 for a bad argument, or the write's result
 */
TOVIX_API int tovix_digitron_dispbuf_set(tovix_dev_t *p_dev, uint8_t pos, const uint8_t *p_buf,
                                         uint8_t len);

/**
 * @brief Sets the flash on and off times: register 0x0B <- (on code << 4) | off code.
 *
 * Each time becomes a code k for 150 + 50k ms, rounded to the nearest step
 * (a tie goes up): 150 ms and less give 0, 875 ms and more give 15.
 *
 * @param p_dev    device record, not null
 * @param on_time  on time in ms, any value
 * @param off_time off time in ms, any value
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_flash_time_cfg(tovix_dev_t *p_dev, uint16_t on_time,
                                            uint16_t off_time);

/**
 * @brief Selects the flashing positions: registers 0x0E, 0x0F <- mask bits 11..8, 7..0.
 * @param p_dev    device record, not null
 * @param ctrl_val bit i stands for position i; bits 12 to 15 are dropped
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_flash_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val);

/**
 * @brief Sets the display-control mask: registers 0x0C, 0x0D <- mask bits 11..8, 7..0.
 * @param p_dev    device record, not null
 * @param ctrl_val bit i stands for position i; bits 12 to 15 are dropped
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_disp_ctrl(tovix_dev_t *p_dev, uint16_t ctrl_val);

/**
 * @brief Switches one segment: register 0x07 <- {0x10 | on, (pos << 4) | seg}.
 * @param p_dev device record, not null
 * @param pos   position, 0 to 11
 * @param seg   segment, 0 to 7
 * @param is_on non-zero switches the segment on (0x11), zero off (0x10)
 * @return 0, -2 for a bad argument, or the write's result
 */
TOVIX_API int tovix_digitron_seg_ctrl(tovix_dev_t *p_dev, uint8_t pos, uint8_t seg, uint8_t is_on);

/**
 * @brief Shifts the display: register 0x07 <- base + num.
 *
 * The base is 0x50 (@p dir set) or 0x70 (@p dir clear), plus 0x10 for a cyclic
 * shift: 0x50, 0x60, 0x70 or 0x80.
 *
 * @param p_dev     device record, not null
 * @param dir       direction flag
 * @param is_cyclic non-zero for a cyclic shift
 * @param num       count, 0 to 11
 * @return 0, -2 for a bad argument, or the write's result
 */
TOVIX_API int tovix_digitron_shift(tovix_dev_t *p_dev, uint8_t dir, uint8_t is_cyclic, uint8_t num);

/**
 * @brief Resets the display: register 0x07 <- 0x30.
 * @param p_dev device record, not null
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_disp_reset(tovix_dev_t *p_dev);

/**
 * @brief Runs the display test: register 0x07 <- 0x40.
 * @param p_dev device record, not null
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_disp_test(tovix_dev_t *p_dev);

/**
 * @brief Sends command 0x90 with a count: register 0x07 <- 0x90 + n.
 * @param p_dev device record, not null
 * @param n     count, 0 to #TOVIX_CMD90_MAX; larger values are sent as #TOVIX_CMD90_MAX
 * @return 0, -2 for a null record, or the write's result
 */
TOVIX_API int tovix_digitron_cmd90_send(tovix_dev_t *p_dev, uint8_t n);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_H */

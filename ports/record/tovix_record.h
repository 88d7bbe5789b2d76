/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_record.h
 * @brief Recording platform layer: the driver's writes go into a bus log, not onto a bus.
 *
 * For dry runs (tovixctl --dry-run) and for tests: each register write is
 * appended to the caller's bus log (bus_log.h), which can be told to fail a write, and
 * tovix_record_poll() hands on a key report queued in that log. It follows the
 * port contract of docs/porting.md like the hardware ports.
 */
#ifndef TOVIX_RECORD_H
#define TOVIX_RECORD_H

#include <stdint.h>

struct bus_log; /* bus_log.h */

#ifdef __cplusplus
extern "C" {
#endif

/** @brief The handle is not open (never opened, or closed). */
#define TOVIX_RECORD_ERR_CLOSED (-20)
/** @brief Open: no log, or an address outside #TOVIX_ADDR_MIN to #TOVIX_ADDR_MAX. */
#define TOVIX_RECORD_ERR_CONFIG (-21)

/** @brief What tovix_record_open() needs. */
typedef struct {
    struct bus_log *log; /**< where the writes go */
    uint8_t addr;        /**< the 7-bit address the recording stands for */
} tovix_record_cfg_t;

/** @brief One recorded chip; filled in by tovix_record_open(). */
typedef struct {
    struct bus_log *log;                                       /**< the writes, null when closed */
    uint8_t addr;                                              /**< the chip's address */
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]); /**< the driver's handler */
    void *key_arg;                                             /**< its argument */
} tovix_record_t;

/**
 * @brief Opens a recording.
 * @param p_rec   handle to fill in
 * @param cfg     the log to write into, and the chip's address
 * @param handler key-report handler, called by tovix_record_poll(); may be null
 * @param p_arg   its argument
 * @return 0, or #TOVIX_RECORD_ERR_CONFIG (the handle stays closed)
 */
int tovix_record_open(tovix_record_t *p_rec, const tovix_record_cfg_t *cfg,
                      void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Appends one write to the log.
 * @param p_rec the recording's handle
 * @param reg   the first register
 * @param p_buf the bytes
 * @param len   how many
 * @return the log's answer (0, or its failure code for the write it fails), or
 *         #TOVIX_RECORD_ERR_CLOSED
 */
int tovix_record_write(tovix_record_t *p_rec, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Hands a key report queued in the log to the handler given at open.
 * @param p_rec the recording's handle
 * @return 0 when none is queued, 1 when one was handed on, or #TOVIX_RECORD_ERR_CLOSED
 */
int tovix_record_poll(tovix_record_t *p_rec);

/**
 * @brief Closes the recording; the log keeps what it holds.
 * @param p_rec the recording's handle
 * @return 0, or #TOVIX_RECORD_ERR_CLOSED
 */
int tovix_record_close(tovix_record_t *p_rec);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_RECORD_H */

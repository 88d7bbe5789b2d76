/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A platform layer that records what the driver asks of it instead of driving
 * a bus: each write into a bus log (which can be told to fail a write), each
 * init and deinit with its arguments, and the key-report handler the driver
 * hands over, so that a test can deliver reports through it; and a user key
 * callback that records what reaches it. */
#ifndef RECORD_PLFM_H
#define RECORD_PLFM_H

#include "bus_log.h"
#include "tovix.h"

typedef struct {
    bus_log_t seen;           /* the writes */
    tovix_plfm_t *write_plfm; /* the handle of the last write */
    unsigned init_calls;
    int init_result; /* what tovix_plfm_init returns */
    tovix_plfm_t *init_plfm;
    const tovix_plfm_init_info_t *init_info;
    tovix_plfm_int_cb_t handler; /* the key-report handler and its argument */
    void *handler_arg;
    unsigned deinit_calls;
    int deinit_result; /* what tovix_plfm_deinit returns */
    tovix_plfm_t *deinit_plfm;
    unsigned key_calls; /* calls of record_key_cb, its last argument and bytes */
    void *key_arg;
    uint8_t key_bytes[3];
} record_plfm_t;

extern record_plfm_t record;

/** A user key callback that records each call in record. */
void record_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val);

#endif /* RECORD_PLFM_H */

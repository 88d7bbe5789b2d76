/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "bus_log.h"
#include "tovix.h"

#include <stddef.h>

int tovix_record_open(tovix_record_t *p_rec, const tovix_record_cfg_t *cfg,
                      void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    /* Cleared first, so that after a rejected configuration the handle reads as closed to write,
       poll and close. */
    p_rec->log = NULL;
    if (cfg == NULL || cfg->log == NULL || cfg->addr < TOVIX_ADDR_MIN ||
        cfg->addr > TOVIX_ADDR_MAX) {
        return TOVIX_RECORD_ERR_CONFIG;
    }
    p_rec->log = cfg->log;
    p_rec->addr = cfg->addr;
    p_rec->key_handler = handler;
    p_rec->key_arg = p_arg;
    return 0;
}

int tovix_record_write(tovix_record_t *p_rec, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    if (p_rec->log == NULL) {
        return TOVIX_RECORD_ERR_CLOSED;
    }
    return bus_log_write(p_rec->log, reg, p_buf, len);
}

int tovix_record_poll(tovix_record_t *p_rec)
{
    if (p_rec->log == NULL) {
        return TOVIX_RECORD_ERR_CLOSED;
    }
    if (p_rec->log->report_ready == 0U) {
        return 0;
    }
    /* Cleared before the handler runs, so each queued report is handed on once; a second poll
       returns 0 until the log queues another. */
    p_rec->log->report_ready = 0U;
    /* With no handler the report is still consumed and 1 is returned. */
    if (p_rec->key_handler != NULL) {
        p_rec->key_handler(p_rec->key_arg, p_rec->log->report);
    }
    return 1;
}

int tovix_record_close(tovix_record_t *p_rec)
{
    if (p_rec->log == NULL) {
        return TOVIX_RECORD_ERR_CLOSED;
    }
    /* Only the handle's link goes; the log keeps its writes and any queued report, so a test can
       compare it after closing. */
    p_rec->log = NULL;
    return 0;
}

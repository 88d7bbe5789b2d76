/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "record_plfm.h"

/* The one record every stub below writes into; a test zeroes it and sets init_result and
   deinit_result before the driver calls in. */
record_plfm_t record;

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    record.init_calls++;
    record.init_plfm = p_plfm;
    record.init_info = p_info;
    record.handler = pfn_int_cb;
    record.handler_arg = p_arg;
    /* Returns whatever the test stored, so a nonzero init_result makes the driver's init fail. */
    return record.init_result;
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    record.write_plfm = p_plfm;
    /* The bus log gives the result, so a write it was told to fail returns its failure code here. */
    return bus_log_write(&record.seen, reg, p_buf, len);
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    record.deinit_calls++;
    record.deinit_plfm = p_plfm;
    return record.deinit_result;
}

void record_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    record.key_calls++;
    record.key_arg = p_arg;
    record.key_bytes[0] = key_val;
    record.key_bytes[1] = repeat_cnt;
    record.key_bytes[2] = funkey_val;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver's platform functions for the tools: the Linux layer, the
 * recording layer in its place for a dry run, or both, so that a program sees
 * the writes it made on the bus. */
#include "tovix.h"

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    int ret;

    p_plfm->is_dry = p_info->cfg.dev == NULL ? 1U : 0U;
    p_plfm->records = p_info->dry.log != NULL ? 1U : 0U;
    p_plfm->bus.fd = -1;
    if (p_plfm->is_dry != 0U) {
        return tovix_record_open(&p_plfm->dry, &p_info->dry, pfn_int_cb, p_arg);
    }
    ret = tovix_linux_open(&p_plfm->bus, &p_info->cfg, pfn_int_cb, p_arg);
    if (ret == 0 && p_plfm->records != 0U) {
        ret = tovix_record_open(&p_plfm->dry, &p_info->dry, NULL, NULL);
        if (ret != 0) {
            (void)tovix_linux_close(&p_plfm->bus);
        }
    }
    return ret;
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    int ret;

    if (p_plfm->is_dry != 0U) {
        return tovix_record_write(&p_plfm->dry, reg, p_buf, len);
    }
    ret = tovix_linux_write(&p_plfm->bus, reg, p_buf, len);
    if (ret == 0 && p_plfm->records != 0U) {
        ret = tovix_record_write(&p_plfm->dry, reg, p_buf, len);
    }
    return ret;
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    if (p_plfm->is_dry != 0U) {
        return tovix_record_close(&p_plfm->dry);
    }
    if (p_plfm->records != 0U) {
        (void)tovix_record_close(&p_plfm->dry);
    }
    return tovix_linux_close(&p_plfm->bus);
}

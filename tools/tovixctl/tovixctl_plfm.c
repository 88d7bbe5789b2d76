/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver's platform functions for tovixctl: the Linux layer, or the
 * recording layer for --dry-run. */
#include "tovix.h"

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    p_plfm->is_dry = p_info->dry.log != NULL ? 1U : 0U;
    if (p_plfm->is_dry != 0U) {
        p_plfm->bus.fd = -1;
        return tovix_record_open(&p_plfm->dry, &p_info->dry, pfn_int_cb, p_arg);
    }
    return tovix_linux_open(&p_plfm->bus, &p_info->cfg, pfn_int_cb, p_arg);
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    if (p_plfm->is_dry != 0U) {
        return tovix_record_write(&p_plfm->dry, reg, p_buf, len);
    }
    return tovix_linux_write(&p_plfm->bus, reg, p_buf, len);
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    if (p_plfm->is_dry != 0U) {
        return tovix_record_close(&p_plfm->dry);
    }
    return tovix_linux_close(&p_plfm->bus);
}

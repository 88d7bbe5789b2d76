/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver's platform functions on the Pico SDK layer. */
#include "tovix.h"

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    return tovix_pico_open(p_plfm, p_info, pfn_int_cb, p_arg);
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    return tovix_pico_write(p_plfm, reg, p_buf, len);
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    return tovix_pico_close(p_plfm);
}

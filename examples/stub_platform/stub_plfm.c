/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A platform that records what the driver sends instead of driving a bus. */
#include "stub_plfm.h"

static unsigned s_writes;
static unsigned s_bytes;

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    (void)pfn_int_cb;
    (void)p_arg;
    p_plfm->bus = p_info->bus;
    p_plfm->addr = p_info->addr;
    return 0;
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    (void)p_plfm;
    (void)reg;
    (void)p_buf;
    s_writes++;
    s_bytes += len;
    return 0;
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    (void)p_plfm;
    return 0;
}

unsigned stub_plfm_writes(void)
{
    return s_writes;
}

unsigned stub_plfm_bytes(void)
{
    return s_bytes;
}

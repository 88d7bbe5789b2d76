/* Platform stubs: just enough for the driver to link on its own. */
#include "tovix.h"

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    (void)p_plfm;
    (void)p_info;
    (void)pfn_int_cb;
    (void)p_arg;
    return 0;
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    (void)p_plfm;
    (void)reg;
    (void)p_buf;
    (void)len;
    return 0;
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    (void)p_plfm;
    return 0;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Frama-C Eva harness: every public operation with every value of every
 * argument, null and non-null records and pointers, strings of any bytes,
 * platform results over a range of failures, and key reports of any bytes
 * before and after a callback is registered. Eva explores all of them at
 * once; an alarm is a possible runtime error for some input. */
#include "__fc_builtin.h"
#include "tovix.h"

#define STR_LEN 14 /* longer than the 12 positions, so the cut is reached */

static tovix_plfm_int_cb_t handler;
static void *handler_arg;
static volatile uint8_t bus_sink;
static volatile uint8_t key_sink;

static int platform_result(void)
{
    return Frama_C_interval(-4, 4); /* success, any failure code, even -2 */
}

int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    p_plfm->addr = p_info->addr;
    handler = pfn_int_cb;
    handler_arg = p_arg;
    return platform_result();
}

/* Reads every byte it is handed, as a bus would: an alarm here is a write
 * past the caller's buffer. */
int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    uint8_t i;

    bus_sink = (uint8_t)(p_plfm->addr ^ reg);
    for (i = 0U; i < len; i++) {
        bus_sink = p_buf[i];
    }
    return platform_result();
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    bus_sink = p_plfm->addr;
    return platform_result();
}

static void user_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    key_sink = (uint8_t)(key_val ^ repeat_cnt ^ funkey_val ^ (p_arg != NULL));
    key_sink = (uint8_t)TOVIX_FUNKEY_CHECK(funkey_val, Frama_C_interval(0, 255));
}

static uint8_t any_u8(void)
{
    return (uint8_t)Frama_C_interval(0, 255);
}

static uint16_t any_u16(void)
{
    return (uint16_t)Frama_C_interval(0, 65535);
}

static void any_report(uint8_t report[TOVIX_KEY_REPORT_LEN])
{
    int i;

    for (i = 0; i < (int)TOVIX_KEY_REPORT_LEN; i++) {
        report[i] = any_u8();
    }
    handler(Frama_C_nondet(0, 1) ? handler_arg : NULL, report);
}

int main(void)
{
    static tovix_dev_t dev;
    static const tovix_plfm_init_info_t info = {NULL, 0x24U};
    static uint8_t bytes[255];
    char str[STR_LEN + 1];
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    tovix_dev_t *p_dev;
    int i;

    for (i = 0; i < 255; i++) {
        bytes[i] = any_u8();
    }
    for (i = 0; i < STR_LEN; i++) {
        str[i] = (char)Frama_C_interval(-128, 127);
    }
    str[STR_LEN] = '\0';

    /* Set up: null arguments are refused; a failing platform leaves no record. */
    p_dev = tovix_init(Frama_C_nondet(0, 1) ? &dev : NULL, Frama_C_nondet(0, 1) ? &info : NULL);
    if (p_dev == NULL) {
        p_dev = tovix_init(&dev, &info);
        if (p_dev == NULL) {
            return 0;
        }
    }
    any_report(report); /* before any callback */
    (void)tovix_key_cb_set(Frama_C_nondet(0, 1) ? p_dev : NULL,
                           Frama_C_nondet(0, 1) ? user_key_cb : NULL,
                           Frama_C_nondet(0, 1) ? &dev : NULL);
    any_report(report); /* with or without one */

    /* Every operation, each argument over its whole range, the record null or not. */
    p_dev = Frama_C_nondet(0, 1) ? &dev : NULL;
    (void)tovix_digitron_disp_char(p_dev, any_u8(), (char)Frama_C_interval(-128, 127), any_u8(),
                                   any_u8());
    (void)tovix_digitron_disp_str(p_dev, any_u8(), Frama_C_nondet(0, 1) ? str : NULL);
    (void)tovix_digitron_disp_num(p_dev, any_u8(), any_u8(), any_u8(), any_u8());
    (void)tovix_digitron_dispbuf_set(p_dev, any_u8(), Frama_C_nondet(0, 1) ? bytes : NULL,
                                     any_u8());
    (void)tovix_digitron_flash_time_cfg(p_dev, any_u16(), any_u16());
    (void)tovix_digitron_flash_ctrl(p_dev, any_u16());
    (void)tovix_digitron_disp_ctrl(p_dev, any_u16());
    (void)tovix_digitron_seg_ctrl(p_dev, any_u8(), any_u8(), any_u8());
    (void)tovix_digitron_shift(p_dev, any_u8(), any_u8(), any_u8());
    (void)tovix_digitron_disp_reset(p_dev);
    (void)tovix_digitron_disp_test(p_dev);
    (void)tovix_digitron_cmd90_send(p_dev, any_u8());
    (void)tovix_deinit(p_dev);
    return 0;
}

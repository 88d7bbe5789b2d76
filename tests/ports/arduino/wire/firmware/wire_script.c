/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "wire_script.h"

void wire_script(tovix_dev_t *dev, void (*done)(int ret))
{
    static const uint8_t segs[12] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D,
                                     0x7D, 0x07, 0x7F, 0x6F, 0x77, 0x80};

    /* Strings: twelve characters each with its point; the last positions; a lone dot;
     * a character not on the display after one that is. */
    done(tovix_digitron_disp_str(dev, 0U, "1.2.3.4.5.6.7.8.9.0.A.b."));
    done(tovix_digitron_disp_str(dev, 10U, "HiJ"));
    done(tovix_digitron_disp_str(dev, 0U, ".."));
    done(tovix_digitron_disp_str(dev, 3U, "1x"));
    done(tovix_digitron_disp_char(dev, 0U, '0', 0U, 0U));
    done(tovix_digitron_disp_char(dev, 11U, ' ', 1U, 1U));
    done(tovix_digitron_disp_char(dev, 5U, 'T', 2U, 0U));
    done(tovix_digitron_disp_char(dev, 12U, 'A', 0U, 0U));
    done(tovix_digitron_disp_num(dev, 0U, 0U, 0U, 1U));
    done(tovix_digitron_disp_num(dev, 11U, 9U, 1U, 1U));
    done(tovix_digitron_disp_num(dev, 4U, 10U, 0U, 0U));
    /* The whole buffer from 0; the last position; a length cut to what is
     * left; no bytes at all. */
    done(tovix_digitron_dispbuf_set(dev, 0U, segs, 12U));
    done(tovix_digitron_dispbuf_set(dev, 11U, segs, 1U));
    done(tovix_digitron_dispbuf_set(dev, 6U, segs, 200U));
    done(tovix_digitron_dispbuf_set(dev, 3U, segs, 0U));
    /* Flash-time corners: the lowest code, each side of the first step and
     * of the last, the highest. */
    done(tovix_digitron_flash_time_cfg(dev, 0U, 150U));
    done(tovix_digitron_flash_time_cfg(dev, 174U, 175U));
    done(tovix_digitron_flash_time_cfg(dev, 874U, 875U));
    done(tovix_digitron_flash_time_cfg(dev, 65535U, 500U));
    /* Both masks, all positions, none, and bits past position 11. */
    done(tovix_digitron_flash_ctrl(dev, 0x0FFFU));
    done(tovix_digitron_flash_ctrl(dev, 0xF5A5U));
    done(tovix_digitron_disp_ctrl(dev, 0x0000U));
    done(tovix_digitron_disp_ctrl(dev, 0xFFFFU));
    done(tovix_digitron_seg_ctrl(dev, 0U, 0U, 0U));
    done(tovix_digitron_seg_ctrl(dev, 11U, 7U, 2U));
    done(tovix_digitron_seg_ctrl(dev, 3U, 8U, 1U));
    done(tovix_digitron_shift(dev, 1U, 0U, 0U));
    done(tovix_digitron_shift(dev, 1U, 1U, 11U));
    done(tovix_digitron_shift(dev, 0U, 0U, 5U));
    done(tovix_digitron_shift(dev, 0U, 2U, 11U));
    done(tovix_digitron_shift(dev, 0U, 0U, 12U));
    done(tovix_digitron_disp_reset(dev));
    done(tovix_digitron_disp_test(dev));
    done(tovix_digitron_cmd90_send(dev, 0U));
    done(tovix_digitron_cmd90_send(dev, 12U));
    done(tovix_digitron_cmd90_send(dev, 255U));
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Runs the README's quick start against the recording platform. */
#include <stdio.h>

#include "stub_plfm.h"

int display_start(tovix_dev_t *dev, const tovix_plfm_init_info_t *info);

int main(void)
{
    tovix_dev_t dev;
    const tovix_plfm_init_info_t info = {1, 0x24};
    int ret = display_start(&dev, &info);

    /* "12.34" and the reading 23.45 take four character writes each, the flash
     * time one: 17 bytes in all */
    if (ret != 0 || stub_plfm_writes() != 9U || stub_plfm_bytes() != 17U || dev.plfm.addr != 0x24) {
        printf("consumer: FAILED (ret %d, %u writes, %u bytes)\n", ret, stub_plfm_writes(),
               stub_plfm_bytes());
        return 1;
    }
    if (tovix_deinit(&dev) != 0) {
        return 1;
    }
    printf("consumer: ok\n");
    return 0;
}

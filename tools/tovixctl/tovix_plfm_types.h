/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* tovixctl's platform: the Linux bus, or, for a dry run, the recording layer
 * in its place. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_linux.h"
#include "tovix_record.h"

typedef struct {
    tovix_linux_t bus;
    tovix_record_t dry;
    uint8_t is_dry; /* non-zero: the writes go to the recording, no bus is touched */
} tovix_plfm_t;

typedef struct {
    tovix_linux_cfg_t cfg;
    tovix_record_cfg_t dry; /* a log here makes it a dry run */
} tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

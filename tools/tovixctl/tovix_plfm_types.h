/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* tovixctl's platform: the Linux bus, or, for a dry run, the recording log
 * that the conformance runner uses, in its place. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "bus_log.h"
#include "tovix_linux.h"

typedef struct {
    tovix_linux_t bus;
    bus_log_t *dry; /* non-null: record the writes here, touch no bus */
} tovix_plfm_t;

typedef struct {
    tovix_linux_cfg_t cfg;
    bus_log_t *dry;
} tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

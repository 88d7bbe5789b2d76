/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The tools' platform (tovixctl, the Python package): the Linux bus; or, for
 * a dry run, the recording layer in its place; or both, the bus with a record
 * of what went onto it. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_linux.h"
#include "tovix_record.h"

typedef struct {
    tovix_linux_t bus;
    tovix_record_t dry;
    uint8_t is_dry;  /* non-zero: the writes go to the recording, no bus is touched */
    uint8_t records; /* non-zero: a bus run records its writes as well */
} tovix_plfm_t;

typedef struct {
    tovix_linux_cfg_t cfg;  /* no device (dev null) makes it a dry run */
    tovix_record_cfg_t dry; /* where the writes are recorded, if anywhere */
} tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

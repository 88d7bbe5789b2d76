/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The driver on the recording layer: the handle is the recording, the init
 * information its log and address. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

#include "tovix_record.h"

typedef tovix_record_t tovix_plfm_t;
typedef tovix_record_cfg_t tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

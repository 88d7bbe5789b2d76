/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#ifndef STUB_PLFM_H
#define STUB_PLFM_H

#include "tovix.h"

unsigned stub_plfm_writes(void);
unsigned stub_plfm_bytes(void);

#endif /* STUB_PLFM_H */

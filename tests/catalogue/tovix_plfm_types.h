/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Platform types of the test program: the mock platform's handle and init
 * information are plain integers. */
#ifndef TOVIX_PLFM_TYPES_H
#define TOVIX_PLFM_TYPES_H

typedef int tovix_plfm_t;
typedef int tovix_plfm_init_info_t;

#endif /* TOVIX_PLFM_TYPES_H */

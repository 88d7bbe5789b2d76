/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The kernel API on the host: every header is the one double, kapi.h. */
#include "kapi.h"

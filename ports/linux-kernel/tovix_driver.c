// SPDX-License-Identifier: GPL-2.0-only OR MIT
// SPDX-FileCopyrightText: 2026 The tovix authors
/* The project's driver, compiled as it stands. */
#include "tovix.c"

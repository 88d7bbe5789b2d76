/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The calls of the wire test: every public operation with its edge
 * arguments. The Uno runs them over Wire; the host runs them over the
 * recording platform; the two logs must be the same. */
#ifndef WIRE_SCRIPT_H
#define WIRE_SCRIPT_H

#include "tovix.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Runs every call on @p dev, handing each result to @p done. */
void wire_script(tovix_dev_t *dev, void (*done)(int ret));

#ifdef __cplusplus
}
#endif

#endif /* WIRE_SCRIPT_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The version that tovix.h states, spelled as the tools print it. */
#ifndef TOVIX_TOOLS_VERSION_H
#define TOVIX_TOOLS_VERSION_H

#include "tovix.h"

#define TOVIX_STR_(x) #x
#define TOVIX_STR(x)  TOVIX_STR_(x)
#define TOVIX_RELEASE              \
    TOVIX_STR(TOVIX_VERSION_MAJOR) \
    "." TOVIX_STR(TOVIX_VERSION_MINOR) "." TOVIX_STR(TOVIX_VERSION_PATCH)

#if TOVIX_VERSION_DEV
/** Semantic versioning's form (tovixctl --version): 2.0.0-dev.1. */
#define TOVIX_VERSION_SEMVER TOVIX_RELEASE "-dev." TOVIX_STR(TOVIX_VERSION_DEV)
/** Python's form (PEP 440, tovix.__version__): 2.0.0.dev1. */
#define TOVIX_VERSION_PEP440 TOVIX_RELEASE ".dev" TOVIX_STR(TOVIX_VERSION_DEV)
#else
#define TOVIX_VERSION_SEMVER TOVIX_RELEASE
#define TOVIX_VERSION_PEP440 TOVIX_RELEASE
#endif

#endif

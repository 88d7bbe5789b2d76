/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_api.h
 * @brief TOVIX_API marks the operations a shared build of the library exports.
 *
 * The shared library is compiled with hidden visibility and TOVIX_BUILD_SHARED
 * defined, so that only what carries this mark is visible to programs; every
 * other build (static, microcontroller) leaves the mark empty.
 */
#ifndef TOVIX_API_H
#define TOVIX_API_H

#if defined(TOVIX_BUILD_SHARED) && (defined(__GNUC__) || defined(__clang__))
#define TOVIX_API __attribute__((visibility("default")))
#else
#define TOVIX_API
#endif

#endif /* TOVIX_API_H */

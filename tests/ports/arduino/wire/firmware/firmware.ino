/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The wire tests' Uno programs: setup() and loop() are in wire_fw.cpp, which
 * WIRE_TEST (set at build time) makes one of them. */

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Before the page's example: a mark, so that the example's writes are the
# next ones the bench sees.
sync("idle")

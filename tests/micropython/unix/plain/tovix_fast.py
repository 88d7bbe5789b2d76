# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Stands in for the native helper where a run takes the module's Python loops,
# as CircuitPython and ports without viper do: the helper does not load.
raise ImportError("tovix_fast: left out, for the Python loops")

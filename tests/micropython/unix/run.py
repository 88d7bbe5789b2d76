# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs the unittest modules named on the command line under MicroPython;
exits 1 when a test fails or none ran."""
import sys

import unittest

ok = True
for name in sys.argv[1:]:
    result = unittest.main(name)
    ok = ok and result.testsRun > 0 and result.wasSuccessful()
sys.exit(0 if ok else 1)

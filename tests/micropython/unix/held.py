# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A stand-in for micropython.schedule that the tests can run by hand."""
import unittest

import tovix


class HeldSchedule(unittest.TestCase):
    """A test whose hold() takes the module's place of micropython.schedule
    once the test sets tovix._schedule = self.hold: what the interrupt
    schedules waits in self.scheduled (function, arg) until the test runs it.
    The module's own schedule is put back after each test."""

    def setUp(self):
        self.scheduled = [None, None]
        self.real = tovix._schedule

    def tearDown(self):
        tovix._schedule = self.real

    def hold(self, function, arg):
        # Stores in place: the interrupt may not allocate, nor may its stand-in.
        self.scheduled[0] = function
        self.scheduled[1] = arg

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A stand-in for CircuitPython's busio: an I2C bus that must be locked for
each transfer, as CircuitPython's is, and raises OSError when the chip does
not acknowledge."""


class I2C:
    """``events`` logs each transfer and lock change in order; ``busy`` is the
    count of try_lock() calls that find the lock taken (by another user of the
    bus); ``reports`` are the key reports read in turn. ``fail(at, errno)``: the
    at-th write from now raises OSError(errno)."""

    def __init__(self, scl=None, sda=None, *, frequency=100000, timeout=255, events=None):
        self.events = [] if events is None else events
        self.locked = False
        self.busy = 0
        self.log = []
        self.reports = []
        self._at = 0
        self._errno = None

    def fail(self, at, errno):
        self._at = at
        self._errno = errno

    def try_lock(self):
        if self.busy:
            self.busy -= 1
            return False
        if self.locked:
            return False
        self.locked = True
        self.events.append("lock")
        return True

    def unlock(self):
        self.locked = False
        self.events.append("unlock")

    def _transfer(self, what):
        if not self.locked:
            raise RuntimeError("Function requires lock")
        self.events.append(what)

    def writeto(self, address, buffer, *, start=0, end=None):
        self._transfer("write")
        self.log.append((address, bytes(buffer)))
        if self._at:
            self._at -= 1
            if not self._at:
                raise OSError(self._errno)

    def writeto_then_readfrom(self, address, out_buffer, in_buffer, *, out_start=0, out_end=None,
                              in_start=0, in_end=None):
        self._transfer("read")
        self.log.append((address, bytes(out_buffer)))
        report = self.reports.pop(0) if self.reports else bytes(len(in_buffer))
        for i in range(len(in_buffer)):
            in_buffer[i] = report[i]

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A stand-in for MicroPython's machine module, which the unix port lacks:
I2C as the RP2040 port's behaves (writeto returns the count of bytes the chip
took, an OSError for an address NACK or a stuck bus) and Pin with an irq()
that a test fires."""


class I2C:
    """A bus with one chip: ``log`` keeps each write as (address, bytes) (None:
    nothing kept, so that a write allocates nothing), ``hook`` is called after
    each write with the count of writes so far, ``reads`` each report read
    as (address, register, length); ``reports`` are the key reports the reads
    return in turn (then none). ``fail(at, errno)``: the at-th write from now
    raises OSError(errno), or, with errno None, is cut short after one byte."""

    def __init__(self, id=0, *, scl=None, sda=None, freq=400000, timeout=50000):
        self.hook = None  # called after each write, with the count of writes so far
        self.writes = 0
        self.log = []
        self.reads = []
        self.reports = []
        self.read_errno = None
        self._at = 0
        self._errno = None

    def fail(self, at, errno=None):
        self._at = at
        self._errno = errno

    def writeto(self, addr, buf, stop=True):
        if self.log is not None:
            self.log.append((addr, bytes(buf)))
        self.writes += 1
        if self.hook is not None:
            self.hook(self.writes)
        if self._at:
            self._at -= 1
            if not self._at:
                if self._errno is not None:
                    raise OSError(self._errno)
                return 1
        return len(buf)

    def readfrom_mem_into(self, addr, memaddr, buf, *, addrsize=8):
        self.reads.append((addr, memaddr, len(buf)))
        if self.read_errno is not None:
            raise OSError(self.read_errno)
        report = self.reports.pop(0) if self.reports else bytes(len(buf))
        for i in range(len(buf)):
            buf[i] = report[i]


SoftI2C = I2C


class Pin:
    """A pin whose level a test sets; fall() drives it low and, when a handler
    is armed for the falling edge, calls it as the port's interrupt would."""

    IN = 0
    OUT = 1
    PULL_UP = 1
    IRQ_FALLING = 4
    IRQ_RISING = 8

    def __init__(self, id, mode=-1, pull=-1):
        self.id = id
        self.level = 1
        self.handler = None
        self.trigger = None
        self.hard = None
        self.values = 0

    def value(self, level=None):
        if level is not None:
            self.level = level
            return None
        self.values += 1
        return self.level

    def irq(self, handler=None, trigger=IRQ_FALLING | IRQ_RISING, hard=False):
        self.handler = handler
        self.trigger = trigger
        self.hard = hard

    def fall(self):
        self.level = 0
        if self.handler is not None and self.trigger & Pin.IRQ_FALLING:
            self.handler(self)

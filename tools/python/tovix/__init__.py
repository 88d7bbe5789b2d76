# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The tovix keypad and 12-digit LED display controller, from Python.

One C driver underneath (the same as the C library and tovixctl), on a Linux
i2c-dev bus, or on a dry run that returns the register writes it would make::

    import tovix

    with tovix.Chip(bus=1, address=0x24, key_register=0x30) as chip:
        chip.text("12.34")
        chip.number(3.14159, decimals=2, pos=8)
        for event in chip.keys(timeout=10, count=3):
            print(event.key, event.repeat, sorted(event.function_keys))

A bad argument raises ValueError or TypeError before anything reaches the bus;
a bus failure raises BusError, an OSError with ``errno``, the bus, the address
and tovixctl's hint.
"""
from __future__ import annotations

import asyncio
import time
from types import TracebackType
from typing import AsyncIterator, Callable, Iterator, List, Optional, Type

from . import _tovix
from ._types import BusError, KeyEvent, Write

__all__ = ["Chip", "BusError", "KeyEvent", "Write", "POSITIONS", "char_set", "frames",
           "__version__"]

__version__: str = _tovix.VERSION
"""The release of the package and of the C driver underneath."""

POSITIONS: int = _tovix.POSITIONS
"""Display positions, 0 to POSITIONS - 1."""

char_set = _tovix.char_set
frames = _tovix.frames


class Chip(_tovix.Chip):
    """One chip: ``Chip(bus, address, key_register=..., force=False)``, or ``Chip(dry_run=True)``.

    ``bus`` is taken as ``tovixctl -b`` takes it: a number (1 for /dev/i2c-1),
    a path, an i2c-dev entry (``"i2c-1"``) or an adapter's name. ``address``
    is the chip's 7-bit address, ``key_register`` the register its four-byte
    key report is read from (the chip's datasheet), and ``force`` takes the
    address even if a kernel driver holds it.

    Every display method returns the register writes it made (on a dry run,
    the writes it would make) as a list of :class:`Write`. Use it as a context
    manager, or call :meth:`close`. One chip may be used from several threads.
    """

    def __enter__(self) -> Chip:
        return self

    def __exit__(self, exc_type: Optional[Type[BaseException]], exc: Optional[BaseException],
                 tb: Optional[TracebackType]) -> None:
        self.close()

    def __repr__(self) -> str:
        where = "dry run" if self.dry_run else f"bus={self.bus!r}"
        address = "no address" if self.address is None else f"address=0x{self.address:02x}"
        state = ", closed" if self.closed else ""
        return f"<tovix.Chip {where}, {address}{state}>"

    def _field(self, pos: int, width: Optional[int]) -> int:
        return POSITIONS - pos if width is None else width

    def marquee(self, text: str, pos: int = 0, width: Optional[int] = None,
                delay: float = 0.3) -> List[Write]:
        """Moves ``text`` through ``width`` positions from ``pos`` on (None: to the
        last), one position every ``delay`` seconds, once: each frame of
        :func:`frames` in turn. Blanks around the text make it come in from the
        right and leave to the left. Returns the writes of every frame.

        A character the display lacks raises ValueError before anything is sent.
        """
        if not delay >= 0:
            raise ValueError(f"delay {delay}: must not be negative")
        writes = self.frame(text, 0, pos=pos, width=width)
        for index in range(1, frames(text, self._field(pos, width))):
            time.sleep(delay)
            writes += self.frame(text, index, pos=pos, width=width)
        return writes

    async def marquee_async(self, text: str, pos: int = 0, width: Optional[int] = None,
                            delay: float = 0.3) -> List[Write]:
        """:meth:`marquee` for asyncio: each frame is shown from a worker thread,
        and the waits are ``asyncio.sleep``, so the event loop goes on meanwhile."""
        if not delay >= 0:
            raise ValueError(f"delay {delay}: must not be negative")
        writes = await asyncio.to_thread(self.frame, text, 0, pos=pos, width=width)
        for index in range(1, frames(text, self._field(pos, width))):
            await asyncio.sleep(delay)
            writes += await asyncio.to_thread(self.frame, text, index, pos=pos, width=width)
        return writes

    def read_key(self) -> Optional[KeyEvent]:
        """Reads the key report once: the event it holds, or None."""
        for key, repeat, bits, active in self.poll():
            return KeyEvent(key, repeat, bits, frozenset(active))
        return None

    def keys(self, timeout: Optional[float] = None, count: Optional[int] = None,
             interval: float = 0.02) -> Iterator[KeyEvent]:
        """Key events as they come: the report is read every ``interval`` seconds.

        Stops after ``count`` events or ``timeout`` seconds, whichever comes
        first (None: no limit); the last wait is cut to the time left.
        """
        watch = _Watch(timeout, count, interval, time.monotonic)
        while watch.wants_more():
            event = self.read_key()
            if event is not None:
                watch.seen += 1
                yield event
            elif (wait := watch.wait()) is None:
                return
            else:
                time.sleep(wait)

    async def keys_async(self, timeout: Optional[float] = None, count: Optional[int] = None,
                         interval: float = 0.02) -> AsyncIterator[KeyEvent]:
        """:meth:`keys` for asyncio: each read runs in a worker thread, and the
        waits are ``asyncio.sleep``, so the event loop goes on meanwhile."""
        watch = _Watch(timeout, count, interval, asyncio.get_running_loop().time)
        while watch.wants_more():
            event = await asyncio.to_thread(self.read_key)
            if event is not None:
                watch.seen += 1
                yield event
            elif (wait := watch.wait()) is None:
                return
            else:
                await asyncio.sleep(wait)


class _Watch:
    """The limits of a watch for key events, for keys() and keys_async():
    checked once, the events counted, each wait cut to the time left."""

    def __init__(self, timeout: Optional[float], count: Optional[int], interval: float,
                 clock: Callable[[], float]) -> None:
        if timeout is not None and not timeout > 0:
            raise ValueError(f"timeout {timeout}: must be more than 0 (or None)")
        if count is not None and count < 1:
            raise ValueError(f"count {count}: must be 1 or more (or None)")
        if not interval > 0:
            raise ValueError(f"interval {interval}: must be more than 0")
        self.count = count
        self.interval = interval
        self.clock = clock
        self.end = None if timeout is None else clock() + timeout
        self.seen = 0

    def wants_more(self) -> bool:
        """True until count events were seen."""
        return self.count is None or self.seen < self.count

    def wait(self) -> Optional[float]:
        """Seconds to wait before the next read, or None once the time is up."""
        if self.end is None:
            return self.interval
        left = self.end - self.clock()
        return None if left <= 0 else min(self.interval, left)

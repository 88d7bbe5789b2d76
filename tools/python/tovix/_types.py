# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The values the chip hands back: register writes, key events, bus errors."""
from __future__ import annotations

from typing import FrozenSet, NamedTuple


class Write(NamedTuple):
    """One register write: ``data`` went to registers ``register`` onwards."""

    register: int
    data: bytes

    def __repr__(self) -> str:
        """In hex, as tovixctl prints a write: ``Write(0x07, bytes.fromhex('20 01'))``."""
        return f"Write(0x{self.register:02x}, bytes.fromhex('{self.data.hex(' ')}'))"


class KeyEvent(NamedTuple):
    """A key event from the chip's key report.

    ``key`` and ``repeat`` are the report's bytes as the chip sends them;
    ``function_keys`` holds the active function keys, 0 to 7 (a function key
    is active while its bit of ``function_key_bits`` is clear).
    """

    key: int
    repeat: int
    function_key_bits: int
    function_keys: FrozenSet[int]


class BusError(OSError):
    """The bus failed: ``errno``, the ``bus``, the chip's ``address`` and a ``hint``.

    ``str()`` reads as tovixctl's message, such as
    ``/dev/i2c-1, address 0x24: No such device or address (no chip answered:
    check -a against 'i2cdetect -y 1')``.
    """

    def __init__(self, errno: int, strerror: str, bus: str, hint: str, address: int) -> None:
        super().__init__(errno, strerror, bus)
        self.bus = bus
        self.address = address
        self.hint = hint

    def __str__(self) -> str:
        text = f"{self.bus}, address 0x{self.address:02x}: {self.strerror}"
        return f"{text} ({self.hint})" if self.hint else text

    def __reduce__(self) -> tuple[type[BusError], tuple[int, str, str, str, int]]:
        return (BusError, (self.errno, self.strerror, self.bus, self.hint, self.address))

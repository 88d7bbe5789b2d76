# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The hot loops of tovix.text() in machine code (MicroPython's viper
emitter), which tovix imports where the port has it; elsewhere (CircuitPython,
a port without native code) tovix runs the same loops in Python. Each does
exactly what its namesake in tovix.py does (text_loops: tovix._text, the str
read in place), and chip_text stands in for Chip.text. The chip's facts come
from tovix, none is written here: CODE, which tovix sets on import, holds the
character codes by ordinal, then the code of no character, a lone point's
operand, the point's bit, the command register, the character command, the
positions and where the work buffer keeps its busy flag."""
import micropython

CODE = None
POSITIONS = None

# Builtins as this module's globals: a global is found in one hash lookup, a
# builtin only after the module's globals and then the builtins' table.
_len = len
_type = type
_str = str


@micropython.native
def chip_text(self, text, pos=0):
    """Chip.text() where the port has native code: a str on an open chip in
    one call of the viper loops; anything else, and what they refuse, to
    Chip._text_checked(), which says the checks in order."""
    if _type(text) is _str and not self.closed:
        try:
            # The position checked here, where it is still a Python int: viper
            # would cut a big one to a machine word. One that does not compare
            # with an int raises, and the checked path says why.
            made = text_loops(self._args, text, pos) if 0 <= pos < POSITIONS else -1
        except BaseException as e:
            made = self._text_raised(e, pos)
        if made >= 0:
            return
        self._text_checked(made, text, pos)
        return
    self._text_checked(-1, text, pos)


@micropython.viper
def text_loops(args, s, pos: int) -> int:
    """text() from pos on, a position chip_text has checked: args is the
    chip's (writeto, address, command buffer, work buffer), s the str, read in
    place as its UTF-8 bytes (a NUL or a byte past ASCII is a character
    refused). -1 for a text refused (nothing sent), -2 when the bus took a
    write short (nothing sent after it), else the count of positions shown."""
    c = ptr8(CODE)
    t = ptr8(s)
    end = int(_len(s))
    w = ptr8(args[3])
    none = c[128]
    room = c[133] - pos
    n = 0
    i = 0
    after = 0  # the last position is a character that a point may join
    while i < end:
        b = t[i]
        i += 1
        if b == 0x2E:
            if after:
                w[n - 1] = w[n - 1] | c[130]
                after = 0
                continue
            x = c[129]
        else:
            if b == 0 or b > 0x7F:
                return -1
            x = c[b]
            if x == none:
                return -1
            after = 1
        if n == room:
            return -1
        w[n] = x
        n += 1
    buf = args[2]
    o = ptr8(buf)
    o[0] = c[131]
    o[1] = c[132] + pos
    wr = args[0]
    addr = args[1]
    busy = c[134]
    w[busy] = 1  # a key callback scheduled from here on waits for the end
    k = 0
    while k < n:
        o[2] = w[k]
        if int(wr(addr, buf)) != 3:
            w[busy] = 0
            return -2
        o[1] = o[1] + 1
        k += 1
    w[busy] = 0
    return n


@micropython.viper
def chars(args) -> int:
    """work[12] character commands, the first in the command buffer, with the
    operands work[0:12], one write each: the count, or -2 when the bus took a
    write short."""
    wr = args[0]
    addr = args[1]
    buf = args[2]
    o = ptr8(buf)
    w = ptr8(args[3])
    c = ptr8(CODE)
    n = w[c[133]]
    k = 0
    while k < n:
        o[2] = w[k]
        if int(wr(addr, buf)) != 3:
            return -2
        o[1] = o[1] + 1
        k += 1
    return n

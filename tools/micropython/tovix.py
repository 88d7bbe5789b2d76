# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The tovix keypad and 12-digit LED display controller, from MicroPython and
CircuitPython: the C driver's writes, byte for byte, on the bus you have::

    from machine import I2C, Pin
    import tovix

    chip = tovix.Chip(I2C(0, sda=Pin(4), scl=Pin(5)), 0x24)
    chip.text("12.34")
    chip.on_key(print, Pin(6, Pin.IN, Pin.PULL_UP))

A bad argument raises ValueError or TypeError before anything reaches the
bus; a bus failure raises BusError, an OSError with ``errno`` and
``address``, and nothing is sent after it. The display methods return None
and allocate nothing: their buffers are made once, by Chip().
"""
import time
from struct import pack_into as _pack_into

from micropython import const

try:
    from micropython import schedule as _schedule
except ImportError:  # CircuitPython: no interrupts, keys are polled
    _schedule = None
try:
    from errno import EIO as _EIO, ENODEV as _ENODEV, errorcode as _ERRORCODE
except ImportError:
    from errno import EIO as _EIO, ENODEV as _ENODEV
    _ERRORCODE = {}
try:
    from collections import namedtuple
except ImportError:
    from ucollections import namedtuple
try:
    _FROZEN = frozenset
except NameError:
    _FROZEN = set

# BEGIN TABLES: made by scripts/micropython_tables.py from the C sources; do not edit.
__version__ = "2.0.0.dev1"
POSITIONS = const(12)
# The chip's character codes: the index of a character in _CHARS.
_CHARS = "0123456789AbCdEFGHiJLopqrtUychT "
_CHAR_SET = "0-9 A b C d E F G H i J L o p q r t U y c h T, space"
_BLANK = const(31)
_CHAR_NONE = const(32)
_REG_CMD = const(0x07)
_REG_FLASH_TIME = const(0x0B)
_REG_DISP_CTRL = const(0x0C)
_REG_FLASH_CTRL = const(0x0E)
_REG_DISPBUF = const(0x10)
_CMD_SEG_OFF = const(0x10)
_CMD_SEG_ON = const(0x11)
_CMD_CHAR = const(0x20)
_CHAR_DP = const(0x80)
_CHAR_FLASH = const(0x40)
_CMD_RESET = const(0x30)
_CMD_TEST = const(0x40)
_CMD_SHIFT = const(0x50)
_CMD_SHIFT_BACK = const(0x70)
_SHIFT_CYCLIC = const(0x10)
_CMD_90 = const(0x90)
_KEY_STATUS = const(0)
_KEY_VAL = const(1)
_KEY_REPEAT = const(2)
_KEY_FUNKEY = const(3)
_KEY_EVENT = const(0x01)
_FLASH_CODE_MAX = const(15)
_FLASH_UP1_MS = const(175)
_FLASH_STEP_MS = const(50)
_SEG_NUM = const(8)
_DIGIT_MAX = const(9)
_CMD90_MAX = const(12)
_KEY_REPORT_LEN = const(4)
_ADDR_MIN = const(0x08)
_ADDR_MAX = const(0x77)
_TEXT_DIGITS_MAX = const(10)
_TEXT_SHOWN_MAX = const(24)
_INT32_LIMIT = 2147483648
_MESSAGES = "%s %s: must not be negative\n%s %s: must be %d to %d\n%s %s: must be 0 to 0x%x\n%s %s: must be 0x%02x to 0x%02x\nnumber %s: must not be negative (the display has no minus)\nnumber %s: does not fit in %d positions\ncharacter %s: not on the display (%s)\ntext \"%s\": does not fit in positions %d to %d\n%s: refused\n'%s'\nU+%04X\n\\x%02x\n...\n%s: must be an int, not %s\npositions: must be an iterable of ints\nthe chip is closed\ntext: must be a str, not %s\ntext: embedded null character\nchar: must be a str, not %s\ncharacter \"%s\": must be one character\nraw: %d bytes from position %d: at most %d\nwidth 0: must be 1 to %d\nvalue: must be an int or a float, not %s\nframe %d: the text has %d frames\ndelay %s: must not be negative\ntimeout %s: must be more than 0 (or None)\ncount %s: must be 1 or more (or None)\ninterval %s: must be more than 0"
_M_NEGATIVE = const(0)
_M_RANGE = const(1)
_M_RANGE_HEX0 = const(2)
_M_RANGE_HEX = const(3)
_M_NUMBER_NEGATIVE = const(4)
_M_NUMBER_FIT = const(5)
_M_CHAR = const(6)
_M_TEXT_FIT = const(7)
_M_REFUSED = const(8)
_M_CHAR_NAME = const(9)
_M_CHAR_POINT = const(10)
_M_CHAR_BYTE = const(11)
_M_MORE = const(12)
_M_NOT_INT = const(13)
_M_POSITIONS = const(14)
_M_CLOSED = const(15)
_M_TEXT_TYPE = const(16)
_M_TEXT_NULL = const(17)
_M_CHAR_TYPE = const(18)
_M_ONE_CHAR = const(19)
_M_RAW = const(20)
_M_WIDTH_ZERO = const(21)
_M_VALUE_TYPE = const(22)
_M_FRAME = const(23)
_M_DELAY = const(24)
_M_TIMEOUT = const(25)
_M_COUNT = const(26)
_M_INTERVAL = const(27)
# END TABLES

# A text is copied into the chip's work buffer as bytes (no object a
# character), at most one more than the longest that can be shown (every
# position a character and its point): a longer one is refused all the same.
# The buffer: the operands of the 12 positions, their count, then the text
# and its NUL; last, the native helper's busy flag (see Chip._busy).
_TEXT_MAX = const(2 * POSITIONS + 1)
_TEXT_FMT = "%ds" % _TEXT_MAX
_TEXT_AT = const(POSITIONS + 1)
_BUSY_AT = const(_TEXT_AT + _TEXT_MAX + 1)

# A character's code by its ordinal (ASCII only; _CHAR_NONE where the chip lacks
# it); after the 128 ordinals, for the native helper, which has no tables of its
# own: the code that stands for no character, a lone point's operand, the
# point's bit, the command register, the character command, the positions and
# where the work buffer keeps the busy flag.
_CODE = bytearray(_CHAR_NONE for _ in range(135))
for _i in range(len(_CHARS)):
    _CODE[ord(_CHARS[_i])] = _i
_CODE[128] = _CHAR_NONE
_CODE[129] = _BLANK | _CHAR_DP
_CODE[130] = _CHAR_DP
_CODE[131] = _REG_CMD
_CODE[132] = _CMD_CHAR
_CODE[133] = POSITIONS
_CODE[134] = _BUSY_AT
del _i

# 10^k for the digits an int32 can have: below 2^30, small ints on every port.
_POW10 = tuple(10 ** k for k in range(_TEXT_DIGITS_MAX))

# A bus error's errnos that say nothing answered the address: EIO is the
# RP2040's address NACK, ENODEV that of software I2C, the ESP32 and CircuitPython.
_NO_ANSWER = (_EIO, _ENODEV)

_BYTES_LIKE = (bytes, bytearray, memoryview)

# A key event from the chip's key report: key and repeat as the chip sends them;
# function_keys holds the active function keys, 0 to 7 (a function key is active
# while its bit of function_key_bits is clear).
KeyEvent = namedtuple("KeyEvent", ("key", "repeat", "function_key_bits", "function_keys"))


class BusError(OSError):
    """The bus failed: ``errno`` (EIO when the chip refused a data byte) and the
    chip's ``address``."""

    def __init__(self, errno, address):
        super().__init__(errno)
        self.address = address

    def __str__(self):
        return "address 0x%02x: %s" % (self.address, _ERRORCODE.get(self.errno, self.errno))


def _msg(index):
    """A message of the tables' by its index."""
    return _MESSAGES.split("\n")[index]


def _shown(s):
    """s for a message: at most 24 characters, then "...", each one that is not
    printable ASCII by its name; the text ends at a NUL, as in C."""
    out = ""
    n = 0
    for ch in s:
        o = ord(ch)
        if o == 0:
            break
        if n == _TEXT_SHOWN_MAX:
            return out + _msg(_M_MORE)
        out += ch if 0x20 <= o < 0x7F else _name(ch)
        n += 1
    return out


def _name(ch):
    """A character named safely: 'x', U+00E9, or \\x0a for a control character."""
    o = ord(ch)
    if 0x20 <= o < 0x7F:
        return _msg(_M_CHAR_NAME) % ch
    if o >= 0x80:
        return _msg(_M_CHAR_POINT) % o
    return _msg(_M_CHAR_BYTE) % o


def _is_int(obj):
    # MicroPython's bool is no int subclass; Python's, which the checks mirror, is.
    return isinstance(obj, int) or type(obj) is bool


def _num(obj, what, lo, hi, hexa=False):
    """An int argument in lo..hi, or the tools' TypeError or ValueError."""
    if not _is_int(obj):
        raise TypeError(_msg(_M_NOT_INT) % (what, type(obj).__name__))
    if obj < lo or obj > hi:
        shown = _shown(str(obj))
        if obj < 0:
            raise ValueError(_msg(_M_NEGATIVE) % (what, shown))
        if not hexa:
            raise ValueError(_msg(_M_RANGE) % (what, shown, lo, hi))
        if lo == 0:
            raise ValueError(_msg(_M_RANGE_HEX0) % (what, shown, hi))
        raise ValueError(_msg(_M_RANGE_HEX) % (what, shown, lo, hi))
    return int(obj)  # a bool as its int


def _pos(pos):
    if type(pos) is int and 0 <= pos < POSITIONS:
        return pos
    return _num(pos, "position", 0, POSITIONS - 1)


def _refused(ch):
    return ValueError(_msg(_M_CHAR) % (_name(ch), _CHAR_SET))


def _next(text, i):
    """The index of the position after the one at text[i]: a character with
    the point after it is one position."""
    if text[i] != "." and text[i + 1 : i + 2] == ".":
        return i + 2
    return i + 1


def _text_len(text):
    """Positions the text takes, up to a NUL (as C sees it)."""
    end = text.find("\0")
    if end < 0:
        end = len(text)
    n = 0
    i = 0
    while i < end:
        i = _next(text, i)
        n += 1
    return n


def _bad(text):
    """The first character of text the chip lacks (a '.' is a point), or None."""
    code = _CODE
    for ch in text:
        if ch == "\0":
            return None
        o = ord(ch)
        if o != 0x2E and (o > 0x7F or code[o] == _CHAR_NONE):
            return ch
    return None


def char_set():
    """The characters the display shows, as the driver's table has them."""
    return _CHAR_SET


def frames(text, width):
    """How many frames a marquee of text has in width positions: one a position
    past the field's width, or 1."""
    if not isinstance(text, str):
        raise TypeError(_msg(_M_TEXT_TYPE) % type(text).__name__)
    width = _num(width, "width", 0, POSITIONS)
    if width == 0:
        raise ValueError(_msg(_M_WIDTH_ZERO) % POSITIONS)
    n = _text_len(text)
    return n - width + 1 if n > width else 1


def _text(args, text, pos):
    """text() from pos on, in one call: args is the chip's (writeto, address,
    command buffer, work buffer). The operands of the text's characters go
    into w[0:12], a point joined to the character before it; the text is
    copied to w[13:] (bytes, no object a character) and read up to its NUL.
    Returns -3 for a position past the last, -1 when the text has a character
    the chip lacks or does not fit (nothing is sent for either), -2 when the
    bus took a write short (nothing is sent after it), else the count of
    positions shown."""
    if pos < 0 or pos >= POSITIONS:
        return -3
    if "\0" in text:  # a NUL, which would end the copy: a character refused
        return -1
    w = args[3]
    _pack_into(_TEXT_FMT, w, _TEXT_AT, text)
    code = _CODE
    room = POSITIONS - pos
    n = 0
    i = _TEXT_AT
    after = False  # the last position is a character that a point may join
    b = w[i]
    while b:
        i += 1
        if b == 0x2E:
            if after:
                w[n - 1] |= _CHAR_DP
                after = False
                b = w[i]
                continue
            c = _BLANK | _CHAR_DP
        else:
            if b > 0x7F:
                return -1
            c = code[b]
            if c == _CHAR_NONE:
                return -1
            after = True
        if n == room:
            return -1
        w[n] = c
        n += 1
        b = w[i]
    b3 = args[2]
    b3[0] = _REG_CMD
    b3[1] = _CMD_CHAR + pos
    w[POSITIONS] = n
    return _chars(args)


def _chars(args):
    """The hot loop: w[12] character commands, the first b3[1], with the
    operands w[0:12], one write each; args as _text() takes them. Returns the
    count, or -2 when the bus took a write short."""
    wr, addr, b3, w = args
    n = w[POSITIONS]
    k = 0
    while k < n:
        b3[2] = w[k]
        if wr(addr, b3) != 3:
            return -2
        b3[1] += 1
        k += 1
    return n


# Where the port has a native emitter, the same loops in machine code.
try:
    import tovix_fast as _fast

    _fast.CODE = _CODE
    _fast.POSITIONS = POSITIONS
    _chars = _fast.chars
except Exception:  # no helper, or a port without viper: the loops above
    _fast = None


class Recorder:
    """A bus that records: each write as ``(register, bytes)`` in ``writes``,
    each key-report read's register in ``reads``. ``fail(at, errno=5)`` makes
    the at-th write from now fail with OSError(errno), or, with errno None,
    be cut short as when the chip refuses a data byte. ``report``, when set,
    is the four-byte key report that the next read returns (then no report)."""

    def __init__(self):
        self.writes = []
        self.reads = []
        self.report = None
        self._fail_at = 0
        self._errno = None

    def fail(self, at, errno=_EIO):
        self._fail_at = at
        self._errno = errno

    def writeto(self, addr, buf, stop=True):
        self.writes.append((buf[0], bytes(buf[1:])))
        if self._fail_at:
            self._fail_at -= 1
            if self._fail_at == 0:
                if self._errno is not None:
                    raise OSError(self._errno)
                return 1 if len(buf) > 1 else 0
        return len(buf)

    def readfrom_mem_into(self, addr, memaddr, buf):
        self.reads.append(memaddr)
        report = self.report if self.report is not None else bytes(_KEY_REPORT_LEN)
        self.report = None
        for i in range(len(buf)):
            buf[i] = report[i]


class _Busio:
    """CircuitPython's busio.I2C as the machine.I2C calls that the chip makes:
    the bus lock taken around each transfer, as adafruit_bus_device takes it."""

    def __init__(self, i2c):
        self.i2c = i2c

    def writeto(self, addr, buf):
        i2c = self.i2c
        while not i2c.try_lock():
            pass
        try:
            i2c.writeto(addr, buf)
        finally:
            i2c.unlock()
        return len(buf)

    def readfrom_mem_into(self, addr, memaddr, buf):
        i2c = self.i2c
        reg = bytes((memaddr,))
        while not i2c.try_lock():
            pass
        try:
            i2c.writeto_then_readfrom(addr, reg, buf)
        finally:
            i2c.unlock()


def _pin_reader(pin):
    """A function that reads the INT pin: machine.Pin, a digitalio
    DigitalInOut, or a CircuitPython pin (made an input with a pull-up)."""
    if hasattr(pin, "irq"):
        return pin.value
    if not hasattr(pin, "switch_to_input"):
        import digitalio

        pin = digitalio.DigitalInOut(pin)
        pin.switch_to_input(pull=digitalio.Pull.UP)
    return lambda: pin.value


class _Watch:
    """The limits of a watch for key events: checked once, the events counted,
    each wait cut to the time left."""

    def __init__(self, timeout, count, interval):
        if timeout is not None and not timeout > 0:
            raise ValueError(_msg(_M_TIMEOUT) % timeout)
        if count is not None and count < 1:
            raise ValueError(_msg(_M_COUNT) % count)
        if not interval > 0:
            raise ValueError(_msg(_M_INTERVAL) % interval)
        self.count = count
        self.interval = interval
        self.end = None if timeout is None else _ticks_add(_ticks_ms(), int(timeout * 1000))
        self.seen = 0

    def wants_more(self):
        return self.count is None or self.seen < self.count

    def wait(self):
        """Seconds to wait before the next read, or None once the time is up."""
        if self.end is None:
            return self.interval
        left = _ticks_diff(self.end, _ticks_ms())
        if left <= 0:
            return None
        return min(self.interval, left / 1000)


try:
    _ticks_ms = time.ticks_ms
    _ticks_add = time.ticks_add
    _ticks_diff = time.ticks_diff
except AttributeError:  # CircuitPython
    if hasattr(time, "monotonic_ns"):

        def _ticks_ms():
            return time.monotonic_ns() // 1000000

    else:  # a build without long ints: seconds as a float

        def _ticks_ms():
            return int(time.monotonic() * 1000)

    def _ticks_add(a, b):
        return a + b

    def _ticks_diff(a, b):
        return a - b


def _sleep(seconds):
    time.sleep(seconds)


class _KeysAsync:
    """keys_async(): an async iterator (MicroPython has no async generators)."""

    def __init__(self, chip, timeout, count, interval):
        self.chip = chip
        self.args = (timeout, count, interval)
        self.watch = None

    def __aiter__(self):
        return self

    async def __anext__(self):
        import asyncio

        if self.watch is None:
            self.watch = _Watch(*self.args)
        watch = self.watch
        while watch.wants_more():
            event = self.chip.read_key()
            if event is not None:
                watch.seen += 1
                return event
            wait = watch.wait()
            if wait is None:
                break
            await asyncio.sleep(wait)
        raise StopAsyncIteration


class Chip:
    """One chip: ``Chip(i2c, address=0x24, *, key_register=None, int_pin=None)``.

    ``i2c`` is the bus: a machine.I2C or SoftI2C, a CircuitPython busio.I2C,
    or a Recorder. ``key_register`` is the register the four-byte key report
    is read from (the chip's datasheet; None reads register 0). ``int_pin``,
    the chip's INT line, is read before each poll of the keys: while it is
    high there is no report and the bus is left alone.
    """

    def __init__(self, i2c, address=0x24, *, key_register=None, int_pin=None):
        self.address = _num(address, "address", _ADDR_MIN, _ADDR_MAX, True)
        self._key_reg = 0 if key_register is None else _num(key_register, "key register", 0, 0xFF, True)
        self.closed = False
        self._busy = False
        self._bus = _Busio(i2c) if hasattr(i2c, "try_lock") else i2c
        if not hasattr(self._bus, "writeto"):
            raise TypeError("i2c: must be an I2C bus, not %s" % type(i2c).__name__)
        # Made once: bound methods, buffers and their views, so that the
        # display path allocates nothing.
        self._wr = self._bus.writeto
        self._rd = self._bus.readfrom_mem_into
        self._b2 = bytearray(2)
        self._b3 = bytearray((_REG_CMD, 0, 0))
        self._b13 = bytearray(POSITIONS + 1)
        view = memoryview(self._b13)
        self._views = tuple(view[: n + 1] for n in range(POSITIONS + 1))
        self._ops = bytearray(_BUSY_AT + 1)  # the work buffer, as _text() has it
        self._args = (self._wr, self.address, self._b3, self._ops)
        self._report = bytearray(_KEY_REPORT_LEN)
        self._int = None if int_pin is None else _pin_reader(int_pin)
        self._pin = None
        self._callback = None
        self._irq_handler = self._irq
        self._run_key = self._scheduled

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _open(self):
        if self.closed:
            raise ValueError(_msg(_M_CLOSED))

    def _error(self, err):
        return BusError(err, self.address)

    # _busy is set while a call fills the chip's buffers and writes them (in
    # the native helper's text(), the work buffer's busy flag is): a key
    # callback scheduled meanwhile (which may show something itself) waits.

    def _write(self, buf):
        """One register write: buf is the register and its data."""
        try:
            n = self._wr(self.address, buf)
        except OSError as e:
            raise self._error(e.errno)
        finally:
            self._busy = False
        if n != len(buf):
            raise self._error(_EIO)

    def _write1(self, reg, value):
        self._busy = True
        b = self._b2
        b[0] = reg
        b[1] = value
        self._write(b)

    def _write2(self, reg, value0, value1):
        self._busy = True
        b = self._b3
        b[0] = reg
        b[1] = value0
        b[2] = value1
        self._write(b)

    def _show(self, pos, n):
        """Positions pos .. pos + n - 1 from the operands in _ops, one write each,
        stopping at the first that fails."""
        b = self._b3
        b[0] = _REG_CMD
        b[1] = _CMD_CHAR + pos
        self._ops[POSITIONS] = n
        try:
            made = _chars(self._args)
        except OSError as e:
            raise self._error(e.errno)
        finally:
            self._busy = False
        if made < 0:
            raise self._error(_EIO)

    def text(self, text, pos=0):
        """Shows text from position pos on; a '.' lights the point of the
        character before it."""
        # Every check in turn, then the loops. Where the port has native code,
        # tovix_fast.chip_text() stands in for this method: a str on an open
        # chip goes straight to its loops, which check the position and every
        # character before they send anything, and only what they refuse
        # comes here.
        self._text_checked(0, text, pos)

    def _text_raised(self, e, pos):
        """What the native text() does when its loops raise: a bus error, or
        a position they could not take (-3)."""
        self._ops[_BUSY_AT] = 0
        if isinstance(e, OSError):
            raise self._error(e.errno)
        if not isinstance(e, TypeError) or type(pos) is int:
            raise e
        return -3

    def _text_checked(self, made, text, pos):
        """text() with its checks said in order, on the Python loops; made is
        what the native loops gave (-2: the bus took a write short)."""
        if made == -2:
            raise self._error(_EIO)
        if not isinstance(text, str):
            raise TypeError(_msg(_M_TEXT_TYPE) % type(text).__name__)
        if "\0" in text:
            raise ValueError(_msg(_M_TEXT_NULL))
        if self.closed:
            _num(pos, "position", 0, POSITIONS - 1)  # a bad position is said first
            raise ValueError(_msg(_M_CLOSED))
        pos = _num(pos, "position", 0, POSITIONS - 1)
        self._busy = True
        try:
            made = _text(self._args, text, pos)
        except OSError as e:
            raise self._error(e.errno)
        finally:
            self._busy = False
        if made == -2:
            raise self._error(_EIO)
        if made >= 0:
            return
        # Refused: a character the chip lacks anywhere in it, else the fit.
        ch = _bad(text)
        if ch is not None:
            raise _refused(ch)
        raise ValueError(_msg(_M_TEXT_FIT) % (_shown(text), pos, POSITIONS - 1))

    def _one(self, pos, operand):
        self._busy = True
        b = self._b3
        b[0] = _REG_CMD
        b[1] = _CMD_CHAR + pos
        b[2] = operand
        self._write(b)

    def char(self, pos, ch, *, dot=False, flash=False):
        """Shows one character at pos."""
        pos = _pos(pos)
        if not isinstance(ch, str):
            raise TypeError(_msg(_M_CHAR_TYPE) % type(ch).__name__)
        if len(ch) != 1 or ch == "\0":
            raise ValueError(_msg(_M_ONE_CHAR) % _shown(ch))
        self._open()
        o = ord(ch)
        code = _CODE[o] if o < 0x80 else _CHAR_NONE
        if code == _CHAR_NONE:
            raise _refused(ch)
        self._one(pos, code | (_CHAR_DP if dot else 0) | (_CHAR_FLASH if flash else 0))

    def digit(self, pos, n, *, dot=False, flash=False):
        """Shows the digit n, 0 to 9, at pos."""
        pos = _pos(pos)
        n = _num(n, "digit", 0, _DIGIT_MAX)
        self._open()
        # Digits lead the character table: a digit's code is its value.
        self._one(pos, n | (_CHAR_DP if dot else 0) | (_CHAR_FLASH if flash else 0))

    def raw(self, pos, data):
        """Writes the display buffer from pos on, one byte a position (which bit
        drives which segment is the chip's)."""
        if not isinstance(data, _BYTES_LIKE):
            raise TypeError("data: must be a bytes-like object, not %s" % type(data).__name__)
        pos = _pos(pos)
        n = len(data)
        if n > POSITIONS - pos:
            raise ValueError(_msg(_M_RAW) % (n, pos, POSITIONS - pos))
        self._open()
        self._busy = True
        try:
            b = self._b13
            b[0] = _REG_DISPBUF + pos
            for i in range(n):
                b[i + 1] = data[i]
            self._write(self._views[n])
        finally:
            self._busy = False

    def segment(self, pos, seg, on):
        """Switches segment seg, 0 to 7, of a position."""
        pos = _pos(pos)
        seg = _num(seg, "segment", 0, _SEG_NUM - 1)
        self._open()
        self._write2(_REG_CMD, _CMD_SEG_ON if on else _CMD_SEG_OFF, (pos << 4) | seg)

    def shift(self, direction, count, *, cyclic=False):
        """Shifts the display by count, 0 to 11 positions (command 0x50 + count
        for direction 1, 0x70 + count for 0; cyclic adds 0x10); which way each
        goes is the chip's."""
        direction = _num(direction, "direction", 0, 1)
        count = _num(count, "count", 0, POSITIONS - 1)
        self._open()
        cmd = _CMD_SHIFT if direction else _CMD_SHIFT_BACK
        if cyclic:
            cmd += _SHIFT_CYCLIC
        self._write1(_REG_CMD, cmd + count)

    def flash_time(self, on_ms, off_ms):
        """How long a flashing position is on and off, in ms."""
        on_ms = _num(on_ms, "on time", 0, 0xFFFF)
        off_ms = _num(off_ms, "off time", 0, 0xFFFF)
        self._open()
        self._write1(_REG_FLASH_TIME, (_flash_code(on_ms) << 4) | _flash_code(off_ms))

    def set_flashing(self, positions):
        """The positions that flash (the flash-control mask)."""
        self._mask(_REG_FLASH_CTRL, positions)

    def set_lit(self, positions):
        """The positions that are lit (the display-control mask)."""
        self._mask(_REG_DISP_CTRL, positions)

    def _mask(self, reg, positions):
        try:
            it = iter(positions)
        except TypeError:
            raise TypeError(_msg(_M_POSITIONS))
        mask = 0
        for p in it:
            mask |= 1 << _num(p, "position", 0, POSITIONS - 1)
        self._open()
        self._write2(reg, (mask >> 8) & 0x0F, mask & 0xFF)

    def reset(self):
        """Sends the reset command (0x30)."""
        self._open()
        self._write1(_REG_CMD, _CMD_RESET)

    def test(self):
        """Sends the display-test command (0x40)."""
        self._open()
        self._write1(_REG_CMD, _CMD_TEST)

    def cmd90(self, n):
        """Sends command 0x90 + n, n 0 to 12 (its effect is the chip's)."""
        n = _num(n, "count", 0, _CMD90_MAX)
        self._open()
        self._write1(_REG_CMD, _CMD_90 + n)

    def _field(self, pos, width):
        """The field's width: given, or pos to the last position."""
        if width is None:
            return POSITIONS - pos
        width = _num(width, "width", 0, POSITIONS - pos)
        if width == 0:
            raise ValueError(_msg(_M_WIDTH_ZERO) % (POSITIONS - pos))
        return width

    def number(self, value, decimals=0, pos=0, width=None, zero_pad=False):
        """Shows the int or float value with decimals digits after the point,
        right-aligned in width positions from pos on (None: to the last),
        padded with blanks or zeros. A negative value (the display has no
        minus) or one that does not fit raises ValueError; nothing is cut."""
        if type(decimals) is not int or not 0 <= decimals < POSITIONS:
            decimals = _num(decimals, "decimals", 0, POSITIONS - 1)
        pos = _pos(pos)
        width = self._field(pos, width)
        if isinstance(value, float):
            self._open()
            if value != value:
                raise ValueError(_msg(_M_REFUSED) % "number")
            scaled = value
            for _ in range(decimals):
                scaled *= 10.0
            if scaled <= -0.5:
                raise ValueError(_msg(_M_NUMBER_NEGATIVE) % _shown(str(value)))
            scaled += 0.5
            if scaled >= _INT32_LIMIT:
                raise ValueError(_msg(_M_NUMBER_FIT) % (_shown(str(value)), width))
            fixed = int(scaled)  # toward 0, as C's cast
        elif isinstance(value, int) and type(value) is not bool:
            fixed = value
            if fixed >= 0:
                for _ in range(decimals):
                    if fixed >= _INT32_LIMIT:
                        break
                    fixed *= 10
            if fixed < 0:
                raise ValueError(_msg(_M_NUMBER_NEGATIVE) % _shown(str(value)))
            if fixed >= _INT32_LIMIT:
                raise ValueError(_msg(_M_NUMBER_FIT) % (_shown(str(value)), width))
            self._open()
        else:
            raise TypeError(_msg(_M_VALUE_TYPE) % type(value).__name__)
        # The digits, a digit always before the point.
        digits = decimals + 1
        while digits < _TEXT_DIGITS_MAX and fixed >= _POW10[digits]:
            digits += 1
        if digits > width:
            raise ValueError(_msg(_M_NUMBER_FIT) % (_shown(str(value)), width))
        self._busy = True
        ops = self._ops
        pad = 0 if zero_pad else _BLANK
        at = width - digits
        for i in range(at):
            ops[i] = pad
        # From the last digit back: fixed % 10 is the digit, no text made.
        i = width
        while i > at:
            i -= 1
            ops[i] = fixed % 10
            fixed //= 10
        if decimals:
            ops[width - 1 - decimals] |= _CHAR_DP
        self._show(pos, width)

    def clear(self):
        """Shows a blank in every position."""
        self._open()
        self._busy = True
        ops = self._ops
        for i in range(POSITIONS):
            ops[i] = _BLANK
        self._show(0, POSITIONS)

    def frame(self, text, index, pos=0, width=None):
        """Shows frame index of text as a marquee through width positions from
        pos on (None: to the last): its positions index onwards, padded with
        blanks; see frames()."""
        if not isinstance(text, str):
            raise TypeError(_msg(_M_TEXT_TYPE) % type(text).__name__)
        if not _is_int(index):
            raise TypeError(_msg(_M_NOT_INT) % ("index", type(index).__name__))
        pos = _pos(pos)
        if width is not None:
            width = _num(width, "width", 0, POSITIONS - pos)
        if "\0" in text:
            raise ValueError(_msg(_M_TEXT_NULL))
        width = self._field(pos, width)
        count = frames(text, width)
        if index < 0 or index >= count:
            raise IndexError(_msg(_M_FRAME) % (index, count))
        self._open()
        ch = _bad(text)
        if ch is not None:
            raise _refused(ch)
        # The frame as text, shown as text (as the C helpers make and show it).
        i = 0
        for _ in range(index):
            i = _next(text, i)
        shown = ""
        for _ in range(width):
            if i < len(text):
                j = _next(text, i)
                shown += text[i:j]
                i = j
            else:
                shown += " "
        self.text(shown, pos)

    def marquee(self, text, pos=0, width=None, delay=0.3):
        """Moves text through width positions from pos on (None: to the last),
        one position every delay seconds, once: each frame of frames() in
        turn. Blanks around the text make it come in from the right and leave
        to the left."""
        if not delay >= 0:
            raise ValueError(_msg(_M_DELAY) % delay)
        self.frame(text, 0, pos=pos, width=width)
        field = POSITIONS - pos if width is None else width
        for index in range(1, frames(text, field)):
            _sleep(delay)
            self.frame(text, index, pos=pos, width=width)

    def probe(self):
        """True when the chip answers a write of no data bytes, False when
        nothing answers its address; another bus failure raises BusError."""
        self._open()
        self._busy = True
        self._b13[0] = _REG_DISPBUF
        try:
            self._write(self._views[0])
        except BusError as e:
            if e.errno in _NO_ANSWER:
                return False
            raise
        return True

    def read_key(self):
        """Reads the key report once: the event it holds, or None. With an INT
        pin, a high INT is no report, and the bus is left alone."""
        self._open()
        if self._int is not None and self._int():
            return None
        r = self._report
        try:
            self._rd(self.address, self._key_reg, r)
        except OSError as e:
            raise self._error(e.errno)
        if not r[_KEY_STATUS] & _KEY_EVENT:
            return None
        bits = r[_KEY_FUNKEY]
        return KeyEvent(r[_KEY_VAL], r[_KEY_REPEAT], bits,
                        _FROZEN(n for n in range(8) if not bits & (1 << n)))

    def keys(self, timeout=None, count=None, interval=0.02):
        """Key events as they come: the report is read every interval seconds.
        Stops after count events or timeout seconds, whichever comes first
        (None: no limit); the last wait is cut to the time left."""
        watch = _Watch(timeout, count, interval)
        while watch.wants_more():
            event = self.read_key()
            if event is not None:
                watch.seen += 1
                yield event
            else:
                wait = watch.wait()
                if wait is None:
                    return
                _sleep(wait)

    def keys_async(self, timeout=None, count=None, interval=0.02):
        """keys() for asyncio: ``async for event in chip.keys_async(...)``; the
        waits are asyncio.sleep, so the event loop goes on meanwhile."""
        return _KeysAsync(self, timeout, count, interval)

    def on_key(self, callback, pin):
        """Calls callback(event) for each key event, read when the INT pin
        falls: the interrupt only schedules the read, which runs outside it."""
        if not hasattr(pin, "irq") or _schedule is None:
            raise TypeError("pin: must be a machine.Pin with irq(), not %s" % type(pin).__name__)
        self._open()
        self._off()
        self._callback = callback
        self._pin = pin
        try:
            pin.irq(handler=self._irq_handler, trigger=pin.IRQ_FALLING, hard=True)
        except TypeError:  # a port without hard interrupts
            pin.irq(handler=self._irq_handler, trigger=pin.IRQ_FALLING)

    def _irq(self, pin):
        # In the interrupt: no bus, no allocation, only the read scheduled.
        try:
            _schedule(self._run_key, None)
        except Exception:  # the queue is full: this edge is lost
            pass

    def _scheduled(self, _):
        callback = self._callback
        if callback is None or self.closed:
            return
        if self._busy or self._ops[_BUSY_AT]:
            # Scheduled in the middle of a display call: after it, as the
            # callback may use the same buffers.
            try:
                _schedule(self._run_key, None)
            except RuntimeError:  # the queue is full: this event is lost
                pass
            return
        event = self.read_key()
        if event is not None:
            callback(event)

    def _off(self):
        if self._pin is not None:
            self._pin.irq(handler=None)
            self._pin = None
        self._callback = None

    def close(self):
        """Disarms the INT pin; further calls raise ValueError. Closing twice
        is harmless."""
        if not self.closed:
            self._off()
            self.closed = True


if _fast is not None:
    Chip.text = _fast.chip_text


def _flash_code(ms):
    """A flash time's code: the nearest 50 ms step over 150 ms, a tie going up."""
    code = 0
    while ms >= _FLASH_UP1_MS:
        code += 1
        if code == _FLASH_CODE_MAX:
            break
        ms -= _FLASH_STEP_MS
    return code

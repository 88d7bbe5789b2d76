# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The chip on machine.I2C and on the module's Recorder: bus errors and what
stops at them, a closed chip, probe, the constructor's checks, text()'s way
through the native loops and out of them, and the display path's
allocations (none)."""
import gc
import os
import unittest

import held
import machine
import tovix


class Text(str):
    # A str subclass is no str to the native loops: it takes the Python path,
    # which still writes through the helper's loop.
    pass


class Pos(int):
    # On MicroPython 0 <= Pos(3) raises TypeError: native text() hands such a
    # position to the Python path.
    pass


# Each display operation with the writes it makes, so that a failure at each
# of its writes can be planted.
CALLS = (
    ("text", lambda c: c.text("12.34"), 4),
    ("text of a str subclass", lambda c: c.text(Text("12.34")), 4),
    ("number", lambda c: c.number(42, width=3, pos=9), 3),
    ("clear", lambda c: c.clear(), 12),
    ("frame", lambda c: c.frame("HELLo", 1, pos=10), 2),
    ("char", lambda c: c.char(5, "A", dot=True), 1),
    ("raw", lambda c: c.raw(3, b"\x3f\x06"), 1),
    ("set_lit", lambda c: c.set_lit(range(12)), 1),
    ("cmd90", lambda c: c.cmd90(3), 1),
)


class Loops(unittest.TestCase):
    def test_the_native_helper_runs_where_it_loads(self):
        # TOVIX_PLAIN: the run whose stand-in helper does not load.
        if os.getenv("TOVIX_PLAIN"):
            self.assertIsNone(tovix._fast)
            return
        import tovix_fast

        self.assertIs(tovix._chars, tovix_fast.chars)
        self.assertIs(tovix.Chip.text, tovix_fast.chip_text)


class BusErrors(unittest.TestCase):
    def test_nothing_is_sent_after_a_failed_write(self):
        for name, call, writes in CALLS:
            for at in range(1, writes + 1):
                for errno, expected in ((None, 5), (110, 110), (19, 19)):
                    with self.subTest(call=name, at=at, errno=errno):
                        rec = tovix.Recorder()
                        chip = tovix.Chip(rec, 0x3A)
                        rec.fail(at, errno=errno)
                        with self.assertRaises(tovix.BusError) as raised:
                            call(chip)
                        e = raised.exception
                        self.assertTrue(isinstance(e, OSError))
                        self.assertEqual((e.errno, e.address), (expected, 0x3A))
                        self.assertEqual(len(rec.writes), at)

    def test_a_short_count_from_machine_i2c_is_eio(self):
        i2c = machine.I2C(0)
        chip = tovix.Chip(i2c, 0x24)
        i2c.fail(1)  # the chip took the register byte and refused the data
        with self.assertRaises(tovix.BusError) as raised:
            chip.digit(0, 7)
        self.assertEqual(raised.exception.errno, 5)
        self.assertEqual(str(raised.exception), "address 0x24: EIO")
        self.assertEqual(i2c.log, [(0x24, b"\x07\x20\x07")])

    def test_probe(self):
        for errno, answer in ((None, True), (5, False), (19, False)):
            with self.subTest(errno=errno):
                i2c = machine.I2C(0)
                if errno is not None:
                    i2c.fail(1, errno)
                self.assertIs(tovix.Chip(i2c, 0x24).probe(), answer)
                self.assertEqual(i2c.log, [(0x24, b"\x10")])
        i2c = machine.I2C(0)
        i2c.fail(1, 110)  # a stuck bus is no answer either way
        with self.assertRaises(tovix.BusError) as raised:
            tovix.Chip(i2c, 0x24).probe()
        self.assertEqual(raised.exception.errno, 110)


class Closed(unittest.TestCase):
    def test_a_closed_chip_refuses_and_sends_nothing(self):
        rec = tovix.Recorder()
        with tovix.Chip(rec) as chip:
            pass
        chip.close()  # twice: harmless
        self.assertTrue(chip.closed)
        calls = [call for _, call, _ in CALLS] + [
            lambda c: c.digit(0, 1), lambda c: c.segment(0, 1, True), lambda c: c.shift(0, 1),
            lambda c: c.flash_time(500, 500), lambda c: c.set_flashing([1]), lambda c: c.reset(),
            lambda c: c.test(), lambda c: c.probe(), lambda c: c.read_key(),
            lambda c: c.number(1.5, 1), lambda c: c.marquee("12", delay=0), lambda c: next(c.keys())]
        for i, call in enumerate(calls):
            with self.subTest(call=i):
                with self.assertRaises(ValueError) as raised:
                    call(chip)
                self.assertEqual(str(raised.exception), "the chip is closed")
        self.assertEqual((rec.writes, rec.reads), ([], []))


class Constructor(unittest.TestCase):
    def test_arguments_are_checked(self):
        for kwargs, error, message in (
                ({"address": 0x78}, ValueError, "address 120: must be 0x08 to 0x77"),
                ({"address": 7}, ValueError, "address 7: must be 0x08 to 0x77"),
                ({"address": 0}, ValueError, "address 0: must be 0x08 to 0x77"),
                ({"address": "0x24"}, TypeError, "address: must be an int, not str"),
                ({"key_register": 256}, ValueError, "key register 256: must be 0 to 0xff"),
                ({"key_register": -1}, ValueError, "key register -1: must not be negative")):
            with self.subTest(kwargs=kwargs):
                with self.assertRaises(error) as raised:
                    tovix.Chip(tovix.Recorder(), **kwargs)
                self.assertEqual(str(raised.exception), message)

    def test_the_address_is_the_one_written_to(self):
        i2c = machine.I2C(0)
        tovix.Chip(i2c, address=0x77).reset()
        tovix.Chip(i2c).reset()
        self.assertEqual(i2c.log, [(0x77, b"\x07\x30"), (0x24, b"\x07\x30")])


class Positions(unittest.TestCase):
    def test_a_position_past_a_machine_word_is_refused(self):
        # The native loops take a machine word: a bigger int must not reach
        # them cut down to one that fits.
        for pos, said in ((2**70, "1180591620717411303424: must be 0 to 11"),
                          (-2**70, "-1180591620717411303424: must not be negative"),
                          (2**64, "18446744073709551616: must be 0 to 11"),
                          (2**40, "1099511627776: must be 0 to 11"),
                          (2**31, "2147483648: must be 0 to 11")):
            with self.subTest(pos=pos):
                rec = tovix.Recorder()
                with self.assertRaises(ValueError) as raised:
                    tovix.Chip(rec).text("1", pos)
                self.assertEqual(str(raised.exception), "position " + said)
                self.assertEqual(rec.writes, [])

    def test_an_empty_text_checks_its_position_all_the_same(self):
        for pos, said in ((12, "12: must be 0 to 11"), (-1, "-1: must not be negative")):
            with self.subTest(pos=pos):
                rec = tovix.Recorder()
                with self.assertRaises(ValueError) as raised:
                    tovix.Chip(rec).text("", pos)
                self.assertEqual(str(raised.exception), "position " + said)
                self.assertEqual(rec.writes, [])

    def test_every_position_of_a_str_stays_on_the_native_loops(self):
        if tovix._fast is None:
            self.skipTest("no native helper here")

        def checked(*args):
            raise AssertionError("text() left its native loops")

        rec = tovix.Recorder()
        chip = tovix.Chip(rec)
        chip._text_checked = checked
        for pos in (0, 11):
            chip.text("8", pos)
        self.assertEqual(rec.writes, [(0x07, b"\x20\x08"), (0x07, b"\x2b\x08")])


class TextPaths(unittest.TestCase):
    def test_a_str_the_loops_take_never_leaves_them(self):
        if tovix._fast is None:
            self.skipTest("no native helper here")

        def checked(*args):
            raise AssertionError("text() left its native loops")

        for text, pos, writes in (
                ("", 0, []),
                ("", 11, []),
                (".", 0, [(0x07, b"\x20\x9f")]),
                ("8.8", 10, [(0x07, b"\x2a\x88"), (0x07, b"\x2b\x08")])):
            with self.subTest(text=text, pos=pos):
                rec = tovix.Recorder()
                chip = tovix.Chip(rec)
                chip._text_checked = checked
                chip.text(text, pos)
                self.assertEqual(rec.writes, writes)

    def test_every_character_stays_on_the_native_loops(self):
        if tovix._fast is None:
            self.skipTest("no native helper here")
        shown = "0123456789AbCdEFGHiJLopqrtUychT "

        def checked(*args):
            raise AssertionError("text() left its native loops")

        for i in range(0, len(shown), 6):
            text = ".".join(shown[i : i + 6]) + "."
            with self.subTest(text=text):
                # Against the Python loops, which the vectors hold to the C driver.
                rec = tovix.Recorder()
                tovix.Chip(rec)._text_checked(0, text, 1)
                self.assertEqual(len(rec.writes), len(text) // 2)
                native = tovix.Recorder()
                chip = tovix.Chip(native)
                chip._text_checked = checked
                chip.text(text, 1)
                self.assertEqual(native.writes, rec.writes)

    def test_an_int_subclass_position_shows_the_text_once(self):
        for pos in (0, 3, 11):
            with self.subTest(pos=pos):
                rec = tovix.Recorder()
                tovix.Chip(rec).text("1.", Pos(pos))
                self.assertEqual(rec.writes, [(0x07, bytes((0x20 + pos, 0x81)))])

    def test_a_closed_chip_says_a_bad_position_first(self):
        rec = tovix.Recorder()
        chip = tovix.Chip(rec)
        chip.close()
        for pos, error, said in ((-1, ValueError, "position -1: must not be negative"),
                                 (12, ValueError, "position 12: must be 0 to 11"),
                                 ("1", TypeError, "position: must be an int, not str"),
                                 (0, ValueError, "the chip is closed"),
                                 (11, ValueError, "the chip is closed")):
            with self.subTest(pos=pos):
                with self.assertRaises(error) as raised:
                    chip.text("1", pos)
                self.assertEqual(str(raised.exception), said)
        self.assertEqual(rec.writes, [])


class TextAndKeys(held.HeldSchedule):
    """text() that fails, and a key callback scheduled after it."""

    def setUp(self):
        super().setUp()
        tovix._schedule = self.hold
        self.i2c = machine.I2C(0)
        self.chip = tovix.Chip(self.i2c, 0x24)
        self.pin = machine.Pin(6)
        self.got = []
        self.chip.on_key(self.got.append, self.pin)

    def assert_the_key_is_read_at_once(self):
        self.i2c.reports = [bytes((0x01, 13, 2, 0xCC))]
        self.got.clear()
        self.pin.fall()
        function, arg = self.scheduled
        self.scheduled[0] = None
        function(arg)
        self.assertEqual([e.key for e in self.got], [13], "the read was put off after text()")

    def test_a_refused_text_holds_no_callback_back(self):
        # The text is copied into the work buffer before it is refused: the
        # longest copy must leave the busy flag alone.
        fit = "text \"%s...\": does not fit in positions 0 to 11"
        for text, message in (
                ("1234567890123456789012345", fit % "123456789012345678901234"),
                ("123456789012345678901234567890", fit % "123456789012345678901234"),
                ("12345678901.2.3.4.5.6.7.8", fit % "12345678901.2.3.4.5.6.7."),
                ("12 W", "character 'W': not on the display")):
            with self.subTest(text=text):
                with self.assertRaises(ValueError) as raised:
                    self.chip.text(text)
                self.assertEqual(str(raised.exception)[: len(message)], message)
                self.assertEqual(self.i2c.log, [])
                self.assert_the_key_is_read_at_once()

    def test_an_error_from_the_bus_that_is_no_oserror_passes_as_it_is(self):
        # Ctrl-C in the middle of a write, or a bus object's own bug: raised
        # as the bus raised it, nothing written after it, nor retried.
        for error, pos in ((KeyboardInterrupt, 0), (KeyboardInterrupt, True), (RuntimeError, 5),
                           (TypeError, 0), (TypeError, 11)):
            with self.subTest(error=error, pos=pos):
                self.i2c.log = []

                def fails(writes):
                    if writes == 1:
                        raise error("bus")

                self.i2c.writes = 0
                self.i2c.hook = fails
                with self.assertRaises(error) as raised:
                    self.chip.text("1", pos)
                self.assertEqual(raised.exception.args, ("bus",))
                self.assertEqual(self.i2c.log, [(0x24, bytes((0x07, 0x20 + pos, 0x01)))])
                self.i2c.hook = None
                self.assert_the_key_is_read_at_once()


class Sequences(unittest.TestCase):
    def test_a_call_writes_its_own_register_after_another_on_the_same_buffers(self):
        # The writes share the chip's buffers: each must set the register
        # byte the last one left there.
        for first, then, writes in (
                (lambda c: c.set_lit([0, 11]), lambda c: c.text("1"), [(0x0C, b"\x08\x01"), (0x07, b"\x20\x01")]),
                (lambda c: c.set_flashing([4]), lambda c: c.text("2", 3), [(0x0E, b"\x00\x10"), (0x07, b"\x23\x02")]),
                (lambda c: c.set_lit([1]), lambda c: c.char(2, "4"), [(0x0C, b"\x00\x02"), (0x07, b"\x22\x04")]),
                (lambda c: c.set_lit([1]), lambda c: c.number(5, width=1), [(0x0C, b"\x00\x02"), (0x07, b"\x20\x05")])):
            with self.subTest(writes=writes):
                rec = tovix.Recorder()
                chip = tovix.Chip(rec)
                first(chip)
                then(chip)
                self.assertEqual(rec.writes, writes)


class Frames(unittest.TestCase):
    def test_a_text_that_is_no_str_is_refused(self):
        for text, name in ((5, "int"), (b"12", "bytes"), (None, "NoneType")):
            with self.subTest(text=text):
                with self.assertRaises(TypeError) as raised:
                    tovix.frames(text, 1)
                self.assertEqual(str(raised.exception), "text: must be a str, not " + name)


def allocated(call, n=50):
    """Bytes the heap grew by in n calls, less those of the same loop without it."""
    gc.collect()
    gc.disable()
    try:
        before = gc.mem_alloc()
        for _ in range(n):
            pass
        bare = gc.mem_alloc() - before
        before = gc.mem_alloc()
        for _ in range(n):
            call()
        return gc.mem_alloc() - before - bare
    finally:
        gc.enable()


class Allocation(unittest.TestCase):
    def test_the_display_path_allocates_nothing(self):
        i2c = machine.I2C(0)
        i2c.log = None
        chip = tovix.Chip(i2c, 0x24)
        data = bytes((0x3F, 0x06, 0x5B))
        for name, call in (
                ("text of 12", lambda: chip.text("HELLo 12.34.5")),
                ("text from a position", lambda: chip.text("Ab", 10)),
                ("char", lambda: chip.char(3, "E", dot=True, flash=True)),
                ("digit", lambda: chip.digit(11, 9, dot=True)),
                ("raw", lambda: chip.raw(9, data)),
                ("segment", lambda: chip.segment(3, 6, True)),
                ("number of an int", lambda: chip.number(1234)),
                ("number with decimals, width and zeros", lambda: chip.number(1234, 2, 4, 8, True))):
            with self.subTest(call=name):
                self.assertEqual(allocated(call), 0)

    def test_the_measure_sees_an_allocation(self):
        # The measure itself: a call that makes one small object a time shows.
        self.assertTrue(allocated(lambda: bytearray(4)) >= 50 * 16)


if __name__ == "__main__":
    unittest.main()

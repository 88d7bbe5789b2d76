# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Operations past their byte grids: what Chip() takes as a bus, BusError's
args, frame()'s checks and their order (the CPython package's), marquee()'s
waits between frames, and a key read scheduled while probe() writes."""
import unittest

import held
import machine
import tovix

CHARS = "0-9 A b C d E F G H i J L o p q r t U y c h T, space"
EVENT = bytes((0x01, 13, 2, 0xCC))
KEY = tovix.KeyEvent(13, 2, 0xCC, frozenset((0, 1, 4, 5)))


class Constructor(unittest.TestCase):
    def test_an_object_without_writeto_is_no_bus(self):
        for bus, name in ((None, "NoneType"), (object(), "object"), (0x24, "int"), ("i2c-1", "str")):
            with self.subTest(bus=name):
                with self.assertRaises(TypeError) as raised:
                    tovix.Chip(bus)
                self.assertEqual(str(raised.exception), "i2c: must be an I2C bus, not " + name)


class BusErrors(unittest.TestCase):
    def test_the_args_are_those_of_the_ports_own_oserror(self):
        # Code that matches e.args against the bus's own errors must match a
        # BusError the same way: the address is an attribute, not an arg.
        for errno, expected in ((110, 110), (19, 19), (None, 5)):
            with self.subTest(errno=errno):
                i2c = machine.I2C(0)
                i2c.fail(2, errno)
                chip = tovix.Chip(i2c, 0x3A)
                with self.assertRaises(tovix.BusError) as raised:
                    chip.text("12")
                e = raised.exception
                self.assertEqual(e.args, OSError(expected).args)
                self.assertEqual((e.errno, e.address), (expected, 0x3A))
                self.assertEqual(len(i2c.log), 2)


class Frame(unittest.TestCase):
    def test_arguments_are_checked_in_the_packages_order(self):
        # Each case is refused by one check while a later one would refuse it
        # as well, and nothing is sent.
        for args, kwargs, error, message in (
                ((5, 0), {}, TypeError, "text: must be a str, not int"),
                ((b"12", "x"), {}, TypeError, "text: must be a str, not bytes"),
                (("12", 1.5), {}, TypeError, "index: must be an int, not float"),
                (("12\0", "0"), {}, TypeError, "index: must be an int, not str"),
                (("12", None), {}, TypeError, "index: must be an int, not NoneType"),
                (("1\0", 0), {"pos": 12}, ValueError, "position 12: must be 0 to 11"),
                (("1\0", 0), {"pos": 10, "width": 3}, ValueError, "width 3: must be 0 to 2"),
                (("1\0", 0), {"pos": 0, "width": -1}, ValueError, "width -1: must not be negative"),
                (("1\0", 0), {"pos": 10, "width": 2.0}, TypeError, "width: must be an int, not float"),
                (("12\0", 5), {}, ValueError, "text: embedded null character"),
                (("12\0", 0), {"width": 0}, ValueError, "text: embedded null character"),
                (("12", 0), {"pos": 3, "width": 0}, ValueError, "width 0: must be 1 to 9"),
                (("HELLo", 4), {"pos": 10}, IndexError, "frame 4: the text has 4 frames"),
                (("x", -1), {}, IndexError, "frame -1: the text has 1 frames"),
                # The whole text, not only the frame shown, must be on the display.
                (("1234567890123x", 0), {}, ValueError, "character 'x': not on the display (%s)" % CHARS),
                (("HELLo w", 0), {"pos": 10}, ValueError, "character 'w': not on the display (%s)" % CHARS)):
            with self.subTest(args=args, kwargs=kwargs):
                rec = tovix.Recorder()
                with self.assertRaises(error) as raised:
                    tovix.Chip(rec).frame(*args, **kwargs)
                self.assertEqual(str(raised.exception), message)
                self.assertEqual(rec.writes, [])

    def test_a_closed_chip_is_said_after_the_arguments_and_before_the_characters(self):
        for args, kwargs, error, message in (
                (("x", 0), {}, ValueError, "the chip is closed"),
                (("1234567890123x", 0), {}, ValueError, "the chip is closed"),
                (("12\0", 5), {}, ValueError, "text: embedded null character"),
                (("1\0", 0), {"pos": 10, "width": 3}, ValueError, "width 3: must be 0 to 2"),
                (("12", 1), {}, IndexError, "frame 1: the text has 1 frames"),
                ((None, 0), {}, TypeError, "text: must be a str, not NoneType")):
            with self.subTest(args=args, kwargs=kwargs):
                rec = tovix.Recorder()
                chip = tovix.Chip(rec)
                chip.close()
                with self.assertRaises(error) as raised:
                    chip.frame(*args, **kwargs)
                self.assertEqual(str(raised.exception), message)
                self.assertEqual(rec.writes, [])

    def test_a_bool_index_or_width_is_taken_as_its_int(self):
        for bools, ints in (((True, 10), (1, 10)), ((0, 10, True), (0, 10, 1)), ((False, 11, True), (0, 11, 1))):
            with self.subTest(bools=bools):
                rec, expected = tovix.Recorder(), tovix.Recorder()
                tovix.Chip(rec).frame("HELLo", *bools)
                tovix.Chip(expected).frame("HELLo", *ints)
                self.assertEqual(rec.writes, expected.writes)
                self.assertTrue(rec.writes)


class Marquee(unittest.TestCase):
    def setUp(self):
        self.real = tovix._sleep
        self.log = None

    def tearDown(self):
        tovix._sleep = self.real

    def test_each_frame_after_the_first_comes_a_delay_later(self):
        # The sleeps as (seconds, writes sent before it): between frames,
        # none before the first or after the last.
        for text, kwargs, sleeps, writes in (
                ("HELLo", {"pos": 10, "delay": 0.25}, [(0.25, 2), (0.25, 4), (0.25, 6)], 8),
                ("123", {"pos": 4, "width": 2, "delay": 1}, [(1, 2)], 4),
                ("12", {"pos": 10, "delay": 0}, [], 2),
                ("8.8.8", {"pos": 11, "delay": 0}, [(0, 1), (0, 2)], 3)):
            with self.subTest(text=text, kwargs=kwargs):
                rec = tovix.Recorder()
                slept = []
                tovix._sleep = lambda s: slept.append((s, len(rec.writes)))
                tovix.Chip(rec).marquee(text, **kwargs)
                self.assertEqual(slept, sleeps)
                self.assertEqual(len(rec.writes), writes)


class Probe(held.HeldSchedule):
    def test_a_key_read_scheduled_during_the_probe_waits_for_it(self):
        # A callback that shows something would share the chip's buffers with
        # the probe's write: it runs once the probe is done, answered or not.
        for errno, answer in ((None, True), (19, False), (5, False)):
            with self.subTest(errno=errno):
                i2c = machine.I2C(0)
                i2c.reports = [EVENT]
                chip = tovix.Chip(i2c, 0x24)
                pin = machine.Pin(6)
                got = []
                chip.on_key(got.append, pin)
                tovix._schedule = self.hold

                def scheduler_runs(writes):
                    function, arg = self.scheduled
                    if function is not None:
                        self.scheduled[0] = None
                        function(arg)

                i2c.hook = scheduler_runs
                if errno is not None:
                    i2c.fail(1, errno)
                pin.fall()
                self.assertIs(chip.probe(), answer)
                self.assertEqual((i2c.log, i2c.reads, got), ([(0x24, b"\x10")], [], []))
                function, arg = self.scheduled
                self.assertTrue(function is not None, "the read was dropped")
                function(arg)
                self.assertEqual((i2c.reads, got), ([(0x24, 0, 4)], [KEY]))


if __name__ == "__main__":
    unittest.main()

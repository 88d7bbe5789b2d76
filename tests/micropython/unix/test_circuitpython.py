# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The module on CircuitPython's busio.I2C: the bus lock taken around every
transfer and given back on errors; keys polled, the INT pin read first."""
import unittest

import busio
import digitalio
import tovix

EVENT = bytes((0x01, 7, 0, 0xFF))
KEY = tovix.KeyEvent(7, 0, 0xFF, frozenset())


def chip_on(**kwargs):
    del digitalio.events[:]
    i2c = busio.I2C(events=digitalio.events)
    return tovix.Chip(i2c, 0x24, **kwargs), i2c


class Locked(unittest.TestCase):
    def test_each_write_in_a_lock_of_its_own(self):
        chip, i2c = chip_on()
        i2c.busy = 3  # another user holds the bus for a while
        chip.text("12")
        chip.segment(3, 6, True)
        self.assertEqual(i2c.events, ["lock", "write", "unlock"] * 3)
        self.assertEqual(i2c.log, [(0x24, b"\x07\x20\x01"), (0x24, b"\x07\x21\x02"), (0x24, b"\x07\x11\x36")])

    def test_a_refused_write_releases_the_lock_and_stops(self):
        chip, i2c = chip_on()
        i2c.fail(2, 19)
        with self.assertRaises(tovix.BusError) as raised:
            chip.text("123")
        self.assertEqual((raised.exception.errno, raised.exception.address), (19, 0x24))
        self.assertEqual(i2c.events, ["lock", "write", "unlock"] * 2)
        self.assertFalse(i2c.locked)
        # The bus is free for the next call.
        chip.reset()
        self.assertEqual(i2c.log[-1], (0x24, b"\x07\x30"))

    def test_probe_on_an_address_that_nothing_answers(self):
        chip, i2c = chip_on()
        self.assertTrue(chip.probe())
        i2c.fail(1, 19)
        self.assertFalse(chip.probe())
        self.assertFalse(i2c.locked)

    def test_a_key_report_read_in_the_lock(self):
        chip, i2c = chip_on(key_register=0x30)
        i2c.reports = [EVENT]
        self.assertEqual(chip.read_key(), KEY)
        self.assertEqual(i2c.events, ["lock", "read", "unlock"])
        self.assertEqual(i2c.log, [(0x24, b"\x30")])


class IntPin(unittest.TestCase):
    def test_a_board_pin_is_made_an_input_with_a_pull_up(self):
        chip, i2c = chip_on(int_pin="GP6")
        pin = digitalio.made[-1]
        self.assertEqual((pin.pin, pin.direction, pin.pull), ("GP6", digitalio.Direction.INPUT, digitalio.Pull.UP))
        i2c.reports = [EVENT]
        self.assertIsNone(chip.read_key())  # INT high: no report, the bus untouched
        self.assertEqual(i2c.events, ["INT"])
        pin.level = False
        self.assertEqual(chip.read_key(), KEY)

    def test_int_is_read_before_the_bus(self):
        pin = digitalio.DigitalInOut("GP6")
        pin.switch_to_input(pull=digitalio.Pull.UP)
        chip, i2c = chip_on(int_pin=pin)
        i2c.reports = [EVENT, EVENT]
        self.assertIsNone(chip.read_key())
        pin.level = False
        self.assertEqual(list(chip.keys(timeout=1, count=2, interval=0.001)), [KEY, KEY])
        self.assertEqual(i2c.events, ["INT"] + ["INT", "lock", "read", "unlock"] * 2)

    def test_no_pin_interrupts(self):
        chip, _ = chip_on()
        with self.assertRaises(TypeError):
            chip.on_key(print, digitalio.DigitalInOut("GP6"))


if __name__ == "__main__":
    unittest.main()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The module's Recorder, the bus that the vectors and the board scripts
replay on: writes kept as (register, data), a planted failure at the k-th
write, and key reports handed out once."""
import unittest

import tovix

EVENT = bytes((0x01, 9, 1, 0xFB))


class Writes(unittest.TestCase):
    def test_each_write_is_kept_and_fully_taken(self):
        rec = tovix.Recorder()
        for buf in (b"\x07\x30", bytearray(b"\x10\x3f\x06\x5b"), memoryview(b"\x0c\x01\x00")[:2], b"\x10"):
            self.assertEqual(rec.writeto(0x24, buf), len(buf))
        self.assertEqual(rec.writes, [(0x07, b"\x30"), (0x10, b"\x3f\x06\x5b"), (0x0C, b"\x01"), (0x10, b"")])

    def test_a_refused_write_takes_the_register_byte_only(self):
        # errno None: the chip refuses the first data byte, so the count is 1
        # (the register taken), or 0 for a write of the register alone.
        for buf, taken in ((b"\x07\x20\x01", 1), (b"\x07\x30", 1), (b"\x10\x3f" * 7, 1), (b"\x10", 0)):
            with self.subTest(buf=buf):
                rec = tovix.Recorder()
                rec.fail(2, None)
                self.assertEqual(rec.writeto(0x24, b"\x07\x30"), 2)
                self.assertEqual(rec.writeto(0x24, buf), taken)
                # Only that write: the next ones are taken again.
                self.assertEqual(rec.writeto(0x24, buf), len(buf))
                self.assertEqual(len(rec.writes), 3)

    def test_a_failed_write_raises_its_errno_once(self):
        for errno in (5, 19, 110):
            with self.subTest(errno=errno):
                rec = tovix.Recorder()
                rec.fail(1, errno)
                with self.assertRaises(OSError) as raised:
                    rec.writeto(0x24, b"\x07\x30")
                self.assertEqual(raised.exception.errno, errno)
                self.assertEqual(rec.writeto(0x24, b"\x07\x30"), 2)
                self.assertEqual(rec.writes, [(0x07, b"\x30")] * 2)

    def test_the_default_failure_is_eio(self):
        rec = tovix.Recorder()
        rec.fail(1)
        with self.assertRaises(OSError) as raised:
            rec.writeto(0x24, b"\x07\x30")
        self.assertEqual(raised.exception.errno, 5)


class Reports(unittest.TestCase):
    def test_a_report_is_read_once_then_none(self):
        rec = tovix.Recorder()
        chip = tovix.Chip(rec, 0x24, key_register=0x1C)
        self.assertIsNone(chip.read_key())
        rec.report = EVENT
        self.assertEqual(chip.read_key(), (9, 1, 0xFB, frozenset((2,))))
        self.assertIsNone(chip.read_key())
        self.assertEqual(rec.reads, [0x1C] * 3)
        self.assertEqual(rec.writes, [])

    def test_the_whole_buffer_is_filled(self):
        # Stale bytes in the buffer are overwritten: by the report, or by zeros.
        rec = tovix.Recorder()
        buf = bytearray(b"\xaa" * 4)
        rec.report = EVENT
        rec.readfrom_mem_into(0x24, 0, buf)
        self.assertEqual(buf, EVENT)
        rec.readfrom_mem_into(0x24, 0, buf)
        self.assertEqual(buf, bytes(4))


if __name__ == "__main__":
    unittest.main()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""What the display calls refuse that the C driver's vectors cannot say: a
raw() of something that is no bytes, and a field of width 0 away from the
first position."""
import unittest

import tovix


class Refusals(unittest.TestCase):
    def test_raw_takes_only_bytes_like_data(self):
        for data, name in (([1, 2], "list"), ((1,), "tuple"), ("ab", "str"), (None, "NoneType"), (7, "int")):
            with self.subTest(data=data):
                rec = tovix.Recorder()
                with self.assertRaises(TypeError) as raised:
                    tovix.Chip(rec).raw(0, data)
                self.assertEqual(str(raised.exception), "data: must be a bytes-like object, not " + name)
                self.assertEqual(rec.writes, [])

    def test_a_field_of_width_0_names_the_widest_from_its_position(self):
        for name, call in (("number", lambda c, pos: c.number(5, pos=pos, width=0)),
                           ("frame", lambda c, pos: c.frame("12", 0, pos=pos, width=0))):
            for pos in (0, 3, 11):
                with self.subTest(call=name, pos=pos):
                    rec = tovix.Recorder()
                    with self.assertRaises(ValueError) as raised:
                        call(tovix.Chip(rec), pos)
                    self.assertEqual(str(raised.exception), "width 0: must be 1 to %d" % (12 - pos))
                    self.assertEqual(rec.writes, [])


if __name__ == "__main__":
    unittest.main()

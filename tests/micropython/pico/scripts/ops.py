# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Every display operation on the real machine.I2C: what the module's
# recording bus holds for the call ("E" lines), then the call on the bus,
# then a mark; run_pico.py holds the bench's transfers to the "E" lines.
import tovix

print("methods", *sorted(n for n in dir(tovix.Chip) if not n.startswith("_")))
chip = tovix.Chip(bus(), address=0x24)
rec = tovix.Recorder()
dry = tovix.Chip(rec, address=0x24)

CASES = (
    ("text", ("HELLo",), {}),
    ("text", ("12.34 Ab", 3), {}),
    ("char", (11, "h"), {"dot": True, "flash": True}),
    ("digit", (0, 7), {"dot": True}),
    ("number", (12.34, 2), {}),
    ("number", (1234,), {}),
    ("number", (7, 0, 2, 4), {"zero_pad": True}),
    ("number", (0.5, 3, 0, 6), {}),
    ("clear", (), {}),
    ("frame", ("  HELLo 12.34  ", 6, 2, 5), {}),
    ("marquee", ("  Hi  ",), {"pos": 9, "delay": 0}),
    ("raw", (10, b"\x3f\x06"), {}),
    ("segment", (2, 7, True), {}),
    ("segment", (5, 0, False), {}),
    ("shift", (1, 3), {"cyclic": True}),
    ("shift", (0, 11), {}),
    ("flash_time", (200, 400), {}),
    ("set_flashing", ((0, 5, 11),), {}),
    ("set_lit", (range(12),), {}),
    ("reset", (), {}),
    ("test", (), {}),
    ("cmd90", (12,), {}),
    ("probe", (), {}),
)
for name, args, kw in CASES:
    rec.writes.clear()
    want = getattr(dry, name)(*args, **kw)
    for line in transfers(0x24, (bytes((reg,)) + data for reg, data in rec.writes)):
        print("E", line)
    got = getattr(chip, name)(*args, **kw)
    if got != want:
        raise AssertionError("%s%r: %r on the bus, %r on the recorder" % (name, args, got, want))
    sync("op", name, *args)
with chip:
    pass
try:
    chip.text("A")
except ValueError as e:
    print("closed:", e)
sync("op", "close")

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The benchmark, on the emulated Pico (its time is the emulator's, so the
# figures are the same on every run; rp2040js gives a byte no bus time, so
# the ratio is the module's own cost). run_pico.py --form both runs it in two
# boots, the module as .py in one and as .mpy in the other (a first import
# interns the module's names, which a second would find made). Each figure
# is marked "! figure NAME VALUE"; run_pico.py --figures writes them to
# tests/micropython/pico/figures.json in the build folder (the entry
# micropython.pico.bench) as one JSON object. Its keys:
#   firmware               the firmware's sys.version
#   import_py, import_mpy  heap bytes the module holds after its import from
#                          .py, from .mpy (gc.mem_alloc() after a collection)
#   alloc_text, alloc_number, alloc_char
#                          heap bytes one call allocates (the mean of RUNS):
#                          text of 12 characters, number(1234), char
#   text_us, floor_us      microseconds for text of 12 characters, and for
#                          its twelve writes made by hand with i2c.writeto
#                          (the mean of RUNS, one of each in turn)
#   ratio                  text_us / floor_us
# alloc_*, text_us, floor_us and ratio are the .mpy's; the same figures of
# the .py have "_py" after their names (alloc_text_py, ..., ratio_py).
import gc

RUNS = 20
TEXT = "0123456789Ab"

sync("figure", "firmware", '"%s"' % sys.version)
gc.collect()
before = gc.mem_alloc()
import tovix  # noqa: E402

gc.collect()
sync("figure", "import", gc.mem_alloc() - before)

i2c = bus()
chip = tovix.Chip(i2c, address=0x24)
rec = tovix.Recorder()
tovix.Chip(rec, address=0x24).text(TEXT)
WRITES = tuple(bytes((reg,)) + data for reg, data in rec.writes)
if len(WRITES) != 12:
    raise AssertionError("text of 12 characters: %d writes" % len(WRITES))


def allocated(n):
    """Heap bytes taken by n calls of each kind, less those of the bare loop."""
    gc.collect()
    a = gc.mem_alloc()
    for _ in range(n):
        pass
    b = gc.mem_alloc()
    for _ in range(n):
        chip.text(TEXT)
    c = gc.mem_alloc()
    for _ in range(n):
        chip.number(1234)
    d = gc.mem_alloc()
    for _ in range(n):
        chip.char(5, "h", dot=True)
    e = gc.mem_alloc()
    loop = b - a
    return c - b - loop, d - c - loop, e - d - loop


chip.text(TEXT)  # the first call of each may set up what the next ones reuse
chip.number(1234)
chip.char(5, "h", dot=True)
text, number, char = allocated(RUNS)
sync("figure", "alloc_text", "%g" % (text / RUNS))
sync("figure", "alloc_number", "%g" % (number / RUNS))
sync("figure", "alloc_char", "%g" % (char / RUNS))


def timed(runs):
    ticks_us, ticks_diff, writeto, writes = time.ticks_us, time.ticks_diff, i2c.writeto, WRITES
    module = floor = 0
    for _ in range(runs):
        t0 = ticks_us()
        chip.text(TEXT)
        t1 = ticks_us()
        for w in writes:
            writeto(0x24, w)
        t2 = ticks_us()
        module += ticks_diff(t1, t0)
        floor += ticks_diff(t2, t1)
    return module / runs, floor / runs


time.sleep_ms(10)  # the USB transfers of the marks above end before the clock starts
text_us, floor_us = timed(RUNS)
sync("figure", "text_us", text_us)
sync("figure", "floor_us", floor_us)
sync("figure", "ratio", "%.3f" % (text_us / floor_us))

# The display path allocates nothing: a figure other than 0 fails the entry.
if text or number or char:
    raise AssertionError("%d calls allocated: text %d, number %d, char %d bytes" % (RUNS, text, number, char))

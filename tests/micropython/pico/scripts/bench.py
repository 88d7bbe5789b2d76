# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The benchmark, on the emulated Pico (its time is the emulator's, so the
# figures are the same on every run). run_pico.py --form both puts the
# module in /ram/py as .py and in /ram/mpy as .mpy. Marks "! figure NAME
# VALUE"; run_pico.py writes them to figures.json:
#   import_py, import_mpy  heap bytes the module holds after import (what
#                          gc.mem_alloc() counts after a collection)
#   alloc_text, alloc_number, alloc_char
#                          heap bytes one call allocates: text of 12
#                          characters, number(1234), char (with the .mpy)
#   text_us, floor_us      microseconds for text of 12 characters, and for
#                          its twelve writes made by hand with i2c.writeto
#                          (mean of RUNS, one run of each in turn)
#   ratio                  text_us / floor_us
#   firmware               the firmware's sys.version
import gc

RUNS = 20
TEXT = "0123456789Ab"


def import_heap(folder):
    had = set(sys.modules)
    sys.path.insert(0, "/ram/" + folder)
    gc.collect()
    before = gc.mem_alloc()
    import tovix  # noqa: F401 (what it holds is measured)

    gc.collect()
    taken = gc.mem_alloc() - before
    sys.path.pop(0)
    for name in set(sys.modules) - had:
        del sys.modules[name]
    return taken


sync("figure", "firmware", '"%s"' % sys.version)
sync("figure", "import_py", import_heap("py"))
sync("figure", "import_mpy", import_heap("mpy"))

sys.path.insert(0, "/ram/mpy")
import tovix  # noqa: E402

i2c = bus()
chip = tovix.Chip(i2c, address=0x24)
rec = tovix.Recorder()
tovix.Chip(rec, address=0x24).text(TEXT)
WRITES = tuple(bytes((reg,)) + data for reg, data in rec.writes)
if len(WRITES) != 12:
    raise AssertionError("text of 12 characters: %d writes" % len(WRITES))


def allocated(n):
    """Heap blocks taken by n calls of each kind, less those of the bare loop."""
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
    return (c - b - loop) // n, (d - c - loop) // n, (e - d - loop) // n


chip.text(TEXT)  # the first call of each may set up what the next ones reuse
chip.number(1234)
chip.char(5, "h", dot=True)
text, number, char = allocated(RUNS)
sync("figure", "alloc_text", text)
sync("figure", "alloc_number", number)
sync("figure", "alloc_char", char)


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


text_us, floor_us = timed(RUNS)
sync("figure", "text_us", text_us)
sync("figure", "floor_us", floor_us)
sync("figure", "ratio", "%.3f" % (text_us / floor_us))

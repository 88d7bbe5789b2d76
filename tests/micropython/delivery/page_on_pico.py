#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The MicroPython page's first program, as it stands, on MicroPython's RP2040
firmware on the emulated Pico (tests/micropython/pico/run_pico.py):

  page_on_pico.py PAGE -- RUN_PICO ARGS...

The block marked micropython.pico.page runs between pico/before.py and
pico/after.py: its number's writes must be those the recording bus makes for
number(12.34, 2), and a key report sent with INT low must reach its callback,
which reads the report once, prints "key 21 repeat 3" and shows 1 at
position 0 (run_pico.py checks the bus; this script the printed line).
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from doc_blocks import marked_blocks  # noqa: E402


def main():
    page, run = sys.argv[1], sys.argv[sys.argv.index("--") + 1:]
    blocks = marked_blocks(open(page, encoding="utf-8").read(), "micropython.pico.page")
    if len(blocks) != 1:
        print(f"FAILED: {page} has {len(blocks)} blocks marked micropython.pico.page, not one")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        example = os.path.join(tmp, "example.py")
        with open(example, "w", encoding="utf-8") as f:
            f.write(blocks[0])
        ran = subprocess.run([sys.executable, *run, os.path.join(HERE, "pico", "before.py"), example,
                              os.path.join(HERE, "pico", "after.py")], capture_output=True, text=True, timeout=900)
    print(ran.stdout, end="")
    print(ran.stderr, end="", file=sys.stderr)
    log = ran.stdout.splitlines()
    ops = [n for n, line in enumerate(log) if line.startswith("P ! op page.")]
    if ran.returncode != 0:
        return 1
    if len(ops) != 2 or "P key 21 repeat 3" not in log[ops[0]:ops[1]]:
        print("FAILED: the example's callback did not print 'key 21 repeat 3' for the report")
        return 1
    print("the page's example ran on the Pico: its writes, and the key reached its callback")
    return 0


if __name__ == "__main__":
    sys.exit(main())

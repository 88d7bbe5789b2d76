#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""feature_sizes.py PAGE EXAMPLES BASE.size FEATURE.size...: the flash and RAM
each display feature of the Tovix class adds to a sketch, from arduino-builder's
builds of features/features.ino, printed as the table the page shows; and the
examples' sizes on each board (EXAMPLES: arduino-sizes.txt). Fails when the
page's tables (their rows that start with a feature's call, or with an
example's name) say otherwise."""
import re
import sys

# The .size file's name -> the feature's call, as the page names it.
CALLS = {
    "feature_int": "`print(1234)`",
    "feature_float": "`print(12.34, 2)`",
    "feature_number": "`number(42, 8, 4, true)`",
    "feature_fixed": "`fixed(2345, 2, 8)`",
    "feature_clear": "`clear()`",
    "feature_marquee": "`marquee(text)` and `marqueeStep()`",
}


def read(path):
    board, name, _, flash, _, ram = open(path, encoding="utf-8").read().split()
    return board, name, int(flash), int(ram)


def example_rows(page, table):
    """The page's row of each example, against the boards' sizes: the wrong ones."""
    sizes = {}
    for line in open(table, encoding="utf-8"):
        board, name, _, flash, _, ram = line.split()
        sizes.setdefault(name, []).extend([flash, ram])
    wrong = []
    for name, numbers in sizes.items():
        row = re.search(rf"^\| `{name}` [^|]*\|(.*)\|$", page, re.M)
        if row is None or [c.strip() for c in row[1].split("|")] != numbers:
            wrong.append(f"| `{name}` ... | {' | '.join(numbers)} |")
    return wrong


def main():
    page = open(sys.argv[1], encoding="utf-8").read()
    wrong = example_rows(page, sys.argv[2])
    for row in wrong:
        print(f"FAIL: {sys.argv[1]}'s example sizes should read: {row}")
    sys.argv[2:] = sys.argv[3:]
    board, _, base_flash, base_ram = read(sys.argv[2])
    rows = [f"| the base: `begin()` and `dispStr()` | {base_flash} | {base_ram} |"]
    for path in sys.argv[3:]:
        _, name, flash, ram = read(path)
        rows.append(f"| {CALLS[name]} | +{flash - base_flash} | +{ram - base_ram} |")
    print(f"{board}: flash and RAM of the features\n" + "\n".join(rows))
    missing = [row for row in rows if row not in page]
    for row in missing:
        print(f"FAIL: {sys.argv[1]} lacks the row: {row}")
    return 1 if missing or wrong else 0


if __name__ == "__main__":
    sys.exit(main())

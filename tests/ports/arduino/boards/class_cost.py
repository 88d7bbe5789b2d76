#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""class_cost.py CLASS.size C.size [PAGE]: what the Tovix class costs over the C
API, from two builds of the same sketch; fails past the budget below, or when
PAGE does not say the same ("**+N bytes of flash and +N bytes of RAM**").

The budget: what a sketch pays for the class whether or not it prints: the
text check that dispStr() and Print's write() make before anything is sent,
the write itself (Print's table of virtual functions keeps it in every
sketch), begin()'s check that the chip answers; in RAM, that table, Print's
write error, and the class's fields (lastError()'s code, the key handler, the
cursor and the marquee)."""
import re
import sys

FLASH_BUDGET = 900
RAM_BUDGET = 32


def read(path):
    board, name, _, flash, _, ram = open(path, encoding="utf-8").read().split()
    return board, name, int(flash), int(ram)


def main():
    board, cls, cls_flash, cls_ram = read(sys.argv[1])
    _, c, c_flash, c_ram = read(sys.argv[2])
    flash, ram = cls_flash - c_flash, cls_ram - c_ram
    print(f"{board}: {cls} {cls_flash} bytes of flash, {cls_ram} of RAM; {c} {c_flash} and {c_ram}: "
          f"the class costs {flash:+d} bytes of flash (budget {FLASH_BUDGET}) and {ram:+d} of RAM "
          f"(budget {RAM_BUDGET})")
    if flash > FLASH_BUDGET or ram > RAM_BUDGET:
        print("FAIL: the class costs more than its budget")
        return 1
    said = f"**+{flash} bytes of flash and +{ram} bytes of RAM**"
    # The page marks the figures for docs.facts in comments that its readers do not see.
    page = re.sub(r"<!--.*?-->", "", open(sys.argv[3], encoding="utf-8").read()) if len(sys.argv) > 3 else ""
    if len(sys.argv) > 3 and said not in page:
        print(f"FAIL: {sys.argv[3]} does not say {said}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

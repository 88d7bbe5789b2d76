#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""class_cost.py CLASS.size C.size: what the Tovix class costs over the C API,
from two builds of the same sketch; fails past the budget below.

The budget: a few bytes of flash (the code begin() keeps for lastError()),
and the class's two fields in RAM (that code, and the key handler)."""
import sys

FLASH_BUDGET = 16
RAM_BUDGET = 4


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
    return 0


if __name__ == "__main__":
    sys.exit(main())

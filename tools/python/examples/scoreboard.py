# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A scoreboard: checks that the chip answers, scrolls a title through the
display, then counts a score up, right-aligned with leading zeros.

    python3 scoreboard.py --bus 1 --address 0x24      (or --dry-run to see the writes)
"""
from __future__ import annotations

import argparse
import sys

import tovix


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bus", default="1", help="number, path or adapter name (as tovixctl -b)")
    ap.add_argument("--address", type=lambda s: int(s, 0), default=0x24)
    ap.add_argument("--dry-run", action="store_true", help="print the writes instead")
    args = ap.parse_args()
    bus = int(args.bus) if args.bus.isdigit() else args.bus
    chip = tovix.Chip(dry_run=True) if args.dry_run else tovix.Chip(bus, args.address)
    with chip:
        if not chip.probe():
            print(f"no chip answers at 0x{args.address:02x}", file=sys.stderr)
            return 1
        writes = chip.clear()
        writes += chip.marquee("            HELLo            ", delay=0.2)
        for score in range(0, 101, 25):
            writes += chip.number(score, pos=8, width=4, zero_pad=True)
        writes += chip.number(99.5, decimals=1, pos=0, width=6)
        if args.dry_run:
            for write in writes:
                print(write)
    return 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A clock: hours and minutes, the point between them blinking each second.

    python3 clock.py --bus 1 --address 0x24      (or --dry-run to see the writes)
"""
from __future__ import annotations

import argparse
import time

import tovix


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bus", default="1", help="number, path or adapter name (as tovixctl -b)")
    ap.add_argument("--address", type=lambda s: int(s, 0), default=0x24)
    ap.add_argument("--dry-run", action="store_true", help="print the writes instead")
    ap.add_argument("--seconds", type=int, default=0, help="stop after this many (0: never)")
    args = ap.parse_args()
    bus = int(args.bus) if args.bus.isdigit() else args.bus
    chip = tovix.Chip(dry_run=True) if args.dry_run else tovix.Chip(bus, args.address)
    with chip:
        shown = 0
        while args.seconds == 0 or shown < args.seconds:
            now = time.localtime()
            point = "." if now.tm_sec % 2 == 0 else ""
            writes = chip.text(f"{now.tm_hour:2d}{point}{now.tm_min:02d}", pos=8)
            if args.dry_run:
                print(writes)
            shown += 1
            time.sleep(1 - time.time() % 1)


if __name__ == "__main__":
    main()

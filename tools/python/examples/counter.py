# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A counter driven by keys: each key event adds one (a held key adds its
repeat count as well), function key 0 held down counts down instead.

    python3 counter.py --bus 1 --address 0x24 --key-register 0x30
"""
from __future__ import annotations

import argparse
import asyncio

import tovix


async def count(chip: tovix.Chip, events: int | None) -> int:
    value = 0
    chip.text(f"{value:12d}")
    async for event in chip.keys_async(count=events):
        step = 1 + event.repeat
        value += -step if 0 in event.function_keys else step
        chip.text(f"{value:12d}"[-12:])
    return value


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bus", default="1", help="number, path or adapter name (as tovixctl -b)")
    ap.add_argument("--address", type=lambda s: int(s, 0), default=0x24)
    ap.add_argument("--key-register", type=lambda s: int(s, 0), required=True,
                    help="the register of the chip's key report (its datasheet)")
    ap.add_argument("--events", type=int, default=None, help="stop after this many key events")
    args = ap.parse_args()
    bus = int(args.bus) if args.bus.isdigit() else args.bus
    with tovix.Chip(bus, args.address, key_register=args.key_register) as chip:
        print(asyncio.run(count(chip, args.events)))


if __name__ == "__main__":
    main()

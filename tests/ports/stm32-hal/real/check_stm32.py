#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Compiles and links the driver, the STM32 HAL port and the CubeMX example with the real HAL.

  check_stm32.py --kit KIT --device STM32F411xE --root CHECKOUT [--snippet FILE]
                 [--size CORE REPORT BUDGETS]

Flattens tovix/, ports/stm32-hal/ and the example (its main.c under
example/, with the project's main.h and what CubeMX generates beside it, from
this folder), and with --snippet the page's snippet, into one scratch folder,
and runs the kit's check.sh for DEVICE: C as gnu11 with -Wall -Wextra -Werror for a Cortex-M4F at -Os, linked whole
with the HAL, the startup file and a linker script. --size holds the port's
two objects from that build to the budget port:stm32-hal CORE of BUDGETS with
REPORT (verification/footprint/report.py), and prints the driver's beside it.
"""
import argparse
import glob
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "sdk"))
from real_sdk import hold_port_size, kit_check  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--kit", "--device", "--root"):
        ap.add_argument(opt, required=True)
    ap.add_argument("--snippet")
    ap.add_argument("--size", nargs=3, metavar=("CORE", "REPORT", "BUDGETS"))
    args = ap.parse_args()

    flat = tempfile.mkdtemp(prefix="tovix-stm32-")
    try:
        files = glob.glob(os.path.join(args.root, "tovix", "*.[ch]"))
        files += glob.glob(os.path.join(args.root, "ports", "stm32-hal", "*.[ch]"))
        files += [os.path.join(HERE, "main.h"), os.path.join(HERE, "cubemx_gen.c")]
        for f in files:
            shutil.copy(f, flat)
        if args.snippet:
            shutil.copy(args.snippet, os.path.join(flat, "display.c"))
        os.mkdir(os.path.join(flat, "example"))
        shutil.copy(os.path.join(args.root, "ports", "stm32-hal", "examples", "cubemx", "main.c"),
                    os.path.join(flat, "example"))
        # CHECK_KEEP: check.sh keeps its objects, in the folder it names on a line "kept: DIR".
        out = kit_check([os.path.join(args.kit, "check.sh"), args.device, flat],
                        rf"{args.device}: linked, text \d+ data \d+ bss \d+",
                        env=dict(os.environ, CHECK_KEEP="1"))
        if out is None:
            return 1
        src = os.path.join(re.search(r"^kept: (\S+)$", out, re.M)[1], "src")
        try:
            if not args.size:
                return 0
            core, report, budgets = args.size
            return hold_port_size("stm32-hal", core, "arm-none-eabi-", report, budgets,
                                  os.path.join(src, "tovix.c.o"),
                                  [os.path.join(src, "tovix_stm32_hal.c.o"),
                                   os.path.join(src, "tovix_plfm_stm32_hal.c.o")])
        finally:
            shutil.rmtree(os.path.dirname(src), ignore_errors=True)
    finally:
        shutil.rmtree(flat, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Compiles and links the driver, the STM32 HAL port and the CubeMX example with the real HAL.

  check_stm32.py --kit KIT --device STM32F411xE --root CHECKOUT [--snippet FILE]
                 [--size CORE REPORT BUDGETS]

Flattens tovix/, ports/stm32-hal/ and the example (its main.c under
example/, with the project's main.h and what CubeMX generates beside it, from
this folder), and with --snippet the page's snippet, into one scratch folder, and runs the kit's check.sh for DEVICE:
C as gnu11 with -Wall -Wextra -Werror for a Cortex-M4F at -Os, linked whole
with the HAL, the startup file and a linker script. --size holds the port's
two objects from that build to the budget port:stm32-hal CORE of BUDGETS with
REPORT (verification/footprint/report.py), and prints the driver's beside it.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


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
        p = subprocess.run([os.path.join(args.kit, "check.sh"), args.device, flat], capture_output=True,
                           text=True, env=dict(os.environ, CHECK_KEEP="1"), timeout=600)
        print(p.stdout, end="")
        print(p.stderr, end="", file=sys.stderr)
        kept = re.search(r"^kept: (\S+)$", p.stdout, re.M)
        try:
            last = p.stdout.strip().splitlines()[-1] if p.stdout.strip() else ""
            if p.returncode != 0 or not re.fullmatch(rf"{args.device}: linked, text \d+ data \d+ bss \d+", last):
                print(f"FAILED: check.sh {args.device} exited {p.returncode}")
                return 1
            if not args.size:
                return 0
            core, report, budgets = args.size
            src = os.path.join(kept[1], "src")
            print(subprocess.run(["arm-none-eabi-size", os.path.join(src, "tovix.c.o")],
                                 capture_output=True, text=True, check=True).stdout, end="")
            return subprocess.run([sys.executable, report, "port", "--name", core, "--port", "stm32-hal",
                                   "--budgets", budgets, "--tools", "arm-none-eabi-", "--objects",
                                   os.path.join(src, "tovix_stm32_hal.c.o"),
                                   os.path.join(src, "tovix_plfm_stm32_hal.c.o")]).returncode
        finally:
            if kept:
                shutil.rmtree(kept[1], ignore_errors=True)
    finally:
        shutil.rmtree(flat, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Compiles the ESP-IDF component and its example with the real ESP-IDF headers and configuration.

  check_esp_idf.py --kit KIT --target esp32|esp32c3 --root CHECKOUT [--snippet FILE]
                   [--size NAME REPORT BUDGETS]

Flattens tovix/, ports/esp-idf/ and the example's main.c (with --snippet,
the page's snippet too) into one scratch folder and runs the kit's check.sh
for TARGET: gnu17, -Wall -Wextra -Werror, IDF's include order, definitions
and the target's sdkconfig.h, clang-22 for the ESP32 (Xtensa), GCC for the
ESP32-C3 (RISC-V). Compile only: ESP-IDF's libraries are not in the kit.

--size compiles the port's two sources again at -Os as check.sh compiles
them for TARGET (the kit's definitions, include folders and, for clang, its
integer-type macros; -Os -ffunction-sections -fdata-sections), and holds them
to the budget port:esp-idf NAME of BUDGETS with REPORT
(verification/footprint/report.py).
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sdk"))
from real_sdk import hold_port_size, kit_check  # noqa: E402

PORT_SOURCES = ["tovix_esp_idf.c", "tovix_plfm_esp_idf.c"]


def size_flags(kit, target, srcdir):
    """The compiler and flags check.sh gives TARGET, at -Os."""
    libc = ["-idirafter", os.path.join(kit, "libc-compat"), "-idirafter", "/usr/include/newlib"]
    if target == "esp32c3":
        cc = ["riscv64-unknown-elf-gcc", "-march=rv32imc_zicsr_zifencei", "-mabi=ilp32", *libc,
              "-fstrict-volatile-bitfields", "-fno-jump-tables", "-fno-tree-switch-conversion"]
        tools = "riscv64-unknown-elf-"
    else:
        macros = [l.strip() for l in open(os.path.join(kit, "targets", target, "stdint-macros"))
                  if l.strip() and not l.startswith("#")]
        cc = ["clang-22", "--target=xtensa", "-nostdlibinc", *libc, *macros]
        tools = "llvm-"
    flags = ["-std=gnu17", "-Os", "-ffunction-sections", "-fdata-sections"]
    flags += ["-D" + d.strip() for d in open(os.path.join(kit, "targets", target, "defines")) if d.strip()]
    flags.append("-I" + srcdir)
    for d in open(os.path.join(kit, "targets", target, "includes")):
        d = d.strip()
        if d and d != "@SRCDIR@":
            flags += ["-isystem", os.path.join(kit, d)]
    return cc + flags, tools


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--kit", "--target", "--root"):
        ap.add_argument(opt, required=True)
    ap.add_argument("--snippet")
    ap.add_argument("--size", nargs=3, metavar=("NAME", "REPORT", "BUDGETS"))
    args = ap.parse_args()

    flat = tempfile.mkdtemp(prefix="tovix-esp-idf-")
    try:
        for f in glob.glob(os.path.join(args.root, "tovix", "tovix*.c")) + \
                glob.glob(os.path.join(args.root, "tovix", "*.h")) + \
                glob.glob(os.path.join(args.root, "ports", "esp-idf", "*.[ch]")):
            shutil.copy(f, flat)
        shutil.copy(os.path.join(args.root, "ports", "esp-idf", "examples", "clock", "main", "main.c"),
                    os.path.join(flat, "example_main.c"))
        if args.snippet:
            shutil.copy(args.snippet, os.path.join(flat, "snippet.c"))
        if kit_check([os.path.join(args.kit, "check.sh"), args.target, flat],
                     rf"{args.target}: \d+ files compiled") is None:
            return 1
        if not args.size:
            return 0
        name, report, budgets = args.size
        cmd, tools = size_flags(args.kit, args.target, flat)
        objects = []
        for src in ["tovix.c"] + PORT_SOURCES:
            obj = os.path.join(flat, src + ".o")
            subprocess.run(cmd + ["-c", os.path.join(flat, src), "-o", obj], check=True)
            objects.append(obj)
        return hold_port_size("esp-idf", name, tools, report, budgets, objects[0], objects[1:])
    finally:
        shutil.rmtree(flat, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Builds a Pico SDK project that links the port, with the real SDK, and checks the build.

  build_pico.py --sdk SDK --board pico|pico2 --source DIR --build DIR --elf NAME
                [--warnings FILE] [--at-os] [--define NAME=VALUE]...
  build_pico.py --build DIR --size CORE REPORT BUDGETS

Configures and builds offline (no picotool, so no .uf2), in a fresh build
folder. --warnings gives the project FILE as CMAKE_PROJECT_INCLUDE (every
warning an error on the project's own files); --at-os builds at -Os
(MinSizeRel); --define hands the project a cache entry. Then: the port's
archive must hold its own four objects (the driver, its text helpers, the layer and its platform functions) and none of the SDK's; the ELF's size
is printed.

--size, on such a build, holds the port's objects to the budget port:pico
CORE of BUDGETS with REPORT (verification/footprint/report.py), and prints
the driver object's size beside it.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sdk"))
from real_sdk import hold_port_size  # noqa: E402

PORT_OBJECTS = ["tovix.c.o", "tovix_text.c.o", "tovix_pico.c.o", "tovix_plfm_pico.c.o"]


def run(*cmd):
    print("+", " ".join(cmd), flush=True)
    subprocess.run(cmd, check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", required=True)
    for opt in ("--sdk", "--board", "--source", "--elf", "--warnings"):
        ap.add_argument(opt)
    ap.add_argument("--at-os", action="store_true")
    ap.add_argument("--define", action="append", default=[])
    ap.add_argument("--size", nargs=3, metavar=("CORE", "REPORT", "BUDGETS"))
    args = ap.parse_args()
    return size(args.build, *args.size) if args.size else build(args)


def size(build_dir, core, report, budgets):
    objdir = os.path.join(build_dir, "tovix", "CMakeFiles", "tovix_pico.dir")
    found = {os.path.basename(p): p for p in glob.glob(os.path.join(objdir, "**", "*.o"), recursive=True)}
    if sorted(found) != sorted(PORT_OBJECTS):
        print(f"FAILED: {objdir} holds {sorted(found)}, not the port's objects")
        return 1
    return hold_port_size("pico", core, "arm-none-eabi-", report, budgets, found["tovix.c.o"],
                          [found["tovix_pico.c.o"], found["tovix_plfm_pico.c.o"]])


def build(args):
    shutil.rmtree(args.build, ignore_errors=True)
    configure = ["cmake", "-S", args.source, "-B", args.build, "-G", "Ninja",
                 f"-DPICO_SDK_PATH={args.sdk}", f"-DPICO_BOARD={args.board}", "-DPICO_NO_PICOTOOL=1"]
    if args.warnings:
        configure.append(f"-DCMAKE_PROJECT_INCLUDE={args.warnings}")
    if args.at_os:
        configure.append("-DCMAKE_BUILD_TYPE=MinSizeRel")
    configure += [f"-D{d}" for d in args.define]
    try:
        run(*configure)
        run("cmake", "--build", args.build)
    except subprocess.CalledProcessError as e:
        print(f"FAILED: {e}")
        return 1

    archive = os.path.join(args.build, "tovix", "libtovix_pico.a")
    members = subprocess.run(["arm-none-eabi-ar", "t", archive], capture_output=True, text=True,
                             check=True).stdout.split()
    print(f"{archive}: {' '.join(members)}")
    print(subprocess.run(["arm-none-eabi-size", os.path.join(args.build, args.elf)],
                         capture_output=True, text=True, check=True).stdout, end="")
    if sorted(members) != sorted(PORT_OBJECTS):
        print(f"FAILED: libtovix_pico.a holds {len(members)} objects, not the port's own three")
        return 1
    print(f"{args.source} for {args.board}: built with the real SDK")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Builds one sketch with arduino-builder, the Arduino IDE's own builder, for
one board, with every warning on (-warnings all).

Fails when a warning comes from anywhere but the board's core (the library's
files and the sketch are ours). Copies the program to --elf and writes its
flash and RAM, as the builder reports them, to ELF with .size in place of .elf:
"BOARD NAME flash N ram N"."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HARDWARE = "/usr/share/arduino/hardware"
# Debian's builder keeps the ctags recipe the IDE would add in a platform.txt of its own.
BUILDER_PLATFORM = "/usr/share/arduino-builder"
# avr-gcc 5.4's float.h lacks DECIMAL_DIG, which the core's WString.cpp uses.
CORE_FIX = "-DDECIMAL_DIG=17"
WARNING = re.compile(r"^(?P<file>[^:\s][^:]*):\d+(:\d+)?: warning: ")
SIZES = re.compile(r"Sketch uses (\d+) bytes.*\n.*Global variables use (\d+) bytes")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--fqbn", required=True, help="board, such as arduino:avr:uno")
    ap.add_argument("--board", required=True, help="the board's short name in the size line")
    ap.add_argument("--libraries", required=True, help="folder holding the installed libraries")
    ap.add_argument("--elf", required=True, help="the program to write")
    ap.add_argument("--define", action="append", default=[], help="a macro for every file")
    ap.add_argument("sketch", nargs="+",
                    help="the sketch: its .ino first, then other files of its folder")
    args = ap.parse_args()

    name = os.path.splitext(os.path.basename(args.elf))[0]
    ino = args.sketch[0]
    if not ino.endswith(".ino"):
        ap.error("the sketch starts with its .ino")
    work = args.elf[:-len(".elf")] + ".build"
    shutil.rmtree(work, ignore_errors=True)
    # The builder wants the .ino in a folder of its own name.
    sketch_dir = os.path.join(work, name)
    os.makedirs(sketch_dir)
    shutil.copy(ino, os.path.join(sketch_dir, name + ".ino"))
    for f in args.sketch[1:]:
        shutil.copy(f, sketch_dir)
    out = os.path.join(work, "out")
    os.makedirs(out)
    flags = " ".join([CORE_FIX] + ["-D" + d for d in args.define])
    cmd = ["arduino-builder", "-compile", "-hardware", HARDWARE, "-hardware", BUILDER_PLATFORM,
           "-tools", "/usr/bin", "-libraries", os.path.abspath(args.libraries),
           "-fqbn", args.fqbn, "-build-path", out, "-warnings", "all",
           "-prefs=compiler.c.extra_flags=" + flags, "-prefs=compiler.cpp.extra_flags=" + flags,
           os.path.join(sketch_dir, name + ".ino")]
    p = subprocess.run(cmd, capture_output=True, text=True)
    log = p.stdout + p.stderr
    if p.returncode != 0:
        sys.stderr.write(" ".join(cmd) + "\n" + log)
        sys.exit(f"{name} ({args.board}): arduino-builder failed")
    ours = [l for l in log.splitlines()
            if WARNING.match(l) and not os.path.realpath(WARNING.match(l)["file"]).startswith(HARDWARE)]
    if ours:
        sys.stderr.write("\n".join(ours) + "\n")
        sys.exit(f"{name} ({args.board}): {len(ours)} warning(s) from the library or the sketch")
    sizes = SIZES.search(log)
    if not sizes:
        sys.exit(f"{name} ({args.board}): no size lines in the builder's output:\n{log}")
    shutil.copy(os.path.join(out, name + ".ino.elf"), args.elf)
    line = f"{args.board} {name} flash {sizes[1]} ram {sizes[2]}"
    with open(args.elf[:-len(".elf")] + ".size", "w", encoding="utf-8") as f:
        f.write(line + "\n")
    print(line)


if __name__ == "__main__":
    main()

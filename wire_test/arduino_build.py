#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Builds a sketch for the Arduino Uno as the IDE does, with Debian's AVR core.

The core and Wire are compiled once into core.a in the output folder; each
library folder's .c and .cpp files, and the sketch, are compiled warning-free
(-Wall -Wextra -Werror). A .ino gets '#include <Arduino.h>' put in front.
Prints the program's flash and RAM (and with --object-size, those of the
named objects alone)."""
import argparse
import glob
import os
import subprocess
import sys

MCU = ["-mmcu=atmega328p", "-DF_CPU=16000000L", "-DARDUINO=10819", "-DARDUINO_AVR_UNO",
       "-DARDUINO_ARCH_AVR"]
COMMON = MCU + ["-Os", "-g", "-ffunction-sections", "-fdata-sections", "-flto"]
C_FLAGS = ["-std=gnu11"]
CXX_FLAGS = ["-std=gnu++11", "-fno-exceptions", "-fno-threadsafe-statics", "-fpermissive"]
OWN_WARNINGS = ["-Wall", "-Wextra", "-Werror"]


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        sys.stderr.write(" ".join(cmd) + "\n" + p.stdout + p.stderr)
        sys.exit(1)
    return p.stdout


def compile_one(src, obj, includes, extra):
    cxx = src.endswith((".cpp", ".ino"))
    cmd = ["avr-g++" if cxx else "avr-gcc"] + COMMON + (CXX_FLAGS if cxx else C_FLAGS) + extra
    if cxx:
        cmd += ["-x", "c++"]
    cmd += ["-I" + i for i in includes] + ["-c", src, "-o", obj]
    run(cmd)
    return obj


def sizes(path):
    """Flash (text + data) and RAM (data + bss) of an ELF or object."""
    out = run(["avr-size", "-A", path])
    sec = {}
    for line in out.splitlines():
        f = line.split()
        if len(f) >= 2 and f[1].isdigit():
            name = f[0]
            base = ".text" if name.startswith(".text") else ".data" if name.startswith(".data") \
                else ".bss" if name.startswith(".bss") else name
            sec[base] = sec.get(base, 0) + int(f[1])
    text, data, bss = sec.get(".text", 0), sec.get(".data", 0), sec.get(".bss", 0)
    return text + data, data + bss


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--core", required=True, help="the AVR core (hardware/arduino/avr)")
    ap.add_argument("--out", required=True, help="output folder")
    ap.add_argument("--name", help="program name: NAME.elf")
    ap.add_argument("--core-only", action="store_true", help="build core.a and stop")
    ap.add_argument("--lib", action="append", default=[], help="a library's source folder")
    ap.add_argument("--define", action="append", default=[], help="a macro for the sketch")
    ap.add_argument("--object-size", action="append", default=[],
                    help="also print the size of this source's object (e.g. tovix_arduino.cpp)")
    ap.add_argument("sketch", nargs="*", help=".ino, .cpp or .c files of the sketch")
    args = ap.parse_args()
    if not args.core_only and (not args.name or not args.sketch):
        ap.error("a program needs --name and its sketch files")

    core_src = os.path.join(args.core, "cores", "arduino")
    wire_src = os.path.join(args.core, "libraries", "Wire", "src")
    includes = [core_src, os.path.join(args.core, "variants", "standard"), wire_src,
                os.path.join(wire_src, "utility")]
    os.makedirs(args.out, exist_ok=True)
    core_dir = os.path.join(args.out, "core")
    core_a = os.path.join(core_dir, "core.a")
    if not os.path.exists(core_a):
        os.makedirs(core_dir, exist_ok=True)
        objs = []
        sources = sorted(glob.glob(os.path.join(core_src, "*.c")) +
                         glob.glob(os.path.join(core_src, "*.cpp")) +
                         glob.glob(os.path.join(core_src, "*.S")) +
                         [os.path.join(wire_src, "Wire.cpp"),
                          os.path.join(wire_src, "utility", "twi.c")])
        for src in sources:
            obj = os.path.join(core_dir, os.path.basename(src) + ".o")
            extra = ["-x", "assembler-with-cpp"] if src.endswith(".S") else []
            # avr-gcc 5.4's float.h lacks DECIMAL_DIG, which WString.cpp uses.
            objs.append(compile_one(src, obj, includes, extra + ["-DDECIMAL_DIG=__DECIMAL_DIG__"]))
        run(["avr-gcc-ar", "rcs", core_a + ".tmp"] + objs)
        os.replace(core_a + ".tmp", core_a)
    if args.core_only:
        return

    work = os.path.join(args.out, args.name)
    os.makedirs(work, exist_ok=True)
    lib_includes = [os.path.abspath(d) for d in args.lib]
    objs = []
    for d in args.lib:
        for src in sorted(glob.glob(os.path.join(d, "*.c")) + glob.glob(os.path.join(d, "*.cpp"))):
            obj = os.path.join(work, os.path.basename(src) + ".o")
            objs.append(compile_one(src, obj, lib_includes + includes, OWN_WARNINGS))
    defines = ["-D" + d for d in args.define]
    for src in args.sketch:
        if src.endswith(".ino"):
            cpp = os.path.join(work, os.path.basename(src) + ".cpp")
            with open(src, encoding="utf-8") as f, open(cpp, "w", encoding="utf-8") as g:
                g.write(f'#include <Arduino.h>\n#line 1 "{os.path.abspath(src)}"\n' + f.read())
            src = cpp
        obj = os.path.join(work, os.path.basename(src) + ".o")
        objs.append(compile_one(src, obj, [os.path.dirname(os.path.abspath(src))] + lib_includes +
                                includes, OWN_WARNINGS + defines))
    elf = os.path.join(args.out, args.name + ".elf")
    run(["avr-gcc"] + MCU + ["-Os", "-flto", "-fuse-linker-plugin", "-Wl,--gc-sections", "-o", elf]
        + objs + [core_a, "-lm"])
    flash, ram = sizes(elf)
    print(f"{args.name}: flash {flash} bytes, RAM {ram} bytes (data + bss)")
    # A source's own cost: its object compiled alone, without LTO.
    for name in args.object_size:
        src = next((os.path.join(d, name) for d in args.lib if os.path.exists(os.path.join(d, name))),
                   None)
        if src is None:
            sys.exit(f"{name}: not in the libraries")
        obj = compile_one(src, os.path.join(work, name + ".alone.o"), lib_includes + includes,
                          OWN_WARNINGS + ["-fno-lto"])
        flash, ram = sizes(obj)
        print(f"{args.name}: {name} alone: flash {flash} bytes, RAM {ram} bytes")

if __name__ == "__main__":
    main()

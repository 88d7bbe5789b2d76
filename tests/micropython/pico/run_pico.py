#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs the MicroPython module on MicroPython's RP2040 firmware on the emulated Pico.

  run_pico.py --node NODE --bench mp_bench.mjs --bootrom BIN --firmware ELF
              --package tools/micropython/package.json [--form py|mpy|both
              --mpy-cross MPY_CROSS] [--put NAME=FILE]... [--figures OUT.json]
              [--expect CHECKS] SCRIPT...

Writes the module's files (those mip's package.json names) to the board's
RAM disk (/ram, first on sys.path), as they are or compiled by mpy-cross to
.mpy for armv6m (--form both: one boot each), and each --put FILE as NAME.
Runs scripts/prelude.py, then each SCRIPT, in one boot; prints the bench's log (mp_bench.mjs says its form)
and checks it:
- no script ends in an exception;
- "! op NAME": the transfers since the last mark are exactly the "E" lines
  printed since then (what the module's recording bus holds for the call);
- "! key HOW K R F ACTIVE...": one read of the report (register, repeated
  START, four bytes) since the "! report" mark, while INT was low, and the
  event the script got is the one the bench sent (ACTIVE: the function keys
  whose bit is clear);
- "! fault NAME ERRNO": ERRNO is the one MicroPython gives for the fault,
  and the one transfer since the last mark is the write of the "E" line
  printed since then, cut where the chip refused it ("! nack-addr" or
  "! nack-data N" set the chip so); for "stuck", nothing is on the bus but
  the transfer left open, which the next "! reinit" closes (a new I2C());
- "! replay BAD PRECISION": vectors replayed with BAD mismatches, which
  must be 0, in PRECISION, which on the RP2040 must be "single";
- "! figure NAME VALUE": a benchmark figure, written to --figures as JSON
  (scripts/bench.py says its form).
--expect names what must have been checked, parts split by ";":
"ops:NAME,..." every method of the module's Chip (a script prints "methods
NAME...") as an op, but those named (which other marks check);
"keys:HOW,..." a key event by each HOW; "faults" each fault; "replay"
vectors replayed.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# The chip is at 0x24 (rp2040_board.mjs): 48 and 49 on the bus.
# The errno MicroPython gives for each fault.
FAULTS = {"nack-addr": 5, "nack-data": 5, "stuck": 110}
REPORT_READ = r"S 48 ([0-9a-f]{2}) Sr 49( r[0-9a-f]{2}){4} P"
STUCK_OPEN = r"S 48\? reset \d+\.\d ms after the START"


def check(log):
    """The failures found in a bench log, and what was checked and measured."""
    failures = []
    checked = {"ops": set(), "keys": set(), "faults": set(), "methods": None, "replay": None}
    figures = {}
    bus = []  # transfers since the last mark
    expected = []  # "E" lines since the last mark
    int_low = False
    read_while_low = []  # per transfer since the last mark: read while INT low
    report = None  # the bytes of the last report the bench queued
    stuck_open = False
    nack = None  # the chip's fault: ("nack-addr",) or ("nack-data", N)
    for entry in log:
        if entry.startswith("FAILED"):
            failures.append(entry)
        if entry.startswith("X ") and not entry.startswith(("X Traceback", "X  ")):
            failures.append(f"a script ended in an exception: {entry[2:]}")
        if entry.startswith("S "):
            bus.append(entry)
            read_while_low.append(int_low)
            continue
        if entry.startswith("INT "):
            int_low = entry == "INT low"
            continue
        if not entry.startswith("P "):
            continue
        line = entry[2:]
        if line.startswith("E "):
            expected.append(line[2:])
            continue
        if line.startswith("methods "):
            checked["methods"] = line.split()[1:]
            continue
        if not line.startswith("! "):
            continue
        words = line.split()[1:]
        seen, lows = bus, read_while_low
        bus, read_while_low, wanted, expected = [], [], expected, []
        kind = words[0]
        if kind in ("nack-addr", "nack-data", "stuck", "answer"):
            nack = (kind, *map(int, words[1:]))
        if stuck_open and kind != "reinit":
            # Until a new I2C() resets the block, the stuck transfer stays open.
            if seen:
                failures.append(f"{line}: the bus carried {seen} after the stuck transfer")
            continue
        if kind == "op":
            checked["ops"].add(words[1])
            if seen != wanted:
                failures.append(f"{line}: the bus carried {seen}, the recording bus holds {wanted}")
        elif kind == "report":
            report = [int(w, 16) for w in words[1:]]
            if seen:
                failures.append(f"{line}: the bus carried {seen} before it")
        elif kind == "key":
            checked["keys"].add(words[1])
            got = [int(w) for w in words[2:5]]
            if len(seen) != 1 or not re.fullmatch(REPORT_READ, seen[0]):
                failures.append(f"{line}: expected one report read, the bus carried {seen}")
            else:
                if not lows[0]:
                    failures.append(f"{line}: the report was read while INT was high: {seen[0]}")
                sent = [int(w[1:], 16) for w in seen[0].split() if w.startswith("r")]
                if report is None or sent != report or got != report[1:]:
                    failures.append(f"{line}: the script got {got}; the bench queued {report}, sent {sent}")
                elif [int(w) for w in words[5:]] != [n for n in range(8) if not sent[3] & 1 << n]:
                    failures.append(f"{line}: function keys {words[5:]} from bits {sent[3]:08b} "
                                    "(a clear bit is an active key)")
            report = None
        elif kind == "fault":
            name, errno = words[1], int(words[2])
            checked["faults"].add(name)
            if errno != FAULTS[name]:
                failures.append(f"{line}: errno {errno}, not {FAULTS[name]}")
            if name == "stuck":
                if seen:
                    failures.append(f"{line}: the bus carried {seen}, expected only the open transfer")
                stuck_open = True
            elif nack is None or name != nack[0] or len(wanted) != 1:
                failures.append(f"{line}: the chip was set to {nack}; the script printed {wanted}")
            else:
                # The write the recording bus holds, cut where the chip refused it.
                cut = wanted[0].split()[:2 + (nack[1] if name == "nack-data" else 0)]
                cut = " ".join(cut) + "- P"
                if seen != [cut]:
                    failures.append(f"{line}: the bus carried {seen}, expected {cut}")
        elif kind == "reinit":
            if stuck_open and (len(seen) != 1 or not re.fullmatch(STUCK_OPEN, seen[0])):
                failures.append(f"{line}: the bus carried {seen}, expected the stuck transfer ({STUCK_OPEN})")
            elif not stuck_open and seen:
                failures.append(f"{line}: the bus carried {seen}")
            stuck_open = False
        elif kind == "replay":
            checked["replay"] = words[2]
            if words[1] != "0" or words[2] != "single":
                failures.append(f"{line}: expected no mismatch, in single precision")
        elif kind == "figure":
            figures[words[1]] = json.loads(" ".join(words[2:]))
        elif seen:
            failures.append(f"{line}: the bus carried {seen} before it")
    if bus and not (len(bus) == 1 and stuck_open):
        failures.append(f"transfers after the last mark: {bus}")
    return failures, checked, figures


def expectations(expect, checked):
    """The failures of what --expect asks for."""
    failures = []
    for part in expect.split(";") if expect else []:
        what, _, names = part.partition(":")
        names = [n for n in names.split(",") if n]
        if what == "ops":
            methods = checked["methods"]
            if methods is None:
                failures.append("the script did not print the module's methods")
                continue
            for m in methods:
                if m not in checked["ops"] and m not in names:
                    failures.append(f"Chip.{m}: no operation checked it on the bus")
            if not checked["ops"]:
                failures.append("no operation checked")
        elif what == "keys":
            for n in names:
                if n not in checked["keys"]:
                    failures.append(f"no key event reached the script by {n}")
        elif what == "replay":
            if checked["replay"] is None:
                failures.append("no vectors replayed")
        elif what == "faults":
            for n in FAULTS:
                if n not in checked["faults"]:
                    failures.append(f"fault {n}: not tried")
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--node", "--bench", "--bootrom", "--firmware", "--package"):
        ap.add_argument(opt, required=True)
    ap.add_argument("--form", choices=("py", "mpy", "both"), default="py")
    ap.add_argument("--mpy-cross")
    ap.add_argument("--put", action="append", default=[], metavar="NAME=FILE",
                    help="one more file for the RAM disk")
    ap.add_argument("--figures")
    ap.add_argument("--expect", default="")
    ap.add_argument("--max-ms", default="60000")
    ap.add_argument("scripts", nargs="+")
    args = ap.parse_args()
    if args.form != "py" and not args.mpy_cross:
        ap.error(f"--form {args.form} needs --mpy-cross")
    here = os.path.dirname(os.path.abspath(__file__))
    module = os.path.dirname(os.path.abspath(args.package))
    with open(args.package, encoding="utf-8") as f:
        sources = [source for _, source in json.load(f)["urls"] if source.endswith(".py")]
    failures = []
    figures = {}
    ops, keys, faults = set(), set(), set()
    for form in ("py", "mpy") if args.form == "both" else (args.form,):
        print(f"## the module as .{form}")
        log, returncode = boot(args, here, module, sources, form)
        found, checked, measured = check(log)
        failures += [f".{form}: {f}" for f in found + expectations(args.expect, checked)]
        if returncode != 0 or not log or not log[-1].startswith("ended after "):
            failures.append(f".{form}: the bench exited {returncode}")
        # One flat object (scripts/bench.py has its keys): the import's heap
        # of each form, the other figures of the .mpy as they are and of the .py
        # with "_py" after their names.
        for name, value in measured.items():
            if name == "import":
                name = f"import_{form}"
            elif form == "py" and args.form == "both" and name != "firmware":
                name += "_py"
            figures[name] = value
        ops |= checked["ops"]
        keys |= checked["keys"]
        faults |= checked["faults"]
    if args.figures:
        if figures:
            with open(args.figures, "w", encoding="utf-8") as f:
                json.dump(figures, f, indent=2, sort_keys=True)
                f.write("\n")
            print(f"figures written to {args.figures}")
        else:
            failures.append("no figures to write")
    for f in failures:
        print(f"FAILED: {f}")
    print(f"{len(ops)} operations, keys by {sorted(keys)}, faults {sorted(faults)} checked: {len(failures)} failures")
    return 1 if failures else 0


def boot(args, here, module, sources, form):
    """One boot with the module's files as .py or .mpy: the bench's log, and its exit status."""
    with tempfile.TemporaryDirectory() as tmp:
        puts = []
        for source in sources:
            path = os.path.join(module, source)
            if form == "mpy":
                out = os.path.join(tmp, source[:-3] + ".mpy")
                # The name embedded is the file's on the board, not this checkout's path,
                # which would change the heap the import takes from one checkout to another.
                subprocess.run([args.mpy_cross, "-march=armv6m", "-s", source, "-o", out, path],
                               check=True, timeout=60)
                puts += ["--put", os.path.basename(out), out]
            else:
                puts += ["--put", source, path]
        for put in args.put:
            puts += ["--put", *put.split("=", 1)]
        scripts = [os.path.join(here, "scripts", "prelude.py"), *args.scripts]
        command = [args.node, args.bench, "--bootrom", args.bootrom, "--elf", args.firmware,
                   "--max-ms", args.max_ms, *puts, *scripts]
        p = subprocess.run(command, capture_output=True, text=True, timeout=240)
    print(p.stdout, end="")
    if p.stderr:
        print(p.stderr, end="", file=sys.stderr)
    return p.stdout.splitlines(), p.returncode


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs the bench firmware on the emulated RP2040 and holds the bus to it.

  run_bench.py --node NODE --bench rp2040_bench.mjs --bootrom BIN --elf ELF --header tovix_pico.h
  run_bench.py --node NODE --bench rp2040_bench.mjs --bootrom BIN --elf ELF --expect LOG -- BENCH-OPTION...

The second form runs a program that never ends (an example): its whole log,
bus and UART, must be LOG (comment lines aside).

The first form runs the bench firmware (firmware/bench_fw.c).
Checks, from the bench's log (rp2040_bench.mjs says its form):
- each display operation: its result is the reference's, and the transfers
  the bench saw are exactly the writes the reference expects, START to STOP;
- the key path: a poll while INT is high reads nothing; the report is read
  (register, no STOP, repeated START, four bytes) only after INT went low,
  and its bytes reach the callback as the bench sent them;
- the faults: an address NACK, a NACK of the register byte and of a data
  byte, and a chip that never answers give the port's documented codes
  (from its header), with nothing sent after the fault.
"""
import argparse
import difflib
import re
import subprocess
import sys

# What each fault of the firmware must give: the code's name in the header,
# and the one transfer the bench may see for it.
FAULTS = {
    "nack-addr": ("TOVIX_PICO_ERR_ADDR_NACK", r"S 48- P"),
    "nack-data 1": ("TOVIX_PICO_ERR_DATA_NACK", r"S 48 07- P"),
    "nack-data 2": ("TOVIX_PICO_ERR_DATA_NACK", r"S 48 07 [0-9a-f]{2}- P"),
    "stuck": ("TOVIX_PICO_ERR_TIMEOUT", r"S 48\? reset (2[4-9]|3[0-9])\.\d ms after the START"),
}
# The report's register without a STOP, a repeated START and four bytes read.
REPORT_READ = r"S 48 30 Sr 49( r[0-9a-f]{2}){4} P"


def codes(header):
    text = open(header, encoding="utf-8").read()
    return {m[1]: int(m[2]) for m in re.finditer(r"#define (TOVIX_PICO_ERR_\w+) \((-\d+)\)", text)}


def check(log, code):
    """The operations counted and the failures found in a bench log."""
    failures = []
    ops = 0
    bus = []  # transfers since the firmware's last line
    resets = []  # transfers ended by a block reset
    int_low = False
    report = None  # the bytes of the last report read, then "delivered"
    op, expected = None, []  # the operation awaiting its "E" lines, and those
    tried = {}  # fault: (result, transfers between its "!" line and its result)

    def settle():
        nonlocal op, expected
        if op is not None and op[1] != expected:
            failures.append(f"{op[0]}: the bus carried {op[1]}, the reference expects {expected}")
        op, expected = None, []

    for entry in log:
        if entry.startswith("S "):
            if "reset" in entry:
                resets.append(entry)
                continue
            if re.search(r"\bSr? 49\b", entry):
                if not int_low:
                    failures.append(f"a report read while INT was high: {entry}")
                report = [int(w[1:], 16) for w in entry.split() if re.fullmatch(r"r[0-9a-f]{2}", w)]
            bus.append(entry)
            continue
        if entry.startswith("INT "):
            int_low = entry == "INT low"
            continue
        if not entry.startswith("U "):
            continue
        line = entry[2:]
        if line.startswith("E "):
            expected.append(line[2:])
            continue
        settle()
        seen, bus = bus, []
        words = line.split()
        if words[0] == "op":
            ops += 1
            if words[3] != words[4]:
                failures.append(f"{line}: result {words[3]}, the reference's {words[4]}")
            op = (line, seen)
        elif words[0] == "key":
            # The callback runs inside the poll, right after the read.
            if len(seen) != 1 or not re.fullmatch(REPORT_READ, seen[0]):
                failures.append(f"{line}: expected one report read, the bus carried {seen}")
            got = [int(words[1]), int(words[2]), int(words[3], 16)]
            if report is None or got != report[1:]:
                failures.append(f"{line}: the callback got {got}, the bench sent {report}")
            report = "delivered"
        elif words[0] == "fault":
            tried[" ".join(words[1:-1])] = (int(words[-1]), seen)
        elif words[0] == "poll" and words not in (["poll", "0"], ["poll", "1", "0"]):
            failures.append(f"{line}: expected 0 (INT high), or 1 and a callback registered")
        elif words[0] == "conformance" and int(words[1]) != ops:
            failures.append(f"{line}: {ops} operations came on UART")
        elif words[0] == "deinit" and words[1] != "0":
            failures.append(f"{line}: deinit failed")
        if seen and words[0] not in ("op", "key", "fault"):
            # "poll 0" (INT high), "! ..." (after a fault: nothing sent after it), the rest
            failures.append(f"{line}: the bus carried {seen} before it")
    settle()
    for name, (want, pattern) in FAULTS.items():
        if name not in tried:
            failures.append(f"fault {name}: not tried")
            continue
        ret, seen = tried[name]
        if ret != code[want]:
            failures.append(f"fault {name}: {ret}, not {want} ({code[want]})")
        if name == "stuck":
            seen = resets + seen
        if len(seen) != 1 or not re.fullmatch(pattern, seen[0]):
            failures.append(f"fault {name}: the bus carried {seen}, expected one transfer like {pattern}")
    if report != "delivered":
        failures.append("no key report reached the callback")
    return ops, failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--node", "--bench", "--bootrom", "--elf"):
        ap.add_argument(opt, required=True)
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--header")
    mode.add_argument("--expect")
    ap.add_argument("bench_args", nargs="*")
    args = ap.parse_args()
    p = subprocess.run([args.node, args.bench, "--bootrom", args.bootrom, "--elf", args.elf,
                        *args.bench_args], capture_output=True, text=True, timeout=300)
    log = p.stdout.splitlines()
    if args.expect:
        print(p.stdout, end="")
        print(p.stderr, end="", file=sys.stderr)
        want = [l.rstrip("\n") for l in open(args.expect, encoding="utf-8") if l.strip() and not l.startswith("#")]
        if p.returncode != 0 or log != want:
            print(f"FAILED: the bench exited {p.returncode}; the log differs (- expected, + bench):")
            sys.stdout.writelines(l + "\n" for l in difflib.unified_diff(want, log, lineterm="", n=2))
            return 1
        print(f"{len(want)} lines as expected")
        return 0
    print("\n".join(l for l in log if not l.startswith("U E ")))
    if p.stderr:
        print(p.stderr, file=sys.stderr)
    if p.returncode != 0 or not log or not log[-1].startswith("ended after "):
        print(f"FAILED: the bench exited {p.returncode}")
        return 1
    ops, failures = check(log, codes(args.header))
    for f in failures:
        print(f"FAILED: {f}")
    print(f"{ops} operations and the key path and faults checked: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

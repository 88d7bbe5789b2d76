#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs an Uno program on the chip bench and checks the bench's log.

--host PROG  the bus lines and results ('S ...', '= ...') must equal what PROG,
             the same calls on the host's recording platform, prints;
--expect F   the whole log must equal F (the closing cycle count aside);
--starts F   the log must start with the lines of F (programs that never end).
Bench options follow '--'."""
import argparse
import difflib
import subprocess
import sys


def lines_of(path):
    with open(path, encoding="utf-8") as f:
        return [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bench", required=True)
    ap.add_argument("--elf", required=True)
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--host")
    mode.add_argument("--expect")
    mode.add_argument("--starts")
    ap.add_argument("bench_args", nargs="*")
    args = ap.parse_args()

    p = subprocess.run([args.bench] + args.bench_args + [args.elf], capture_output=True, text=True,
                       timeout=120)
    log = p.stdout.splitlines()
    print("\n".join(log))
    if p.stderr:
        print(p.stderr, file=sys.stderr)
    if p.returncode != 0:
        print(f"FAILED: the bench exited {p.returncode}")
        return 1
    last = log[-1] if log else ""
    if args.starts:
        got, want = log[:len(lines_of(args.starts))], lines_of(args.starts)
    else:
        if not last.startswith("ended after "):
            print("FAILED: the program did not end")
            return 1
        if args.host:
            want = subprocess.run([args.host], capture_output=True, text=True, check=True).stdout.splitlines()
            got = [l for l in log if l.startswith(("S ", "= "))]
        else:
            got, want = log[:-1], lines_of(args.expect)
    if got != want:
        print("FAILED: the log differs (- expected, + bench):")
        sys.stdout.writelines(l + "\n" for l in difflib.unified_diff(want, got, lineterm="", n=2))
        return 1
    print(f"{len(want)} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs the conformance runner on an emulated core and holds it to the host run.

  run_target.py --host HOST --elf ELF --objdir DIR --tools PREFIX --footprint DIR -- EMULATOR ARGS... {elf}

Passes when the emulated run closes with the same "N passed, 0 failed" line as
the host run, and, where it measured its stack, no operation went deeper than
its static chain.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def stack_tool(folder):
    """The footprint's report module: one stack tool for the footprint and the runs."""
    sys.path.insert(0, folder)
    import report  # pylint: disable=import-outside-toplevel
    return report


CLOSING = re.compile(r"^(\d+) passed, (\d+) failed$")
ANSI = re.compile(r"\x1b\[[0-9;]*m")
TIMEOUT_S = 240


def closing_line(lines):
    for line in reversed(lines):
        if CLOSING.match(line):
            return line
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--host", "--elf", "--objdir", "--tools", "--footprint"):
        ap.add_argument(opt, required=True)
    ap.add_argument("command", nargs="+")
    args = ap.parse_args()

    host = subprocess.run([args.host], capture_output=True, text=True, check=False)
    want = closing_line(host.stdout.splitlines())
    if host.returncode != 0 or want is None or not want.endswith(" 0 failed"):
        print(f"the host run itself did not pass:\n{host.stdout[-2000:]}")
        return 1

    command = [a.replace("{elf}", args.elf) for a in args.command]
    print(" ".join(command))
    try:
        run = subprocess.run(command, capture_output=True, text=True, errors="replace",
                             stdin=subprocess.DEVNULL, timeout=TIMEOUT_S, check=False)
        out = run.stdout + run.stderr
    except subprocess.TimeoutExpired as e:
        print(f"timed out after {TIMEOUT_S} s")
        out = (e.stdout or b"").decode(errors="replace") + (e.stderr or b"").decode(errors="replace")
        print(out[-2000:])
        return 1
    # simavr colours the USART's lines and closes each with a dot.
    lines = [ANSI.sub("", line).rstrip().removesuffix(".") for line in out.splitlines()]
    seen = closing_line(lines)
    for line in lines:
        if line.startswith(("FAIL", "stack")):
            print(line)
    print(f"host:   {want}\ntarget: {seen}")
    if seen != want:
        print("FAILED: the target run does not match the host run")
        return 1

    stack_lines = [line for line in lines if line.startswith("stack ")]
    if stack_lines:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("\n".join(stack_lines) + "\n")
        try:
            return stack_tool(args.footprint).stack(argparse.Namespace(objdir=args.objdir, tools=args.tools,
                                                             measured=f.name))
        finally:
            os.unlink(f.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())

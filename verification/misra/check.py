#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""MISRA C:2012 gate: cppcheck's MISRA addon on the driver, held to the
deviation record in docs/misra.md.

Each finding is placed at a site: the function it is in, or the macro or
declaration on its line. It passes only when every finding's rule and site are
in the record, every recorded site still has a finding, and every recorded rule
is advisory (mandatory and required rules admit no deviation here).
"""
import os
import re
import subprocess
import sys
from pathlib import Path

# The project's folder: the nearest one above this file that holds tovix/tovix.h.
ROOT = str(next(p for p in Path(__file__).resolve().parents if (p / "tovix" / "tovix.h").is_file()))
RECORD = os.path.join(ROOT, "docs", "misra.md")
SOURCES = ["tovix/tovix.c"]  # tovix.h is read through it
# The advisory rules of MISRA C:2012 (with Amendment 1); all others are
# mandatory or required.
ADVISORY = {"1.2", "2.3", "2.4", "2.5", "2.6", "2.7", "4.2", "5.9", "8.7", "8.9", "8.11", "8.13",
            "10.5", "11.4", "11.5", "12.1", "12.3", "12.4", "13.3", "13.4", "15.1", "15.4", "15.5",
            "17.5", "17.8", "18.4", "18.5", "19.2", "20.1", "20.5", "20.10", "21.12"}


def site(path, line_no):
    """The function enclosing a line of a C file, or the name declared on it."""
    lines = open(os.path.join(ROOT, path), encoding="utf-8").read().split("\n")
    text = lines[line_no - 1]
    named = re.match(r"\s*#\s*define\s+(\w+)", text) or re.search(r"(\w+)\s*(\[|=|\()", text)
    current, depth = None, 0
    for n, body in enumerate(lines[:line_no], 1):
        if depth == 0:
            head = re.match(r"^[A-Za-z_][\w\s\*]*?\b(\w+)\s*\(", body)
            if head and not body.rstrip().endswith(";"):
                current = head.group(1)
        depth += body.count("{") - body.count("}")
        if depth == 0 and n < line_no and "}" in body:
            current = None
    if depth > 0 and current:
        return current
    return named.group(1) if named else f"line {line_no}"


def findings():
    out = subprocess.run(["cppcheck", "--addon=misra", "--std=c99", "-Itests/catalogue", "-q",
                          "--template={file}:{line}:{id}", *SOURCES], cwd=ROOT,
                         capture_output=True, text=True)
    found = set()
    for line in (out.stdout + out.stderr).splitlines():
        m = re.match(r"(.+?):(\d+):misra-c2012-([\d.]+)$", line.strip())
        if m:
            path = os.path.relpath(os.path.join(ROOT, m.group(1)), ROOT)
            found.add((m.group(3), path, site(path, int(m.group(2))), int(m.group(2))))
    return found


def record():
    """(rule, file, site) of each deviation in the record's table."""
    rows = set()
    for line in open(RECORD, encoding="utf-8"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 4 and re.fullmatch(r"\d+\.\d+", cells[0]):
            path = cells[2].strip("`")
            for name in re.findall(r"`(\w+)`", cells[3]):
                rows.add((cells[0], path, name))
    return rows


def main():
    found, recorded = findings(), record()
    covered = {(r, p, s) for r, p, s, _ in found}
    bad = False
    for rule, path, name, line in sorted(found):
        if (rule, path, name) not in recorded:
            print(f"{path}:{line}: rule {rule} in {name}: not in {os.path.relpath(RECORD, ROOT)}")
            bad = True
    for rule, path, name in sorted(recorded):
        if rule not in ADVISORY:
            print(f"rule {rule} is not advisory: no deviation is allowed ({path}, {name})")
            bad = True
        if (rule, path, name) not in covered:
            print(f"recorded deviation no longer occurs: rule {rule} in {path}, {name}")
            bad = True
    rules = sorted({r for r, _, _, _ in found}, key=lambda r: tuple(map(int, r.split("."))))
    print(f"cppcheck MISRA addon: {len(found)} findings of rules {', '.join(rules) or 'none'}; "
          f"{len(recorded)} recorded deviation sites")
    if bad:
        return 1
    print("every finding is a recorded advisory deviation, and every deviation still occurs")
    return 0


if __name__ == "__main__":
    sys.exit(main())

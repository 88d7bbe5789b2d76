#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs tovixctl over the table of command lines in cases.txt and compares
each one's standard output, standard error and exit status with the table.

A case starts with '$ ARGS' (split as a shell would), followed by the
expected lines: '> ' standard output, '! ' standard error, '>~ ' a line that
standard output must contain (the rest of it is not compared), and '= N' the
exit status. '{version}' stands for the version given with --version."""
import argparse
import shlex
import subprocess
import sys


def load(path, version):
    cases, case = [], None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n").replace("{version}", version)
            if not line.strip() or line.startswith("#"):
                continue
            tag, _, text = line.partition(" ")
            if tag == "$":
                case = {"line": n, "args": shlex.split(text), "out": [], "err": [],
                        "contains": [], "status": None}
                cases.append(case)
            elif case is None:
                sys.exit(f"{path}:{n}: expected lines before the first '$'")
            elif tag == ">":
                case["out"].append(text)
            elif tag == "!":
                case["err"].append(text)
            elif tag == ">~":
                case["contains"].append(text)
            elif tag == "=":
                case["status"] = int(text)
            else:
                sys.exit(f"{path}:{n}: unknown tag {tag!r}")
    for c in cases:
        if c["status"] is None:
            sys.exit(f"{path}:{c['line']}: case without '= N'")
    return cases


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("tool")
    ap.add_argument("cases")
    ap.add_argument("--version", default="")
    args = ap.parse_args()
    passed = failed = 0
    for c in load(args.cases, args.version):
        p = subprocess.run([args.tool] + c["args"], capture_output=True, text=True, timeout=10)
        out, err = p.stdout.splitlines(), p.stderr.splitlines()
        problems = []
        if p.returncode != c["status"]:
            problems.append(f"exit status {p.returncode}, expected {c['status']}")
        if c["contains"]:
            problems += [f"stdout lacks {t!r}" for t in c["contains"] if t not in out]
        elif out != c["out"]:
            problems.append(f"stdout {out}, expected {c['out']}")
        if err != c["err"]:
            problems.append(f"stderr {err}, expected {c['err']}")
        if problems:
            failed += 1
            print(f"FAIL line {c['line']}: tovixctl {shlex.join(c['args'])}")
            for pr in problems:
                print(f"    {pr}")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs the shell blocks of a page that a test reads, as a reader would type them.

  doc_shell.py PAGE NAME --in DIR [--sub OLD NEW]... [--env NAME=VALUE]...

Every sh block marked NAME (see doc_blocks.py) is taken in page order; each
--sub replaces the text OLD with NEW in them (a placeholder such as
/path/to/pico-sdk, or a folder of the test's own), and the result runs with
bash -e in DIR. The commands that need root, the network or a board run as
the stand-ins of tests/doc_standins, first on PATH: each checks what it is
given and does the part this machine can do (README there). Fails when a
--sub finds nothing to replace, so that a page and its test cannot drift.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_blocks import marked_blocks  # noqa: E402

STANDINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "doc_standins")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("page")
    ap.add_argument("name")
    ap.add_argument("--in", dest="where", required=True)
    ap.add_argument("--sub", nargs=2, action="append", default=[], metavar=("OLD", "NEW"))
    ap.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    args = ap.parse_args()
    with open(args.page, encoding="utf-8") as f:
        blocks = marked_blocks(f.read(), args.name, "sh")
    if not blocks:
        sys.exit(f"{args.page}: no sh block is marked as checked by `{args.name}`")
    script = "".join(blocks)
    for old, new in args.sub:
        if old not in script:
            sys.exit(f"{args.page}: the blocks of `{args.name}` do not hold '{old}'")
        script = script.replace(old, new)
    env = dict(os.environ)
    env.update(e.split("=", 1) for e in args.env)
    env["PATH"] = STANDINS + os.pathsep + env["PATH"]
    print(f"--- {args.page}, `{args.name}`, in {args.where}:\n{script}---", flush=True)
    os.makedirs(args.where, exist_ok=True)
    return subprocess.run(["bash", "-e", "-x", "-c", script], cwd=args.where, env=env).returncode


if __name__ == "__main__":
    sys.exit(main())

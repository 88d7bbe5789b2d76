#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Holds the maintainer's command lines of a page to the project: every
label, test, target, preset and proof model they name must exist. The gates
run the commands themselves; this catches a name that went stale.

  maintainer_commands.py BUILD PAGE...    (BUILD: a configured build folder)

Each line of the blocks marked docs.maintainer_commands is one of:
  ctest --test-dir build ARGS...     listed with -N: it must select a test
  cmake --build build --target T     a dry run of the target (ninja -n)
  cmake --preset P [&& cmake --build --preset P]
  build/PROGRAM --gtest_filter=F     the program's tests listed: F must select one
  python3 verification/proof/wp_check.py [MODEL...]
"""
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_blocks import marked_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def output(cmd):
    run = subprocess.run(cmd, capture_output=True, text=True, cwd=ROOT)
    return run.returncode, run.stdout + run.stderr


def check(line, build):
    words = shlex.split(line, comments=True)
    if words[:3] == ["ctest", "--test-dir", "build"]:
        rc, out = output(["ctest", "--test-dir", build, "-N", *words[3:]])
        found = re.search(r"Total Tests: (\d+)", out)
        return None if rc == 0 and found and int(found[1]) > 0 else "selects no test"
    if words[:4] == ["cmake", "--build", "build", "--target"] and len(words) == 5:
        rc, out = output(["cmake", "--build", build, "--target", words[4], "--", "-n"])
        return None if rc == 0 else f"no target {words[4]}: {out.strip()[-200:]}"
    m = re.fullmatch(r"cmake --preset (\S+)(?: && cmake --build --preset (\S+))?", " ".join(words))
    if m and m[2] in (None, m[1]):
        for kind in ("configure", "build") if m[2] else ("configure",):
            rc, out = output(["cmake", f"--list-presets={kind}"])
            if f'"{m[1]}"' not in out:
                return f"no {kind} preset {m[1]}"
        return None
    if len(words) == 2 and words[0].startswith("build/") and words[1].startswith("--gtest_filter="):
        program = os.path.join(build, words[0][len("build/"):])
        if not os.path.isfile(program):
            return f"no program {words[0]}"
        rc, out = output([program, "--gtest_list_tests", words[1]])
        return None if rc == 0 and re.search(r"(?m)^  \S", out) else "the filter selects no test"
    if words[:2] == ["python3", "verification/proof/wp_check.py"]:
        sys.path.insert(0, os.path.join(ROOT, "verification", "proof"))
        import wp_check
        unknown = [w for w in words[2:] if w not in wp_check.MODELS]
        return f"no proof model {' '.join(unknown)}" if unknown else None
    return "not a command this check models"


def main():
    build, failed = os.path.abspath(sys.argv[1]), 0
    for page in sys.argv[2:]:
        with open(page, encoding="utf-8") as f:
            blocks = marked_blocks(f.read(), "docs.maintainer_commands", "sh")
        if not blocks:
            sys.exit(f"{page}: no sh block is marked as checked by `docs.maintainer_commands`")
        for line in (l for b in blocks for l in b.splitlines() if l.strip()):
            problem = check(line, build)
            print(f"{'FAIL' if problem else 'ok'}: {os.path.basename(page)}: {line}"
                  + (f": {problem}" if problem else ""))
            failed += bool(problem)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

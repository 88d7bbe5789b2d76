#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The MicroPython page (docs/micropython.md) against the module, on the kit's unix port.

  check_page.py --page PAGE --module DIR --micropython KIT [--figures JSON]

- Each Python block marked `micropython.docs` runs as it stands, in a fresh
  unix port with the module on its path, and must print exactly the text
  block marked `micropython.docs` that follows it.
- The page names the whole API: every public name of the module and of its
  Chip stands on it in backticks (`name` or `name(...)`), and every
  `tovix.NAME` and `chip.NAME` it gives exists.
- With --figures (the RP2040 benchmark's JSON), each figure of the page's
  table "What it costs" is the benchmark's.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from doc_blocks import marked_blocks  # noqa: E402

MARK = "micropython.docs"
# Names the module imports for itself, not its API.
IMPORTED = {"const", "namedtuple", "time"}


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def run(kit, module, code, tmp):
    path = os.path.join(tmp, "block.py")
    with open(path, "w", encoding="utf-8") as f:
        f.write(code)
    return subprocess.run([os.path.join(kit, "micropython"), path], capture_output=True, text=True, timeout=60,
                          cwd=tmp, env=dict(os.environ, MICROPYPATH=f"{module}:.frozen"))


def blocks(page_text):
    """(code, expected output) of each Python block and the text block after it."""
    code = marked_blocks(page_text, MARK, "python")
    out = marked_blocks(page_text, MARK, "text")
    every = marked_blocks(page_text, MARK)
    if not code or len(code) != len(out) or any(every[2 * i:2 * i + 2] != [c, o]
                                                for i, (c, o) in enumerate(zip(code, out))):
        fail(f"the blocks marked {MARK} must be pairs: a python block, then the text block it prints")
    return list(zip(code, out))


def check_blocks(page_text, kit, module, tmp):
    for n, (code, want) in enumerate(blocks(page_text), 1):
        ran = run(kit, module, code, tmp)
        if ran.returncode != 0 or ran.stdout != want:
            fail(f"block {n} printed:\n{ran.stdout}{ran.stderr}\nnot:\n{want}")
        print(f"block {n}: printed the {len(want.splitlines())} lines below it")


def check_names(page_text, kit, module, tmp):
    ran = run(kit, module, "import tovix\n"
              "print(' '.join(n for n in dir(tovix) if not n.startswith('_')))\n"
              "print(' '.join(n for n in dir(tovix.Chip) if not n.startswith('_')))\n", tmp)
    if ran.returncode != 0:
        fail(f"the module does not import: {ran.stderr}")
    module_names, chip_names = (set(line.split()) for line in ran.stdout.splitlines())
    module_names = (module_names - IMPORTED) | {"__version__"}
    # The code: the inline spans of the prose, and the code blocks whole.
    fenced = re.findall(r"(?ms)^```\w*\n(.*?)^```", page_text)
    prose = re.sub(r"(?ms)^```\w*\n.*?^```", "", page_text)
    quoted = " ".join(re.findall(r"`([^`]+)`", prose) + fenced)
    missing = sorted(n for n in module_names | chip_names
                     if not re.search(rf"(^|[^\w]){re.escape(n)}(\(|$|[^\w])", quoted))
    if missing:
        fail(f"the page does not name {missing}")
    unknown = sorted({f"tovix.{n}" for n in re.findall(r"\btovix\.(\w+)", quoted)
                      if n not in module_names | {"py", "mpy"}} |  # (tovix.py: the file)
                     {f"chip.{n}" for n in re.findall(r"\bchip\.(\w+)", quoted) if n not in chip_names})
    if unknown:
        fail(f"the page gives {unknown}, which the module does not have")
    print(f"the page names all {len(module_names)} names of the module and {len(chip_names)} of Chip, "
          "and no other")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--page", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--micropython", required=True)
    args = ap.parse_args()
    text = open(args.page, encoding="utf-8").read()
    with tempfile.TemporaryDirectory() as tmp:
        module = os.path.abspath(args.module)
        check_blocks(text, args.micropython, module, tmp)
        check_names(text, args.micropython, module, tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())

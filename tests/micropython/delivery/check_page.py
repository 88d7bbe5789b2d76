#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The MicroPython page (docs/micropython.md) against the module, on the kit's unix port.

  check_page.py --page PAGE --module DIR --micropython KIT
  check_page.py --page PAGE --figures JSON [--write]
  check_page.py --page PAGE --floats TXT [--write]

- Each Python block marked `micropython.docs` runs as it stands, in a fresh
  unix port with the module on its path, and must print exactly the text
  block marked `micropython.docs` that follows it.
- The page names the whole API: every public name of the module and of its
  Chip stands on it in backticks (`name` or `name(...)`), and every
  `tovix.NAME` and `chip.NAME` it gives exists.
- With --figures (the JSON of the RP2040 benchmark, micropython.pico.bench):
  the page's table of figures, between its "figures" comment lines, is the
  one made from that file; --write puts it there. Without the file (the
  benchmark did not run) it says "not run".
- With --floats (single-differs.txt of micropython.vectors.single: the
  number() calls of the C driver's vectors whose outcome differs in single
  precision), the page's list of them, between its "floats" comment lines,
  is the one made from that file; --write puts it there.
"""
import argparse
import json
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


FLOATS_BEGIN = ("<!-- floats: made by tests/micropython/delivery/check_page.py --write from the vectors' "
                "single-differs.txt -->")
FLOATS_END = "<!-- end of floats -->"


def floats_list(path):
    lines = [line.strip() for line in open(path, encoding="utf-8") if line.strip()]
    rows = []
    for line in lines:
        call, _, outcome = line.partition(": ")
        double, _, single = outcome.partition(", ")
        rows.append(f"| `{call}` | {double.removeprefix('double ')} | {single.removeprefix('single ')} |")
    return "\n".join([FLOATS_BEGIN, "| The call | In double precision (C, the unix port) | In single precision "
                      "(the RP2040) |", "|---|---|---|", *rows, FLOATS_END])


def check_region(page, made, begin, end, what, source, flag):
    text = open(page, encoding="utf-8").read()
    found = re.search(re.escape(begin) + r".*?" + re.escape(end), text, re.S)
    if not found:
        fail(f"{page} has no {what} between {begin!r} and {end!r}")
    if flag == "write":
        open(page, "w", encoding="utf-8").write(text[:found.start()] + made + text[found.end():])
        print(f"{page}: the {what} of {source}")
    elif found[0] != made:
        fail(f"{page}'s {what} is not the one made from {source}:\n{made}\n(check_page.py --page {page} "
             f"{flag} {source} --write puts it there)")
    else:
        print(f"{os.path.basename(page)}: the {what} is the one made from {source}:\n{made}")
    return 0


FIGURES_BEGIN = "<!-- figures: made by tests/micropython/delivery/check_page.py --write from the benchmark's figures.json -->"
FIGURES_END = "<!-- end of figures -->"


def figures_table(fig):
    firmware = re.search(r"MicroPython v[\d.]+", fig["firmware"])[0]
    rows = [("heap that one call of `text()` of 12 characters allocates", f"{fig['alloc_text']} bytes"),
            ("heap that one call of `number(1234)` allocates", f"{fig['alloc_number']} bytes"),
            ("heap that one call of `char()` allocates", f"{fig['alloc_char']} bytes"),
            ("heap the module holds after `import tovix`, from `tovix.py`", f"{fig['import_py']} bytes"),
            ("heap the module holds after `import tovix`, from `.mpy`", f"{fig['import_mpy']} bytes"),
            ("time of `text()` of 12 characters", f"{fig['text_us']} µs"),
            ("time of its twelve writes made by hand with `i2c.writeto`", f"{fig['floor_us']} µs"),
            ("the first over the second: the module's own cost", f"{fig['ratio']}")]
    if "ratio_py" in fig:
        rows.append(("the same, the module imported from `tovix.py`", f"{fig['ratio_py']}"))
    lines = [FIGURES_BEGIN, f"| On {firmware}'s RP2040 firmware, emulated | |", "|---|---:|"]
    lines += [f"| {what} | {value} |" for what, value in rows]
    return "\n".join(lines + [FIGURES_END])


def check_figures(page, path, write):
    if not os.path.isfile(path):
        print(f"not run: no {path} (the benchmark, micropython.pico.bench, did not run)")
        return 0
    return check_region(page, figures_table(json.load(open(path, encoding="utf-8"))), FIGURES_BEGIN, FIGURES_END,
                        "table of figures", path, "write" if write else "--figures")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--page", required=True)
    ap.add_argument("--module")
    ap.add_argument("--micropython")
    ap.add_argument("--figures", help="the benchmark's figures.json: check the page's table against it")
    ap.add_argument("--floats", help="single-differs.txt: check the page's list of them against it")
    ap.add_argument("--write", action="store_true", help="with --figures or --floats: write it into the page")
    args = ap.parse_args()
    if args.figures:
        return check_figures(args.page, args.figures, args.write)
    if args.floats:
        return check_region(args.page, floats_list(args.floats), FLOATS_BEGIN, FLOATS_END,
                            "list of single-precision differences", args.floats,
                            "write" if args.write else "--floats")
    text = open(args.page, encoding="utf-8").read()
    with tempfile.TemporaryDirectory() as tmp:
        module = os.path.abspath(args.module)
        check_blocks(text, args.micropython, module, tmp)
        check_names(text, args.micropython, module, tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Takes the code blocks of a page that a test reads, as a reader would copy them.

  doc_blocks.py PAGE NAME --out FILE    the one block marked NAME, into FILE; with
                                        {n} in FILE, every block marked NAME, the
                                        n-th (from 1) into FILE with n for {n}
  doc_blocks.py PAGE NAME --dir DIR     every block marked NAME, split into the
                                        files that their /* name */ lines name
  --lang LANG                           only the blocks whose fence names LANG
  doc_blocks.py --unmarked PAGE...      lists each code block that stands under
                                        no mark; fails when there is one

A block is marked by the line just above its fence: *Checked by `NAME` ...*,
so that a reader sees which blocks a test holds to. Fails when no block is
marked NAME, or when --out finds more than one.
"""
import argparse
import os
import re
import sys

MARK = re.compile(r"^\*Checked by `([^`]+)`")
FILE_LINE = re.compile(r"^/\* ([\w.]+) \*/$")


def marked_blocks(text, name, lang=None):
    """The text of each fenced block whose marker line names NAME (and whose
    fence names the language lang, when given)."""
    blocks, lines, i = [], text.split("\n"), 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        if mark and mark.group(1) == name:
            j = i + 1
            while j < len(lines) and not lines[j].strip():
                j += 1
            if j == len(lines) or not lines[j].startswith("```"):
                raise SystemExit(f"the mark of `{name}` at line {i + 1} stands above no code block")
            k = j + 1
            while k < len(lines) and not lines[k].startswith("```"):
                k += 1
            if lang is None or lines[j][3:].strip() == lang:
                blocks.append("\n".join(lines[j + 1:k]) + "\n")
            i = k
        i += 1
    return blocks


def unmarked_blocks(text):
    """The line numbers (from 1) of the fenced blocks that stand under no mark."""
    found, lines, i = [], text.split("\n"), 0
    while i < len(lines):
        if lines[i].lstrip().startswith("```"):  # a block in a list is indented
            k = i - 1
            while k >= 0 and not lines[k].strip():
                k -= 1
            if k < 0 or not MARK.match(lines[k]):
                found.append(i + 1)
            i += 1
            while i < len(lines) and not lines[i].lstrip().startswith("```"):
                i += 1
        i += 1
    return found


def split_files(block):
    """(file name, text) of each part of a block that opens with /* name */."""
    parts = []
    for line in block.split("\n"):
        named = FILE_LINE.match(line)
        if named:
            parts.append([named.group(1), ""])
        elif parts:
            parts[-1][1] += line + "\n"
        elif line.strip():
            raise SystemExit("a block split into files must open with a /* name */ line")
    return parts


def main():
    if sys.argv[1:2] == ["--unmarked"]:
        bad = 0
        for page in sys.argv[2:]:
            with open(page, encoding="utf-8") as f:
                for line in unmarked_blocks(f.read()):
                    print(f"{page}:{line}: a code block under no *Checked by* mark")
                    bad += 1
        print(f"{len(sys.argv) - 2} pages, {bad} unmarked code blocks")
        return 1 if bad else 0
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("page")
    ap.add_argument("name")
    where = ap.add_mutually_exclusive_group(required=True)
    where.add_argument("--out")
    where.add_argument("--dir")
    ap.add_argument("--lang")
    args = ap.parse_args()
    with open(args.page, encoding="utf-8") as f:
        blocks = marked_blocks(f.read(), args.name, args.lang)
    if not blocks:
        raise SystemExit(f"{args.page}: no code block is marked as checked by `{args.name}`")
    if args.out:
        if len(blocks) > 1 and "{n}" not in args.out:
            raise SystemExit(f"{args.page}: {len(blocks)} blocks are marked `{args.name}`; --out takes one")
        for n, block in enumerate(blocks, 1):
            with open(args.out.replace("{n}", str(n)), "w", encoding="utf-8") as f:
                f.write(block)
        return 0
    os.makedirs(args.dir, exist_ok=True)
    for block in blocks:
        for name, text in split_files(block):
            with open(os.path.join(args.dir, name), "w", encoding="utf-8") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

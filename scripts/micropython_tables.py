#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Writes the tables of the MicroPython module (tools/micropython/tovix.py)
from where each fact is stated once: the chip's registers, commands, limits
and character table from the driver's headers, the version from tovix.h, the
messages from the tools' request checks and the CPython package (their printf
formats as Python % formats). Only the block between the module's TABLES
marks is rewritten; mip installs the file as it is in the repository, so the
block is committed.

  scripts/micropython_tables.py            rewrite the block
  scripts/micropython_tables.py --check    exit 1 when the committed block differs

Fails, naming the source, when a source no longer holds what is read from it.
"""
import argparse
import difflib
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODULE = "tools/micropython/tovix.py"
BEGIN = "# BEGIN TABLES: made by scripts/micropython_tables.py from the C sources; do not edit.\n"
END = "# END TABLES\n"

# (the module's name, the header, the macro): the chip's facts as the driver states them.
DEFINES = [
    ("POSITIONS", "tovix/tovix.h", "TOVIX_DIGIT_NUM"),
    ("_CHAR_NONE", "tovix/tovix.h", "TOVIX_CHAR_NONE"),
    ("_REG_CMD", "tovix/tovix_regs.h", "TOVIX_REG_CMD"),
    ("_REG_FLASH_TIME", "tovix/tovix_regs.h", "TOVIX_REG_FLASH_TIME"),
    ("_REG_DISP_CTRL", "tovix/tovix_regs.h", "TOVIX_REG_DISP_CTRL"),
    ("_REG_FLASH_CTRL", "tovix/tovix_regs.h", "TOVIX_REG_FLASH_CTRL"),
    ("_REG_DISPBUF", "tovix/tovix_regs.h", "TOVIX_REG_DISPBUF"),
    ("_CMD_SEG_OFF", "tovix/tovix_regs.h", "TOVIX_CMD_SEG_OFF"),
    ("_CMD_SEG_ON", "tovix/tovix_regs.h", "TOVIX_CMD_SEG_ON"),
    ("_CMD_CHAR", "tovix/tovix_regs.h", "TOVIX_CMD_CHAR"),
    ("_CHAR_DP", "tovix/tovix_regs.h", "TOVIX_CHAR_DP"),
    ("_CHAR_FLASH", "tovix/tovix_regs.h", "TOVIX_CHAR_FLASH"),
    ("_CMD_RESET", "tovix/tovix_regs.h", "TOVIX_CMD_RESET"),
    ("_CMD_TEST", "tovix/tovix_regs.h", "TOVIX_CMD_TEST"),
    ("_CMD_SHIFT", "tovix/tovix_regs.h", "TOVIX_CMD_SHIFT"),
    ("_CMD_SHIFT_BACK", "tovix/tovix_regs.h", "TOVIX_CMD_SHIFT_BACK"),
    ("_SHIFT_CYCLIC", "tovix/tovix_regs.h", "TOVIX_SHIFT_CYCLIC"),
    ("_CMD_90", "tovix/tovix_regs.h", "TOVIX_CMD_90"),
    ("_KEY_STATUS", "tovix/tovix_regs.h", "TOVIX_KEY_STATUS"),
    ("_KEY_VAL", "tovix/tovix_regs.h", "TOVIX_KEY_VAL"),
    ("_KEY_REPEAT", "tovix/tovix_regs.h", "TOVIX_KEY_REPEAT"),
    ("_KEY_FUNKEY", "tovix/tovix_regs.h", "TOVIX_KEY_FUNKEY"),
    ("_KEY_EVENT", "tovix/tovix_regs.h", "TOVIX_KEY_EVENT"),
    ("_FLASH_CODE_MAX", "tovix/tovix_regs.h", "TOVIX_FLASH_CODE_MAX"),
    ("_FLASH_UP1_MS", "tovix/tovix_regs.h", "TOVIX_FLASH_UP1_MS"),
    ("_FLASH_STEP_MS", "tovix/tovix.h", "TOVIX_FLASH_STEP_MS"),
    ("_SEG_NUM", "tovix/tovix.h", "TOVIX_SEG_NUM"),
    ("_DIGIT_MAX", "tovix/tovix.h", "TOVIX_DIGIT_MAX"),
    ("_CMD90_MAX", "tovix/tovix.h", "TOVIX_CMD90_MAX"),
    ("_KEY_REPORT_LEN", "tovix/tovix.h", "TOVIX_KEY_REPORT_LEN"),
    ("_ADDR_MIN", "tovix/tovix.h", "TOVIX_ADDR_MIN"),
    ("_ADDR_MAX", "tovix/tovix.h", "TOVIX_ADDR_MAX"),
    ("_TEXT_DIGITS_MAX", "tovix/tovix_text.c", "TOVIX_TEXT_DIGITS_MAX"),
    ("_TEXT_SHOWN_MAX", "tools/common/text.h", "TEXT_SHOWN_MAX"),
]

# (the module's name, the source, a piece of the one string literal meant):
# the messages, as tovixctl and the CPython package word them.
MESSAGES = [
    ("_M_NEGATIVE", "tools/common/request.c", "%s %s: must not be negative"),
    ("_M_RANGE", "tools/common/request.c", "%s %s: must be %lu to %lu"),
    ("_M_RANGE_HEX0", "tools/common/request.c", "%s %s: must be 0 to 0x%lx"),
    ("_M_RANGE_HEX", "tools/common/request.c", "%s %s: must be 0x%02lx to"),
    ("_M_NUMBER_NEGATIVE", "tools/common/request.c", "number %s: must not be negative"),
    ("_M_NUMBER_FIT", "tools/common/request.c", "number %s: does not fit"),
    ("_M_CHAR", "tools/common/request.c", "character %s: not on the display"),
    ("_M_TEXT_FIT", "tools/common/request.c", "does not fit in positions"),
    ("_M_REFUSED", "tools/common/request.c", "%s: refused\""),
    ("_M_CHAR_NAME", "tools/common/text.c", "\"'%c'\""),
    ("_M_CHAR_POINT", "tools/common/text.c", "U+%04X"),
    ("_M_CHAR_BYTE", "tools/common/text.c", "\\\\x%02x"),
    ("_M_MORE", "tools/common/text.c", "\"...\""),
    ("_M_NOT_INT", "tools/python/src/_tovix.c", ": must be an int, not"),
    ("_M_POSITIONS", "tools/python/src/_tovix.c", "positions: must be an iterable"),
    ("_M_CLOSED", "tools/python/src/_tovix.c", '"the chip is closed"'),
    ("_M_TEXT_TYPE", "tools/python/src/_tovix.c", "text: must be a str"),
    ("_M_TEXT_NULL", "tools/python/src/_tovix.c", "text: embedded null character"),
    ("_M_CHAR_TYPE", "tools/python/src/_tovix.c", "char: must be a str"),
    ("_M_ONE_CHAR", "tools/python/src/_tovix.c", "must be one character"),
    ("_M_RAW", "tools/python/src/_tovix.c", "raw: %zd bytes from position"),
    ("_M_WIDTH_ZERO", "tools/python/src/_tovix.c", "width 0: must be 1 to"),
    ("_M_VALUE_TYPE", "tools/python/src/_tovix.c", "value: must be an int or a float"),
    ("_M_FRAME", "tools/python/src/_tovix.c", "the text has %zu frames"),
    ("_M_DELAY", "tools/python/tovix/__init__.py", "delay {delay}: must not be negative"),
    ("_M_TIMEOUT", "tools/python/tovix/__init__.py", "timeout {timeout}: must be"),
    ("_M_COUNT", "tools/python/tovix/__init__.py", "count {count}: must be"),
    ("_M_INTERVAL", "tools/python/tovix/__init__.py", "interval {interval}: must be"),
]


class Missing(Exception):
    """A source no longer holds what the tables are made from."""


def read(rel):
    try:
        return (ROOT / rel).read_text(encoding="utf-8")
    except OSError as e:
        raise Missing(f"{rel}: {e.strerror}") from None


def define(rel, macro):
    found = re.findall(rf"^#define {macro}\s+\(?(0x[0-9A-Fa-f]+|\d+)U?\)?\s*(?:/[*/].*)?$", read(rel), re.M)
    if len(found) != 1:
        raise Missing(f"{rel}: no single numeric #define {macro}")
    return int(found[0], 0)


def c_literals(text):
    """The string literals of C source, adjacent ones joined, as written
    (escapes kept); comments and character constants skipped."""
    out = []
    joining = False
    for m in re.finditer(r'/\*.*?\*/|//[^\n]*|\'(?:\\.|[^\'\\])*\'|"((?:\\.|[^"\\\n])*)"|(\s+)|.', text, re.S):
        if m.group(1) is not None:
            if joining:
                out[-1] += m.group(1)
            else:
                out.append(m.group(1))
            joining = True
        elif m.group(2) is None:
            joining = False
    return out


def py_literals(text):
    """The f-strings of Python source, as written."""
    return re.findall(r'\bf"((?:\\.|[^"\\\n])*)"', text)


def unescape_c(lit):
    return re.sub(r'\\(["\\\'])', r"\1", lit)


def printf_to_python(fmt):
    """A C printf format as a Python % format: integers as %d (%x in hex, with
    their flags and width), strings and characters as %s."""

    def conv(m):
        flags, width, _precision, _length, kind = m.groups()
        if kind == "%":
            return "%%"
        if kind in "sc":
            return "%s"
        if kind in "xX":
            return f"%{flags}{width}{kind}"
        if kind in "diu":
            return f"%{flags}{width}d"
        raise Missing(f"a conversion %{kind} the module has no form for: {fmt}")

    return re.sub(r"%([-+ #0]*)(\d*)(?:\.(\d+))?(hh|h|ll|l|z|j|t)?([diouxXcs%])", conv, fmt)


def fstring_to_python(text):
    if re.search(r"\{[^}]*[^\w}][^}]*\}", text):
        raise Missing(f"an f-string field that is more than a name: {text}")
    return re.sub(r"\{\w+\}", "%s", text.replace("%", "%%"))


def message(rel, piece):
    source = read(rel)
    if rel.endswith(".py"):
        found = [fstring_to_python(s) for s in py_literals(source) if piece in s]
    else:
        # Matched with its quotes, so that a piece may be anchored at either end.
        found = [printf_to_python(unescape_c(s)) for s in c_literals(source) if piece in f'"{s}"']
    # The same message may stand in several places, but it must read the same.
    if len(set(found)) != 1:
        raise Missing(f"{rel}: {len(set(found))} different string literals hold {piece!r}, not one")
    return found[0]


def char_table():
    rel = "tovix/tovix_regs.h"
    found = re.findall(r"tovix_char_table\[[^\]]*\]\s*=\s*\"([^\"\\]*)\"", read(rel))
    if len(found) != 1:
        raise Missing(f"{rel}: no single tovix_char_table of plain characters")
    return found[0]


def char_set(table):
    """The characters as request_char_set() lists them, in the order of their
    codes: a run of three or more digits as "0-9", the blank as "space"."""
    by_code = {}
    for c in sorted(set(table), reverse=True):  # the lowest byte of a code wins
        by_code[table.index(c)] = c

    def digit_after(ch, prev):
        return ch is not None and prev is not None and "0" < ch <= "9" and ord(prev) == ord(ch) - 1

    text = ""
    for code in range(len(table)):
        ch = by_code.get(code)
        prev = by_code.get(code - 1)
        if digit_after(ch, prev) and digit_after(by_code.get(code + 1), ch):
            continue
        if ch == " ":
            text += ", space"
        else:
            text += ("-" if digit_after(ch, prev) else " " if text else "") + ch
    return text


def version():
    """tovix.h's version in Python's form, as tools/python/setup.py spells it."""
    parts = {p: define("tovix/tovix.h", f"TOVIX_VERSION_{p}") for p in ("MAJOR", "MINOR", "PATCH", "DEV")}
    release = f"{parts['MAJOR']}.{parts['MINOR']}.{parts['PATCH']}"
    return f"{release}.dev{parts['DEV']}" if parts["DEV"] else release


def int32_limit():
    """The bound that tovix_text_double() refuses a scaled value at."""
    rel = "tovix/tovix_text.c"
    found = re.findall(r"scaled >= (\d+)\.0\)", read(rel))
    if len(found) != 1:
        raise Missing(f"{rel}: no single 'scaled >= N.0' bound")
    return int(found[0])


def tables():
    table = char_table()
    values = {name: define(rel, macro) for name, rel, macro in DEFINES}
    if len(table) != values["_CHAR_NONE"]:
        raise Missing(f"tovix/tovix_regs.h: the character table has {len(table)} codes, "
                      f"TOVIX_CHAR_NONE says {values['_CHAR_NONE']}")
    if " " not in table:
        raise Missing("tovix/tovix_regs.h: the character table has no blank")
    if len(set(table)) != len(table):
        raise Missing("tovix/tovix_regs.h: a character stands twice in the character table "
                      "(the driver's lookup never reaches the second code)")
    lines = [f"__version__ = {json.dumps(version())}",
             f"POSITIONS = const({values.pop('POSITIONS')})",
             "# The chip's character codes: the index of a character in _CHARS.",
             f"_CHARS = {json.dumps(table)}",
             f"_CHAR_SET = {json.dumps(char_set(table))}",
             f"_BLANK = const({table.index(' ')})"]
    for name, rel, macro in DEFINES[1:]:
        value = values[name]
        hexa = re.search(rf"#define {macro}\s+0x", read(rel)) is not None
        lines.append(f"{name} = const(0x{value:02X})" if hexa else f"{name} = const({value})")
    lines.append(f"_INT32_LIMIT = {int32_limit()}")
    # The messages in one string, each named by its line's index (_msg() takes
    # it apart): one object on the heap, where a name and a string each would
    # cost a board more than the text itself.
    texts = [message(rel, piece) for _, rel, piece in MESSAGES]
    for text in texts:
        if "\n" in text:
            raise Missing(f"a message of more than one line: {text!r}")
    lines.append(f"_MESSAGES = {json.dumps(chr(10).join(texts))}")
    for index, (name, _, _) in enumerate(MESSAGES):
        lines.append(f"{name} = const({index})")
    return "".join(line + "\n" for line in lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when the committed tables differ")
    args = parser.parse_args()
    path = ROOT / MODULE
    text = path.read_text(encoding="utf-8")
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        print(f"{MODULE}: no single block between {BEGIN.strip()!r} and {END.strip()!r}", file=sys.stderr)
        return 2
    head, rest = text.split(BEGIN)
    old, tail = rest.split(END)
    try:
        new = tables()
    except Missing as e:
        print(f"micropython_tables: {e}", file=sys.stderr)
        return 2
    if old == new:
        print(f"{MODULE}: tables up to date")
        return 0
    if args.check:
        sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), new.splitlines(True),
                                                   f"{MODULE} (committed)", f"{MODULE} (from the sources)"))
        print(f"{MODULE}: the tables differ from the sources; run scripts/micropython_tables.py", file=sys.stderr)
        return 1
    path.write_text(head + BEGIN + new + END + tail, encoding="utf-8")
    print(f"{MODULE}: tables rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Two checks of the C driver's vectors for the MicroPython module, in CPython.

``cpython.py package VECTORS``: the vectors are what the CPython package does.
Every vector without a failing write is replayed on the package's dry run
(tovix must import as the package: PYTHONPATH): the same writes, the same
refusal (type and message), the same result.

``cpython.py single VECTORS [OUT]``: the list of number() calls whose outcome
differs in single precision is right. Each float's steps are worked out here
afresh, in double precision and with every result rounded to a 32-bit float
(the value read from its text as a single-precision port reads it, correctly
rounded), and held to the file's scaled values and flags. Prints the calls
that differ, one a line, and writes those lines to OUT when given (for a page
that names them).
"""
import json
import math
import struct
import sys
from fractions import Fraction

POSITIONS = 12
INT32_LIMIT = 2147483648


def vectors(path):
    """The vectors of the file, and its closing line."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            vec = json.loads(line)
            if "end" in vec:
                if vec["end"] != len(out):
                    sys.exit(f"{path}: {len(out)} vectors, its last line says {vec['end']}")
                return out, vec
            out.append(vec)
    sys.exit(f"{path}: no closing line")


def value(v):
    if isinstance(v, dict):
        if "float" in v:
            return float(v["float"])
        if "bytes" in v:
            return bytes.fromhex(v["bytes"])
        if "bytearray" in v:
            return bytearray.fromhex(v["bytearray"])
        if "set" in v:
            return {value(x) for x in v["set"]}
    if isinstance(v, list):
        return [value(x) for x in v]
    return v


def call_text(vec):
    parts = [repr(value(a)) for a in vec["args"]]
    parts += [f"{k}={value(v)!r}" for k, v in vec["kwargs"].items()]
    return f"{vec['call']}({', '.join(parts)})"


# ---- package ----

def replay_package(vecs):
    import tovix  # pylint: disable=import-outside-toplevel

    bad = 0
    run = 0
    for vec in vecs:
        if "fail" in vec:
            continue  # a dry run has no bus to fail
        run += 1
        args = [value(a) for a in vec["args"]]
        kwargs = {k: value(v) for k, v in vec["kwargs"].items()}
        got = None
        result = None
        try:
            if vec["call"] == "Chip":
                tovix.Chip(dry_run=True, **kwargs)
            elif vec["call"] in ("frames", "char_set"):
                result = getattr(tovix, vec["call"])(*args, **kwargs)
            else:
                chip = tovix.Chip(dry_run=True, address=vec.get("address", 0x24))
                result = getattr(chip, vec["call"])(*args, **kwargs)
        except Exception as e:  # pylint: disable=broad-except
            got = e
        want = [(r, bytes.fromhex(d)) for r, d in vec["writes"]]
        problems = []
        if "raises" in vec:
            kind, msg = vec["raises"]
            if got is None or type(got).__name__ != kind or str(got) != msg:
                problems.append(f"raised {got!r}, not {kind}({msg!r})")
        elif got is not None:
            problems.append(f"raised {got!r}")
        elif vec["call"] in ("frames", "char_set", "probe"):
            if result != vec["returns"]:
                problems.append(f"returned {result!r}, not {vec['returns']!r}")
        elif vec["call"] != "Chip":
            writes = [(w.register, bytes(w.data)) for w in result]
            if writes != want:
                problems.append(f"writes {writes}, not {want}")
        if problems:
            bad += 1
            print(f"vector {vec['id']}: {call_text(vec)}: {'; '.join(problems)}")
    print(f"{run} vectors on the CPython package's dry run: "
          + ("all equal" if bad == 0 else f"{bad} differ"))
    return bad


# ---- single ----

def to_single(x):
    """x rounded to the nearest 32-bit float (ties to even); past the largest, infinity."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def single_bits(f):
    return struct.unpack("<I", struct.pack("<f", f))[0]


def read_single(text):
    """The 32-bit float nearest the decimal text (ties to even), as a correctly
    rounding parser reads it: from the double's rounding and its neighbours,
    the one nearest the exact value."""
    x = float(text)
    if not math.isfinite(x):
        return x
    exact = Fraction(text)
    near = to_single(x)
    if math.isinf(near):
        return near
    bits = single_bits(near)
    best = None
    for b in (bits - 1, bits, bits + 1):
        if b < 0 or (b & 0x7F800000) == 0x7F800000:
            continue
        c = struct.unpack("<f", struct.pack("<I", b))[0]
        key = (abs(Fraction(c) - exact), b & 1)
        if best is None or key < best[0]:
            best = (key, c)
    return best[1]


def scaled(x, decimals, rnd):
    """number()'s steps: x times 10 decimals times, each result rounded by rnd;
    'negative' below -0.5, + 0.5, 'fit' from 2^31, else cut toward 0."""
    if math.isnan(x):
        return "nan"
    s = x
    for _ in range(decimals):
        s = rnd(s * 10.0)
    if s <= -0.5:
        return "negative"
    s = rnd(s + 0.5)
    if s >= INT32_LIMIT:
        return "fit"
    return int(s)


def outcome(how, decimals, field):
    """What the display shows of a scaled value: its digits, or a refusal."""
    if isinstance(how, str):
        return how
    digits = max(decimals + 1, len(str(how)))
    return "fit" if digits > field else how


def shown(how, decimals):
    if isinstance(how, str):
        return f"refused ({'does not fit' if how == 'fit' else how})"
    text = str(how).rjust(decimals + 1, "0")
    return text[:len(text) - decimals] + ("." + text[len(text) - decimals:] if decimals else "")


def check_single(vecs, end, out=None):
    bad = 0
    flagged = []
    table = []
    for vec in vecs:
        if "scaled" not in vec:
            continue
        v = vec["args"][0] if vec["args"] else vec["kwargs"]["value"]
        text = v["float"]
        kw = vec["kwargs"]
        decimals = kw.get("decimals", vec["args"][1] if len(vec["args"]) > 1 else 0)
        pos = kw.get("pos", vec["args"][2] if len(vec["args"]) > 2 else 0)
        width = kw.get("width", vec["args"][3] if len(vec["args"]) > 3 else None)
        field = width if width is not None else POSITIONS - pos
        x = float(text)
        problems = []
        if text != "nan" and (repr(x) != text or struct.pack(">d", x).hex() != v["d"]
                              or struct.pack(">f", read_single(text)).hex() != v["f"]):
            problems.append(f"the float {text}: repr {x!r}, bits {struct.pack('>d', x).hex()}, "
                            f"single {struct.pack('>f', read_single(text)).hex()}")
        d = scaled(x, decimals, lambda s: s)
        f = scaled(read_single(text), decimals, to_single)
        if {"d": d, "f": f} != vec["scaled"]:
            problems.append(f"scaled {{'d': {d!r}, 'f': {f!r}}}, the file {vec['scaled']}")
        differs = outcome(d, decimals, field) != outcome(f, decimals, field)
        if differs != vec["differs"] or differs != ("single" in vec):
            problems.append(f"differs in single precision: {differs}, the file's flag {vec['differs']}")
        if differs and "fail" not in vec:
            flagged.append(vec["id"])
            table.append(f"  {call_text(vec)}: double {shown(outcome(d, decimals, field), decimals)}, "
                         f"single {shown(outcome(f, decimals, field), decimals)}")
        if problems:
            bad += 1
            print(f"vector {vec['id']}: {call_text(vec)}: {'; '.join(problems)}")
    if flagged != end["single_differs"]:
        bad += 1
        print(f"the file lists {end['single_differs']} as differing in single precision, not {flagged}")
    print(f"{len(flagged)} calls of number() with a float differ in single precision:")
    print("\n".join(table))
    if out is not None:
        with open(out, "w", encoding="utf-8") as f:
            f.write("".join(line.strip() + "\n" for line in table))
    print("single precision: " + ("the list is right" if bad == 0 else f"{bad} faults"))
    return bad


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("package", "single"):
        sys.exit("usage: cpython.py package VECTORS.jsonl | single VECTORS.jsonl [OUT]")
    vecs, end = vectors(sys.argv[2])
    if sys.argv[1] == "package":
        bad = replay_package(vecs)
    else:
        bad = check_single(vecs, end, sys.argv[3] if len(sys.argv) == 4 else None)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()

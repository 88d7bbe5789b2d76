# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Replays the C driver's vectors through the MicroPython module, on the port
it runs on: each call on a chip over tovix.Recorder(), with the vector's write
failing where it says, must make the same writes and raise the same error
(type and message; for a bus failure BusError with the errno and the address),
with nothing written after it. Prints one line a mismatch and a summary.

    micropython replay.py VECTORS.jsonl [--only float]

--only float takes number() of a float alone. On a port whose floats are
single precision, the vectors flagged as differing there are held to their
single-precision outcome, and a message shows a float as the port's str()
shows it. Elsewhere (an import from a board's REPL): main(["VECTORS.jsonl"]).
"""
import binascii
import json
import struct
import sys

import tovix

ADDRESS = 0x24
# A double holds 2^24 + 1; a single-precision float rounds it to 2^24.
SINGLE = float("16777217") == 16777216.0


def _float(v):
    """A float argument from its text, with the bits the port must read it as."""
    x = float(v["float"])
    if v["float"] != "nan":
        bits = binascii.hexlify(struct.pack(">f" if SINGLE else ">d", x)).decode()
        if bits != v["f" if SINGLE else "d"]:
            raise ValueError("the port reads %s as %s, not %s" % (v["float"], bits, v["f" if SINGLE else "d"]))
    return x


def _value(v):
    if isinstance(v, dict):
        if "float" in v:
            return _float(v)
        if "bytes" in v:
            return binascii.unhexlify(v["bytes"])
        if "bytearray" in v:
            return bytearray(binascii.unhexlify(v["bytearray"]))
        if "set" in v:
            return set(_value(x) for x in v["set"])
    if isinstance(v, list):
        return [_value(x) for x in v]
    return v


def _call_text(vec):
    parts = [repr(_value(a)) for a in vec["args"]]
    for k in sorted(vec["kwargs"]):
        parts.append("%s=%r" % (k, _value(vec["kwargs"][k])))
    return "%s(%s)" % (vec["call"], ", ".join(parts))


def _writes_text(writes):
    return "[" + ", ".join("%02x:%s" % (r, binascii.hexlify(d).decode()) for r, d in writes) + "]"


def _shown_float(vec, msg):
    """The message as this port shows the float value: its str() in place of
    the double's repr."""
    for a in vec["args"][:1] + [vec["kwargs"].get("value")]:
        if isinstance(a, dict) and "float" in a:
            return msg.replace(" %s:" % a["float"], " %s:" % str(float(a["float"])), 1)
    return msg


def check(vec):
    """What differs between the vector and the module, or None."""
    expect = vec["single"] if SINGLE and vec.get("differs") else vec
    address = vec.get("address", ADDRESS)
    rec = tovix.Recorder()
    try:
        args = [_value(a) for a in vec["args"]]
        kwargs = {}
        for k in vec["kwargs"]:
            kwargs[k] = _value(vec["kwargs"][k])
    except ValueError as e:
        return "argument: %s" % e.args[0]
    fn = vec["call"]
    got = None
    ret = None
    try:
        if fn == "Chip":
            tovix.Chip(rec, *args, **kwargs)
        elif fn in ("frames", "char_set"):
            ret = getattr(tovix, fn)(*args, **kwargs)
        else:
            chip = tovix.Chip(rec, address)
            if "fail" in vec:
                rec.fail(vec["fail"][0], vec["fail"][1])
            ret = getattr(chip, fn)(*args, **kwargs)
    except Exception as e:  # noqa: BLE001 - every exception is compared
        got = e
    problems = []
    writes = [(r, bytes(d)) for r, d in rec.writes]
    want = [(w[0], binascii.unhexlify(w[1])) for w in expect["writes"]]
    if writes != want:
        problems.append("writes %s, not %s" % (_writes_text(writes), _writes_text(want)))
    raises = expect.get("raises")
    if raises is None:
        if got is not None:
            problems.append("raised %s %r" % (type(got).__name__, got.args))
        elif fn != "Chip" and ret != expect.get("returns"):
            problems.append("returned %r, not %r" % (ret, expect.get("returns")))
    elif raises[0] == "BusError":
        if not isinstance(got, tovix.BusError) or not isinstance(got, OSError):
            problems.append("raised %r, not BusError" % (got,))
        elif got.errno != raises[1] or got.address != address:
            problems.append("BusError errno %r address %r, not errno %d address %d"
                            % (got.errno, got.address, raises[1], address))
    else:
        msg = _shown_float(vec, raises[1]) if SINGLE else raises[1]
        if got is None:
            problems.append("raised nothing, not %s %r" % (raises[0], msg))
        else:
            text = got.args[0] if got.args else ""
            if type(got).__name__ != raises[0] or text != msg:
                problems.append("raised %s %r, not %s %r" % (type(got).__name__, text, raises[0], msg))
    if not problems:
        return None
    return "; ".join(problems)


def main(argv):
    """Replays the vectors of the file argv names; the count of mismatches."""
    only = None
    paths = []
    i = 0
    while i < len(argv):
        if argv[i] == "--only":
            only = argv[i + 1]
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    if len(paths) != 1 or only not in (None, "float"):
        print("usage: replay.py VECTORS.jsonl [--only float]")
        return 1
    seen = 0
    run = 0
    bad = 0
    flagged = []
    end = None
    with open(paths[0]) as f:
        for line in f:
            vec = json.loads(line)
            if "end" in vec:
                end = vec
                break
            seen += 1
            if vec.get("differs") and "fail" not in vec:
                flagged.append(vec["id"])
            if only == "float" and "scaled" not in vec:
                continue
            run += 1
            problem = check(vec)
            if problem is not None:
                bad += 1
                print("vector %d: %s: %s" % (vec["id"], _call_text(vec), problem))
    if end is None or end["end"] != seen:
        print("%s: cut short after %d vectors" % (paths[0], seen))
        return bad + 1
    if end["version"] != tovix.__version__ or end["positions"] != tovix.POSITIONS:
        print("the vectors are of tovix %s with %d positions, the module %s with %d"
              % (end["version"], end["positions"], tovix.__version__, tovix.POSITIONS))
        bad += 1
    if flagged != end["single_differs"]:
        print("the file's list of vectors that differ in single precision is not its flags")
        bad += 1
    how = "single" if SINGLE else "double"
    if bad == 0:
        print("%d vectors: all equal (%s precision; %d differ in single precision)"
              % (run, how, len(flagged)))
    else:
        print("%d vectors: %d differ (%s precision)" % (run, bad, how))
    return bad


if __name__ == "__main__":
    sys.exit(1 if main(sys.argv[1:]) else 0)

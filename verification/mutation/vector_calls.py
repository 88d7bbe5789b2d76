#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Which of the C driver's vectors call which function of the MicroPython
module, for verification/mutation/mutate_python.py: a mutant inside a
function can only change a vector's outcome if the vector calls that
function (until it does, the mutant runs as the module does), so only those
vectors are replayed against it.

  vector_calls.py MODULE_DIR REPLAY_DIR VECTORS.jsonl OUT.json

Runs replay.py's check() on each vector under CPython, with a stand-in for
MicroPython's micropython module (const), and records the first line of each
function of the module that the vector calls: OUT.json maps that line to the
vectors' ids. Only the choice of vectors is CPython's; every verdict is the
unix port's.
"""
import json
import os
import sys
import tempfile


def main():
    module_dir, replay_dir, vectors, out = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as shim:
        with open(os.path.join(shim, "micropython.py"), "w", encoding="utf-8") as f:
            f.write("def const(x):\n    return x\n")
        sys.path[:0] = [module_dir, replay_dir, shim]
        import replay  # noqa: E402 (imports the module from module_dir)
        target = os.path.realpath(replay.tovix.__file__)
        calls = {}
        current = set()

        def profile(frame, event, _arg):
            if event == "call" and os.path.realpath(frame.f_code.co_filename) == target:
                current.add(frame.f_code.co_firstlineno)

        for line in open(vectors, encoding="utf-8"):
            vec = json.loads(line)
            if "end" in vec:
                break
            current.clear()
            sys.setprofile(profile)
            try:
                replay.check(vec)
            except Exception:  # noqa: BLE001 - a CPython difference: the calls made so far count
                pass
            finally:
                sys.setprofile(None)
            for first in current:
                calls.setdefault(first, []).append(vec["id"])
    with open(out, "w", encoding="utf-8") as f:
        json.dump({str(k): v for k, v in sorted(calls.items())}, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The cost of the Python binding: a dry-run chip.text("12.34") from Python,
the same work in C (bench_text.c), and a Python method that does nothing.
The binding's own cost is the Python call less the C work; the aim is at most
4 times the empty method. Times (best of five) move with the machine's load;
instruction counts from valgrind's callgrind do not, and the ratio is taken
from them. A benchmark: it prints, it does not pass or fail."""
import argparse
import re
import shutil
import subprocess
import sys
import timeit

import tovix


class Empty:
    def method(self) -> None:
        pass


def best(stmt: str, env: dict, number: int = 200000) -> float:
    """The best of five runs, in ns a call."""
    return min(timeit.repeat(stmt, globals=env, number=number, repeat=5)) / number * 1e9


def instructions(cmd: list[str]) -> int:
    """Instructions a command runs, as callgrind counts them."""
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *cmd],
                         capture_output=True, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def per_call(make_cmd, low: int = 2000, high: int = 4000) -> float:
    """Instructions a call: the difference of two runs, low and high calls."""
    return (instructions(make_cmd(high)) - instructions(make_cmd(low))) / (high - low)


def python_loop(setup: str, stmt: str):
    return lambda n: [sys.executable, "-c", f"{setup}\nfor _ in range({n}): {stmt}"]


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--c-bench", required=True, help="the C side, tovix_text_bench")
    args = ap.parse_args()
    c = dict(line.split() for line in subprocess.run([args.c_bench], check=True, capture_output=True,
                                                     text=True).stdout.splitlines())
    c_ns = float(c["c_checked_text_ns"])
    with tovix.Chip(dry_run=True) as chip:
        py_ns = best('chip.text("12.34")', {"chip": chip})
    empty_ns = best("e.method()", {"e": Empty()})
    binding = py_ns - c_ns
    print(f"Python chip.text('12.34'), dry run:       {py_ns:8.1f} ns")
    print(f"C, the same check and writes:            {c_ns:8.1f} ns "
          f"(the driver's call alone: {float(c['c_driver_text_ns']):.1f} ns)")
    print(f"Python method that does nothing:         {empty_ns:8.1f} ns")
    print(f"binding's own cost: {binding:.1f} ns = {binding / empty_ns:.1f} x the empty method")
    if shutil.which("valgrind") is None:
        print("(no valgrind: no instruction counts)")
        return
    py_i = per_call(python_loop("import tovix\nchip = tovix.Chip(dry_run=True)", 'chip.text("12.34")'))
    c_i = per_call(lambda n: [args.c_bench, str(n)])
    empty_i = per_call(python_loop("class E:\n    def m(self): pass\ne = E()", "e.m()"))
    print(f"instructions a call: Python {py_i:.0f}, C {c_i:.0f}, empty method {empty_i:.0f}")
    print(f"binding's own cost: {py_i - c_i:.0f} instructions = {(py_i - c_i) / empty_i:.1f} x the "
          "empty method (aim: at most 4)")


if __name__ == "__main__":
    main()

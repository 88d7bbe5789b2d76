#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Size and stack report of the driver linked alone for one core; fails over budget.

Linked text counts what the link kept of the driver, not of the stub platform: the
driver's functions, its character table and any compiler runtime helper.
Stack is the worst chain of static frames from each public operation down to
the platform (the platform's own frames and the user's key callback excluded),
read from gcc's -fcallgraph-info=su graph.
"""
import argparse
import glob
import re
import subprocess
import sys

PLATFORM = {"tovix_plfm_init", "tovix_plfm_i2c_write", "tovix_plfm_deinit"}


def tool(name, *args):
    return subprocess.run(["arm-none-eabi-" + name, *args], check=True, capture_output=True,
                          text=True).stdout


def symbols(path):
    """(name, size, type) of each sized symbol in path."""
    out = []
    for line in tool("nm", "-S", "--size-sort", path).splitlines():
        parts = line.split()
        if len(parts) == 4:
            out.append((parts[3], int(parts[1], 16), parts[2]))
    return out


def data_bss(path):
    data = bss = 0
    for line in tool("size", "-A", path).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1].isdigit():
            if parts[0].startswith(".data"):
                data += int(parts[1])
            elif parts[0].startswith(".bss"):
                bss += int(parts[1])
    return data, bss


def call_graph(objdir):
    frames, edges = {}, {}
    for path in glob.glob(objdir + "/*.ci"):
        text = open(path, encoding="utf-8").read()
        for title, label in re.findall(r'node: \{ title: "([^"]+)" label: "([^"]+)"', text):
            name = title.split(":")[-1]
            match = re.search(r"(\d+) bytes", label)
            frames[name] = int(match.group(1)) if match else 0
        for src, dst in re.findall(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"', text):
            edges.setdefault(src.split(":")[-1], []).append(dst.split(":")[-1])
    return frames, edges


def deepest(name, frames, edges, seen=()):
    """(bytes, chain) of the deepest path from name; unknown callees cost 0."""
    if name in seen:
        sys.exit(f"recursion through {name}: no bounded stack")
    best = (0, [])
    for callee in edges.get(name, []):
        if callee in frames and callee not in PLATFORM:
            best = max(best, deepest(callee, frames, edges, seen + (name,)))
    return frames.get(name, 0) + best[0], [name] + best[1]


def read_budgets(path, name):
    for line in open(path, encoding="utf-8"):
        fields = line.split("#")[0].split()
        if fields and fields[0] == name:
            return dict(zip(("text", "data", "bss", "stack"), map(int, fields[1:5])))
    return None


def main():
    ap = argparse.ArgumentParser()
    for opt in ("--name", "--elf", "--lib", "--objdir", "--budgets"):
        ap.add_argument(opt, required=True)
    args = ap.parse_args()

    own = {n for n, _, _ in symbols(args.lib)}
    public = sorted(n for n, _, t in symbols(args.lib) if t == "T")
    # Counted: the driver's own symbols and the compiler runtime helpers it
    # pulled in; everything else in the image is the stub platform.
    kept = [(n, s, t) for n, s, t in symbols(args.elf) if n in own or n.startswith("__")]
    helpers = sorted(n for n, _, _ in kept if n not in own)
    text = sum(s for _, s, t in kept if t.lower() in "tr")
    data, bss = data_bss(args.lib)
    undefined = {u for u in tool("nm", "-u", args.lib).split() if u != "U" and not u.endswith(":")}
    foreign = sorted(u for u in undefined if u not in PLATFORM and not u.startswith("__"))
    runtime = sorted(u for u in undefined if u.startswith("__"))

    frames, edges = call_graph(args.objdir)
    stacks = {op: deepest(op, frames, edges) for op in public}
    worst_op = max(stacks, key=lambda op: stacks[op][0])

    sizes = {n: s for n, s, _ in kept}
    print(f"## {args.name}\n")
    print("| operation | code bytes | stack bytes (chain) |")
    print("|---|---:|---|")
    for op in public:
        depth, chain = stacks[op]
        print(f"| `{op}` | {sizes.get(op, 0)} | {depth} ({' > '.join(chain)}) |")
    print(f"\nlinked text {text} bytes (helpers and table included), data {data}, bss {bss}; "
          f"deepest stack {stacks[worst_op][0]} bytes ({worst_op})")
    print(f"runtime helpers needed: {', '.join(runtime + helpers) or 'none'}")

    failures = []
    if foreign:
        failures.append(f"driver needs symbols beyond the platform: {', '.join(foreign)}")
    budget = read_budgets(args.budgets, args.name)
    if budget is None:
        failures.append(f"no budget for {args.name} in {args.budgets}")
    else:
        print(f"budget: text {budget['text']}, data {budget['data']}, bss {budget['bss']}, "
              f"stack {budget['stack']}")
        measured = {"text": text, "data": data, "bss": bss, "stack": stacks[worst_op][0]}
        failures += [f"{k} {measured[k]} over budget {budget[k]}" for k in budget
                     if measured[k] > budget[k]]
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

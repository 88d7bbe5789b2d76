#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Size and stack of the driver on one target, against its budgets; and the
stack measured on a target against the static figure.

  report.py cost  --name N --budgets F --objdir D [--stem S] (--elf E --lib L --tools P | --sdcc)
  report.py stack --objdir D --tools P --measured F
  report.py port  --name N --port P --budgets F --tools P --objects O...

cost: linked text counts what the link kept of the driver (the object of
tovix.c; --stem names another source of the library), not of the stub
platform: its functions, its character table and any runtime helper. Data and
bss are the driver's own. Stack is the worst chain of static frames (the
compiler's -fstack-usage) from each public operation down to the platform,
whose frames are not counted; the calls come from the objects' relocations.
SDCC reports no stack: there the sizes come from the driver object's symbol
table. Fails on a budget overrun, on data or bss over budget, on any runtime
helper the budget does not allow (never a divide), and on any symbol the
driver needs beyond the platform.

port: the code of an SDK port (its objects' text and read-only data) on one
core, against the budget line port:<port> <core>. Fails over budget, and on
any data or bss: a port keeps its state in the caller's handle.

stack: the "stack <operation> <bytes>" lines a conformance run printed (its
depth measured by painting the stack) beside the static chain of the same
program, the recording platform included. Fails when a measured depth exceeds
its static chain.
"""
import argparse
import glob
import os
import re
import subprocess
import sys

PLATFORM = {"tovix_plfm_init", "tovix_plfm_i2c_write", "tovix_plfm_deinit"}
RAM_SECTIONS = (".data", ".sdata", ".tdata")
ZERO_SECTIONS = (".bss", ".sbss", ".tbss", "COMMON")
# Relocations that call or jump to a function (a tail jump counts as a call:
# an upper bound). Address-of relocations are left out: taking a handler's
# address does not call it.
CALL_RELOCS = re.compile(r"R_(ARM_(THM_)?(CALL|JUMP24|JUMP11|PC22)|RISCV_(CALL|CALL_PLT|JAL)|"
                         r"AVR_(CALL|13_PCREL))$")
DIVIDE = re.compile(r"div|mod", re.I)


def tool(prefix, name, *args):
    return subprocess.run([prefix + name, *args], check=True, capture_output=True,
                          text=True).stdout


def symbols(prefix, path):
    """(name, size, type) of each sized symbol in path."""
    out = []
    for line in tool(prefix, "nm", "-S", "--size-sort", path).splitlines():
        parts = line.split()
        if len(parts) == 4:
            out.append((parts[3], int(parts[1], 16), parts[2]))
    return out


def section_sizes(prefix, path, ram_rodata):
    """Data and bss bytes of the sections in path (an object or an archive)."""
    data = bss = 0
    ram = RAM_SECTIONS + ((".rodata",) if ram_rodata else ())
    for line in tool(prefix, "size", "-A", path).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1].isdigit():
            if parts[0].startswith(ram):
                data += int(parts[1])
            elif parts[0].startswith(ZERO_SECTIONS):
                bss += int(parts[1])
    return data, bss


def files_of(objdir, pattern, stem):
    """The files under objdir matching pattern, of the source named stem (tovix for tovix.c;
    the library's other sources, such as tovix_text.c, are measured on their own)."""
    return sorted(p for p in glob.glob(os.path.join(objdir, "**", pattern), recursive=True)
                  if stem is None or os.path.basename(p).split(".")[0] == stem)


def call_graph(prefix, objdir, stem=None):
    """Static frame of each function (.su files) and its callees (relocations)."""
    frames, edges = {}, {}
    for path in files_of(objdir, "*.su", stem):
        for line in open(path, encoding="utf-8"):
            fields = line.split("\t")
            if len(fields) >= 2:
                frames[fields[0].split(":")[-1]] = int(fields[1])
    objects = [p for p in files_of(objdir, "*.o*", stem) if p.endswith((".o", ".obj"))]
    for path in objects:
        caller = None
        for line in tool(prefix, "objdump", "-r", path).splitlines():
            head = re.match(r"RELOCATION RECORDS FOR \[\.(?:rela?)?\.?text\.([^\]]+)\]", line)
            if head:
                caller = head.group(1)
                continue
            parts = line.split()
            if caller and len(parts) >= 3 and CALL_RELOCS.match(parts[1]):
                callee = re.sub(r"^\.text\.", "", re.split(r"[+-]0x", parts[2])[0])
                if callee != caller:
                    edges.setdefault(caller, set()).add(callee)
    return frames, edges


def deepest(name, frames, edges, skip=frozenset(), seen=()):
    """(bytes, chain) of the deepest path from name; unknown callees cost 0."""
    if name in seen:
        sys.exit(f"recursion through {name}: no bounded stack")
    best = (0, [])
    for callee in sorted(edges.get(name, ())):
        if callee in frames and callee not in skip:
            best = max(best, deepest(callee, frames, edges, skip, seen + (name,)))
    return frames.get(name, 0) + best[0], [name] + best[1]


def read_budget(path, name):
    """The budgets line of a target: text, data, bss, stack ('-': none) and allowed helpers."""
    for line in open(path, encoding="utf-8"):
        fields = line.split("#")[0].split()
        if fields and fields[0] == name:
            budget = {k: (None if v == "-" else int(v))
                      for k, v in zip(("text", "data", "bss", "stack"), fields[1:5])}
            allowed = set()
            for field in fields[5:]:
                if field.startswith("allow="):
                    allowed.update(h for h in field[6:].split(",") if h)
            return budget, allowed
    return None, set()


def elf_cost(args):
    prefix = args.tools
    objects = [p for p in files_of(args.objdir, "*.o*", args.stem) if p.endswith((".o", ".obj"))]
    if len(objects) != 1:
        sys.exit(f"expected one object of {args.stem} under {args.objdir}, found {objects}")
    lib = objects[0]  # the source's own object, not the whole library
    lib_symbols = symbols(prefix, lib)
    own = {n for n, _, _ in lib_symbols}
    public = sorted(n for n, _, t in lib_symbols if t == "T")
    # Counted: the driver's own symbols and the runtime helpers it pulled in;
    # everything else in the image is the stub platform.
    kept = [(n, s, t) for n, s, t in symbols(prefix, args.elf) if n in own or n.startswith("__")]
    text = sum(s for _, s, t in kept if t.lower() in "tr")
    data, bss = section_sizes(prefix, lib, args.ram_rodata)
    undefined = {u for u in tool(prefix, "nm", "-u", lib).split()
                 if u != "U" and not u.endswith(":")}
    frames, edges = call_graph(prefix, args.objdir, args.stem)
    stacks = {op: deepest(op, frames, edges, PLATFORM) for op in public}
    sizes = {n: s for n, s, _ in kept}
    rows = [(op, sizes.get(op, 0), stacks[op]) for op in public]
    return rows, text, data, bss, undefined


def sdcc_cost(args):
    """Sizes from the driver object's symbol table: SDCC links only whole programs."""
    sym = files_of(args.objdir, "*.sym", args.stem)
    if len(sym) != 1:
        sys.exit(f"expected one .sym file of the driver under {args.objdir}, found {sym}")
    text_areas = {"CSEG", "CODE", "CONST", "HOME", "GSINIT", "GSFINAL", "XINIT", "INITIALIZER"}
    data_areas = {"DSEG", "ISEG", "OSEG", "PSEG", "XSEG", "XISEG", "DATA", "INITIALIZED", "IDATA"}
    bss_areas = {"BSEG"}
    text = data = bss = 0
    code_area = None
    functions, undefined = {}, set()
    for line in open(sym[0], encoding="utf-8", errors="replace"):
        area = re.match(r"\s+([0-9A-F]+) (\w+)\s+size\s+([0-9A-F]+)", line)
        if area:
            number, name, size = area.group(1), area.group(2), int(area.group(3), 16)
            if name in text_areas:
                text += size
            elif name in data_areas:
                data += size
            elif name in bss_areas:
                bss += size
            if name in ("CSEG", "CODE"):
                code_area = (int(number, 16), size)
            continue
        symbol = re.match(r"\s+([0-9A-F]+)?\s*(\S+)\s+(\*+|[0-9A-F]+)\s+(G?R|GX)\s*$", line)
        if symbol:
            raw = symbol.group(2)
            name = raw[1:]  # SDCC's '_' before each C name
            if symbol.group(4) == "GX":
                undefined.add(name if name in PLATFORM else raw)
            elif symbol.group(1):
                functions[name] = (int(symbol.group(1), 16), int(symbol.group(3), 16),
                                   symbol.group(4))
    # A function's size is the distance to the next symbol in the code area.
    in_code = sorted((addr, name) for name, (area, addr, _) in functions.items()
                     if code_area and area == code_area[0])
    ends = [a for a, _ in in_code[1:]] + [code_area[1] if code_area else 0]
    sizes = {name: end - addr for (addr, name), end in zip(in_code, ends)}
    public = sorted(n for n, (_, _, kind) in functions.items() if kind == "GR" and n in sizes)
    rows = [(op, sizes[op], None) for op in public]
    return rows, text, data, bss, undefined


def cost(args):
    rows, text, data, bss, undefined = sdcc_cost(args) if args.sdcc else elf_cost(args)
    budget, allowed = read_budget(args.budgets, args.name)
    helpers = sorted(u for u in undefined if u.startswith("__") or u in allowed)
    foreign = sorted(u for u in undefined if u not in PLATFORM and u not in helpers)
    with_stack = [r for r in rows if r[2] is not None]
    worst = max(with_stack, key=lambda r: r[2][0]) if with_stack else None

    print(f"## {args.name}\n")
    print("| operation | code bytes | stack bytes (chain) |")
    print("|---|---:|---|")
    for op, size, stack in rows:
        shown = f"{stack[0]} ({' > '.join(stack[1])})" if stack else "not reported"
        print(f"| `{op}` | {size} | {shown} |")
    if args.facts:  # each operation's figures, for the pages that state them (tests/doc_facts.py)
        with open(args.facts, "w", encoding="utf-8") as f:
            for op, size, stack in rows:
                f.write(f"footprint {args.name} {op} code={size}\n")
                if stack:
                    f.write(f"footprint {args.name} {op} stack={stack[0]}\n")
    deepest_text = f"{worst[2][0]} bytes ({worst[0]})" if worst else "not reported"
    print(f"\nlinked text {text} bytes (helpers and table included), data {data}, bss {bss}; "
          f"deepest stack {deepest_text}")
    print(f"runtime helpers needed: {', '.join(helpers) or 'none'}")

    failures = []
    if foreign:
        failures.append(f"driver needs symbols beyond the platform: {', '.join(foreign)}")
    if budget is None:
        failures.append(f"no budget for {args.name} in {args.budgets}")
    else:
        shown = ", ".join(f"{k} {'-' if v is None else v}" for k, v in budget.items())
        print(f"budget: {shown}; helpers allowed: {', '.join(sorted(allowed)) or 'none'}")
        measured = {"text": text, "data": data, "bss": bss,
                    "stack": worst[2][0] if worst else None}
        for key, limit in budget.items():
            if limit is not None and (measured[key] is None or measured[key] > limit):
                failures.append(f"{key} {measured[key]} over budget {limit}")
            elif limit is not None and measured[key] < limit:
                # The pages state the budgets as the sizes: a budget is what was measured.
                failures.append(f"{key} {measured[key]} under budget {limit}: set the budget to "
                                f"{measured[key]} (the pages that state it follow: docs.facts)")
        for helper in helpers:
            if helper not in allowed or DIVIDE.search(helper):
                failures.append(f"runtime helper {helper} needed")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


def port(args):
    text = data = bss = 0
    calls = set()
    for obj in args.objects:
        for line in tool(args.tools, "size", "-A", obj).splitlines()[2:]:
            parts = line.split()
            if len(parts) < 2 or not parts[1].isdigit():
                continue
            name, size = parts[0], int(parts[1])
            if name.startswith((".text", ".rodata", ".srodata")):
                text += size
            elif name.startswith(RAM_SECTIONS):
                data += size
            elif name.startswith(ZERO_SECTIONS):
                bss += size
        calls |= {u for u in tool(args.tools, "nm", "-u", obj).split() if u != "U"}
    budget = None
    for line in open(args.budgets, encoding="utf-8"):
        fields = line.split("#")[0].split()
        if len(fields) >= 3 and fields[0] == f"port:{args.port}" and fields[1] == args.name:
            budget = int(fields[2])
    print(f"## port {args.port} on {args.name}\n")
    print(f"port text {text} bytes, data {data}, bss {bss}; budget {budget}")
    print(f"port calls: {', '.join(sorted(calls))}")
    failures = []
    if budget is None:
        failures.append(f"no budget port:{args.port} {args.name} in {args.budgets}")
    elif text > budget:
        failures.append(f"port {args.port}: text {text} over budget {budget}")
    elif text < budget:
        failures.append(f"port {args.port}: text {text} under budget {budget}: set the budget to {text} "
                        "(the pages that state it follow: docs.facts)")
    if data or bss:
        failures.append(f"port {args.port}: data {data}, bss {bss}: a port keeps no state of its own")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


def stack(args):
    measured = {}
    for line in open(args.measured, encoding="utf-8", errors="replace"):
        match = re.match(r"stack (\w+) (\d+)", line.strip())
        if match:
            measured[match.group(1)] = int(match.group(2))
    if not measured:
        print(f"no stack lines in {args.measured}")
        return 1
    frames, edges = call_graph(args.tools, args.objdir)
    print("| operation | measured | static chain (recording platform included) |")
    print("|---|---:|---|")
    failures = []
    for op, depth in measured.items():
        static, chain = deepest(op, frames, edges)
        print(f"| `{op}` | {depth} | {static} ({' > '.join(chain)}) |")
        if depth > static:
            failures.append(f"{op}: measured {depth} bytes, over its static chain of {static}")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    c = sub.add_parser("cost")
    for opt in ("--name", "--budgets", "--objdir"):
        c.add_argument(opt, required=True)
    c.add_argument("--elf")
    c.add_argument("--lib", help="the library (its objects are found under --objdir)")
    c.add_argument("--stem", default="tovix", help="the source measured: tovix for tovix.c")
    c.add_argument("--tools", default="")
    c.add_argument("--sdcc", action="store_true")
    c.add_argument("--facts", help="write each operation's code and stack bytes here, as SOURCE=VALUE lines")
    c.add_argument("--ram-rodata", action="store_true",
                   help="read-only data is copied to RAM on this target (AVR)")
    p = sub.add_parser("port")
    for opt in ("--name", "--port", "--budgets"):
        p.add_argument(opt, required=True)
    p.add_argument("--tools", default="")
    p.add_argument("--objects", nargs="+", required=True)
    s = sub.add_parser("stack")
    for opt in ("--objdir", "--measured"):
        s.add_argument(opt, required=True)
    s.add_argument("--tools", default="")
    args = ap.parse_args()
    return {"cost": cost, "port": port, "stack": stack}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())

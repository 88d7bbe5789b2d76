#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Mutation gate: does the test suite notice a wrong byte, or a wrong error code?

Makes every single-point mutant of each group of files (the driver,
tovix/tovix.c and its register map tovix/tovix_regs.h; the text helpers,
tovix/tovix_text.c; each port's layer
sources, as ports/ports.txt names them), builds each and runs the CTest
entries labelled mutation.<group> against it. A mutant is killed when an
entry fails, crashes or times out. It survives when all pass: then no test checks what that line does. A
mutant that does not compile is not counted.

  verification/mutation/mutate.py [--jobs N] [--list] [--only SUBSTRING] [GROUP ...]

Operators: integer constants to 0 and +-1, masks to their neighbours; + and -,
| & ^, << and >> swapped within their families; relational operators to their
neighbours; && and || swapped; each operand of a condition and each whole
condition forced to 0 and 1; each statement deleted; each returned value
replaced by 0 and by -2.

Survivors that cannot change behaviour are listed, with the reason, in
verification/mutation/equivalents.txt, keyed by function, original line and mutated line.
Fails on a survivor not listed there; warns about a listed mutant that no
longer exists.

Verdicts are kept in a cache (TOVIX_MUTATION_CACHE, by default
~/.cache/tovix/mutation; --no-cache runs every mutant) and one is reused only
when everything it depends on is byte-identical. Its key is the mutated file
as the mutant has it, and the group's key: every file the group's programs are
built from (the sources and libraries of the target mutation_<group>, and
every header its objects included, from the build's own dependency records),
every build command (the flags), the compilers' and tools' versions, each
entry's command with the files it names (and the Python files beside a
script and in tests/, which such a script imports), and this script. The
gate prints what each group's key covers and how many verdicts it reused.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

# The project's folder: the nearest one above this file that holds tovix/tovix.h.
ROOT = str(next(p for p in Path(__file__).resolve().parents if (p / "tovix" / "tovix.h").is_file()))
EQUIVALENTS = os.path.join(ROOT, "verification", "mutation", "equivalents.txt")
WORK = os.path.join(ROOT, "build-mutation")
# The groups: the driver, and each port of ports/ports.txt with layer sources.
# A group's entries are the CTest entries labelled mutation.<group>, and the
# target mutation_<group> builds the programs they run (tovix_mutation_entries()
# in tests/CMakeLists.txt declares both). The driver's leave out what cannot notice a
# driver change or repeats an entry kept: each catalogue test alone (the whole
# program runs them all), the filtered run, the listing, the matcher's own
# tests, the package test, and the emulated runs (the host runner runs the same
# checks on the same source). A port's are its layer's host test, and whatever
# else reaches the layer (for Linux, the tool's table of command lines).
DRIVER = ["tovix/tovix.c", "tovix/tovix_regs.h"]
# The text helpers beside the driver, with their own test program.
TEXT = ["tovix/tovix_text.c"]


def read_groups():
    """Group name -> the files it mutates."""
    groups = {"driver": DRIVER, "text": TEXT}
    with open(os.path.join(ROOT, "ports", "ports.txt"), encoding="utf-8") as f:
        for line in f:
            if re.match(r"[a-z]", line):
                name, _where, *sources = line.split()
                if sources != ["-"]:
                    groups[name] = [f"ports/{name}/{source}" for source in sources]
    return groups


GROUPS = read_groups()
ALL_FILES = [f for files in GROUPS.values() for f in files]
TIMEOUT_S = 20
CACHE = os.environ.get("TOVIX_MUTATION_CACHE") or os.path.join(os.path.expanduser("~"), ".cache", "tovix",
                                                                  "mutation")
# A group whose entries take milliseconds: a mutant that loops is given up on sooner.
GROUP_TIMEOUT_S = {"text": 3}

TOKEN = re.compile(r"""
    (?P<comment>/\*.*?\*/|//[^\n]*)
  | (?P<string>"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')
  | (?P<number>0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*)
  | (?P<name>[A-Za-z_]\w*)
  | (?P<op><<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^!~<>=?:;,.(){}\[\]])
  | (?P<space>\s+)
""", re.S | re.X)

# Returned names whose value a replacement would only spell out.
SAME_VALUE = {"TOVIX_ERR_PARAM": "-2", "NULL": "0", "0U": "0"}
SWAPS = {"+": ["-"], "-": ["+"], "|": ["&", "^"], "&": ["|", "^"], "^": ["|", "&"],
         "<<": [">>"], ">>": ["<<"], "<": ["<="], "<=": ["<"], ">": [">="], ">=": [">"],
         "==": ["!="], "!=": ["=="], "&&": ["||"], "||": ["&&"]}


class Tok:
    def __init__(self, kind, text, start):
        self.kind, self.text, self.start, self.end = kind, text, start, start + len(text)


def tokens(src):
    out = []
    for m in TOKEN.finditer(src):
        kind = m.lastgroup
        if kind not in ("space", "comment"):
            out.append(Tok(kind, m.group(), m.start()))
    return out


def functions(src, toks):
    """(name, body start, body end) of each function definition."""
    out, depth, i = [], 0, 0
    while i < len(toks):
        t = toks[i]
        if t.text == "{":
            if depth == 0 and i > 0 and toks[i - 1].text == ")":
                j, level = i - 1, 0  # back to the '(' of the parameter list
                while j >= 0:
                    level += {")": 1, "(": -1}.get(toks[j].text, 0)
                    if level == 0:
                        break
                    j -= 1
                name = toks[j - 1].text
                start, level = t.start, 0
                for k in range(i, len(toks)):
                    level += {"{": 1, "}": -1}.get(toks[k].text, 0)
                    if level == 0:
                        out.append((name, start, toks[k].end))
                        i = k
                        break
            depth = 0
        i += 1
    return out


def function_at(funcs, pos):
    for name, start, end in funcs:
        if start <= pos < end:
            return name
    return "(file scope)"


def preprocessor_spans(src):
    return [(m.start(), m.end()) for m in re.finditer(r"^#.*$", src, re.M)]


def constant_variants(text):
    """0, +1, -1 and, for a mask, its neighbours (one bit more or fewer)."""
    suffix = re.search(r"[uUlL]*$", text).group()
    body = text[: len(text) - len(suffix)]
    value = int(body, 16) if body.lower().startswith("0x") else int(body)
    out = {0, value + 1, value - 1}
    if body.lower().startswith("0x") and value > 1:
        out |= {value >> 1, value << 1}
        if value & (value + 1) == 0:  # a low mask 0..01..1
            out.add((value << 1) | 1)
    out.discard(value)
    fmt = (lambda v: f"0x{v:02X}") if body.lower().startswith("0x") else str
    return [f"{'(' if v < 0 else ''}{fmt(v) if v >= 0 else v}{suffix}{')' if v < 0 else ''}"
            for v in sorted(out)]


def condition_spans(toks):
    """(open index, close index) of the parentheses of each if/while condition."""
    out = []
    for i, t in enumerate(toks):
        if t.text in ("if", "while") and i + 1 < len(toks) and toks[i + 1].text == "(":
            level = 0
            for k in range(i + 1, len(toks)):
                level += {"(": 1, ")": -1}.get(toks[k].text, 0)
                if level == 0:
                    out.append((i + 1, k))
                    break
    return out


def ternary_spans(toks):
    """(first, last) token index of the condition before each '?'."""
    out = []
    for i, t in enumerate(toks):
        if t.text == "?":
            level, j = 0, i - 1
            while j >= 0:
                level += {")": 1, "(": -1}.get(toks[j].text, 0)
                if level < 0 or (level == 0 and toks[j].text in (",", "=", "return")):
                    break
                j -= 1
            out.append((j + 1, i - 1))
    return out


def operands(toks, lo, hi):
    """Token ranges of the top-level operands of && and || between lo and hi."""
    parts, level, first = [], 0, lo
    for k in range(lo, hi):
        level += {"(": 1, ")": -1}.get(toks[k].text, 0)
        if level == 0 and toks[k].text in ("&&", "||"):
            parts.append((first, k - 1))
            first = k + 1
    parts.append((first, hi - 1))
    return parts if len(parts) > 1 else []


def mutants(src):
    """(start, end, replacement, operator) of each single-point change."""
    toks = tokens(src)
    funcs = functions(src, toks)
    pre = preprocessor_spans(src)
    out = []

    def in_function(tok):
        return function_at(funcs, tok.start) != "(file scope)"

    def in_define(tok):
        return any(s <= tok.start < e and src[s:e].startswith("#define") for s, e in pre)

    for i, t in enumerate(toks):
        if t.kind == "number" and (in_function(t) or in_define(t)):
            for v in constant_variants(t.text):
                out.append((t.start, t.end, v, "constant"))
        if t.kind == "op" and t.text in SWAPS and in_function(t):
            prev = toks[i - 1] if i else None
            binary = prev is not None and (prev.kind in ("name", "number") or prev.text in (")", "]"))
            if binary:
                for v in SWAPS[t.text]:
                    out.append((t.start, t.end, v, "operator"))
    for lo, hi in condition_spans(toks):
        start, end = toks[lo + 1].start, toks[hi - 1].end
        for v in ("1", "0"):
            out.append((start, end, v, "condition"))
        for a, b in operands(toks, lo + 1, hi):
            for v in ("1", "0"):
                out.append((toks[a].start, toks[b].end, v, "operand"))
    for a, b in ternary_spans(toks):
        for v in ("1", "0"):
            out.append((toks[a].start, toks[b].end, v, "condition"))
    # Statements inside function bodies: from a ';', '{' or '}' to the next ';'
    # at the same parenthesis level. Declarations and returns are deleted too:
    # where that does not compile, the mutant is not counted.
    level = 0
    for i, t in enumerate(toks):
        level += {"(": 1, ")": -1}.get(t.text, 0)
        if t.text == ";" and level == 0 and in_function(t):
            j = i - 1
            while j >= 0 and toks[j].text not in (";", "{", "}"):
                j -= 1
            first = toks[j + 1]
            if first.text in ("return",) and toks[j + 2].text != ";":
                value = src[toks[j + 2].start:toks[i - 1].end]
                for v in ("0", "-2"):
                    if SAME_VALUE.get(value) != v:  # not a mutant: the same value by name
                        out.append((toks[j + 2].start, toks[i - 1].end, v, "return"))
            if first.text not in ("else",):
                out.append((first.start, t.end, ";", "delete"))
    return out, funcs


def line_of(src, pos):
    return src.count("\n", 0, pos) + 1


def line_text(src, pos):
    a = src.rfind("\n", 0, pos) + 1
    b = src.find("\n", pos)
    return src[a: b if b >= 0 else len(src)]


def describe(src, funcs, m):
    """Key (function, original line, mutated line) and where it is."""
    start, end, repl, _ = m
    mutated = src[:start] + repl + src[end:]
    a = src.rfind("\n", 0, start) + 1
    orig_line = line_text(src, start).strip()
    new_line = line_text(mutated, a).strip() if mutated[a:].strip() else ""
    # A change spanning lines: show every line of it.
    if "\n" in src[start:end]:
        orig_line = " ".join(s.strip() for s in src[a: src.find("\n", end)].split("\n"))
        new_line = line_text(mutated, a).strip()
    return (function_at(funcs, start), orig_line, new_line), line_of(src, start)


def read_equivalents(path):
    out, func, pending = {}, None, {}
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            func = line[1:-1]
        elif line.startswith("- "):
            pending = {"orig": line[2:]}
        elif line.startswith("+ "):
            pending["new"] = line[2:]
        elif line.startswith("= "):
            out[(func, pending["orig"], pending["new"])] = line[2:]
    return out


def prepare_worker(n, build_type):
    """A copy of the tracked sources and its own configured build tree."""
    src = os.path.join(WORK, f"w{n}", "src")
    bld = os.path.join(WORK, f"w{n}", "build")
    files = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    for f in files:
        dst = os.path.join(src, f)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if not os.path.exists(dst) or open(os.path.join(ROOT, f), "rb").read() != open(dst, "rb").read():
            shutil.copy2(os.path.join(ROOT, f), dst)
    # Sanitizers turn a mutant's stray write or read into a failure; warnings
    # do not stop a mutant (an unused argument is part of some faults).
    sanitize = "-fsanitize=address,undefined -fno-sanitize-recover=all"
    subprocess.run(["cmake", "-S", src, "-B", bld, "-G", "Ninja", f"-DCMAKE_BUILD_TYPE={build_type}",
                    f"-DCMAKE_C_FLAGS={sanitize}", f"-DCMAKE_CXX_FLAGS={sanitize}",
                    f"-DCMAKE_EXE_LINKER_FLAGS={sanitize}",
                    "-DTOVIX_EMULATOR_TESTS=OFF", "-DTOVIX_WERROR=OFF"], check=True, capture_output=True)
    return src, bld


def group_entries(bld, group):
    """(entries, build targets) of a group: its CTest entries labelled
    mutation.<group>, and mutation_<group>, the target of the programs they run."""
    listing = subprocess.run(["ctest", "--test-dir", bld, "-N", "-L", f"^mutation\\.{group}$",
                              "--show-only=json-v1"], capture_output=True, text=True, check=True)
    entries = [test["name"] for test in json.loads(listing.stdout)["tests"]]
    if not entries:
        raise SystemExit(f"no CTest entry is labelled mutation.{group}")
    return entries, [f"mutation_{group}"]


def group_key(worker, group, programs):
    """The key of everything a group's verdicts depend on but the mutated
    file, and a line saying what it covers. The group's programs must be built."""
    src, bld = worker
    digest, files, tools = hashlib.sha256(), set(), set()

    def norm(text):  # the same wherever the checkout is
        return text.replace(bld, "<build>").replace(src, "<src>").replace(ROOT, "<root>")

    def ninja(*args):
        return subprocess.run(["ninja", "-C", bld, *args], capture_output=True, text=True, check=True).stdout

    target = programs[0]
    inputs = ninja("-t", "inputs", target).split()
    files |= {i for i in inputs if os.path.isabs(i)}
    objects = [i for i in inputs if i.endswith(".o")]
    for line in ninja("-t", "deps", *objects).splitlines() if objects else []:
        if line.startswith("    "):
            files.add(os.path.normpath(os.path.join(bld, line.strip())))
    commands = ninja("-t", "commands", target).splitlines()
    tools |= {c.split()[0] for c in commands if c.split() and os.path.isabs(c.split()[0])}
    listing = subprocess.run(["ctest", "--test-dir", bld, "-N", "-L", f"^mutation\\.{group}$",
                              "--show-only=json-v1"], capture_output=True, text=True, check=True)
    entries = json.loads(listing.stdout)["tests"]
    for test in entries:
        command = test.get("command", [])
        commands.append(" ".join(command))
        for arg in command:
            if os.path.isfile(arg) and not arg.startswith(bld + os.sep):
                files.add(arg)
                if arg.endswith(".py"):  # and what such a script imports
                    for folder in (os.path.dirname(arg), os.path.join(src, "tests")):
                        files |= {os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".py")}
    files.add(os.path.abspath(__file__))
    # In the order of their names as keyed, so that the key is the same wherever the checkout is.
    files = sorted((f for f in files if not f.startswith(bld + os.sep) and os.path.isfile(f)), key=norm)
    for f in files:
        with open(f, "rb") as fh:
            digest.update(norm(f).encode() + b"\0" + hashlib.sha256(fh.read()).digest())
    for c in commands:
        digest.update(norm(c).encode() + b"\n")
    for tool in sorted(tools):
        version = subprocess.run([tool, "--version"], capture_output=True, text=True, timeout=30)
        digest.update(f"{tool}\0{version.stdout}".encode())
    covers = (f"{len(files)} files ({sum(f.startswith(src) for f in files)} of the project's), "
              f"{len(commands)} build and test commands, {len(tools)} tools' versions")
    return digest.hexdigest(), covers


def mutant_key(group_digest, path, text):
    return hashlib.sha256(f"{group_digest}\0{path}\0".encode() + text.encode()).hexdigest()


def load_cache():
    """Key -> verdict, from the cache's file (empty when there is none)."""
    verdicts = {}
    path = os.path.join(CACHE, "verdicts.jsonl")
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    entry = json.loads(line)
                    verdicts[entry["key"]] = entry["verdict"]
                except (ValueError, KeyError):
                    continue  # a line cut short by an interrupted run
    return verdicts


def save_verdicts(verdicts):
    """Writes the cache anew with the verdicts of this run alone: what no run
    can reuse any more does not pile up."""
    os.makedirs(CACHE, exist_ok=True)
    tmp = os.path.join(CACHE, f"verdicts.jsonl.{os.getpid()}")
    with open(tmp, "w", encoding="utf-8") as f:
        for key, verdict in sorted(verdicts.items()):
            f.write(json.dumps({"key": key, "verdict": verdict}) + "\n")
    os.replace(tmp, os.path.join(CACHE, "verdicts.jsonl"))


def run_mutant(worker, entries_of, group, path, text):
    """'killed', 'survived' or 'uncompilable'."""
    src, bld = worker
    entries, targets = entries_of[group]
    for name in ALL_FILES:  # the other files as they are
        shutil.copy2(os.path.join(ROOT, name), os.path.join(src, name))
    with open(os.path.join(src, path), "w", encoding="utf-8") as f:
        f.write(text)
    build = subprocess.run(["cmake", "--build", bld, "--target", *targets], capture_output=True)
    if build.returncode != 0:
        return "uncompilable"
    tests = subprocess.run(["ctest", "--test-dir", bld, "--stop-on-failure", "--timeout",
                            str(GROUP_TIMEOUT_S.get(group, TIMEOUT_S)), "-R", "^(" + "|".join(re.escape(e) for e in entries) + ")$"],
                           capture_output=True, text=True)
    if "Not Run" in tests.stdout:  # a program the group's target does not build
        raise SystemExit(f"an entry of {group} did not run:\n{tests.stdout}")
    if tests.returncode == 0 and f"out of {len(entries)}" in tests.stdout:
        return "survived"
    return "killed"


def report(groups, results, seconds, check_stale):
    """Prints each group's figures, equivalents and survivors; 1 on a survivor."""
    equivalents = read_equivalents(EQUIVALENTS)
    unknown_all, empty = [], []
    for group in groups:
        mine = [r for r in results if r[0][5] == group]
        killed = [r for r in mine if r[1] == "killed"]
        broken = [r for r in mine if r[1] == "uncompilable"]
        alive = [r for r in mine if r[1] == "survived"]
        known = [r for r in alive if r[0][0] in equivalents]
        unknown = [r for r in alive if r[0][0] not in equivalents]
        unknown_all += unknown
        counted = len(killed) + len(alive)
        if not counted:
            empty.append(group)
            print(f"\nFAILED: no mutant of {group} was counted: none compiled and ran its entries")
        print(f"\nmutation report for {group} ({' and '.join(GROUPS[group])})")
        print(f"  mutants:       {len(mine)} ({len(broken)} uncompilable, not counted)")
        print(f"  killed:        {len(killed)} of {counted}")
        print(f"  equivalent:    {len(known)} (listed in verification/mutation/equivalents.txt)")
        print(f"  survivors:     {len(unknown)}")
        for (key, where, op, _, _, _), _ in known:
            print(f"  equivalent {where} {key[0]}: {key[1]}  ->  {key[2]}\n"
                  f"             because {equivalents[key]}")
        for (key, where, op, _, _, _), _ in unknown:
            print(f"  SURVIVED [{op}] {where} in {key[0]}\n"
                  f"      was: {key[1]}\n      now: {key[2]}")
    print(f"\ntime: {seconds:.0f} s")
    if check_stale and groups == list(GROUPS):
        existing = {r[0][0] for r in results}
        for key in equivalents:
            if key not in existing:
                print(f"  warning: listed equivalent no longer exists: [{key[0]}] {key[1]} -> {key[2]}")
    return 1 if unknown_all or empty else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    ap.add_argument("--only", default="", help="run only mutants whose key contains this")
    ap.add_argument("--no-cache", action="store_true", help="run every mutant; keep no verdict")
    ap.add_argument("groups", nargs="*", choices=[[]] + list(GROUPS), metavar="GROUP",
                    help=f"groups to mutate: {', '.join(GROUPS)} (default: all)")
    args = ap.parse_args()
    groups = args.groups or list(GROUPS)

    seen, todo = set(), []
    for group in groups:
        for path in GROUPS[group]:
            src = open(os.path.join(ROOT, path), encoding="utf-8").read()
            found, funcs = mutants(src)
            for m in found:
                text = src[: m[0]] + m[2] + src[m[1]:]
                if text == src or text in seen:
                    continue
                seen.add(text)
                key, line = describe(src, funcs, m)
                if args.only and args.only not in " ".join(key):
                    continue
                todo.append((key, f"{path}:{line}", m[3], text, path, group))
    if args.list:
        for key, where, op, _, _, _ in todo:
            print(f"{where} [{op}] {key[0]}: {key[1]}  ->  {key[2]}")
        print(f"{len(todo)} mutants")
        return 0

    began = time.monotonic()
    workers = [prepare_worker(n, "Release") for n in range(args.jobs)]
    entries_of = {group: group_entries(workers[0][1], group) for group in groups}
    print(f"{len(todo)} mutants of the groups {', '.join(groups)}, {args.jobs} workers")
    for group in groups:
        print(f"  {group}: {' and '.join(GROUPS[group])}; entries run: {', '.join(entries_of[group][0])}")

    # The pristine programs, built: their dependency records make the keys.
    keys, cached, reused = {}, ({} if args.no_cache else load_cache()), {}
    if not args.no_cache:
        for group in groups:
            subprocess.run(["cmake", "--build", workers[0][1], "--target", *entries_of[group][1]],
                           check=True, capture_output=True)
            keys[group], covers = group_key(workers[0], group, entries_of[group][1])
            print(f"  {group}: verdicts keyed {keys[group][:12]} on {covers}, and each mutated file")
        for item in todo:
            key = mutant_key(keys[item[5]], item[4], item[3])
            if key in cached:
                reused[key] = cached[key]
        print(f"verdicts reused from {CACHE}: {len(reused)} of {len(todo)}; {len(todo) - len(reused)} to run",
              flush=True)
    # Each worker has its own tree; the pristine source is restored at the end.
    free = list(workers)
    lock = threading.Lock()

    def job(item):
        if keys:
            key = mutant_key(keys[item[5]], item[4], item[3])
            if key in reused:
                return item, reused[key]
        with lock:
            worker = free.pop()
        try:
            return item, run_mutant(worker, entries_of, item[5], item[4], item[3])
        finally:
            with lock:
                free.append(worker)

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for n, (item, outcome) in enumerate(pool.map(job, todo), 1):
            results.append((item, outcome))
            if n % 50 == 0:
                print(f"  {n}/{len(todo)} done, {time.monotonic() - began:.0f} s", flush=True)
    for worker in workers:
        for name in ALL_FILES:
            shutil.copy2(os.path.join(ROOT, name), os.path.join(worker[0], name))
    if keys:
        verdicts = dict(cached) if args.only or groups != list(GROUPS) else {}
        verdicts.update({mutant_key(keys[item[5]], item[4], item[3]): outcome for item, outcome in results})
        save_verdicts(verdicts)
    print(f"verdicts reused: {len(reused)} of {len(todo)}")

    return report(groups, results, time.monotonic() - began, check_stale=not args.only)


if __name__ == "__main__":
    sys.exit(main())

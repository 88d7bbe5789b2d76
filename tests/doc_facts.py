#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Holds the prose of every page to the code and the build: each name it gives
must exist where it says, each number it states must be its source's, each
list the code defines must be that list.

  doc_facts.py BUILD PAGE...        every check; BUILD is a configured and built
                                    build folder (its tests, labels and targets)
  doc_facts.py --given K=V... PAGE...
                                    the facts that a measuring test gives (the
                                    footprint report, a run on an emulator, a
                                    build with a real SDK): each page's marks
                                    of those sources must say V
  doc_facts.py --typed PAGE...      lists what the pages state by hand

What a page marks, in HTML comments that a reader of the rendered page does
not see (the code blocks, which their own tests read, are left out; so are
CHANGELOG.md's released sections, which keep what was true then):

  N<!--=SOURCE-->         N is SOURCE's value (sources below)
  N<!--typed WHY-->       N is typed by hand, for the reason given
  N<!--held-by TEST-->    the CTest entry TEST, whose command names this page, checks N
  <!--list SOURCE-->...<!--/list-->
                          the backticked names between are exactly SOURCE's
  <!--facts COLUMN: SOURCE; ...-->   (on the line above a table)
                          each row's cell of COLUMN is SOURCE, where {key} is
                          the row's first backticked name (for each of them
                          when there are several: "16 each"); A / B for a cell
                          of two numbers
  <!--facts bus-time-->   (above a table) its clock columns are the row's
                          bytes at 9 bit times each, start and stop one each
  <!--facts held-by TEST-->   (above a table) the CTest entry TEST, whose
                          command names this page, checks the table
  `name`<!--former-->     a name that is gone (a change entry): it must not
                          exist any more
  <!--placeholder NAME--> NAME stands for any name on this page (a port
                          named acme, in an example of adding one)

Without a mark, a size (N bytes, N-byte, a number in a table column of flash,
RAM, code, text or stack) fails. Names in backticks are checked by their kind:
the project's C names and macros (`tovix_...`, `TOVIX_...`, `Tovix...`) must be
in its code, a call's arguments must be its parameters (C: their number), a
path must exist in the tree (from a top folder, or beside the page), a test,
label, gate, target or preset must exist in the build or scripts/check, and
a *Checked by* mark must name one of them. A chip fact or a code given as
`MACRO` (N ...) must be the macro's value; an error table's row (| -N |
`NAME` |) must be the code's; each port's page must list every code of the
port in its error section.
"""
import argparse
import ast
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_DIRS = {".git", "dist", "node_modules", "__pycache__"}
CODE_EXTS = (".c", ".h", ".cpp", ".hpp", ".ino", ".py", ".pyi", ".cmake", ".txt", ".json", ".yml",
             ".yaml", ".in", ".sh", ".mjs", ".ml", ".toml", ".symbols", ".list", ".ld")
WORDS_NUM = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7,
             "eight": 8, "nine": 9, "ten": 10, "eleven": 11, "twelve": 12}
MARK_RE = re.compile(r"<!--(=|typed|list|/list|facts|former|held-by)\s*(.*?)-->", re.S)
NUMBER = r"(?<![\w.])[+-]?\d{1,3}(?:,\d{3})+(?!\d)|(?<![\w.])[+-]?\d+(?:\.\d+)?"
SIZE_COLUMN = re.compile(r"^(?:\S+\s+){0,4}\S*$(?<=.)", re.S)
SIZE_WORD = re.compile(r"flash|\bram\b|\btext\b|stack|\bcode\b", re.I)


class Finding(Exception):
    """A source that cannot give its value."""


# --- the tree -----------------------------------------------------------------------------

class Tree:
    """The project's files and the words its code and build files use."""

    def __init__(self, root):
        self.root = root
        self.files, self.dirs, self.words = set(), set(), set()
        for top, dirs, files in os.walk(root):
            rel = os.path.relpath(top, root)
            dirs[:] = [d for d in dirs if not (d in SKIP_DIRS and (d != "dist" or rel == ".")) and not d.startswith("build")
                       and not os.path.exists(os.path.join(top, d, "CMakeCache.txt"))]
            if rel != ".":
                self.dirs.add(rel.replace(os.sep, "/"))
            for name in files:
                path = name if rel == "." else f"{rel}/{name}".replace(os.sep, "/")
                self.files.add(path)
                if name.endswith(CODE_EXTS) or "." not in name or name == "keywords.txt":
                    try:
                        with open(os.path.join(top, name), encoding="utf-8") as f:
                            self.words.update(re.findall(r"\w+", f.read()))
                    except (UnicodeDecodeError, OSError):
                        pass
        self.archive = not os.path.isdir(os.path.join(root, ".git"))
        # What the build scripts make: their text, and the names they build from ${variables}.
        self.build_text = "\n".join(self.read(p) for p in sorted(self.files)
                                    if p.endswith((".cmake", "CMakeLists.txt", ".py")) or p == "scripts/check")
        # Names a foreach() makes from a literal list: tovix_${target} over fuzz_str fuzz_seq.
        for var, values in re.findall(r"foreach\((\w+)\s+([\w\s-]+?)\)", self.build_text):
            for prefix, suffix in set(re.findall(rf"\b(\w*)\$\{{{var}\}}(\w*)", self.build_text)):
                self.words.update(prefix + v + suffix for v in values.split() if v not in ("IN", "LISTS", "ITEMS"))
        self.made = [re.compile(re.sub(r"\\\$\\\{\w+\\\}", r"\\w+", re.escape(n)) + "$")
                     for n in set(re.findall(r"\b\w*\$\{\w+\}\w*", self.build_text))
                     if len(re.sub(r"^(?:tovix|TOVIX)_|\$\{\w+\}", "", n)) >= 4]
        self.basenames = {p.rsplit("/", 1)[-1] for p in self.files}

    def read(self, rel):
        with open(os.path.join(self.root, rel), encoding="utf-8") as f:
            return f.read()

    def exists(self, rel):
        rel = rel.rstrip("/")
        if rel in self.files or rel in self.dirs:
            return True
        # CPack leaves CI's folder out of the source archive.
        return self.archive and rel.startswith(".ci")

    def glob(self, pattern):
        """The tree's paths matching a pattern of * and <placeholder>."""
        rx = re.compile(re.sub(r"\\\*|<[^>]+>", "[^/]*", re.escape(pattern.rstrip("/"))) + "$")
        return [p for p in self.files | self.dirs if rx.match(p)]


# --- sources ------------------------------------------------------------------------------

class Sources:
    """What the code, the build folder and the committed records say."""

    def __init__(self, tree, build=None):
        self.tree, self.build = tree, build
        self._cache = {}
        self.kitless = set()  # families of entries that this build registers as "not run: no kit"

    def once(self, key, make):
        if key not in self._cache:
            self._cache[key] = make()
        return self._cache[key]

    # the code's own records
    def macros(self):
        def make():
            found = {}
            for path in sorted(self.tree.files):
                if path.endswith(".h") and path.startswith(("tovix/", "ports/", "tools/")):
                    for m in re.finditer(r"^#define\s+(\w+)\s+(.+?)\s*(?:/\*.*)?$", self.tree.read(path), re.M):
                        found.setdefault(m[1], m[2])
            return found
        return self.once("macros", make)

    def macro(self, name, depth=0):
        text = self.macros().get(name)
        if text is None or depth > 5:
            raise Finding(f"no macro {name} in the headers")
        expr = re.sub(r"\(\s*(?:unsigned int|int|uint\d+_t)\s*\)", "", text)
        expr = re.sub(r"\b(0x[0-9A-Fa-f]+|\d+)[uUlL]+\b", r"\1", expr)
        expr = re.sub(r"\b([A-Z_][A-Z0-9_]+)\b", lambda m: str(self.macro(m[1], depth + 1)), expr)
        if not re.fullmatch(r"[\s\d()+\-*/x0-9A-Fa-f<]+", expr):
            raise Finding(f"{name} is not a number ({text})")
        return int(eval(expr))  # pylint: disable=eval-used; digits and operators only

    def version(self):
        major, minor, patch, dev = (self.macro(f"TOVIX_VERSION_{p}") for p in ("MAJOR", "MINOR", "PATCH", "DEV"))
        return major, minor, patch, dev

    def budgets(self):
        def make():
            found = {}
            for line in self.tree.read("verification/footprint/budgets.txt").splitlines():
                fields = line.split("#")[0].split()
                if len(fields) >= 3 and fields[0].startswith("port:"):
                    found[(fields[0], fields[1])] = {"text": int(fields[2])}
                elif len(fields) >= 5:
                    found[fields[0]] = {k: (None if v == "-" else int(v))
                                        for k, v in zip(("text", "data", "bss", "stack"), fields[1:5])}
                    found[fields[0]]["allow"] = [h for f in fields[5:] if f.startswith("allow=")
                                                 for h in f[6:].split(",") if h]
            return found
        return self.once("budgets", make)

    def ports(self):
        return [l.split()[0] for l in self.tree.read("ports/ports.txt").splitlines() if re.match(r"[a-z]", l)]

    def gates(self):
        """scripts/check --list: (gate, lane, what it runs) of each gate."""
        def make():
            out = subprocess.run([os.path.join(self.tree.root, "scripts", "check"), "--list"],
                                 capture_output=True, text=True, check=False)
            if out.returncode:
                raise Finding(f"scripts/check --list failed: {out.stdout}{out.stderr}")
            return [tuple(l.split("\t")) for l in out.stdout.splitlines() if l.strip()]
        return self.once("gates", make)

    def presets(self):
        data = json.loads(self.tree.read("CMakePresets.json"))
        return {p["name"] for kind in ("configurePresets", "buildPresets", "testPresets", "workflowPresets")
                for p in data.get(kind, [])}

    def catalogue(self):
        lines = self.tree.read("tests/catalogue/tovix_test.list").splitlines()
        return sum(1 for l in lines if l.startswith("  ")), sum(1 for l in lines if re.match(r"\w", l))

    # the build folder
    def tests(self):
        def make():
            if not self.build:
                raise Finding("no build folder given: tests, labels and targets are not known")
            out = subprocess.run(["ctest", "--test-dir", self.build, "--show-only=json-v1"],
                                 capture_output=True, text=True, check=True)
            found = {}
            for t in json.loads(out.stdout)["tests"]:
                props = {p["name"]: p["value"] for p in t.get("properties", [])}
                found[t["name"]] = (props.get("LABELS", []), t.get("command", []))
                if "not run: " in " ".join(t.get("command", [])):
                    self.kitless.add(t["name"].split(".")[0])
            return found
        return self.once("tests", make)

    def labels(self):
        return {l for labels, _ in self.tests().values() for l in labels}

    def targets(self):
        def make():
            out = subprocess.run(["cmake", "--build", self.build, "--target", "help"],
                                 capture_output=True, text=True, check=False)
            return {m[1].rsplit("/", 1)[-1] for m in re.finditer(r"^(\S+): (?:phony|CUSTOM_COMMAND)", out.stdout, re.M)}
        return self.once("targets", make)

    def program_output(self, program):
        def make():
            path = os.path.join(self.build, program)
            if not os.path.isfile(path):
                raise Finding(f"{program} is not built in {self.build}")
            return subprocess.run([path], capture_output=True, text=True, check=False).stdout
        return self.once(("run", program), make)

    # values by name: the SOURCE of a mark
    def value(self, source):
        """The value a mark's source gives: an int, a str, or None (the source has none)."""
        words = source.split()
        kind, args = words[0], words[1:]
        budgets = self.budgets()
        if kind == "budget":
            key = (args[0], args[1]) if args[0].startswith("port:") else args[0]
            if key not in budgets:
                raise Finding(f"no budget line {' '.join(args)}")
            if args[0].startswith("port:"):
                return budgets[key]["text"]
            return sum(budgets[key][f] for f in args[1].split("+")) if None not in \
                [budgets[key][f] for f in args[1].split("+")] else None
        if kind == "budgets":  # the number of targets with a budget
            return sum(1 for k in budgets if isinstance(k, str))
        if kind == "macro":
            return self.macro(args[0]) + (int(args[1]) if len(args) > 1 else 0)
        if kind == "version":
            major, minor, patch, dev = self.version()
            form = args[0] if args else "semver"
            release = f"{major}.{minor}.{patch}"
            return {"semver": release + (f"-dev.{dev}" if dev else ""),
                    "python": release + (f".dev{dev}" if dev else ""),
                    "debian": release + (f"~dev{dev}" if dev else ""),
                    "release": release, "major.minor": f"{major}.{minor}"}[form]
        if kind == "catalogue":
            tests, suites = self.catalogue()
            return {"tests": tests, "suites": suites}[args[0]]
        if kind == "conformance":
            m = re.search(r"^(\d+) passed, 0 failed$", self.program_output("tests/conformance/tovix_conformance"), re.M)
            if not m:
                raise Finding("the host conformance run did not pass")
            return int(m[1])
        if kind == "mutants":  # mutants [python]: the C gate's, or the MicroPython module's
            script = "mutate_python.py" if args[:1] == ["python"] else "mutate.py"
            out = subprocess.run([sys.executable, os.path.join(self.tree.root, "verification/mutation", script),
                                  "--list"], capture_output=True, text=True, check=True).stdout
            return int(re.search(r"^(\d+) mutants$", out, re.M)[1])
        if kind == "ports":
            return len(self.ports())
        if kind == "idf-min":
            return re.search(r'idf:\s*">=([\d.]+)"', self.tree.read("ports/esp-idf/idf_component.yml"))[1]
        if kind == "setuptools-min":
            return re.search(r'"setuptools>=([\d.]+)"', self.tree.read("tools/python/pyproject.toml"))[1]
        if kind == "sources":  # the sources of a CMake library: sources FILE TARGET
            text = self.tree.read(args[0])
            m = re.search(rf"add_library\({re.escape(args[1])}\s+\w+\s+(.*?)\)", text, re.S)
            return len(re.findall(r'"[^"]+\.c"', m[1])) if m else None
        if kind == "pyconst":  # a constant of a Python file: pyconst FILE NAME
            return int(re.search(rf"^{args[1]}\s*=\s*(\d+)", self.tree.read(args[0]), re.M)[1])
        if kind == "zero":  # what must be nought: the failures of a run that passed
            return 0
        if kind == "count":  # how many names a list source has
            return len(self.listing(" ".join(args)))
        if kind == "wp-models":
            sys.path.insert(0, os.path.join(self.tree.root, "verification", "proof"))
            import wp_check  # pylint: disable=import-outside-toplevel
            return len(wp_check.MODELS)
        if kind == "chars":  # the character table's bytes, its terminating NUL included
            table = re.search(r'tovix_char_table\[[^]]*\]\s*=\s*"([^"]*)"', self.tree.read("tovix/tovix_regs.h"))
            return len(table[1]) + 1
        raise Finding(f"no source {kind}")

    def listing(self, source):
        """The names a <!--list SOURCE--> must hold."""
        words = source.split()
        kind, args = words[0], words[1:]
        if kind == "examples":  # the files or folders of a folder, without extensions
            folder = args[0].rstrip("/")
            return {p[len(folder) + 1:].split("/")[0] for p in self.tree.files if p.startswith(folder + "/")}
        if kind == "ports":
            return set(self.ports())
        if kind == "labels":
            return {l for l in self.labels() if not l.startswith("mutation.")}
        if kind == "debian-packages":
            return set(re.findall(r"^Package:\s*(\S+)", self.tree.read("debian/control"), re.M))
        if kind == "exported-headers":
            symbols = set(re.findall(r"^ (\w+)@", self.tree.read("debian/libtovix1.symbols"), re.M))
            found = set()
            for path in sorted(self.tree.files):
                if path.endswith(".h") and path.startswith(("tovix/", "ports/")):
                    declared = set(re.findall(r"\bTOVIX_API\b[^;(]*?\b(\w+)\s*\(", self.tree.read(path)))
                    if declared & symbols:
                        found.add(path.rsplit("/", 1)[-1])
            return found
        if kind == "driver-files":  # tovix.c and what it includes from its own folder, all the way down
            found, todo = set(), ["tovix.c"]
            while todo:
                name = todo.pop()
                if name not in found and f"tovix/{name}" in self.tree.files:
                    found.add(name)
                    todo += re.findall(r'^#include "([^"]+)"', self.tree.read(f"tovix/{name}"), re.M)
            return found
        if kind == "doxygen-headers":
            text = self.tree.read("Doxyfile")
            return {p.rsplit("/", 1)[-1] for p in re.search(r"^INPUT\s*=(.*)$", text, re.M)[1].split()
                    if p.endswith(".h")}
        if kind == "python-exceptions":
            found = set(re.findall(r"PyExc_(\w+)", self.tree.read("tools/python/src/_tovix.c")))
            for path in self.tree.files:
                if path.startswith("tools/python/tovix/") and path.endswith(".py"):
                    found |= set(re.findall(r"\braise (\w+)", self.tree.read(path)))
            return found | {"tovix.BusError"}
        if kind == "helpers":  # the runtime helpers a budget allows
            return set(self.budgets()[args[0]]["allow"])
        if kind == "tovixctl-commands":
            table = re.search(r"\bcommands\[\] = \{(.*?)\n\};", self.tree.read("tools/tovixctl/tovixctl.c"), re.S)
            return set(re.findall(r'^\s*\{"([a-z][\w-]*)",', table[1], re.M))
        if kind == "port-errors":  # the codes a port's layer gives: its header's, and errnos of its own
            return self.port_errors(args[0])
        raise Finding(f"no list {kind}")

    def port_errors(self, port):
        """A port's codes: TOVIX_<PORT>_ERR_* and TOVIX_<PORT>_E* of its header with their
        values, or for a port that returns -errno, the errno names its layer gives of its own."""
        c = port.upper().replace("-", "_")
        found = {n: self.macro(n) for n in self.macros() if re.match(rf"TOVIX_{c}_(ERR_\w+|E[A-Z]+)$", n)}
        for path in self.tree.files:
            if path.startswith(f"ports/{port}/tovix_{port.replace('-', '_')}") and path.endswith(".c"):
                text = self.tree.read(path)
                for name in re.findall(r"-(E[A-Z]{2,})\b|open_fail\([^;]*?\b(E[A-Z]{2,})\)", text):
                    name = name[0] or name[1]
                    found.setdefault(f"-{name}", None)
        return found


# --- pages --------------------------------------------------------------------------------

class Page:
    """A page's prose: code blocks blanked (their own tests read them) and, in
    CHANGELOG.md, the released sections left out."""

    def __init__(self, path):
        self.path = path
        self.rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
        with open(path, encoding="utf-8") as f:
            self.raw = f.read()
        lines, fence = self.raw.split("\n"), False
        for i, line in enumerate(lines):
            if line.lstrip().startswith("```"):
                fence = not fence
                lines[i] = ""
            elif fence:
                lines[i] = ""
        if os.path.basename(path) == "CHANGELOG.md":
            for i, line in enumerate(lines):
                if re.match(r"## \[[^\]]+\] - \d{4}-\d\d-\d\d", line):
                    lines = lines[:i]
                    break
        self.lines = lines
        self.text = "\n".join(lines)
        # The text with what stands in backticks blanked: marks written as examples are no marks.
        self.masked = re.sub(r"`[^`\n]+`", lambda m: " " * len(m[0]), self.text)
        # <!--placeholder NAME-->: NAME stands for any name, as in an example of a new port
        self.placeholders = re.findall(r"<!--placeholder (\w+)-->", self.raw)

    def line_of(self, offset):
        return self.text.count("\n", 0, offset) + 1


def tokens(page):
    """(offset, token, text after it) of each backticked name of the page's prose."""
    for m in re.finditer(r"(?<!`)`([^`\n]+)`(?!`)", page.text):
        yield m.start(), m[1], page.text[m.end():m.end() + 200]


# --- names --------------------------------------------------------------------------------

C_DECL = re.compile(r"\b((?:tovix|TOVIX)_\w+)\s*\(([^;{}]*?)\)\s*(?:;|\{|$)", re.M)
ARDUINO_DECL = re.compile(r"^\s+(?:[\w:<>]+[\s*&]+)+(\w+)\(([^;{}]*?)\)\s*(?:const\s*)?(?:[;{]|$)", re.M)


def split_args(text):
    """Top-level comma-separated parts of an argument list."""
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


class Signatures:
    """The parameters of the project's functions: C (by count), the Arduino class's and
    the Python package's (by name)."""

    def __init__(self, tree):
        self.c, self.named = {}, {}
        for path in sorted(tree.files):
            if path.startswith(("tovix/", "ports/")) and path.endswith(".h"):
                text = re.sub(r"/\*.*?\*/", "", tree.read(path), flags=re.S)
                for m in C_DECL.finditer(text):
                    args = [a for a in split_args(m[2]) if a != "void"]
                    self.c.setdefault(m[1], set()).add(len(args))
                if path == "ports/arduino/tovix_arduino.h":
                    body = text[text.find("class Tovix : "):]
                    for m in ARDUINO_DECL.finditer(body):
                        names = [re.sub(r"=.*", "", a).strip().split()[-1].lstrip("*&")
                                 for a in split_args(m[2]) if a.strip()]
                        self.named.setdefault(m[1], []).append(names)
        for path in sorted(tree.files):
            if not (path.startswith("tools/") and path.endswith((".py", ".pyi"))):
                continue
            for node in ast.walk(ast.parse(tree.read(path))):
                if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
                    a = node.args
                    names = [x.arg for x in a.posonlyargs + a.args + a.kwonlyargs if x.arg != "self"]
                    self.named.setdefault(node.name, []).append(names)
                elif isinstance(node, ast.ClassDef) and any(getattr(b, "id", "") == "NamedTuple" for b in node.bases):
                    fields = [s.target.id for s in node.body if isinstance(s, ast.AnnAssign)]
                    self.named.setdefault(node.name, []).append(fields)

    def check(self, name, args):
        """None, or what is wrong with the call name(args) as a page writes it."""
        args = [a for a in split_args(args) if a not in ("...", "…", "*", "/")]
        short = name.rsplit(".", 1)[-1].rsplit("::", 1)[-1]
        if name in self.c:
            return None if len(args) in self.c[name] or "..." in name else \
                f"{name} takes {' or '.join(map(str, sorted(self.c[name])))} arguments, not {len(args)}"
        if short not in self.named:
            return None
        wanted = []
        for a in args:
            m = re.fullmatch(r"\*?([A-Za-z_]\w*)\s*(=.*)?", a)
            if m and (m[2] is not None or not re.fullmatch(r"true|false|True|False|None|NULL|[A-Z_0-9]+|Wire|text", m[1])):
                wanted.append(m[1])
        for params in self.named[short]:
            if len(args) <= len(params) and all(w in params for w in wanted):
                return None
        shown = " or ".join(f"({', '.join(p)})" for p in self.named[short])
        return f"{short}() takes {shown}: not {', '.join(w for w in wanted if all(w not in p for p in self.named[short])) or 'that many arguments'}"


COMMANDS = ("cmake", "ctest", "scripts/check", "python3", "pip", "apt", "apt-get", "sudo", "git", "cc",
            "tovixctl", "idf.py", "dpkg-buildpackage", "dpkg-deb", "doxygen", "nm", "cpack", "reuse",
            "mypy", "pkg-config", "man", "arduino-cli", "i2cdetect", "dch", "twine", "export", "cppcheck",
            "help", "await", "~/tovix-env/bin/pip")
PROJECT_NAME = re.compile(r"\b((?:tovix|TOVIX|Tovix)\w*)")
TOP_DIRS = ("tovix", "ports", "tools", "tests", "verification", "docs", "scripts", "debian", "cmake",
            "gtest_ext", ".ci", "LICENSES")
TEST_NAME = re.compile(r"[a-z][a-z0-9_]*(?:\.[A-Za-z0-9_*<>-]+)+")


class NameCheck:
    def __init__(self, tree, sources, signatures):
        self.tree, self.src, self.sig = tree, sources, signatures

    def identifier(self, name, page=None):
        """A project name: in the code, or matching a placeholder pattern there."""
        for word in page.placeholders if page else ():
            name = re.sub(rf"(?<![A-Za-z0-9]){word}(?![A-Za-z0-9])", "*", name)
        if "<" in name or "*" in name or name.endswith("_"):
            rx = re.compile(re.sub(r"\\\*|<[^>]+>", r"\\w*", re.escape(name)) + (r"\w*" if name.endswith("_") else "") + "$")
            return any(rx.match(w) for w in self.tree.words)
        return name in self.tree.words or any(rx.match(name) for rx in self.tree.made)

    def path(self, page, token, folders=()):
        token = token.rstrip(".,")
        if token.startswith(("/", "~", "../shared", "http")):
            return None  # the reader's system, or beside the checkout
        if token.startswith("build/"):
            rest = token[len("build/"):]
            if self.src.build and os.path.exists(os.path.join(self.src.build, rest.replace("<version>", "*"))):
                return None
            stem = re.split(r"<[^>]+>", rest.rstrip("/").rsplit("/", 1)[-1])[0].split(".")[0].strip("-")
            return None if stem and stem in self.tree.build_text else \
                f"{token}: nothing in the build makes it"
        for word in page.placeholders:
            token = re.sub(rf"(?<![A-Za-z0-9]){word}(?![A-Za-z0-9])", "*", token)
        first = token.split("/")[0]
        here = os.path.dirname(page.rel)
        candidates = [token] + ([f"{here}/{token}"] if here else []) + [f"{f}/{token}" for f in folders]
        for c in candidates:
            if ("<" in c or "*" in c) and self.tree.glob(c):
                return None
            if self.tree.exists(c) and (not token.endswith("/") or c.rstrip("/") in self.tree.dirs):
                return None
        if "/" not in token and ("<" in token or "*" in token):
            rx = re.compile(re.sub(r"\\\*|<[^>]+>", "[^/]*", re.escape(token)) + "$")
            if any(rx.match(b) for b in self.tree.basenames):
                return None
        if first in TOP_DIRS or (here and self.tree.exists(f"{here}/{first}")) or "/" not in token.rstrip("/") and \
                PROJECT_NAME.match(token):
            if "/" not in token.rstrip("/") and (token in self.tree.basenames or token + ".in" in self.tree.basenames):
                return None
            return f"{token}: no such file or folder"
        return None

    def test(self, token, previous):
        """A CTest entry (or a pattern of them); .x after another entry is its sibling."""
        tests = self.src.tests()
        if token.startswith(".") and previous:
            token = previous.rsplit(".", 1)[0] + token
        if "<" in token or "*" in token:
            rx = re.compile(re.sub(r"\\\*|<[^>]+>", ".+", re.escape(token)) + "$")
            found = any(rx.match(t) for t in tests)
        else:
            found = token in tests
        # Without its kit, a family's entries are one "not run" entry: the rest are not known here.
        found = found or token.split(".")[0] in self.src.kitless
        return token, (None if found else f"no CTest entry {'matches ' if '*' in token or '<' in token else ''}{token}")

    def label(self, token):
        if "<" in token:
            rx = re.compile(re.sub(r"<[^>]+>", ".+", re.escape(token)) + "$")
            return None if any(rx.match(l) for l in self.src.labels()) else f"no CTest label matches {token}"
        return None if token in self.src.labels() else f"no CTest label {token}"

    def gate(self, token):
        try:
            gates = {g[0] for g in self.src.gates()}
        except Finding as e:
            return str(e)
        return None if token in gates else f"no gate {token} in scripts/check"

    def command(self, token):
        """What a command line names: gates, labels, tests, targets, presets, scripts."""
        words = token.split()
        problems = []
        if words[0] == "scripts/check":
            for w in words[1:]:
                if not w.startswith("-"):
                    problems.append(self.gate(w))
        elif words[0] == "ctest":
            for opt, arg in zip(words, words[1:]):
                if opt == "-L":
                    problems += [self.label(l) for l in arg.strip("'\"").split("|")]
        elif words[0] == "cmake":
            for opt, arg in zip(words, words[1:]):
                if opt == "--target" and arg not in self.src.targets():
                    problems.append(f"no build target {arg}")
                if opt == "--preset" and arg not in self.src.presets():
                    problems.append(f"no preset {arg}")
                if opt == "-P":
                    problems.append(self.path_in_tree(arg))
        elif words[0] == "python3" and len(words) > 1 and "/" in words[1]:
            problems.append(self.path_in_tree(words[1]))
        return [p for p in problems if p]

    def path_in_tree(self, path):
        return None if self.tree.exists(path) else f"{path}: no such file"


TEST_WORDS = re.compile(r"\b(?:entry|entries|tests?|CTest|ctest|labels?|labelled)\b")


def sentence(text, offset):
    """The sentence around offset (for the words that say what a name is)."""
    start = max(text.rfind(". ", 0, offset), text.rfind("\n\n", 0, offset), text.rfind("\n- ", 0, offset))
    end = min([i for i in (text.find(". ", offset), text.find("\n\n", offset)) if i >= 0] or [len(text)])
    return text[start + 1:end]


def check_names(page, tree, src, sig, out):
    names = NameCheck(tree, src, sig)
    previous_test, last_token = None, ""
    for offset, token, after in tokens(page):
        line = page.line_of(offset)
        before = page.text[max(0, offset - 80):offset]
        problems = []
        former = re.match(r"(?:\(\))?<!--former-->", after)
        words = token.split()
        if former:
            problems.append(None if not names.identifier(token.rstrip("()")) else f"{token} is marked gone, but exists")
        elif words and (words[0] in COMMANDS or words[0].startswith("~/")) and len(words) > 1:
            problems += names.command(token)
        elif (m := re.fullmatch(r"(?:await\s+)?([\w.:]+)\((.*)\)", token)):
            fname = m[1]
            if PROJECT_NAME.match(fname) and not fname.startswith("tovix.") and "::" not in fname and \
                    not names.identifier(fname):
                problems.append(f"no {fname.split('::')[0]} in the code")
            elif m[2].strip():  # name() refers to the function; name(args) is a call
                problems.append(sig.check(fname, m[2]))
            elif re.split(r"\.|::", fname)[-1] not in sig.named and fname not in sig.c and PROJECT_NAME.match(fname) \
                    and not names.identifier(re.split(r"\.|::", fname)[-1]):
                problems.append(f"no {fname} in the code")
        elif "/" in token and " " not in token or \
                re.fullmatch(r"[\w.-]+\.(?:c|h|cpp|py|txt|cmake|json|yml|ml|mjs|ino|log|in|pc|symbols|xml|md)", token):
            row = page.text[page.text.rfind("\n", 0, offset) + 1:offset]
            folders = re.findall(r"^\| `([\w./-]+)/`", row)
            problems.append(names.path(page, token, folders))
        elif re.fullmatch(r"-D(TOVIX_\w+)=.*", token):
            name = re.match(r"-D(TOVIX_\w+)", token)[1]
            problems.append(None if names.identifier(name) else f"no option {name} in the build")
        elif (PROJECT_NAME.fullmatch(token) or re.fullmatch(r"(?:tovix|TOVIX)_[\w<>*]+", token)) and \
                not TEST_NAME.fullmatch(token):
            if not (token in src.tests() if src.build else False) and not names.identifier(token, page):
                problems.append(f"no {token} in the code")
        elif TEST_NAME.fullmatch(token) and token.split(".")[0] in {t.split(".")[0] for t in src.tests()} and (
                token in src.tests() or TEST_WORDS.search(sentence(page.text, offset))):
            previous_test, problem = names.test(token, previous_test)
            problems.append(problem)
        elif token.startswith(".") and previous_test and re.fullmatch(r"\.[\w-]+", token) and \
                re.search(rf"`{re.escape(last_token)}`(?:,| and| or|, and)\s*$", before):
            previous_test, problem = names.test(token, previous_test)
            problems.append(problem)
        in_labels = re.search(r"\blabel(?:s|led)?:?\s+(?:`[^`]+`(?:,\s*|\s+and\s+|\s+or\s+|,\s+and\s+))*$", before)
        if in_labels and re.fullmatch(r"[a-z][\w.<>-]*", token) and \
                (not TEST_NAME.fullmatch(token) or token.startswith("mutation.")):
            problems.append(names.label(token))
        if re.search(r"\bthe (?:target|targets) $|\btarget `[^`]*`, ?$", before) and re.fullmatch(r"[\w-]+", token):
            problems.append(None if token in src.targets() else f"no build target {token}")
        if re.search(r"\b(?:the|a) $", before) and re.match(r" gate\b", after) and re.fullmatch(r"[\w-]+", token):
            problems.append(names.gate(token))
        if re.search(r"\bpresets? $", before) and re.fullmatch(r"[\w-]+", token):
            problems.append(None if token in src.presets() else f"no preset {token}")
        for p in problems:
            if p:
                out.append(f"{page.rel}:{line}: `{token}`: {p}")
        if not (TEST_NAME.fullmatch(token) or re.fullmatch(r"\.[\w-]+", token)):
            previous_test = None
        last_token = token
    # The marks of the code blocks name a test, a build target or a gate.
    for i, line in enumerate(page.raw.split("\n"), 1):
        m = re.match(r"^\*Checked by `([^`]+)`", line)
        if m:
            name = m[1]
            ok = name in src.tests() or name in src.targets() or \
                (name.startswith("scripts/check ") and not names.command(name))
            if not ok:
                out.append(f"{page.rel}:{i}: the mark names `{name}`: no such test, target or gate")


# --- facts --------------------------------------------------------------------------------

def number_before(text, end):
    """The number (or number word) that ends at text[:end], with its start."""
    m = re.search(rf"(\*\*)?({NUMBER}|\b(?:{'|'.join(WORDS_NUM)}))(\*\*)?$", text[:end], re.I)
    if not m:
        return None, None
    raw = m[2]
    value = WORDS_NUM.get(raw.lower())
    if value is None:
        value = float(raw.replace(",", "")) if "." in raw else int(raw.replace(",", ""))
    return value, raw


def same(stated, value):
    if isinstance(value, str):
        return str(stated) == value
    return stated == value


def version_before(text, end):
    m = re.search(r"([\d][\w.~-]*\d)$", text[:end])
    return m[1] if m else None


LIST_KINDS = {"python-exceptions": r"(tovix\.)?\w*Error", "ports": r"ports/[\w-]+/?",
              "tovixctl-commands": r"[a-z][a-z0-9-]*"}


def check_marks(page, src, out, given=None, typed=None):
    """Each inline mark: <!--=SOURCE--> after a number, <!--list-->, <!--former-->."""
    checked = 0
    for m in MARK_RE.finditer(page.masked):
        kind, body = m[1], m[2].strip()
        if typed is not None and kind != "typed":
            continue  # --typed only lists
        line = page.line_of(m.start())
        if kind == "=":
            source = body
            if source.startswith("version") or source in ("idf-min", "setuptools-min"):
                stated = version_before(page.text, m.start())
            else:
                stated, _ = number_before(page.text, m.start())
            if stated is None:
                out.append(f"{page.rel}:{line}: the mark <!--={source}--> follows no number")
                continue
            if source.split()[0] in GIVEN:
                if given is not None and source in given:
                    checked += 1
                    if not same(stated, given[source]):
                        out.append(f"{page.rel}:{line}: says {stated}, but {GIVEN[source.split()[0]]} measures {source} as {given[source]}")
                elif given is None:
                    checked += 1  # checked where it is measured
                continue
            if given is not None:
                continue
            try:
                value = src.value(source)
            except Finding as e:
                out.append(f"{page.rel}:{line}: <!--={source}-->: {e}")
                continue
            checked += 1
            if not same(stated, value):
                out.append(f"{page.rel}:{line}: says {stated} where {source} is {value}")
        elif kind == "held-by" and given is None:  # N<!--held-by TEST-->: TEST reads this page for it
            tests = src.tests()
            checked += 1
            if body not in tests:
                out.append(f"{page.rel}:{line}: held by `{body}`: no such CTest entry")
            elif not any(page.rel in str(a) for a in tests[body][1]):
                out.append(f"{page.rel}:{line}: held by `{body}`, whose command does not name {page.rel}")
        elif kind == "typed":
            if typed is not None:
                stated, raw = number_before(page.text, m.start())
                typed.append(f"{page.rel}:{line}: {raw}: {body}")
        elif kind == "list" and given is None:
            close = page.text.find("<!--/list-->", m.end())
            if close < 0:
                out.append(f"{page.rel}:{line}: <!--list {body}--> is not closed")
                continue
            # What else the sentence names is not of the list's kind.
            kind = LIST_KINDS.get(body.split()[0], r".+")
            found = re.findall(r"`([^`\n]+)`", page.text[m.end():close])
            if body.startswith("tovixctl-commands"):  # `num POS VALUE ...`: the command word
                found = [t.split()[0] for t in found]
            stated = {t.rstrip("/").split("/")[-1] for t in found if re.fullmatch(kind, t)}
            try:
                wanted = src.listing(body)
            except Finding as e:
                out.append(f"{page.rel}:{line}: <!--list {body}-->: {e}")
                continue
            checked += 1
            strip = lambda names: {re.sub(r"\.(py|ino)$|\(\)$", "", n) for n in names}
            if strip(stated) != strip(wanted):
                missing, extra = sorted(strip(wanted) - strip(stated)), sorted(strip(stated) - strip(wanted))
                out.append(f"{page.rel}:{line}: the list of {body} "
                           + (f"lacks {', '.join(missing)}" if missing else "")
                           + ("; " if missing and extra else "") + (f"has {', '.join(extra)}, which the code has not" if extra else ""))
    return checked


# The sources that only a measuring run has, and what gives them.
GIVEN = {"footprint": "the footprint report (scripts/check targets)",
         "measured": "the emulated conformance run (conformance.<target>)",
         "runner": "the emulated conformance run's static chain (conformance.<target>)",
         "sdk-driver": "the build with the real SDK (label sdk-real)"}


def table_at(lines, start):
    """The rows (lists of cells) of the table from lines[start], and the line after it."""
    rows, i = [], start
    while i < len(lines) and lines[i].startswith("|"):
        cells = [c.strip() for c in re.split(r"(?<!\\)\|", lines[i].strip())[1:-1]]
        if not all(re.fullmatch(r":?-+:?", c) for c in cells):
            rows.append((i + 1, cells))
        i += 1
    return rows, i


def row_keys(cell, page):
    names = re.findall(r"`([^`]+)`", cell)
    keys, base = [], None
    for n in names:
        n = re.sub(r"\(.*\)$", "", n)
        if n.startswith("_") and base:
            n = base + n
        elif "_" in n:
            base = n.split("_digitron_")[0] + "_digitron" if "_digitron_" in n else n.rsplit("_", 1)[0]
        keys.append(n)
    return keys


def numbers_in(cell):
    cell = MARK_RE.sub("", cell)
    return [float(n.replace(",", "")) if "." in n else int(n.replace(",", ""))
            for n in re.findall(NUMBER, re.sub(r"`[^`]*`", "", cell))]


def check_tables(page, src, out, given=None):
    """Tables: a <!--facts ...--> line above one sets its columns' sources; without it, a
    column of sizes must carry a mark in each cell with a number."""
    checked = 0
    lines = page.lines
    i = 0
    while i < len(lines):
        if not lines[i].startswith("|"):
            i += 1
            continue
        rows, end = table_at(lines, i)
        mark_line = lines[i - 1] if i > 0 else ""
        mark = re.fullmatch(r"<!--facts\s+(.*?)-->", mark_line.strip(), re.S)
        header = rows[0][1] if rows else []
        columns = {}
        held = False
        if mark and mark[1].startswith("held-by "):
            test = mark[1].split()[1]
            held = True
            if given is None:
                tests = src.tests()
                if test not in tests:
                    out.append(f"{page.rel}:{i}: held by `{test}`: no such CTest entry")
                elif not any(page.rel in str(a) for a in tests[test][1]):
                    out.append(f"{page.rel}:{i}: held by `{test}`, whose command does not name {page.rel}")
                else:
                    checked += 1
        elif mark and mark[1].strip() != "bus-time":  # bus-time: check_bus_times
            for part in mark[1].split(";"):
                col, _, source = part.partition(":")
                col = col.strip().strip('"')
                if col not in header:
                    out.append(f"{page.rel}:{i}: <!--facts--> names a column {col!r} that the table has not")
                    continue
                columns[header.index(col)] = [s.strip() for s in source.split(" / ")]
        for lineno, cells in rows[1:]:
            keys = row_keys(cells[0], page) if cells else []
            for c, cell in enumerate(cells):
                nums = numbers_in(cell)
                marked = "<!--" in cell
                if c in columns and not marked:
                    if not keys:
                        out.append(f"{page.rel}:{lineno}: no `name` in the first cell for the column's source")
                        continue
                    for key in keys:
                        sources = [s.replace("{key}", key) for s in columns[c]]
                        values = []
                        for s in sources:
                            if s.split()[0] in GIVEN:
                                if given is None:
                                    values.append("given")
                                    continue
                                prefix = " ".join(s.split()[:2]) + " "  # footprint cortex-m0plus ...
                                values.append(given.get(s, "absent" if any(k.startswith(prefix) for k in given)
                                                        else "skip"))
                                continue
                            if given is not None:
                                values.append("skip")
                                continue
                            try:
                                values.append(src.value(s))
                            except Finding as e:
                                out.append(f"{page.rel}:{lineno}: {s}: {e}")
                                values.append("skip")
                        wanted = [v for v in values if v is not None]
                        for k, (stated, value) in enumerate(zip(nums, wanted)):
                            if value in ("given", "skip"):
                                continue
                            checked += 1
                            if value == "absent" or not same(stated, value):
                                out.append(f"{page.rel}:{lineno}: {header[c]} says {stated} for {key}, "
                                           f"where {sources[values.index(value)] if value in values else '?'} is {value}")
                        if given is None and len(nums) > len(wanted):
                            out.append(f"{page.rel}:{lineno}: {header[c]} for {key} has {len(nums)} numbers "
                                       f"where its sources give {len(wanted)}")
                elif nums and not marked and not held and c < len(header) and given is None \
                        and SIZE_COLUMN.match(header[c]) and SIZE_WORD.search(header[c]) and c > 0:
                    out.append(f"{page.rel}:{lineno}: {header[c]} {cell}: a size with no source "
                               "(mark it <!--=SOURCE--> or <!--typed WHY-->)")
        i = end
    return checked


SIZE_PROSE = re.compile(rf"({NUMBER})(?:\*\*)?(<!--.*?-->)?(?:\s(?:bytes?\b|B\b|KB\b|kB\b)|-byte\b)")


def check_sizes(page, out):
    """A size in the prose (N bytes, N-byte) carries a mark."""
    for m in SIZE_PROSE.finditer(page.text):
        line_start = page.text.rfind("\n", 0, m.start()) + 1
        if page.text[line_start:line_start + 1] == "|":
            continue  # tables: check_tables
        if re.search(r"`TOVIX_\w+`,?\s+\([^)]*$", page.text[max(0, m.start() - 80):m.start()]):
            continue  # `MACRO` (N bytes): check_macro_values
        if not m[2]:
            out.append(f"{page.rel}:{page.line_of(m.start())}: {m[0]!r}: a size with no source "
                       "(mark it <!--=SOURCE--> or <!--typed WHY-->)")


def check_macro_values(page, src, out):
    """`MACRO` (N ...) and error tables' | -N | `NAME` | rows state the macro's value."""
    checked = 0
    # `A` to `B` in steps of `C` (a to b by c): the macros before the parenthesis, in order,
    # against its numbers (up to a ;)
    for m in re.finditer(r"((?:`TOVIX_[A-Z0-9_]+`(?:,| to| and| in steps of)?\s+)+)\(([^);]*)", page.text):
        macros = re.findall(r"`(TOVIX_[A-Z0-9_]+)`", m[1])
        found = re.findall(r"(-?(?:0x[0-9A-Fa-f]+|\d+))(?:\s*(ms|µs|us)\b)?", m[2])
        if not found or not re.match(r"\s*-?(?:0x[0-9A-Fa-f]+|\d)", m[2]):
            continue
        unit = next((u for _, u in found if u), "")
        for name, (number, _) in zip(macros[-len(found):] if len(found) < len(macros) else macros, found):
            try:
                value = src.macro(name)
            except Finding:
                continue  # a macro without a number (a header's name, a pin)
            stated = int(number, 16) if "0x" in number else int(number)
            if name.endswith("_US") and unit == "ms":
                stated *= 1000
            checked += 1
            if stated != value:
                out.append(f"{page.rel}:{page.line_of(m.start())}: `{name}` ({number}): the header says {value}")
    for m in re.finditer(r"^\|\s*(-\d+)\s*\|\s*`(TOVIX_\w+)`", page.text, re.M):
        checked += 1
        try:
            if src.macro(m[2]) != int(m[1]):
                out.append(f"{page.rel}:{page.line_of(m.start())}: {m[2]} is {src.macro(m[2])}, not {m[1]}")
        except Finding as e:
            out.append(f"{page.rel}:{page.line_of(m.start())}: {e}")
    # `PREFIX_*`, -A to -B: the range of the codes PREFIX names
    for m in re.finditer(r"`(TOVIX_\w+_)\*`,\s*(-\d+) to (-\d+)", page.text):
        values = [src.macro(n) for n in src.macros() if n.startswith(m[1])]
        checked += 1
        if not values or (max(values), min(values)) != (int(m[2]), int(m[3])):
            out.append(f"{page.rel}:{page.line_of(m.start())}: {m[1]}* runs {max(values)} to {min(values)}, "
                       f"not {m[2]} to {m[3]}")
    return checked


def check_port_errors(page, src, out):
    """A port's page (docs/<port>.md) names every code of the port in its error section."""
    name = os.path.basename(page.rel)[:-3]
    if not page.rel.startswith("docs/") or name not in src.ports() or not src.port_errors(name):
        return 0  # not a port's page, or a port without codes of its own
    m = re.search(r"^(#+) (?:[^\n]*\b)?[Ee]rror codes\b[^\n]*\n(.*?)(?=^#{1,%d} |\Z)" % 6, page.text, re.M | re.S)
    if not m:
        out.append(f"{page.rel}: no section headed 'Error codes' for the port's codes")
        return 0
    level = len(m[1])
    section = re.split(rf"^#{{1,{level}}} ", m[2], flags=re.M)[0]
    stated = set(re.findall(r"`(-?E[A-Z]+|TOVIX_\w+)`", section))
    checked = 0
    for code in src.port_errors(name):
        checked += 1
        if code not in stated:
            out.append(f"{page.rel}:{page.line_of(m.start())}: its error section does not name `{code}`, "
                       f"a code of ports/{name}/")
    return checked


def check_versions(page, src, out):
    """A version with a development mark is this tree's; the changelog's top section is it."""
    checked = 0
    forms = {src.value("version semver"), src.value("version python"), src.value("version debian")}
    for m in re.finditer(r"\b\d+\.\d+\.\d+(?:-dev\.\d+|\.dev\d+|~dev\d+)", page.text):
        if page.text[m.end():m.end() + 2] == "<!":
            continue
        checked += 1
        if m[0] not in forms:
            out.append(f"{page.rel}:{page.line_of(m.start())}: version {m[0]}: tovix.h says {src.value('version semver')}")
    if os.path.basename(page.rel) == "CHANGELOG.md":
        top = re.search(r"^## \[([^\]]+)\] - (.*)$", page.raw, re.M)
        _, _, _, dev = src.version()
        want = src.value("version semver")
        if not top or top[1] != want or (dev and top[2] != "Unreleased"):
            out.append(f"{page.rel}: the top section must be [{want}]" + (" - Unreleased" if dev else ""))
        checked += 1
    return checked


def check_gate_table(page, src, out):
    """CONTRIBUTING's table of gates: each gate of scripts/check, lane and what it runs as
    scripts/check --list says, in its order."""
    m = re.search(r"^\| Gate \| What it runs \|.*\n\|[-| ]+\|\n((?:\|.*\n)+)", page.text, re.M)
    if not m:
        return 0
    rows = [[c.strip() for c in r.split("|")[1:-1]] for r in m[1].splitlines()]
    stated = [(re.sub(r"`([^`]+)`.*", r"\1", r[0]), "lane" if "(lane)" in r[0] else "", r[1]) for r in rows]
    try:
        wanted = src.gates()
    except Finding as e:
        out.append(f"{page.rel}: {e}")
        return 0
    line = page.line_of(m.start())
    for i, (s, w) in enumerate(zip(stated, wanted)):
        if s != w:
            out.append(f"{page.rel}:{line + 2 + i}: the gate row says {s[0]}{' (lane)' if s[1] else ''}: "
                       f"{s[2]!r}; scripts/check --list says {w[0]}{' (lane)' if w[1] else ''}: {w[2]!r}")
    if len(stated) != len(wanted):
        out.append(f"{page.rel}:{line}: the table has {len(stated)} gates, scripts/check {len(wanted)}: "
                   f"{', '.join(g for g, _, _ in wanted)}")
    return len(wanted)


def check_bus_times(page, src, out):
    """A table under <!--facts bus-time-->: each time column (its header a clock, "100 kHz") is
    the bytes of the row's write at 9 bit times a byte and one each for start and stop; a
    "each" row also the whole display (TOVIX_DIGIT_NUM writes), an n-byte row n =
    TOVIX_WRITE_MAX."""
    checked = 0
    for i, line in enumerate(page.lines):
        if line.strip() != "<!--facts bus-time-->":
            continue
        rows, _ = table_at(page.lines, i + 1)
        header = rows[0][1]
        clocks = {c: float(m[1]) * {"k": 1e3, "M": 1e6}[m[2]]
                  for c, h in enumerate(header) if (m := re.fullmatch(r"([\d.]+) ([kM])Hz", h))}
        for lineno, cells in rows[1:]:
            terms = re.findall(r"\d+|\bn\b", cells[1])
            if not terms:
                continue
            count = sum(src.macro("TOVIX_WRITE_MAX") if t == "n" else int(t) for t in terms)
            bits = 9 * count + 2
            for c, hz in clocks.items():
                wanted = [bits / hz * 1e6] + ([bits * src.macro("TOVIX_DIGIT_NUM") / hz * 1e6]
                                              if "each" in cells[1] else [])
                stated = [(float(n), {"µs": 1, "ms": 1e3}[u], len(n.split(".")[1]) if "." in n else 0)
                          for n, u in re.findall(r"([\d.]+) (µs|ms)", cells[c])]
                checked += 1
                if len(stated) != len(wanted) or any(
                        abs(n * unit - w) > 0.5 * unit / 10 ** places + 1e-9
                        for (n, unit, places), w in zip(stated, wanted)):
                    out.append(f"{page.rel}:{lineno}: {header[c]}: {cells[c]!r}, where {count} bytes "
                               f"({bits} bit times) take {', '.join(f'{w:g} µs' for w in wanted)}")
    return checked


# --- main ---------------------------------------------------------------------------------

def pages_of(args):
    return [Page(os.path.abspath(p)) for p in args]


def check_given(given, pages):
    """The facts a measuring test gives: each page's marks of them must say so."""
    src = Sources(Tree(ROOT))
    out, checked = [], 0
    for page in pages:
        checked += check_marks(page, src, out, given=given)
        checked += check_tables(page, src, out, given=given)
    for line in out:
        print(f"FAIL: {line}")
    kinds = sorted({" ".join(k.split()[:2]) for k in given})
    print(f"{len(pages)} pages: {checked} facts of {', '.join(kinds)} checked; {len(out)} wrong")
    return 1 if out or not checked else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--given", nargs="+", metavar="SOURCE=VALUE")
    ap.add_argument("--given-file", nargs="+", metavar="FILE", help="files of SOURCE=VALUE lines")
    ap.add_argument("--typed", action="store_true")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    if args.given_file:
        args.given = [l.strip() for f in args.given_file for l in open(f, encoding="utf-8") if l.strip()]
    if args.given:
        given = {}
        for g in args.given:
            k, _, v = g.partition("=")
            given[k] = int(v) if re.fullmatch(r"-?\d+", v) else v
        return check_given(given, pages_of(args.paths))
    if args.typed:
        typed = []
        for page in pages_of(args.paths):
            check_marks(page, None, [], typed=typed)
        print("\n".join(typed))
        return 0
    build, pages = os.path.abspath(args.paths[0]), pages_of(args.paths[1:])
    tree = Tree(ROOT)
    src, sig = Sources(tree, build), Signatures(tree)
    out, counts = [], {"names": 0, "facts": 0}
    for page in pages:
        check_names(page, tree, src, sig, out)
        counts["names"] += len(list(tokens(page)))
        counts["facts"] += check_marks(page, src, out) + check_tables(page, src, out) + \
            check_macro_values(page, src, out) + check_port_errors(page, src, out) + \
            check_versions(page, src, out) + check_gate_table(page, src, out) + check_bus_times(page, src, out)
        check_sizes(page, out)
    for line in out:
        print(f"FAIL: {line}")
    print(f"{len(pages)} pages: {counts['names']} names and {counts['facts']} facts and lists checked; "
          f"{len(out)} wrong")
    return 1 if out else 0


if __name__ == "__main__":
    sys.exit(main())

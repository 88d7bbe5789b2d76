#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
r"""Runs tovixctl over a table of command lines and compares each one's
standard output, standard error and exit status with the table.

A case starts with '$ ARGS' (split as a shell would), followed by the
expected lines: '> ' standard output, '! ' standard error, '>~ ' a line that
standard output must contain (the rest of it is not compared), '>/ ' a regular
expression that a line of standard output must match whole, and '= N' the
exit status. '{version}' stands for the version given with --version.
In ARGS, \xNN is the byte NN and {N*TEXT} is TEXT N times, so that bytes a
text file should not hold and long arguments can be written. Before the
expected lines, '% stdout FILE' sends standard output to FILE (such as
/dev/full), and '% env NAME=VALUE' sets a variable for the case.

--page PAGE adds the console blocks of PAGE marked as checked by tovixctl.cli:
each '$ tovixctl ARGS' line a case, the lines under it its standard output,
its exit status 0."""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from doc_blocks import marked_blocks  # noqa: E402


def page_cases(page):
    """The page's marked transcripts, written as a table of cases."""
    lines = []
    with open(page, encoding="utf-8") as f:
        blocks = marked_blocks(f.read(), "tovixctl.cli")
    for block in blocks:
        for line in block.splitlines():
            if line.startswith("$ tovixctl "):
                if lines:
                    lines.append("= 0")
                lines.append("$ " + line[len("$ tovixctl "):])
            elif lines:
                lines.append("> " + line)
    return lines + ["= 0"] if lines else []


def arg_bytes(word):
    """A word of ARGS as the bytes passed to the tool."""
    word = re.sub(r"\{(\d+)\*([^}]*)\}", lambda m: m.group(2) * int(m.group(1)), word)
    raw = bytearray()
    i = 0
    while i < len(word):
        if word.startswith("\\x", i) and re.fullmatch(r"[0-9a-fA-F]{2}", word[i + 2:i + 4]):
            raw.append(int(word[i + 2:i + 4], 16))
            i += 4
        else:
            raw += word[i].encode()
            i += 1
    return bytes(raw)


def load(path, version):
    cases, case = [], None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n").replace("{version}", version)
            if not line.strip() or line.startswith("#"):
                continue
            tag, _, text = line.partition(" ")
            if tag == "$":
                case = {"line": n, "args": shlex.split(text), "out": [], "err": [],
                        "contains": [], "match": [], "status": None, "stdout": None, "env": {}}
                cases.append(case)
            elif case is None:
                sys.exit(f"{path}:{n}: expected lines before the first '$'")
            elif tag == ">":
                case["out"].append(text)
            elif tag == "!":
                case["err"].append(text)
            elif tag == ">~":
                case["contains"].append(text)
            elif tag == ">/":
                case["match"].append(text)
            elif tag == "=":
                case["status"] = int(text)
            elif tag == "%" and text.startswith("stdout "):
                case["stdout"] = text[len("stdout "):]
            elif tag == "%" and text.startswith("env "):
                name, _, value = text[len("env "):].partition("=")
                case["env"][name] = value
            else:
                sys.exit(f"{path}:{n}: unknown tag {tag!r}")
    for c in cases:
        if c["status"] is None:
            sys.exit(f"{path}:{c['line']}: case without '= N'")
    return cases


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("tool")
    ap.add_argument("cases")
    ap.add_argument("--version", default="")
    ap.add_argument("--page")
    args = ap.parse_args()
    passed = failed = 0
    cases = load(args.cases, args.version)
    if args.page:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as f:
            f.write("\n".join(page_cases(args.page)) + "\n")
            f.flush()
            cases += load(f.name, args.version)
    for c in cases:
        env = dict(os.environ, **c["env"])
        argv = [args.tool.encode()] + [arg_bytes(a) for a in c["args"]]
        if c["stdout"] is not None:
            with open(c["stdout"], "wb") as sink:
                p = subprocess.run(argv, stdout=sink, stderr=subprocess.PIPE, env=env, timeout=10)
            p.stdout = b""
        else:
            p = subprocess.run(argv, capture_output=True, env=env, timeout=10)
        out = p.stdout.decode("utf-8", "replace").splitlines()
        err = p.stderr.decode("utf-8", "replace").splitlines()
        problems = []
        if p.returncode != c["status"]:
            problems.append(f"exit status {p.returncode}, expected {c['status']}")
        if c["contains"] or c["match"]:
            problems += [f"stdout lacks {t!r}" for t in c["contains"] if t not in out]
            problems += [f"no line of stdout matches {t!r}" for t in c["match"]
                         if not any(re.fullmatch(t, line) for line in out)]
        elif out != c["out"]:
            problems.append(f"stdout {out}, expected {c['out']}")
        if err != c["err"]:
            problems.append(f"stderr {err}, expected {c['err']}")
        if problems:
            failed += 1
            print(f"FAIL line {c['line']}: tovixctl {shlex.join(c['args'])}")
            for pr in problems:
                print(f"    {pr}")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())

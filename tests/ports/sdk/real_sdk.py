# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""What the SDK ports' checks with the real SDKs share (tests/ports/<port>/real/)."""
import glob
import os
import re
import subprocess
import sys


def kit_check(cmd, last_line, env=None):
    """Runs a kit's check.sh (CMD), printing what it says; its output when it exited 0 and its
    last line matches the regex LAST_LINE, else None."""
    p = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=600)
    print(p.stdout, end="")
    print(p.stderr, end="", file=sys.stderr)
    lines = p.stdout.strip().splitlines()
    if p.returncode != 0 or not lines or not re.fullmatch(last_line, lines[-1]):
        print(f"FAILED: {' '.join(cmd[:2])} exited {p.returncode}")
        return None
    return p.stdout


def hold_port_size(port, name, tools, report, budgets, driver, objects):
    """Prints the size of the driver's object DRIVER and holds the pages that state it (their
    marks sdk-driver PORT NAME, tests/doc_facts.py) to it, then holds the port's OBJECTS to the
    budget port:PORT NAME of BUDGETS with REPORT (verification/footprint/report.py), using the
    binutils of prefix TOOLS. Returns 0 when both hold."""
    size = subprocess.run([tools + "size", driver], capture_output=True, text=True, check=True).stdout
    print(size, end="")
    text = int(size.splitlines()[1].split()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    pages = [p for pattern in ("*.md", "docs/*.md", "ports/*/README.md", "tools/*/README.md")
             for p in sorted(glob.glob(os.path.join(root, pattern)))]
    facts = subprocess.run([sys.executable, os.path.join(root, "tests", "doc_facts.py"),
                            "--given", f"sdk-driver {port} {name}={text}", "--", *pages]).returncode
    held = subprocess.run([sys.executable, report, "port", "--name", name, "--port", port,
                           "--budgets", budgets, "--tools", tools, "--objects", *objects]).returncode
    return held or facts

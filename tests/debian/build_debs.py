#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Builds the Debian packages from a copy of the sources with the Linux page's
commands, as a packager would type them (tests/doc_shell.py: apt must name
installed packages, every one that debian/control's Build-Depends asks for,
and the packages built), then runs lintian on them: an error fails, and
every warning must be one that debian/lintian-kept lists with its reason."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from source_tree import copy_sources  # noqa: E402

PACKAGES = ["libtovix1", "libtovix-dev", "tovixctl", "python3-tovix"]


def build_depends(control: str) -> list[str]:
    """The packages of the source package's Build-Depends (debhelper for debhelper-compat)."""
    text = open(control, encoding="utf-8").read()
    field = re.search(r"^Build-Depends:(.*(?:\n[ \t].*)*)", text, re.M).group(1)
    names = [re.match(r"\s*([\w.+-]+)", d).group(1) for d in field.split(",") if d.strip()]
    return ["debhelper" if n == "debhelper-compat" else n for n in names]


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True)
    ap.add_argument("--work", required=True, help="scratch folder; the .deb files end up here")
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    tree = os.path.join(args.work, "tovix")
    source = os.path.abspath(args.source)
    copy_sources(source, tree)
    build = subprocess.run([sys.executable, os.path.join(source, "tests", "doc_shell.py"),
                            os.path.join(source, "docs", "linux.md"), "debian.packages", "--in", tree,
                            "--env", f"DOC_ROOT={os.path.join(args.work, 'root')}"],
                           capture_output=True, text=True)
    if build.returncode != 0:
        print(build.stdout[-6000:], build.stderr[-4000:])
        print(f"FAILED: the Linux page's commands exited with {build.returncode}")
        return 1
    print("\n".join(l for l in build.stdout.splitlines() if l.startswith(("would install", "dpkg-buildpackage:"))
                    or l.endswith(": installed")))
    for package in PACKAGES:
        if len(glob.glob(os.path.join(args.work, f"{package}_*.deb"))) != 1:
            print(f"FAILED: no {package} package was built")
            return 1
        if f"would install {package} from ../{package}_" not in build.stdout:
            print(f"FAILED: docs/linux.md does not install the {package} package")
            return 1
    for need in build_depends(os.path.join(source, "debian", "control")):
        if f"{need}: installed" not in build.stdout.splitlines():
            print(f"FAILED: docs/linux.md's apt install does not name {need}, which the build depends on")
            return 1
    changes = glob.glob(os.path.join(args.work, "*.changes"))
    lint = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", *changes],
                          capture_output=True, text=True)
    print("lintian:", lint.stdout.strip() or "(nothing)", lint.stderr.strip(), sep="\n")
    kept = set()
    with open(os.path.join(args.source, "debian", "lintian-kept"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                kept.add(line.split(":")[0].strip())
    unexplained = [l for l in lint.stdout.splitlines()
                   if re.match(r"[WE]: ", l) and l.split()[2] not in kept]
    if lint.returncode != 0 or unexplained:
        print("FAILED: lintian", *unexplained, sep="\n")
        return 1
    for deb in sorted(glob.glob(os.path.join(args.work, "*.deb"))):
        print(os.path.basename(deb))
    return 0


if __name__ == "__main__":
    sys.exit(main())

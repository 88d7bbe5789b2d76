#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The kernel module, built as DKMS builds it: the port and the driver's
sources copied into a folder of their own (Kbuild writes its objects beside
the sources), then make -C KDIR M=<the copy's port folder>.

  kbuild.py --out DIR [--kdir KDIR | --release R] [--strict] [--sparse]

--strict adds W=1 and --sparse C=2 (sparse on every object); with either, any
line make prints besides its progress lines fails the build. Prints the path
of the module. Without --kdir, the headers are those of the kernel the VM
tests boot (tests/kernel_vm.py resolves it): /lib/modules/RELEASE/build."""
import argparse
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import kernel_vm  # noqa: E402

# What make prints for each step; anything else is a warning or an error.
PROGRESS = re.compile(r"^(make(\[\d+\])?: (Entering|Leaving) directory|  (CC|LD|AR|CHECK|MODPOST|BTF|CC \[M\]|LD \[M\]|BTF \[M\]) "
                      r"|Skipping BTF generation for .* due to unavailability of vmlinux$)")


def kernel_release():
    """The release of the kernel the VM tests boot (6.1.0-58-amd64, say)."""
    pkg = kernel_vm.kernel_package()
    if pkg is None:
        sys.exit("cannot find the kernel package (apt-cache depends linux-image-amd64)")
    return pkg[len("linux-image-"):]


def sources():
    """The tracked files of the port and the driver's folder."""
    listed = subprocess.run(["git", "ls-files", "ports/linux-kernel", "tovix"], cwd=ROOT, capture_output=True,
                            text=True)
    out = listed.stdout.split() if listed.returncode == 0 else []
    if not out:  # an unpacked archive, outside any git work tree: every file there
        for folder in ("ports/linux-kernel", "tovix"):
            for base, _dirs, names in os.walk(os.path.join(ROOT, folder)):
                out += [os.path.relpath(os.path.join(base, n), ROOT) for n in names]
    return out


def build(out, kdir, strict=False, sparse=False):
    """Builds the module in out; returns its path, or exits with make's complaints."""
    shutil.rmtree(out, ignore_errors=True)
    for f in sources():
        os.makedirs(os.path.join(out, os.path.dirname(f)), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, f), os.path.join(out, f))
    port = os.path.join(out, "ports", "linux-kernel")
    cmd = ["make", "-C", kdir, f"M={port}", "modules"]
    cmd += ["W=1"] if strict else []
    cmd += ["C=2"] if sparse else []
    p = subprocess.run(cmd, capture_output=True, text=True)
    lines = (p.stdout + p.stderr).splitlines()
    noise = [line for line in lines if not PROGRESS.match(line)]
    if p.returncode != 0 or ((strict or sparse) and noise):
        print("\n".join(noise if p.returncode == 0 else lines))
        sys.exit(f"FAILED: {' '.join(cmd)}")
    return os.path.join(port, "tovix_i2c.ko")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--kdir")
    ap.add_argument("--release")
    ap.add_argument("--strict", action="store_true")
    ap.add_argument("--sparse", action="store_true")
    args = ap.parse_args()
    kdir = args.kdir or f"/lib/modules/{args.release or kernel_release()}/build"
    if not os.path.isdir(kdir):
        sys.exit(f"no kernel headers at {kdir}: scripts/install-deps installs them")
    print(build(os.path.abspath(args.out), kdir, args.strict, args.sparse))


if __name__ == "__main__":
    main()

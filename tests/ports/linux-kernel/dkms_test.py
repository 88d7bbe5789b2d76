#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The tovix-dkms package as DKMS takes it: unpacked, its dkms.conf has the
package's version, and dkms itself builds the module from /usr/src/tovix-VERSION
for the headers of the kernel the VM tests boot, in scratch trees (dkms build
--sourcetree --dkmstree: nothing is added to the machine's DKMS).

  dkms_test.py --debs FOLDER --release RELEASE"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--debs", required=True)
    ap.add_argument("--release", required=True)
    args = ap.parse_args()
    debs = glob.glob(os.path.join(args.debs, "tovix-dkms_*_all.deb"))
    if len(debs) != 1:
        sys.exit(f"FAILED: no single tovix-dkms package in {args.debs}")
    version = subprocess.run(["dpkg-deb", "--field", debs[0], "Version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["dpkg-deb", "-x", debs[0], tmp], check=True)
        source = os.path.join(tmp, "usr", "src", f"tovix-{version}")
        conf = open(os.path.join(source, "dkms.conf"), encoding="utf-8").read()
        said = re.search(r'^PACKAGE_VERSION="([^"]*)"', conf, re.M)
        if not said or said.group(1) != version:
            sys.exit(f"FAILED: dkms.conf says version {said and said.group(1)}, the package {version}")
        print(f"{os.path.basename(debs[0])}: /usr/src/tovix-{version}/dkms.conf, version {version}")
        tree = os.path.join(tmp, "dkms")
        os.makedirs(tree)
        p = subprocess.run(["dkms", "build", "-m", "tovix", "-v", version, "-k", args.release,
                            "--sourcetree", os.path.join(tmp, "usr", "src"), "--dkmstree", tree],
                           capture_output=True, text=True)
        built = glob.glob(os.path.join(tree, "tovix", version, args.release, "*", "module", "tovix_i2c.ko*"))
        if p.returncode != 0 or len(built) != 1:
            print(p.stdout[-4000:], p.stderr[-2000:])
            sys.exit(f"FAILED: dkms build for {args.release}")
        info = subprocess.run(["modinfo", "-F", "vermagic", built[0]], capture_output=True, text=True).stdout
        if not info.startswith(args.release + " "):
            sys.exit(f"FAILED: the module is for {info.strip()!r}, not {args.release}")
        print(f"dkms build -k {args.release}: {os.path.relpath(built[0], tree)}, vermagic {info.strip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

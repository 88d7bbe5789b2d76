#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The kernel port's devicetree files:

- the Raspberry Pi overlay compiles with dtc -@ (no warning but the unit
  address of its dormant fragment, as every Pi overlay has), applies with
  fdtoverlay to a base tree with an i2c1 label, and the merged node is the
  module's: its compatible, address 0x24, I2C1 enabled, no interrupt (the
  keys polled); its parameters addr and interrupt name that node's reg and
  interrupts, interrupt= enables the INT fragment, which is active low on a
  GPIO;
- the binding (YAML) parses, names the compatible the module matches and
  every property the module reads, and its example compiles with the
  kernel's dt-bindings headers.

  devicetree_test.py --headers /usr/src/linux-headers-RELEASE-common/include"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
PORT = os.path.join(HERE, "..", "..", "..", "ports", "linux-kernel")
failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    failures += not ok


def run(*cmd):
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit(f"FAILED: {' '.join(cmd)}\n{p.stderr}")
    return p


def fdtget(dtb, node, prop, kind="s"):
    p = subprocess.run(["fdtget", "-t", kind, dtb, node, prop], capture_output=True, text=True)
    return p.stdout.strip() if p.returncode == 0 else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--headers", required=True, help="the kernel headers' include folder (dt-bindings)")
    args = ap.parse_args()
    source = open(os.path.join(PORT, "tovix_kernel.c"), encoding="utf-8").read()
    compatible = re.search(r'\.compatible = "([^"]+)"', source).group(1)
    read = set(re.findall(r'device_property_\w+\(t->dev, "([^"]+)"', source))
    check(read == {"linux,keymap", "poll-interval"}, f"the module reads the properties {sorted(read)}")

    with tempfile.TemporaryDirectory() as tmp:
        overlay, base, merged = (os.path.join(tmp, n) for n in ("tovix.dtbo", "base.dtb", "merged.dtb"))
        p = run("dtc", "-@", "-Wno-unit_address_vs_reg", "-I", "dts", "-O", "dtb", "-o", overlay,
                os.path.join(PORT, "devicetree", "tovix-overlay.dts"))
        check(p.stderr == "", f"dtc -@ compiles the overlay without a warning {p.stderr!r}")
        run("dtc", "-@", "-I", "dts", "-O", "dtb", "-o", base, os.path.join(HERE, "devicetree", "base.dts"))
        run("fdtoverlay", "-i", base, "-o", merged, overlay)
        node = "/i2c@7e804000/tovix@24"
        check(fdtget(merged, node, "compatible") == compatible, f"{node}: compatible {compatible}")
        check(fdtget(merged, node, "reg", "x") == "24", f"{node}: reg 0x24")
        check(fdtget(merged, node, "interrupts", "x") is None, f"{node}: no interrupt, the keys polled")
        check(fdtget(merged, "/i2c@7e804000", "status") == "okay", "I2C1 enabled")

        phandle = fdtget(overlay, "/fragment@0/__overlay__/tovix@24", "phandle", "x")
        addr = fdtget(overlay, "/__overrides__", "addr", "bx").split()
        check(phandle is not None and int("".join(addr[:4]), 16) == int(phandle, 16) and
              bytes(int(b, 16) for b in addr[4:]) == b"reg:0\0", "addr= sets the node's reg")
        irq = bytes(int(b, 16) for b in fdtget(overlay, "/__overrides__", "interrupt", "bx").split())
        check(int.from_bytes(irq[:4], "big") == int(phandle, 16) and irq[4:] ==
              b"interrupts:0\0" + bytes(4) + b"+1\0", "interrupt= sets its interrupts and enables fragment 1")
        check(fdtget(overlay, "/fragment@1", "target", "x") == phandle and
              fdtget(overlay, "/__fixups__", "gpio") == "/fragment@1/__dormant__:interrupt-parent:0" and
              fdtget(overlay, "/fragment@1/__dormant__", "interrupts", "u") == "4 8",
              "fragment 1: the node's INT on a GPIO, level low (8)")

        binding = yaml.safe_load(open(os.path.join(PORT, "devicetree", "tovix,tovix.yaml"), encoding="utf-8"))
        props = binding["properties"]
        check(props["compatible"]["const"] == compatible, "the binding's compatible is the module's")
        check(read | {"interrupts", "reg"} <= set(props) and props["poll-interval"]["default"] ==
              int(re.search(r"#define TOVIX_POLL_MS (\d+)", source).group(1)),
              "the binding has every property the module reads, and its default interval")
        example = binding["examples"][0]
        dts = os.path.join(tmp, "example.dts")
        with open(dts, "w", encoding="utf-8") as f:
            f.write("/dts-v1/;\n/plugin/;\n" + "\n".join(l for l in example.splitlines() if l.startswith("#")) +
                    "\n/ {\nexample-0 {\n" + "\n".join(l for l in example.splitlines() if not l.startswith("#")) +
                    "\n};\n};\n")
        pre = run("cpp", "-nostdinc", "-undef", "-x", "assembler-with-cpp", "-I", args.headers, dts).stdout
        with open(dts, "w", encoding="utf-8") as f:
            f.write(pre)
        p = run("dtc", "-@", "-I", "dts", "-O", "dtb", "-o", os.path.join(tmp, "example.dtb"), dts)
        check(p.stderr == "", f"the binding's example compiles {p.stderr!r}")
    print(f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

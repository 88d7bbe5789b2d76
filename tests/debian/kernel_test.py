#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The Debian packages on Debian's kernel with i2c-stub (tests/kernel_vm.py):
Debian's own python3, with python3-tovix and libtovix1 unpacked from their
.deb files, drives the stub. Each method's registers are read back and held
to what the dry-run chip says it writes; a key report placed in the stub's
registers comes out as an event, in a loop and in asyncio; a missing chip and
an adapter without block reads raise BusError with errno and hint; the
README's Python program runs as it stands; and the Linux page's C example,
built against libtovix-dev with pkg-config, runs there too."""
import argparse
import glob
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import kernel_vm  # noqa: E402

PYTHON = ["python3.11-minimal", "libpython3.11-minimal", "libpython3.11-stdlib", "python3-minimal",
          "libc6", "zlib1g", "libexpat1", "libffi8", "libssl3", "libbz2-1.0", "liblzma5", "libuuid1"]
PRUNE = ["usr/share/doc", "usr/share/man", "usr/share/locale", "usr/lib/python3.11/test",
         "usr/lib/python3.11/ensurepip", "usr/lib/python3.11/idlelib", "usr/lib/python3.11/lib2to3",
         "usr/lib/python3.11/pydoc_data", "usr/lib/python3.11/tkinter", "usr/lib/locale"]

# Runs one call on the chip at $BUS: py [--address A] CALL. A failure prints
# its type, errno name and message, and exits 1.
RUN = r'''import asyncio, errno, sys
import tovix
args = sys.argv[1:]
address = 0x24
if args[0] == "--address":
    address, args = int(args[1], 0), args[2:]
bus, call = (int(args[0]) if args[0].isdigit() else args[0]), args[1]

async def first_key(chip):
    return [e async for e in chip.keys_async(timeout=5, count=1)]

try:
    with tovix.Chip(bus, address, key_register=0x30) as chip:
        exec(call, {"chip": chip, "asyncio": asyncio, "first_key": first_key, "tovix": tovix})
except OSError as e:
    print(f"{type(e).__name__} {errno.errorcode[e.errno]}: {e}")
    sys.exit(1)
except (ValueError, TypeError) as e:
    print(f"{type(e).__name__}: {e}")
    sys.exit(1)
'''

# Each display method, as the pytest table has them.
CALLS = [
    'chip.text("12.34")',
    'chip.char(5, "A", dot=True)',
    'chip.digit(11, 9, dot=True, flash=True)',
    'chip.raw(0, bytes([0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f, 0x77, 0x7c]))',
    'chip.raw(11, b"\\x80")',
    'chip.segment(3, 6, True)',
    'chip.shift(0, 11, cyclic=True)',
    'chip.flash_time(500, 300)',
    'chip.set_flashing({0, 2, 11})',
    'chip.set_lit(range(12))',
    'chip.reset()',
    'chip.test()',
    'chip.cmd90(12)',
    'chip.number(3.14159, decimals=2, pos=8)',
    'chip.number(42, pos=6, width=3, zero_pad=True)',
    'chip.clear()',
]


def dry_writes(call, deb_python):
    """What the dry-run chip says the call writes: [(register, data)]."""
    sys.path.insert(0, deb_python)
    import tovix  # the package from the .deb itself

    with tovix.Chip(dry_run=True) as chip:
        return list(eval(call, {"chip": chip}))


def written_by(call, deb_python):
    """The registers the call leaves written, {register: last value}, from the dry run."""
    written = {}
    for reg, data in dry_writes(call, deb_python):
        for k, b in enumerate(data):
            written[reg + k] = b
    if not written:
        sys.exit(f"the dry run of {call} writes nothing")
    return written


def reg_steps(regs):
    """Steps reading back each run of consecutive registers of regs {register: value}."""
    steps, order = [], sorted(regs)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and order[j + 1] == order[j] + 1:
            j += 1
        values = " ".join(f"0x{regs[r]:02x}" for r in order[i:j + 1])
        steps.append((f"regs 0x{order[i]:02x} {j - i + 1}", [values]))
        i = j + 1
    return steps


def q(call):
    return shlex.quote(call)


def build_steps(deb_python):
    steps, regs = [], {}
    for call in CALLS:
        written = written_by(call, deb_python)
        regs.update(written)
        steps.append((f"py $BUS {q(call)}", ["exit 0"]))
        steps += reg_steps(written)
    # The bus by its adapter's name and by its i2c-dev entry, as tovixctl -b takes them.
    for bus, n in (("'SMBus stub driver'", 3), ("i2c-$BUS", 4)):
        call = f"chip.cmd90({n})"
        written = written_by(call, deb_python)
        regs.update(written)
        steps.append((f"py {bus} {q(call)}", ["exit 0"]))
        steps += reg_steps(written)
    # A bad argument raises before the bus: the command register keeps its value.
    steps.append((f"py $BUS {q('chip.digit(12, 1)')}",
                  ["ValueError: position 12: must be 0 to 11", "exit 1"]))
    steps += reg_steps({0x07: regs[0x07]})
    # A key report placed in the stub's registers, read as an event; a report
    # without its event bit is none.
    event = "[KeyEvent(key=13, repeat=2, function_key_bits=204, function_keys=frozenset({0, 1, 4, 5}))]"
    steps.append(("report 0x01 0x0d 0x02 0xcc", []))
    steps.append((f"py $BUS {q('print(list(chip.keys(timeout=5, count=1)))')}", [event, "exit 0"]))
    steps.append((f"py $BUS {q('print(asyncio.run(first_key(chip)))')}", [event, "exit 0"]))
    steps.append(("report 0x00 0x0d 0x02 0xcc", []))
    steps.append((f"py $BUS {q('print(list(chip.keys(timeout=1)))')}", ["[]", "exit 0"]))
    # The chip answers at 0x24, nothing at 0x25.
    steps.append((f"py $BUS {q('print(chip.probe())')}", ["True", "exit 0"]))
    steps.append((f"py --address 0x25 $BUS {q('print(chip.probe())')}", ["False", "exit 0"]))
    # No chip at 0x25: i2c-stub answers ENODEV, as some adapters do for a NACK.
    steps.append((f"py --address 0x25 $BUS {q('chip.reset()')}",
                  ["BusError ENODEV: /dev/i2c-0, address 0x25: No such device (no chip answered: "
                   "check -a against 'i2cdetect -y 0')", "exit 1"]))
    # The README's program, as it stands, on bus 1: the stub's bus under that name.
    steps.append(("[ -e /dev/i2c-1 ] || mknod /dev/i2c-1 c 89 $BUS", []))
    steps.append(("report 0x01 0x0d 0x02 0xcc", []))
    steps.append(("python3 /readme.py", ["13 2 [0, 1, 4, 5]"] * 3 + ["exit 0"]))
    # The Linux page's C example, linked with libtovix.so.1 from libtovix1.
    # It polls until killed: stopped once it has printed, or after 30 s.
    steps.append(("linux_example > /tmp/c.out 2>&1 & n=0; while [ ! -s /tmp/c.out ] && [ $n -lt 30 ]; "
                  "do sleep 1; n=$((n + 1)); done; kill $!; head -n 1 /tmp/c.out",
                  ["key 13 repeat 2 funkeys 0xcc"]))
    steps.append(("regs 0x07 2", ["0x23 0x04"]))
    # An adapter without I2C-block reads: the display works, the keys say why not.
    steps.append(("echo 0xfffffffffbffffff > /sys/module/i2c_stub/parameters/functionality", []))
    steps.append((f"py $BUS {q('chip.reset()')}", ["exit 0"]))
    steps.append((f"py $BUS {q('chip.read_key()')}",
                  # ENOTSUP is EOPNOTSUPP's other name on Linux (errno.errorcode gives it)
                  ["BusError ENOTSUP: /dev/i2c-0, address 0x24: Operation not supported (the adapter "
                   "cannot make this transfer ('i2cdetect -F' lists what it can))", "exit 1"]))
    return steps


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--debs", required=True, help="folder of the .deb files")
    ap.add_argument("--source", required=True, help="the project's folder (README.md, docs/)")
    ap.add_argument("--cache", required=True, help="folder for the kernel, busybox and Python")
    ap.add_argument("--qemu", default="qemu-system-x86_64")
    ap.add_argument("--timeout", type=int, default=600)
    args = ap.parse_args()

    files = kernel_vm.fetch(args.cache)
    python_root = kernel_vm.unpacked(args.cache, "python3-root", PYTHON, PRUNE)
    with tempfile.TemporaryDirectory() as work:
        debroot = os.path.join(work, "root")
        for package in ("libtovix1", "libtovix-dev", "python3-tovix", "tovixctl"):
            found = glob.glob(os.path.join(args.debs, f"{package}_*.deb"))
            if len(found) != 1:
                sys.exit(f"FAILED: no single {package} package in {args.debs}")
            kernel_vm.sh(["dpkg-deb", "-x", found[0], debroot])
        # The C example against libtovix-dev, with pkg-config alone.
        blocks = os.path.join(args.source, "tests", "doc_blocks.py")
        example = os.path.join(work, "linux_example.c")
        kernel_vm.sh([sys.executable, blocks, os.path.join(args.source, "docs", "linux.md"), "tovix_package",
                      "--out", example])
        pc = glob.glob(os.path.join(debroot, "usr/lib/*/pkgconfig"))[0]
        flags = kernel_vm.sh(["pkg-config", "--cflags", "--libs", "tovix"], capture_output=True, text=True,
                             env=dict(os.environ, PKG_CONFIG_PATH=pc)).stdout.split()
        binary = os.path.join(work, "linux_example")
        kernel_vm.sh(["cc", "-std=c99", "-D_POSIX_C_SOURCE=200809L", "-Wall", "-Wextra", "-Werror", example,
                      *flags, "-o", binary])
        readme = os.path.join(work, "readme-{n}.py")
        kernel_vm.sh([sys.executable, blocks, os.path.join(args.source, "README.md"), "python.package",
                      "--out", readme])
        run_py = os.path.join(work, "run.py")
        with open(run_py, "w") as f:
            f.write(RUN)
        py = os.path.join(work, "py")
        with open(py, "w") as f:
            f.write('#!/bin/sh\nexec python3 /run.py "$@"\n')
        steps = build_steps(os.path.join(debroot, "usr/lib/python3/dist-packages"))
        rd = os.path.join(args.cache, "debian-rd.cpio.gz")
        kernel_vm.initramfs(files, steps, rd, tools=("py", "python3"), roots=(python_root, debroot),
                            extra={"/run.py": run_py, "/bin/py": py, "/readme.py": readme.format(n=2),
                                   "/usr/bin/linux_example": binary})
    return kernel_vm.run(files, rd, steps, qemu=args.qemu, timeout=args.timeout, memory=512)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""tovixctl against the kernel's own I2C stack: the statically linked tool in
Debian's kernel with i2c-stub (tests/kernel_vm.py), each command followed by
its registers read back; then the Linux page's transcript, each command as it
stands on bus 0 for bus 1, its output compared line by line."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kernel_vm  # noqa: E402
from doc_blocks import marked_blocks  # noqa: E402

T = "tovixctl -b $BUS -a 0x24"
# (command run inside the VM, the lines it must print). Register values are
# worked out by hand from the register map.
STEPS = [
    ("echo $BUS", ["0"]),
    (f"{T} display 0xabc", ["exit 0"]),
    ("regs 0x0c 2", ["0x0a 0xbc"]),
    (f"{T} flash 0x5a5", ["exit 0"]),
    ("regs 0x0e 2", ["0x05 0xa5"]),
    (f"{T} flash-time 500 300", ["exit 0"]),
    ("regs 0x0b 1", ["0x73"]),
    (f"{T} raw 0 0x3f 0x06 0x5b 0x4f 0x66 0x6d 0x7d 0x07 0x7f 0x6f 0x77 0x7c", ["exit 0"]),
    ("regs 0x10 12", ["0x3f 0x06 0x5b 0x4f 0x66 0x6d 0x7d 0x07 0x7f 0x6f 0x77 0x7c"]),
    (f"{T} raw 11 0x80", ["exit 0"]),
    ("regs 0x1a 3", ["0x77 0x80 0x00"]),
    # no data bytes: the register alone, which the kernel takes as an SMBus byte write
    (f"{T} raw 5", ["exit 0"]),
    ("regs 0x10 12", ["0x3f 0x06 0x5b 0x4f 0x66 0x6d 0x7d 0x07 0x7f 0x6f 0x77 0x80"]),
    (f"{T} char 10 5 dp", ["exit 0"]),
    ("regs 0x07 2", ["0x2a 0x85"]),
    (f"{T} str 0 12.34", ["exit 0"]),
    ("regs 0x07 2", ["0x23 0x04"]),
    (f"{T} digit 11 9 flash", ["exit 0"]),
    ("regs 0x07 2", ["0x2b 0x49"]),
    (f"{T} seg 3 6 on", ["exit 0"]),
    ("regs 0x07 2", ["0x11 0x36"]),
    (f"{T} shift 0 11 cyclic", ["exit 0"]),
    ("regs 0x07 1", ["0x8b"]),
    (f"{T} cmd90 12", ["exit 0"]),
    ("regs 0x07 1", ["0x9c"]),
    (f"{T} reset", ["exit 0"]),
    ("regs 0x07 1", ["0x30"]),
    (f"{T} test", ["exit 0"]),
    ("regs 0x07 1", ["0x40"]),
    # num, scroll and clear end on the last position; probe writes the register alone
    (f"{T} num 0 12.34", ["exit 0"]),
    ("regs 0x07 2", ["0x2b 0x04"]),
    (f"{T} -j num 10 7 zero",
     ['{"command": "num", "dry_run": false, "writes": [{"reg": 7, "data": [42, 0]}, '
      '{"reg": 7, "data": [43, 7]}]}', "exit 0"]),
    ("regs 0x07 2", ["0x2b 0x07"]),
    (f"{T} scroll 10 123 1", ["exit 0"]),
    ("regs 0x07 2", ["0x2b 0x03"]),
    (f"{T} clear", ["exit 0"]),
    ("regs 0x07 2", ["0x2b 0x1f"]),
    (f"{T} probe", ["exit 0"]),
    (f"{T} -j probe",
     ['{"command": "probe", "dry_run": false, "answers": true, "writes": [{"reg": 16, "data": []}]}',
      "exit 0"]),
    ("tovixctl -b $BUS -a 0x25 probe",
     ["tovixctl: /dev/i2c-0, address 0x25: no chip answers (No such device)", "exit 1"]),
    ("tovixctl -b $BUS -a 0x25 --json probe",
     ['{"command": "probe", "dry_run": false, "answers": false}',
      "tovixctl: /dev/i2c-0, address 0x25: no chip answers (No such device)", "exit 1"]),
    # the bus by its adapter's name, and by its i2c-dev entry
    ("tovixctl -b 'SMBus stub driver' -a 0x24 cmd90 3", ["exit 0"]),
    ("regs 0x07 1", ["0x93"]),
    ("tovixctl -b i2c-$BUS -a 0x24 cmd90 4", ["exit 0"]),
    ("regs 0x07 1", ["0x94"]),
    # no chip at 0x25 (i2c-stub answers ENODEV); no bus 7
    ("tovixctl -b $BUS -a 0x25 reset",
     ["tovixctl: /dev/i2c-0, address 0x25: No such device (no chip answered: check -a against "
      "'i2cdetect -y 0')", "exit 1"]),
    ("tovixctl -b 7 -a 0x24 reset",
     ["tovixctl: /dev/i2c-7, address 0x24: No such file or directory (no such bus: 'i2cdetect -l' "
      "lists the buses, and 'modprobe i2c-dev' adds them)", "exit 1"]),
    # a key report in registers 0x30..0x33
    ("report 0x01 0x0d 0x02 0xcc", []),
    (f"{T} -k 0x30 keys -c 1 -t 5", ["key 13 repeat 2 funkeys 0xcc", "exit 0"]),
    ("report 0x00 0x0d 0x02 0xcc", []),
    # no event within the time: its own exit status
    (f"{T} -k 0x30 keys -c 1 -t 1", ["exit 3"]),
    # the last sleep is cut to the time left
    (f"timed {T} -k 0x30 keys -t 1 -i 5000", ["exit 0", "under 2 s"]),
    # an adapter without I2C-block reads: the display works, keys says why not
    ("echo 0xfffffffffbffffff > /sys/module/i2c_stub/parameters/functionality", []),
    (f"{T} reset", ["exit 0"]),
    (f"{T} -k 0x30 keys -c 1",
     ["tovixctl: /dev/i2c-0, address 0x24: Operation not supported (the adapter cannot make this "
      "transfer ('i2cdetect -F' lists what it can))", "exit 1"]),
]


# The page's bus is 1; the stub's is 0 (the first step holds it to that).
PAGE_BUS = [("-b 1 ", "-b 0 "), ("/dev/i2c-1", "/dev/i2c-0"), ("'i2cdetect -y 1'", "'i2cdetect -y 0'")]


def page_steps(page):
    """The steps of the page's transcript: each "$ command" with the lines after it."""
    with open(page, encoding="utf-8") as f:
        (block,) = marked_blocks(f.read(), "tovixctl.kernel")
    for old, new in PAGE_BUS:
        block = block.replace(old, new)
    steps = [("report 0x01 0x0d 0x02 0xcc", [])]
    for line in block.splitlines():
        if line.startswith("$ "):
            command = line[2:].split("  #")[0].rstrip()
            # in braces, so that the step prints no exit status: the page shows none
            steps.append((f"{{ {command}; }} 2>&1", []))
        elif line:
            steps[-1][1].append(line)
    return steps


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--tool", required=True, help="tovixctl, statically linked")
    ap.add_argument("--cache", required=True, help="folder for the kernel and busybox")
    ap.add_argument("--qemu", default="qemu-system-x86_64")
    ap.add_argument("--timeout", type=int, default=240)
    ap.add_argument("--page", required=True, help="docs/linux.md")
    args = ap.parse_args()

    steps = STEPS[:-3] + page_steps(args.page) + STEPS[-3:]
    files = kernel_vm.fetch(args.cache)
    rd = os.path.join(args.cache, "tovixctl-rd.cpio.gz")
    kernel_vm.initramfs(files, steps, rd, extra={"/bin/tovixctl": args.tool})
    return kernel_vm.run(files, rd, steps, qemu=args.qemu, timeout=args.timeout)


if __name__ == "__main__":
    sys.exit(main())

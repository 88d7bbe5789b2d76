#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The kernel module on Debian's kernel in QEMU (tests/kernel_vm.py), with
i2c-stub as the chip at 0x24, evdev and matrix-keymap, in one boot:

- bound by new_device, the module's probe write is on the bus (the i2c core's
  smbus_write trace events show every byte it sends); each attribute write
  makes exactly the writes the conformance reference gives (expect_writes),
  and a refused one makes none; a long message scrolls;
- key reports placed in the stub's registers (one I2C-block write, so that no
  poll sees half a report) come out of /dev/input/eventN as EV_KEY events:
  press, repeat, release, a function key;
- no chip at 0x25: the bind is refused, nothing is left behind;
- 20 unloads and reloads while a reader polls the keys with a report pending:
  no oops, no WARNING or call trace in the kernel's log.

The module is built as DKMS builds it (kbuild.py), against the headers of
the release of the kernel that boots: /lib/modules/RELEASE/build.

  vm_test.py --evread evread --expect expect_writes --cache DIR [--qemu QEMU]
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import kbuild  # noqa: E402
import kernel_vm  # noqa: E402

# The shell's setup in the VM, one step a line (each prints nothing).
SETUP = r"""dmesg -n 1
T=/sys/kernel/tracing
mount -t tracefs tracefs $T
echo 1 > $T/events/smbus/smbus_write/enable
insmod /lib/modules/evdev.ko
insmod /lib/modules/matrix-keymap.ko
NEW=/sys/bus/i2c/devices/i2c-$BUS/new_device
DEL=/sys/bus/i2c/devices/i2c-$BUS/delete_device
D=/sys/bus/i2c/devices/$BUS-0024
traced() { echo > $T/trace; sh -c "$1" 2>&1; echo "exit $?"; sed -n 's/.*smbus_write: i2c-[0-9]* //p' $T/trace | head -${2:-100}; }
keypad() { EV=""; for e in /sys/class/input/event*; do grep -q '^tovix keypad$' $e/device/name && EV=/dev/input/${e##*/}; done; }
keys() { keypad; /bin/evread $EV $1 1500 & p=$!; sleep 0.5; i2cset -y -f $BUS 0x24 0x30 $2 $3 $4 $5 i; wait $p; }
bound() { if [ -e /sys/bus/i2c/devices/$BUS-00$1/driver ]; then echo "0x$1 bound"; else echo "0x$1 not bound"; fi; }
cycle() { insmod /lib/modules/tovix_i2c.ko; keypad; /bin/evread $EV 100 300 >/dev/null & p=$!; sleep 0.2; rmmod tovix_i2c; wait $p; }
splats() { dmesg | grep -c -E 'WARNING:|Oops|BUG:|Call Trace|general protection|list_del corruption'; }"""


def trace_line(addr, write):
    """One write as the i2c core's smbus_write event prints it (after the adapter)."""
    reg, *data = write
    if not data:
        return f"a={addr:03x} f=0000 c={reg:x} BYTE l=0 []"
    block = "-".join(f"{b:02x}" for b in [len(data), *data])
    return f"a={addr:03x} f=0000 c={reg:x} I2C_BLOCK_DATA l={len(data) + 1} [{block}]"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--evread", required=True)
    ap.add_argument("--expect", required=True)
    ap.add_argument("--cache", required=True)
    ap.add_argument("--qemu", default="qemu-system-x86_64")
    args = ap.parse_args()
    files = kernel_vm.fetch(args.cache)
    release = open(files["release"], encoding="utf-8").read().strip()
    kdir = f"/lib/modules/{release}/build"
    if not os.path.isdir(kdir):
        sys.exit(f"FAILED: no headers of the VM's kernel at {kdir}: apt-get install linux-headers-{release}")

    def writes(*op, addr=0x24):
        out = subprocess.run([args.expect, *map(str, op)], capture_output=True, text=True, check=True).stdout
        return [trace_line(addr, [int(b, 16) for b in line.split()]) for line in out.splitlines()]

    def traced(cmd, expected, status=0, limit=None):
        step = f'traced "{cmd}"' + (f" {limit}" if limit else "")
        return (step, [*(["sh: write error: Invalid argument"] if status else []), f"exit {status}", *expected])

    refused = ["sh: write error: Invalid argument"]
    blank = " " * 12
    steps = [
        *[(line, []) for line in SETUP.splitlines()],
        ("insmod /lib/modules/tovix_i2c.ko", []),
        # Bound by its I2C id: the probe is a write of no data to the display buffer.
        traced("echo tovix 0x24 > $NEW", writes("dispbuf", 0)),
        ("basename $(readlink $D/driver)", ["tovix"]),
        traced("echo 12.34 > $D/message", writes("str", 0, ("12.34" + blank)[:13])),
        ("cat $D/message", ["12.34"]),
        # 'O' is not one of the chip's characters: the whole text is refused.
        (f'traced "echo HELLO > $D/message"', [*refused, "exit 1"]),
        ("cat $D/message", ["12.34"]),
        traced("echo 500 300 > $D/flash_time_ms", writes("flash_time", 500, 300)),
        ("cat $D/flash_time_ms", ["500 300"]),
        (f'traced "echo 500 > $D/flash_time_ms"', [*refused, "exit 1"]),
        traced("echo 0x803 > $D/flash_mask", writes("flash_ctrl", 0x803)),
        ("cat $D/flash_mask", ["0x803"]),
        (f'traced "echo 0x1000 > $D/flash_mask"', [*refused, "exit 1"]),
        traced("echo 0x0f0 > $D/lit_mask", writes("disp_ctrl", 0x0F0)),
        ("cat $D/lit_mask", ["0x0f0"]),
        traced("echo 1 > $D/reset", writes("reset")),
        traced("echo 1 > $D/test", writes("test")),
        (f'traced "echo 0 > $D/test"', [*refused, "exit 1"]),
        traced("echo 100 > $D/scroll_step_ms", []),
        ("cat $D/scroll_step_ms", ["100"]),
        # 14 positions on 12: the first frame at once, the next a step later.
        traced("echo 0123456789AbCd > $D/message; sleep 0.6", writes("str", 0, "0123456789Ab") +
               writes("str", 0, "123456789AbC"), limit=24),
        # A step too long to come: the blank message is all the bus sees.
        ("echo 10000 > $D/scroll_step_ms", []),
        traced("echo > $D/message; sleep 0.3", writes("str", 0, blank)),
        # Key reports: a press of key value 5, its repeat, no event (all up),
        # key value 10 with function key 0, and all up again.
        ("keys 1 0x01 0x05 0x00 0xff", ["EV_KEY KEY_5 1", "SYN_REPORT"]),
        ("keys 1 0x01 0x05 0x01 0xff", ["EV_KEY KEY_5 2", "SYN_REPORT"]),
        ("keys 1 0x00 0x05 0x01 0xff", ["EV_KEY KEY_5 0", "SYN_REPORT"]),
        ("keys 1 0x01 0x0a 0x00 0xfe", ["EV_KEY KEY_A 1", "EV_KEY KEY_F1 1", "SYN_REPORT"]),
        ("keys 1 0x00 0x00 0x00 0xff", ["EV_KEY KEY_A 0", "EV_KEY KEY_F1 0", "SYN_REPORT"]),
        # The same report read again is no new event.
        ("keys 2 0x00 0x00 0x00 0xff", ["no more events"]),
        # No chip at 0x25: the probe's write goes out, nothing answers, no bind.
        traced("echo tovix 0x25 > $NEW", writes("dispbuf", 0, addr=0x25)),
        ("bound 25; bound 24", ["0x25 not bound", "0x24 bound"]),
        ("dmesg | sed -n 's/^\\[[ 0-9.]*\\] \\(.*no chip answers.*\\)/\\1/p'",
         ["tovix 0-0025: error -ENODEV: no chip answers at 0x25"]),
        ("echo 0x25 > $DEL; grep -l '^tovix keypad$' /sys/class/input/input*/name | wc -l", ["1"]),
        # Unload and reload with a key report pending and a reader polling.
        ("i2cset -y -f $BUS 0x24 0x30 0x01 0x03 0x00 0xff i; rmmod tovix_i2c; bound 24", ["0x24 not bound"]),
        ("i=0; while [ $i -lt 20 ]; do cycle; i=$((i + 1)); done; echo $i cycles", ["20 cycles"]),
        ("grep -c tovix /proc/modules; ls /sys/bus/i2c/drivers | grep -c tovix", ["0", "0"]),
        ("insmod /lib/modules/tovix_i2c.ko; bound 24; rmmod tovix_i2c", ["0x24 bound"]),
        ("splats", ["0"]),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        module = kbuild.build(os.path.join(tmp, "module"), kdir)
        rd = os.path.join(tmp, "initrd.gz")
        kernel_vm.initramfs(files, steps, rd, tools=(), extra={
            "/lib/modules/tovix_i2c.ko": module, "/lib/modules/evdev.ko": files["evdev.ko"],
            "/lib/modules/matrix-keymap.ko": files["matrix-keymap.ko"], "/bin/evread": args.evread})
        status = kernel_vm.run(files, rd, steps, qemu=args.qemu, timeout=400)
    if status:
        print("dmesg and the trace are in the transcript above")
    return status


if __name__ == "__main__":
    sys.exit(main())

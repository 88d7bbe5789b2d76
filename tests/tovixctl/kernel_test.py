#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""tovixctl against the kernel's own I2C stack.

Boots Debian's kernel in QEMU (TCG) with a busybox initramfs that loads
i2c-dev and i2c-stub (a fake chip at 0x24, a register file of 256 bytes that
keeps each register's last value), runs the statically linked tool, reads the
registers back with busybox's i2cget after each command, and compares the
transcript from inside the VM line by line with the one below.

The kernel and busybox packages are fetched with apt-get download and
unpacked with dpkg-deb into the cache folder, once."""
import argparse
import glob
import gzip
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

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

INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
insmod /lib/modules/i2c-dev.ko
insmod /lib/modules/i2c-stub.ko chip_addr=0x24
for a in /sys/class/i2c-adapter/i2c-*; do
  grep -q 'SMBus stub' "$a/name" && BUS=${a##*/i2c-}
done
regs() {
  line=""; i=0
  while [ $i -lt $2 ]; do
    line="$line $(i2cget -y $BUS 0x24 $(printf 0x%02x $(($1 + i))))"; i=$((i + 1))
  done
  echo "${line# }"
}
timed() {
  t0=$(cut -d' ' -f1 /proc/uptime)
  "$@" 2>&1
  echo "exit $?"
  t1=$(cut -d' ' -f1 /proc/uptime)
  awk -v a="$t0" -v b="$t1" 'BEGIN { if (b - a < 2) print "under 2 s"; else print "took " b - a " s" }'
}
report() {
  i=0
  for v in "$@"; do i2cset -y $BUS 0x24 $(printf 0x%02x $((0x30 + i))) $v; i=$((i + 1)); done
}
echo "=== transcript"
"""


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def fetch(cache):
    """The kernel image, the two modules and busybox, from Debian's archive."""
    files = {n: os.path.join(cache, n) for n in ("vmlinuz", "i2c-dev.ko", "i2c-stub.ko", "busybox")}
    if all(os.path.exists(f) for f in files.values()):
        return files
    os.makedirs(cache, exist_ok=True)

    def kernel_package():
        out = subprocess.run(["apt-cache", "depends", "linux-image-amd64"], capture_output=True,
                             text=True).stdout
        return next((l.split()[-1] for l in out.splitlines() if "Depends: linux-image-" in l), None)

    pkg = kernel_package()
    if pkg is None and os.geteuid() == 0:
        sh(["apt-get", "update", "-qq"])
        pkg = kernel_package()
    if pkg is None:
        sys.exit("cannot find the kernel package (apt-cache depends linux-image-amd64)")
    debs = tempfile.mkdtemp(dir=cache)
    sh(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root", pkg, "busybox-static"], cwd=debs, stdout=subprocess.DEVNULL)
    root = os.path.join(debs, "root")
    for deb in glob.glob(os.path.join(debs, "*.deb")):
        sh(["dpkg-deb", "-x", deb, root])
    found = {
        "vmlinuz": glob.glob(os.path.join(root, "boot", "vmlinuz-*")),
        "i2c-dev.ko": glob.glob(os.path.join(root, "lib/modules/*/kernel/drivers/i2c/i2c-dev.ko")),
        "i2c-stub.ko": glob.glob(os.path.join(root, "lib/modules/*/kernel/drivers/i2c/i2c-stub.ko")),
        "busybox": [os.path.join(root, "bin", "busybox")],
    }
    for name, paths in found.items():
        if len(paths) != 1 or not os.path.exists(paths[0]):
            sys.exit(f"{pkg}/busybox-static: no single {name} in the packages")
        shutil.copy(paths[0], files[name])
    shutil.rmtree(debs)
    return files


def initramfs(files, tool, out):
    with tempfile.TemporaryDirectory() as rd:
        for d in ("bin", "dev", "proc", "sys", "lib/modules"):
            os.makedirs(os.path.join(rd, d))
        shutil.copy(files["busybox"], os.path.join(rd, "bin", "busybox"))
        shutil.copy(tool, os.path.join(rd, "bin", "tovixctl"))
        for m in ("i2c-dev.ko", "i2c-stub.ko"):
            shutil.copy(files[m], os.path.join(rd, "lib/modules", m))
        script = INIT
        for cmd, expected in STEPS:
            script += f"echo {shlex.quote('$ ' + cmd)}\n"
            script += f"{cmd} 2>&1; echo \"exit $?\"\n" if cmd.startswith("tovixctl") else f"{cmd}\n"
        script += "echo '=== end'\npoweroff -f\n"
        with open(os.path.join(rd, "init"), "w") as f:
            f.write(script)
        for p in ("init", "bin/busybox", "bin/tovixctl"):
            os.chmod(os.path.join(rd, p), 0o755)
        names = sh(["find", "."], cwd=rd, capture_output=True).stdout
        archive = sh(["cpio", "-o", "-H", "newc", "--quiet"], cwd=rd, input=names,
                     capture_output=True).stdout
        with gzip.open(out, "wb") as f:
            f.write(archive)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--tool", required=True, help="tovixctl, statically linked")
    ap.add_argument("--cache", required=True, help="folder for the kernel and busybox")
    ap.add_argument("--qemu", default="qemu-system-x86_64")
    ap.add_argument("--timeout", type=int, default=240)
    args = ap.parse_args()

    files = fetch(args.cache)
    rd = os.path.join(args.cache, "tovixctl-rd.cpio.gz")
    initramfs(files, args.tool, rd)
    cmd = ["timeout", str(args.timeout), args.qemu, "-accel", "tcg", "-cpu", "max", "-m", "256",
           "-nographic", "-no-reboot", "-kernel", files["vmlinuz"], "-initrd", rd,
           "-append", "console=ttyS0 quiet panic=-1"]
    p = subprocess.run(cmd, capture_output=True, text=True, errors="replace")
    # The firmware's screen-clearing codes may share the first line.
    lines = [l.rstrip("\r") for l in p.stdout.split("\n")]
    lines = ["=== transcript" if l.endswith("=== transcript") else l for l in lines]
    if "=== transcript" not in lines or "=== end" not in lines:
        print(p.stdout[-3000:])
        print(f"FAILED: the VM did not run the transcript to its end (exit status {p.returncode})")
        return 1
    got = lines[lines.index("=== transcript") + 1:lines.index("=== end")]
    print("\n".join(got))
    # One block per step: its "$ command" line and what followed it.
    blocks = []
    for line in got:
        if line.startswith("$ ") or not blocks:
            blocks.append([line])
        else:
            blocks[-1].append(line)
    passed = failed = 0
    for i, (cmd_line, expected) in enumerate(STEPS):
        want = ["$ " + cmd_line] + expected
        have = blocks[i] if i < len(blocks) else ["<missing>"]
        if have == want:
            passed += 1
        else:
            failed += 1
            print(f"FAIL step {i + 1}: got {have}, expected {want}")
    if len(blocks) != len(STEPS):
        failed += 1
        print(f"FAIL: {len(blocks)} blocks in the transcript for {len(STEPS)} steps")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

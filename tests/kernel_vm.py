# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The kernel's own I2C stack for the tests: Debian's kernel booted in QEMU
(TCG) with a busybox initramfs that loads i2c-dev and i2c-stub (a fake chip
at 0x24, a register file of 256 bytes that keeps each register's last value).

A test gives steps, each a shell command run inside the VM and the lines it
must print; the shell has $BUS (the stub's bus number), regs REG N (N
registers read back with busybox's i2cget), report B0 B1 B2 B3 (a key report
in registers 0x30 to 0x33) and timed CMD. Steps whose command starts with one
of the given words also print "exit STATUS". The transcript from inside the
VM is compared line by line with the steps.

The kernel and busybox, and any other packages a test names, are fetched with
apt-get download and unpacked with dpkg-deb into the cache folder, once."""
import glob
import gzip
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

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


def kernel_package():
    """The package of the kernel that linux-image-amd64 depends on."""
    out = subprocess.run(["apt-cache", "depends", "linux-image-amd64"], capture_output=True,
                         text=True).stdout
    return next((l.split()[-1] for l in out.splitlines() if "Depends: linux-image-" in l), None)


def download(packages, folder):
    """The packages' .deb files, downloaded into folder."""
    os.makedirs(folder, exist_ok=True)
    try:
        sh(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root", *packages], cwd=folder,
           stdout=subprocess.DEVNULL)
    except subprocess.CalledProcessError:
        if os.geteuid() != 0:
            raise
        sh(["apt-get", "update", "-qq"])
        sh(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root", *packages], cwd=folder,
           stdout=subprocess.DEVNULL)
    return glob.glob(os.path.join(folder, "*.deb"))


# The kernel's modules a test may load, by the path under lib/modules/RELEASE/kernel/.
MODULES = {"i2c-dev.ko": "drivers/i2c/i2c-dev.ko", "i2c-stub.ko": "drivers/i2c/i2c-stub.ko",
           "evdev.ko": "drivers/input/evdev.ko", "matrix-keymap.ko": "drivers/input/matrix-keymap.ko"}


def fetch(cache):
    """The kernel image, its modules of MODULES and busybox, from Debian's
    archive; files["release"] names a file that holds the kernel's release
    (6.1.0-58-amd64, say), which a module built for it must match."""
    files = {n: os.path.join(cache, n) for n in ("vmlinuz", *MODULES, "busybox", "release")}
    if all(os.path.exists(f) for f in files.values()):
        return files
    os.makedirs(cache, exist_ok=True)
    pkg = kernel_package()
    if pkg is None and os.geteuid() == 0:
        sh(["apt-get", "update", "-qq"])
        pkg = kernel_package()
    if pkg is None:
        sys.exit("cannot find the kernel package (apt-cache depends linux-image-amd64)")
    debs = tempfile.mkdtemp(dir=cache)
    root = os.path.join(debs, "root")
    for deb in download([pkg, "busybox-static"], debs):
        sh(["dpkg-deb", "-x", deb, root])
    found = {
        "vmlinuz": glob.glob(os.path.join(root, "boot", "vmlinuz-*")),
        **{name: glob.glob(os.path.join(root, "lib/modules/*/kernel", path)) for name, path in MODULES.items()},
        "busybox": [os.path.join(root, "bin", "busybox")],
    }
    for name, paths in found.items():
        if len(paths) != 1 or not os.path.exists(paths[0]):
            sys.exit(f"{pkg}/busybox-static: no single {name} in the packages")
        shutil.copy(paths[0], files[name])
    with open(files["release"], "w", encoding="utf-8") as f:
        f.write(os.listdir(os.path.join(root, "lib", "modules"))[0] + "\n")
    shutil.rmtree(debs)
    return files


def unpacked(cache, name, packages, prune=()):
    """A folder of the cache with Debian's packages unpacked into it, once,
    without the paths of prune (documentation, say)."""
    root = os.path.join(cache, name)
    if not os.path.isdir(root):
        os.makedirs(cache, exist_ok=True)
        debs = tempfile.mkdtemp(dir=cache)
        staging = os.path.join(debs, "root")
        for deb in download(packages, debs):
            sh(["dpkg-deb", "-x", deb, staging])
        for path in prune:
            shutil.rmtree(os.path.join(staging, path), ignore_errors=True)
        os.rename(staging, root)
        shutil.rmtree(debs)
    return root


def initramfs(files, steps, out, tools=("tovixctl",), roots=(), extra=None):
    """The initramfs: busybox, the modules, the trees in roots (merged at /),
    the files of extra ({path in the VM: file}) and the steps as /init."""
    extra = extra or {}
    with tempfile.TemporaryDirectory() as rd:
        for root in roots:
            shutil.copytree(root, rd, symlinks=True, dirs_exist_ok=True)
        for d in ("bin", "dev", "proc", "sys", "lib/modules", "tmp"):
            os.makedirs(os.path.join(rd, d), exist_ok=True)
        shutil.copy(files["busybox"], os.path.join(rd, "bin", "busybox"))
        for m in ("i2c-dev.ko", "i2c-stub.ko"):
            shutil.copy(files[m], os.path.join(rd, "lib/modules", m))
        for dest, src in extra.items():
            path = os.path.join(rd, dest.lstrip("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copy(src, path)
            os.chmod(path, 0o755)
        script = INIT
        for cmd, _ in steps:
            script += f"echo {shlex.quote('$ ' + cmd)}\n"
            script += f"{cmd} 2>&1; echo \"exit $?\"\n" if cmd.split()[0] in tools else f"{cmd}\n"
        script += "echo '=== end'\npoweroff -f\n"
        with open(os.path.join(rd, "init"), "w") as f:
            f.write(script)
        for p in ("init", "bin/busybox"):
            os.chmod(os.path.join(rd, p), 0o755)
        names = sh(["find", "."], cwd=rd, capture_output=True).stdout
        archive = sh(["cpio", "-o", "-H", "newc", "--quiet"], cwd=rd, input=names,
                     capture_output=True).stdout
        with gzip.open(out, "wb", compresslevel=1) as f:
            f.write(archive)


def run(files, rd, steps, qemu="qemu-system-x86_64", timeout=240, memory=256):
    """Boots the VM on the initramfs rd and compares its transcript with the
    steps; prints the transcript and each difference. 0 when all match."""
    cmd = ["timeout", str(timeout), qemu, "-accel", "tcg", "-cpu", "max", "-m", str(memory),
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
    for i, (cmd_line, expected) in enumerate(steps):
        want = ["$ " + cmd_line] + expected
        have = blocks[i] if i < len(blocks) else ["<missing>"]
        if have == want:
            passed += 1
        else:
            failed += 1
            print(f"FAIL step {i + 1}: got {have}, expected {want}")
    if len(blocks) != len(steps):
        failed += 1
        print(f"FAIL: {len(blocks)} blocks in the transcript for {len(steps)} steps")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


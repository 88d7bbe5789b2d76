#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The release, made by scripts/dist.py into a scratch folder, and its
artefacts taken as their users take them:

- the Python sdist: its file list holds the package and what its extension
  compiles (every C file one of its sources, every header included by one of
  them), and nothing else; pip installs it offline into a fresh virtual
  environment, from a folder outside the checkout, and the installed package
  runs and states tovix.h's version;
- the ESP-IDF component: unpacked into a project's components/ with the ESP-IDF
  page's commands, it resolves under ESP-IDF's component rules, its example
  takes it from two folders up, and it builds on the ESP-IDF double with the
  example's main.c (tests/ports/esp-idf/packed);
- the Arduino zip holds PlatformIO's library.json beside library.properties;
- the MicroPython zip: exactly the .py files mip's package.json names (as in
  the tree), package.json, README.md, LICENSE and CONTENTS.txt, and with the
  kit's mpy-cross each file's .mpy (bytecode; a native helper's for armv6m and
  xtensawin, their headers saying so); the unix port imports the module from
  the .py files and from the .mpy files alone, each stating tovix.h's version;
  made without mpy-cross, it holds no .mpy and CONTENTS.txt says so;
- SHA256SUMS lists every other file with its digest.

  check_dist.py --source ROOT --work DIR --build BUILD --version V --python-version PV --debian-version DV
                [--micropython KIT]
"""
import argparse
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile

# The sdist's files besides csrc/: the package, its build files, its metadata.
SDIST_FILES = {"PKG-INFO", "README.md", "LICENSE", "pyproject.toml", "setup.py", "setup.cfg", "src/_tovix.c",
               "tovix/__init__.py", "tovix/_types.py", "tovix/_tovix.pyi", "tovix/py.typed",
               "tovix.egg-info/PKG-INFO", "tovix.egg-info/SOURCES.txt", "tovix.egg-info/dependency_links.txt",
               "tovix.egg-info/top_level.txt"}
SYSTEM = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def sdist(out, work, pv):
    path = os.path.join(out, f"tovix-{pv}.tar.gz")
    top = f"tovix-{pv}/"
    with tarfile.open(path) as t:
        members = {m.name[len(top):]: m for m in t.getmembers() if m.isfile()}
        texts = {n: t.extractfile(m).read().decode("utf-8", "replace") for n, m in members.items()}
    names = set(members)
    csrc = {n for n in names if n.startswith("csrc/")}
    if names - csrc != SDIST_FILES:
        fail(f"the sdist holds {sorted(names - csrc - SDIST_FILES)} more and lacks "
             f"{sorted(SDIST_FILES - (names - csrc))}")
    # What the extension compiles, and the headers the compiler opens for it
    # with the include folders in setup.py's order: exactly csrc/.
    setup = texts["setup.py"]
    sources = re.findall(r'"((?:tovix|ports|tools)/[\w/]+\.c)"', setup)
    dirs = re.findall(r'"([\w/]+)"', re.search(r"DIRS = \[([^]]*)\]", setup)[1])
    unpacked = os.path.join(work, "sdist")
    with tarfile.open(path) as t:
        t.extractall(unpacked)
    root = os.path.join(unpacked, top)
    python_include = subprocess.run([SYSTEM, "-c", "import sysconfig; print(sysconfig.get_paths()['include'])"],
                                    capture_output=True, text=True, check=True).stdout.strip()
    deps = subprocess.run(["cc", "-MM", "-D_POSIX_C_SOURCE=200809L", f"-I{python_include}",
                           *[f"-Icsrc/{d}" for d in dirs], "src/_tovix.c", *[f"csrc/{s}" for s in sources]],
                          cwd=root, capture_output=True, text=True, check=True).stdout
    opened = {w for w in deps.replace("\\\n", " ").split() if w.startswith("csrc/") and w.endswith(".h")}
    used = opened | {f"csrc/{s}" for s in sources}
    if csrc != used:
        fail(f"the sdist's csrc/ holds {sorted(csrc - used)} that the extension does not use, and lacks "
             f"{sorted(used - csrc)}")
    print(f"{os.path.basename(path)}: {len(names)} files; csrc/ holds the {len(sources)} C files the extension "
          f"compiles and the {len(opened)} headers they open")
    # Installed as a user installs it: a fresh environment, nothing of the checkout in reach.
    venv = os.path.join(work, "venv")
    subprocess.run([SYSTEM, "-m", "venv", "--system-site-packages", venv], check=True)
    away = os.path.join(work, "elsewhere")
    os.makedirs(away)
    shutil.copy2(path, away)
    subprocess.run([os.path.join(venv, "bin", "pip"), "install", "-q", "--no-index", "--no-build-isolation",
                    os.path.basename(path)], cwd=away, check=True)
    probe = ("import tovix\nwith tovix.Chip(dry_run=True) as chip:\n"
             "    print(tovix.__version__, [bytes(w.data).hex() for w in chip.text('12.34')])\n")
    run = subprocess.run([os.path.join(venv, "bin", "python"), "-c", probe], cwd=away, capture_output=True,
                         text=True, check=True)
    want = f"{pv} ['2001', '2182', '2203', '2304']"
    if run.stdout.strip() != want:
        fail(f"the installed package printed {run.stdout.strip()!r}, not {want!r}")
    print(f"installed from {away} with pip, offline: {run.stdout.strip()}")


def component(out, work, source, version):
    """The ESP-IDF page's release commands in a fresh project, then the rules."""
    project = os.path.join(work, "idf-project")
    os.makedirs(os.path.join(project, "main"))
    with open(os.path.join(project, "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write("cmake_minimum_required(VERSION 3.16)\ninclude($ENV{IDF_PATH}/tools/cmake/project.cmake)\n"
                "project(app)\n")
    with open(os.path.join(project, "main", "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write("idf_component_register(SRCS main.c)\n")
    archive = os.path.join(out, f"tovix-esp-idf-{version}.tar.gz")
    subprocess.run([sys.executable, os.path.join(source, "tests", "doc_shell.py"),
                    os.path.join(source, "docs", "esp-idf.md"), "dist.release", "--in", project,
                    "--sub", "path/to/tovix-esp-idf-<version>.tar.gz", archive], check=True)
    rules = os.path.join(source, "tests", "ports", "esp-idf", "component_rules.py")
    comp = os.path.join(project, "components", "tovix")
    for folder, needs in ((project, "tovix"), (os.path.join(comp, "examples", "clock"), "tovix")):
        subprocess.run([sys.executable, rules, folder, "--needs", needs], check=True)
    for rel in ("driver/tovix.c", "driver/tovix_text.c", "tovix_esp_idf.c", "LICENSE", "README.md"):
        if not os.path.isfile(os.path.join(comp, rel)):
            fail(f"the component has no {rel}")
    manifest = open(os.path.join(comp, "idf_component.yml"), encoding="utf-8").read()
    if f'version: "{version}"' not in manifest.splitlines():
        fail(f"the component's manifest does not say version {version}")
    # Built as ESP-IDF reads it, on the double, with the example's main.c.
    build = os.path.join(work, "idf-build")
    subprocess.run(["cmake", "-S", os.path.join(source, "tests", "ports", "esp-idf", "packed"), "-B", build,
                    "-G", "Ninja", f"-DPACKED={comp}"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build], check=True)
    print(f"the component from {os.path.basename(archive)}: resolved, and built on the ESP-IDF double")


# The native architectures of the .mpy format (its header's third byte is
# arch << 2 | the sub-version of the native ABI).
MPY_ARCH = {"armv6m": 4, "xtensawin": 10}


def micropython(out, work, source, version, pv, kit):
    sys.path.insert(0, os.path.join(source, "scripts"))
    import dist  # the release's own reading of the module's files
    name = f"tovix-micropython-{version}"
    sources = dist.micropython_module()
    tree = os.path.join(source, "tools", "micropython")
    native = [s for s in sources if re.search(r"(?m)^\s*@micropython\.(viper|native)\b",
                                             open(os.path.join(tree, s), encoding="utf-8").read())]
    micropython_bin = os.path.join(kit, "micropython") if kit else ""
    if not os.access(micropython_bin, os.X_OK):
        print(f"the zip's imports on the unix port: not run, no MicroPython kit at {kit or '(none given)'}")
        micropython_bin = ""
    with_kit = bool(kit) and os.access(os.path.join(kit, "mpy-cross"), os.X_OK)
    # Made again without mpy-cross: the release says that it left the .mpy files out.
    bare = os.path.join(work, "micropython-bare")
    os.makedirs(bare)
    cases = [(os.path.join(out, f"{name}.zip"), with_kit), (os.path.join(bare, dist.micropython_zip(bare, version, "")),
                                                            False)]
    for n, (path, compiled) in enumerate(cases):
        want = {f"{name}/{f}" for f in sources + ["package.json", "README.md", "LICENSE", "CONTENTS.txt"]}
        if compiled:
            want |= {f"{name}/mpy/{s[:-3]}.mpy" for s in sources if s not in native}
            want |= {f"{name}/mpy/{a}/{s[:-3]}.mpy" for s in native for a in MPY_ARCH}
        with zipfile.ZipFile(path) as z:
            names = {n for n in z.namelist() if not n.endswith("/")}
            if names != want:
                fail(f"{os.path.basename(path)} holds {sorted(names - want)} more and lacks {sorted(want - names)}")
            for f in sources + ["package.json", "README.md"]:
                if z.read(f"{name}/{f}") != open(os.path.join(tree, f), "rb").read():
                    fail(f"{os.path.basename(path)}'s {f} differs from tools/micropython/{f}")
            contents = z.read(f"{name}/CONTENTS.txt").decode()
            unpacked = os.path.join(work, f"micropython-{n}")
            z.extractall(unpacked)
        said_left_out = "No .mpy files: mpy-cross was not found" in contents
        if said_left_out == compiled:
            fail(f"{os.path.basename(path)}'s CONTENTS.txt, made {'with' if compiled else 'without'} mpy-cross, "
                 f"says:\n{contents}")
        top = os.path.join(unpacked, name)
        folders = [top] + ([os.path.join(top, "mpy")] if compiled else [])
        for folder in folders if micropython_bin else []:
            # As a board takes them: the module from this folder alone.
            probe = "import tovix\nprint(tovix.__version__, tovix.__file__.rsplit('/', 1)[-1])\n"
            ran = subprocess.run([micropython_bin, "-c", probe], capture_output=True, text=True, timeout=60,
                                 cwd=work, env=dict(os.environ, MICROPYPATH=f"{folder}:.frozen"))
            suffix = "mpy" if folder.endswith("mpy") else "py"
            if ran.stdout.strip() != f"{pv} tovix.{suffix}":
                fail(f"the unix port, importing from {os.path.relpath(folder, unpacked)}, printed "
                     f"{ran.stdout.strip()!r} {ran.stderr.strip()!r}, not '{pv} tovix.{suffix}'")
            print(f"{os.path.basename(path)}: the unix port imports tovix.{suffix} from "
                  f"{os.path.relpath(folder, unpacked)}: {ran.stdout.strip()}")
        if compiled and native and micropython_bin:
            sub = subprocess.run([micropython_bin, "-c", "import sys; print(sys.implementation._mpy >> 8 & 3)"],
                                 capture_output=True, text=True, check=True, env=dict(os.environ,
                                                                                      MICROPYPATH=".frozen"))
            for s in native:
                for arch, code in MPY_ARCH.items():
                    head = open(os.path.join(top, "mpy", arch, f"{s[:-3]}.mpy"), "rb").read(4)
                    if head[:2] != b"M\x06" or head[2] != (code << 2 | int(sub.stdout)):
                        fail(f"mpy/{arch}/{s[:-3]}.mpy's header {head.hex()} is not mpy 6 for {arch}")
        print(f"{os.path.basename(path)} ({'with' if compiled else 'without'} mpy-cross): {len(names)} files, "
              f"{'the .mpy files listed' if compiled else 'no .mpy, as CONTENTS.txt says'}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--source", "--work", "--build", "--version", "--python-version", "--debian-version"):
        ap.add_argument(opt, required=True)
    ap.add_argument("--micropython", default="", help="MicroPython's kit (mpy-cross and the unix port)")
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    out = os.path.join(args.work, "dist")
    subprocess.run([sys.executable, os.path.join(args.source, "scripts", "dist.py"), "--build", args.build,
                    "--out", out, "--version", args.version, "--python-version", args.python_version,
                    "--debian-version", args.debian_version, "--micropython", args.micropython], check=True)
    sdist(out, args.work, args.python_version)
    component(out, args.work, args.source, args.version)
    micropython(out, args.work, args.source, args.version, args.python_version, args.micropython)
    with zipfile.ZipFile(os.path.join(out, f"tovix-arduino-{args.version}.zip")) as z:
        if "tovix/library.json" not in z.namelist():
            fail("the Arduino zip has no library.json")
    sums = dict(reversed(l.split("  ", 1)) for l in open(os.path.join(out, "SHA256SUMS")).read().splitlines())
    files = sorted(os.path.basename(f) for f in glob.glob(os.path.join(out, "*")) if not f.endswith("SHA256SUMS"))
    if sorted(sums) != files:
        fail(f"SHA256SUMS lists {sorted(sums)}, the release holds {files}")
    for name, digest in sums.items():
        if hashlib.sha256(open(os.path.join(out, name), "rb").read()).hexdigest() != digest:
            fail(f"SHA256SUMS has another digest for {name}")
    print(f"the release's {len(files)} files: as their users take them, and in SHA256SUMS")
    return 0


if __name__ == "__main__":
    sys.exit(main())

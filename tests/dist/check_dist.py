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
- SHA256SUMS lists every other file with its digest.

  check_dist.py --source ROOT --work DIR --build BUILD --version V --python-version PV --debian-version DV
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for opt in ("--source", "--work", "--build", "--version", "--python-version", "--debian-version"):
        ap.add_argument(opt, required=True)
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    out = os.path.join(args.work, "dist")
    subprocess.run([sys.executable, os.path.join(args.source, "scripts", "dist.py"), "--build", args.build,
                    "--out", out, "--version", args.version, "--python-version", args.python_version,
                    "--debian-version", args.debian_version], check=True)
    sdist(out, args.work, args.python_version)
    component(out, args.work, args.source, args.version)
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

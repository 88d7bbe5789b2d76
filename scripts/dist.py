#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Makes a release's artefacts, each named with the version, into one folder:

  tovix-<v>.tar.gz                 the source archive (CPack: the tracked files)
  tovix-arduino-<v>.zip            the Arduino library, with PlatformIO's library.json
  tovix-<pv>.tar.gz, tovix-<pv>-*.whl
                                   the Python sdist (self-contained) and this machine's wheel
  tovix-esp-idf-<v>.tar.gz         the ESP-IDF component, as the registry takes it: tovix/
                                   with its manifest, sources, licence, README and example
  *_<dv>_*.deb                     the Debian packages (dpkg-buildpackage)
  SHA256SUMS

<v> is the semantic-versioning form of tovix.h's version, <pv> Python's and
<dv> Debian's. Run by the build's dist target (cmake --build build --target dist),
which hands it the build folder and the versions:

  dist.py --build BUILD --out DIR --version V --python-version PV --debian-version DV

It checks what it made: twine check on the Python files, and every
artefact's own statement of its version against tovix.h's."""
import argparse
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from source_tree import copy_sources

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The system's Python: Debian's build and twine are installed for it.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
# The ESP-IDF component's files (from ports/esp-idf), and the driver's, which it carries in driver/.
COMPONENT = ["CMakeLists.txt", "idf_component.yml", "README.md", "tovix_esp_idf.c", "tovix_esp_idf.h",
             "tovix_plfm_esp_idf.c", "tovix_plfm_types.h", "examples/clock/CMakeLists.txt",
             "examples/clock/main/CMakeLists.txt", "examples/clock/main/idf_component.yml",
             "examples/clock/main/main.c"]
DRIVER = ["tovix.c", "tovix.h", "tovix_text.c", "tovix_text.h", "tovix_regs.h", "tovix_api.h"]


def run(cmd, **kw):
    print("+", " ".join(cmd), flush=True)
    return subprocess.run(cmd, check=True, **kw)


def source_archive(build, out, version):
    run(["cpack", "--config", "CPackSourceConfig.cmake"], cwd=build, stdout=subprocess.DEVNULL)
    name = f"tovix-{version}.tar.gz"
    shutil.copy2(os.path.join(build, name), out)
    return name


def arduino_zip(build, out, version):
    run(["cmake", "--build", build, "--target", "arduino_zip"], stdout=subprocess.DEVNULL)
    name = f"tovix-arduino-{version}.zip"
    shutil.copy2(os.path.join(build, name), out)
    return name


def python(out, python_version):
    """The sdist, and the wheel built from it (as pip builds one)."""
    with tempfile.TemporaryDirectory() as tmp:
        run([PYTHON, "-m", "build", "--no-isolation", "--outdir", tmp, os.path.join(ROOT, "tools", "python")],
            stdout=subprocess.DEVNULL)
        names = sorted(os.listdir(tmp))
        for n in names:
            shutil.copy2(os.path.join(tmp, n), out)
    stem = f"tovix-{python_version}"
    if len(names) != 2 or f"{stem}.tar.gz" not in names or not any(n.startswith(f"{stem}-") for n in names):
        sys.exit(f"dist: the Python build made {names}, not {stem}.tar.gz and a wheel")
    run(["twine", "check", *[os.path.join(out, n) for n in names]])
    return names


def owned_by_nobody(info):
    """A member as a release carries it: no owner of this machine's."""
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    return info


def esp_idf_component(out, version):
    """tovix/ as the registry takes it, with the version written into its manifest;
    its example takes it from two folders up, named after the folder: tovix."""
    name = f"tovix-esp-idf-{version}.tar.gz"
    with tempfile.TemporaryDirectory() as tmp:
        comp = os.path.join(tmp, "tovix")
        for rel in COMPONENT:
            os.makedirs(os.path.dirname(os.path.join(comp, rel)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, "ports", "esp-idf", rel), os.path.join(comp, rel))
        os.makedirs(os.path.join(comp, "driver"))
        for rel in DRIVER:
            shutil.copy2(os.path.join(ROOT, "tovix", rel), os.path.join(comp, "driver", rel))
        shutil.copy2(os.path.join(ROOT, "LICENSE"), comp)
        manifest = os.path.join(comp, "idf_component.yml")
        text = open(manifest, encoding="utf-8").read()
        text = re.sub(r"(?m)^# No version here:.*\n(#.*\n)*", f'version: "{version}"\n', text, count=1)
        open(manifest, "w", encoding="utf-8").write(text)
        example = os.path.join(comp, "examples", "clock", "main", "idf_component.yml")
        text = open(example, encoding="utf-8").read()
        if "\n  esp-idf:\n" not in text:
            sys.exit(f"dist: {example} does not name the component esp-idf")
        open(example, "w", encoding="utf-8").write(text.replace("\n  esp-idf:\n", "\n  tovix:\n"))
        with tarfile.open(os.path.join(out, name), "w:gz") as tar:
            tar.add(comp, arcname="tovix", filter=owned_by_nobody)
    return name


def debian(out, debian_version):
    """The packages, built from a copy of the sources as a packager builds them."""
    with tempfile.TemporaryDirectory() as tmp:
        tree = os.path.join(tmp, "tovix")

        copy_sources(ROOT, tree)
        run(["dpkg-buildpackage", "-b", "-us", "-uc"], cwd=tree, stdout=subprocess.DEVNULL)
        names = sorted(os.path.basename(d) for d in glob.glob(os.path.join(tmp, "*.deb")))
        for n in names:
            shutil.copy2(os.path.join(tmp, n), out)
    for n in names:
        if f"_{debian_version}_" not in n:
            sys.exit(f"dist: {n} is not version {debian_version}")
    return names


def versions(out, made, v, pv, dv):
    """Each artefact's own statement of its version: all must be tovix.h's."""
    found = []
    heading = next(l for l in open(os.path.join(ROOT, "CHANGELOG.md"), encoding="utf-8") if l.startswith("## ["))
    found.append(("CHANGELOG.md's top section", heading[4:heading.index("]")], v))
    z = zipfile.ZipFile(os.path.join(out, made["zip"]))
    props = dict(l.split("=", 1) for l in z.read("tovix/library.properties").decode().splitlines() if "=" in l)
    found.append(("library.properties", props.get("version"), v))
    found.append(("library.json", json.loads(z.read("tovix/library.json"))["version"], v))
    with tarfile.open(os.path.join(out, made["component"])) as t:
        manifest = t.extractfile("tovix/idf_component.yml").read().decode()
    found.append(("idf_component.yml", re.search(r'(?m)^version: "([^"]+)"', manifest)[1], v))
    for n in made["python"]:
        found.append((n, re.match(r"tovix-([^-]+?)(?:\.tar\.gz|-)", n)[1], pv))
    for n in made["debian"]:
        field = subprocess.run(["dpkg-deb", "--field", os.path.join(out, n), "Version"], capture_output=True,
                               text=True, check=True).stdout.strip()
        found.append((n, field, dv))
    with tempfile.TemporaryDirectory() as tmp:
        for n in made["debian"]:
            if n.startswith(("tovixctl_", "libtovix1_")):
                run(["dpkg-deb", "-x", os.path.join(out, n), tmp])
        lib = glob.glob(os.path.join(tmp, "usr", "lib", "*"))
        tool = subprocess.run([os.path.join(tmp, "usr", "bin", "tovixctl"), "--version"], capture_output=True,
                              text=True, check=True, env=dict(os.environ, LD_LIBRARY_PATH=":".join(lib)))
        found.append(("tovixctl --version (the .deb's)", tool.stdout.strip().removeprefix("tovixctl "), v))
    bad = 0
    for what, said, want in found:
        print(f"  {what}: {said}" + ("" if said == want else f"  (tovix.h's is {want}): WRONG"))
        bad += said != want
    if bad:
        sys.exit(f"dist: {bad} artefacts state another version")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", required=True, help="a configured build folder of the project")
    ap.add_argument("--out", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--python-version", required=True)
    ap.add_argument("--debian-version", required=True)
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    made = {"source": source_archive(args.build, out, args.version),
            "zip": arduino_zip(args.build, out, args.version),
            "python": python(out, args.python_version),
            "component": esp_idf_component(out, args.version),
            "debian": debian(out, args.debian_version)}
    versions(out, made, args.version, args.python_version, args.debian_version)
    with open(os.path.join(out, "SHA256SUMS"), "w", encoding="utf-8") as f:
        for n in sorted(os.listdir(out)):
            if n != "SHA256SUMS":
                f.write(f"{hashlib.sha256(open(os.path.join(out, n), 'rb').read()).hexdigest()}  {n}\n")
    print(f"{out}:")
    for n in sorted(os.listdir(out)):
        print(f"  {n}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

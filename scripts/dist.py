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
  tovix-micropython-<v>.zip        the MicroPython module: the .py files mip's package.json
                                   names and, made by the kit's mpy-cross when it is found,
                                   their .mpy files (CONTENTS.txt says which, or why none)
  *_<dv>_*.deb                     the Debian packages (dpkg-buildpackage)
  SHA256SUMS

<v> is the semantic-versioning form of tovix.h's version, <pv> Python's and
<dv> Debian's. Run by the build's dist target (cmake --build build --target dist),
which hands it the build folder and the versions:

  dist.py --build BUILD --out DIR --version V --python-version PV --debian-version DV
          [--micropython KIT]

It checks what it made: twine check on the Python files, and every
artefact's own statement of its version against tovix.h's."""
import argparse
import ast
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
MICROPYTHON = os.path.join(ROOT, "tools", "micropython")
# The boards a native helper is compiled for, by mpy-cross's -march: the Pico's
# Cortex-M0+ and the ESP32's Xtensa (the arch its MicroPython loads).
NATIVE_ARCHES = ["armv6m", "xtensawin"]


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


def micropython_module():
    """The module's files, as mip's package.json names them."""
    package = json.load(open(os.path.join(MICROPYTHON, "package.json"), encoding="utf-8"))
    return [src for _dest, src in package["urls"]]


def module_version(path):
    """The string the module binds to __version__ (directly, or through a name
    bound to a string before it)."""
    strings = {}
    for node in ast.parse(open(path, encoding="utf-8").read()).body:
        if isinstance(node, ast.Assign):
            value = node.value
            value = strings.get(value.id) if isinstance(value, ast.Name) else getattr(value, "value", None)
            strings.update({t.id: value for t in node.targets if isinstance(t, ast.Name) and isinstance(value, str)})
    return strings.get("__version__")


def micropython_zip(out, version, kit):
    """The module's .py files, mip's package.json, the licence and README; with
    the kit's mpy-cross, each file as .mpy too: bytecode for a plain file, and
    for a file with native code (viper or native) one for each board's arch."""
    name = f"tovix-micropython-{version}"
    sources = micropython_module()
    mpy_cross = os.path.join(kit, "mpy-cross") if kit else ""
    found = bool(mpy_cross) and os.access(mpy_cross, os.X_OK)
    with tempfile.TemporaryDirectory() as tmp:
        top = os.path.join(tmp, name)
        os.makedirs(top)
        lines = []
        for src in sources + ["package.json", "README.md"]:
            shutil.copy2(os.path.join(MICROPYTHON, src), top)
        shutil.copy2(os.path.join(ROOT, "LICENSE"), top)
        lines.append(f"{' '.join(sources)}: the module; copy to the board's /lib (or install with mip)")
        if found:
            cross = subprocess.run([mpy_cross, "--version"], capture_output=True, text=True, check=True).stdout.strip()
            for src in sources:
                stem = src[:-3]
                native = re.search(r"(?m)^\s*@micropython\.(viper|native)\b", open(os.path.join(MICROPYTHON, src),
                                                                                   encoding="utf-8").read())
                for arch in NATIVE_ARCHES if native else [None]:
                    rel = os.path.join("mpy", arch, f"{stem}.mpy") if arch else os.path.join("mpy", f"{stem}.mpy")
                    os.makedirs(os.path.dirname(os.path.join(top, rel)), exist_ok=True)
                    run([mpy_cross, *([f"-march={arch}"] if arch else []), "-s", src, "-o", os.path.join(top, rel),
                         os.path.join(MICROPYTHON, src)])
                    lines.append(f"{rel}: {src} compiled" + (f" for {arch}" if arch else " to bytecode, for any arch"))
            lines.append(f"The .mpy files were made by {cross}; a board loads them when its MicroPython reads "
                         "that .mpy version (sys.implementation._mpy).")
        else:
            lines.append(f"No .mpy files: mpy-cross was not found (MicroPython's kit: {kit or 'not given'}) when "
                         "this release was made. The .py files run as they are; mpy-cross makes the .mpy files.")
            print(f"dist: {lines[-1]}", flush=True)
        open(os.path.join(top, "CONTENTS.txt"), "w", encoding="utf-8").write("\n".join(lines) + "\n")
        with zipfile.ZipFile(os.path.join(out, f"{name}.zip"), "w", zipfile.ZIP_DEFLATED) as z:
            for folder, _dirs, files in sorted(os.walk(top)):
                for f in sorted(files):
                    path = os.path.join(folder, f)
                    z.write(path, os.path.relpath(path, tmp))
    return f"{name}.zip"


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
    with zipfile.ZipFile(os.path.join(out, made["micropython"])) as z, tempfile.TemporaryDirectory() as tmp:
        top = made["micropython"][:-len(".zip")]
        found.append((f"{made['micropython']}'s package.json", json.loads(z.read(f"{top}/package.json"))["version"],
                      pv))
        z.extract(f"{top}/tovix.py", tmp)
        found.append((f"{made['micropython']}'s tovix.py __version__", module_version(os.path.join(tmp, top,
                                                                                                   "tovix.py")), pv))
    for n in made["python"]:
        found.append((n, re.match(r"tovix-([^-]+?)(?:\.tar\.gz|-)", n)[1], pv))
    for n in made["debian"]:
        field = subprocess.run(["dpkg-deb", "--field", os.path.join(out, n), "Version"], capture_output=True,
                               text=True, check=True).stdout.strip()
        found.append((n, field, dv))
    # The kernel module's source: DKMS reads its version from dkms.conf and its folder's name.
    dkms = [n for n in made["debian"] if n.startswith("tovix-dkms_")]
    conf_version = None
    with tempfile.TemporaryDirectory() as tmp:
        if dkms:
            run(["dpkg-deb", "-x", os.path.join(out, dkms[0]), tmp])
        for conf in glob.glob(os.path.join(tmp, "usr", "src", f"tovix-{dv}", "dkms.conf")):
            conf_version = re.search(r'(?m)^PACKAGE_VERSION="([^"]*)"', open(conf, encoding="utf-8").read())[1]
    found.append((f"tovix-dkms's /usr/src/tovix-{dv}/dkms.conf", conf_version, dv))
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
    ap.add_argument("--micropython", default="", help="MicroPython's kit, whose mpy-cross makes the .mpy files")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    made = {"source": source_archive(args.build, out, args.version),
            "zip": arduino_zip(args.build, out, args.version),
            "python": python(out, args.python_version),
            "component": esp_idf_component(out, args.version),
            "micropython": micropython_zip(out, args.version, args.micropython),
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

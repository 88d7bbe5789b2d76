#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The MicroPython module as mip installs it (tools/micropython/package.json).

  check_package.py --source ROOT --version PV [--micropython KIT --page PAGE --homepage URL]

Without a kit: package.json is what mip reads ("urls" of [destination, source]
pairs, "version"); each source it names is a tracked file of
tools/micropython/, installed under its own name; every module file there is
named (a file left out would be missing on the board); and its version is the
module's __version__ and tovix.h's in Python's spelling (PV).

With MicroPython's kit: the kit's mip installs the package from this checkout,
served over HTTP as GitHub serves the repository, into a scratch folder; it
must hold exactly the named files, byte for byte, and the unix port imports
the module from there and prints its version. The folder is the one that the
page's command (the block marked micropython.mip: mpremote mip install
github:OWNER/REPO/FOLDER) names, in the repository of the project's homepage.
"""
import argparse
import ast
import functools
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading

HERE = "tools/micropython"


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def module_version(path):
    """The string bound to __version__ at the module's top level (directly, or
    through a name bound to a string before it)."""
    strings = {}
    for node in ast.parse(open(path, encoding="utf-8").read()).body:
        if isinstance(node, (ast.Assign, ast.AnnAssign)):
            targets = node.targets if isinstance(node, ast.Assign) else [node.target]
            value = node.value
            if isinstance(value, ast.Name):
                value = strings.get(value.id)
            elif isinstance(value, ast.Constant) and isinstance(value.value, str):
                value = value.value
            if isinstance(value, str):
                for t in targets:
                    if isinstance(t, ast.Name):
                        strings[t.id] = value
    return strings.get("__version__")


def read_package(source):
    path = os.path.join(source, HERE, "package.json")
    try:
        package = json.load(open(path, encoding="utf-8"))
    except ValueError as e:
        fail(f"{path} is not JSON: {e}")
    urls = package.get("urls")
    if not isinstance(urls, list) or not urls or not all(
            isinstance(u, list) and len(u) == 2 and all(isinstance(s, str) for s in u) for u in urls):
        fail(f'{path}: "urls" must be a list of [destination, source] pairs, as mip reads it: {urls!r}')
    if set(package) - {"urls", "version", "deps", "hashes"}:
        fail(f"{path}: keys mip does not read: {sorted(set(package) - {'urls', 'version', 'deps', 'hashes'})}")
    return package


def check_files(source, package, pv):
    # (An unpacked source archive has no git: there its files are the tracked ones.)
    git = subprocess.run(["git", "-C", source, "ls-files", HERE], capture_output=True, text=True)
    tracked = set(git.stdout.split()) if git.returncode == 0 else None
    named = []
    for dest, src in package["urls"]:
        # Relative to package.json: mip takes it from beside package.json in the repository.
        rel = os.path.normpath(os.path.join(HERE, src))
        if ":" in src or not rel.startswith(HERE + "/"):
            fail(f"package.json names {src}, which is not a file beside it")
        if not os.path.isfile(os.path.join(source, rel)):
            fail(f"package.json names {src}, and {rel} does not exist")
        if tracked is not None and rel not in tracked:
            fail(f"package.json names {src}, and git does not track {rel}: mip would not find it on GitHub")
        if dest != os.path.basename(rel):
            fail(f"package.json installs {src} as {dest}: the module imports its files by their own names")
        named.append(rel)
    modules = sorted(os.path.join(HERE, n) for n in os.listdir(os.path.join(source, HERE)) if n.endswith(".py"))
    if sorted(named) != modules:
        fail(f"package.json names {sorted(named)}; the module's files are {modules}")
    main = os.path.join(source, HERE, "tovix.py")
    said = {"package.json": package.get("version"), "tovix.py's __version__": module_version(main)}
    for what, version in said.items():
        print(f"  {what}: {version}" + ("" if version == pv else f"  (tovix.h's is {pv}): WRONG"))
    if any(v != pv for v in said.values()):
        fail("the package states another version than tovix.h")
    print(f"package.json: {len(named)} files, each tracked in {HERE}/: {', '.join(named)}; version {pv}")
    return named


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def page_folder(page, homepage):
    """The folder that the page's mip command installs from, in this repository."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    from doc_blocks import marked_blocks
    blocks = marked_blocks(open(page, encoding="utf-8").read(), "micropython.mip")
    commands = [line for b in blocks for line in b.splitlines() if line.strip()]
    repo = re.fullmatch(r"https://github\.com/([\w.-]+/[\w.-]+)", homepage)
    said = [re.fullmatch(r"mpremote mip install github:([\w.-]+/[\w.-]+)/([\w./-]+)", c) for c in commands]
    if len(commands) != 1 or not said[0] or not repo or said[0][1] != repo[1]:
        fail(f"{page}: the block marked micropython.mip must be one line, mpremote mip install "
             f"github:{repo[1] if repo else '?'}/FOLDER, not {commands}")
    print(f"{os.path.basename(page)}: {commands[0]}")
    return said[0][2].rstrip("/")


def check_mip(source, kit, named, pv, folder):
    """The kit's mip installs the package from the checkout served over HTTP."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=source))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            lib = os.path.join(tmp, "lib")
            url = f"http://127.0.0.1:{server.server_address[1]}/{folder}"
            env = dict(os.environ, MICROPYPATH=".frozen")
            run = subprocess.run([os.path.join(kit, "micropython"), "-m", "mip", "install", "--target", lib, url],
                                 capture_output=True, text=True, timeout=60, env=env)
            print(run.stdout.strip())
            if run.returncode != 0:
                fail(f"mip install {url} failed:\n{run.stderr}")
            got = sorted(os.listdir(lib)) if os.path.isdir(lib) else []
            if got != sorted(os.path.basename(n) for n in named):
                fail(f"mip installed {got}, package.json names {named}")
            for rel in named:
                if open(os.path.join(lib, os.path.basename(rel)), "rb").read() != open(
                        os.path.join(source, rel), "rb").read():
                    fail(f"mip's {os.path.basename(rel)} differs from {rel}")
            probe = "import tovix\nprint(tovix.__version__, tovix.__file__)\n"
            run = subprocess.run([os.path.join(kit, "micropython"), "-c", probe], capture_output=True, text=True,
                                 timeout=60, env=dict(os.environ, MICROPYPATH=f"{lib}:.frozen"), cwd=tmp)
            want = f"{pv} {lib}/tovix.py"
            if run.stdout.strip() != want:
                fail(f"the installed module printed {run.stdout.strip()!r} {run.stderr.strip()!r}, not {want!r}")
            print(f"installed by the kit's mip, imported by its unix port: {run.stdout.strip()}")
    finally:
        server.shutdown()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source", required=True)
    ap.add_argument("--version", required=True, help="tovix.h's version in Python's spelling")
    ap.add_argument("--micropython", help="MicroPython's kit: also install it with mip and import it")
    ap.add_argument("--page", help="the page whose mip command names the folder (with --micropython)")
    ap.add_argument("--homepage", help="the project's homepage on GitHub (with --micropython)")
    args = ap.parse_args()
    package = read_package(args.source)
    named = check_files(args.source, package, args.version)
    if args.micropython:
        check_mip(args.source, args.micropython, named, args.version, page_folder(args.page, args.homepage))
    return 0


if __name__ == "__main__":
    sys.exit(main())

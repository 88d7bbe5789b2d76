#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""arduino_library.py ZIP: checks an Arduino library zip against the rules of
the Arduino library format that Library Manager applies (arduino-lint's
checks for a library's layout, library.properties and keywords.txt), and
that keywords.txt names every public name of the library's headers with the
right kind. Prints each fault; exits 1 on any."""
import re
import sys
import zipfile

REQUIRED = ["name", "version", "author", "maintainer", "sentence", "paragraph", "category", "url",
            "architectures"]
CATEGORIES = {"Display", "Communication", "Signal Input/Output", "Sensors", "Device Control",
              "Timing", "Data Storage", "Data Processing", "Other", "Uncategorized"}
KINDS = {"KEYWORD1", "KEYWORD2", "KEYWORD3", "LITERAL1", "LITERAL2"}
SEMVER = re.compile(r"^\d+(\.\d+){0,2}(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$")
EMAIL = re.compile(r"<[^<>@\s]+@[^<>@\s]+\.[^<>@\s]+>")
URL = re.compile(r"^https?://[^\s/.]+(\.[^\s/.]+)+(/\S*)?$")
# The headers a sketch sees: their public names must be in keywords.txt.
PUBLIC = ["src/tovix.h", "src/tovix_arduino.h", "src/tovix_plfm_types.h"]


def properties(text, faults):
    props = {}
    for n, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        if "=" not in line:
            faults.append(f"library.properties:{n}: not key=value: {line!r}")
            continue
        key, value = line.split("=", 1)
        if key in props:
            faults.append(f"library.properties:{n}: {key} given twice")
        props[key] = value
    for key in REQUIRED:
        if not props.get(key, "").strip():
            faults.append(f"library.properties: {key} is missing or empty")
    name = props.get("name", "")
    if name and (not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9 _.-]*", name) or len(name) > 63):
        faults.append(f"library.properties: name {name!r} has characters or a length not allowed")
    if props.get("version") and not SEMVER.match(props["version"]):
        faults.append(f"library.properties: version {props['version']!r} is not semver")
    if props.get("maintainer") and not EMAIL.search(props["maintainer"]):
        faults.append("library.properties: maintainer has no e-mail (Name <e-mail>)")
    if props.get("category") and props["category"] not in CATEGORIES:
        faults.append(f"library.properties: category {props['category']!r} is not one of the list")
    if props.get("url") and not URL.match(props["url"]):
        faults.append(f"library.properties: url {props['url']!r} is not a URL")
    if props.get("paragraph", "").startswith(props.get("sentence", "\0")):
        faults.append("library.properties: paragraph repeats sentence")
    # This library runs wherever Wire follows the Arduino API: on every architecture.
    if props.get("architectures", "").strip() not in ("", "*"):
        faults.append(f"library.properties: architectures={props['architectures']}, not * (every core)")
    return props


def public_names(text):
    """(name, kind) of each public macro, function, type, class and method."""
    names = {}
    for m in re.finditer(r"^#define (TOVIX_\w+)(\(?)", text, re.M):
        if not m[1].endswith("_H"):
            names[m[1]] = "KEYWORD2" if m[2] else "LITERAL1"
    for m in re.finditer(r"^[\w ]+?\**\b(tovix_\w+)\(", text, re.M):
        names[m[1]] = "KEYWORD2"
    for m in re.finditer(r"^(?:typedef [^;]*?\b|\} )(\w+_t)(?:\)\(.*)?;", text, re.M):
        names[m[1]] = "KEYWORD1"
    for m in re.finditer(r"^typedef [^;(]*\(\*(\w+)\)", text, re.M):
        names[m[1]] = "KEYWORD1"
    for body in re.finditer(r"^class (\w+)(?: : public \w+)?\n\{\n(.*?)^\};", text, re.M | re.S):
        names[body[1]] = "KEYWORD1"
        public = False
        for line in body[2].splitlines():
            if re.match(r"^(public|private|protected):", line):
                public = line.startswith("public")
            elif public:
                t = re.match(r"^    typedef .*\(\*(\w+)\)", line)
                f = re.match(r"^    (?:static )?[\w:<>]+[ &*]+(\w+)\(", line)
                if t:
                    names[t[1]] = "KEYWORD1"
                elif f and f[1] != body[1] and "operator" not in line:
                    names[f[1]] = "KEYWORD2"
    return names


def keywords(text, headers, faults):
    have = {}
    for n, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2 or " " in fields[0] or fields[1] not in KINDS or "" in fields[:2]:
            faults.append(f"keywords.txt:{n}: not KEYWORD<tab>KIND: {line!r}")
            continue
        if fields[0] in have:
            faults.append(f"keywords.txt:{n}: {fields[0]} given twice")
        have[fields[0]] = fields[1]
    want = {}
    for h in headers:
        want.update(public_names(h))
    for name, kind in sorted(want.items()):
        if name not in have:
            faults.append(f"keywords.txt: {name} is missing ({kind})")
        elif have[name] != kind:
            faults.append(f"keywords.txt: {name} is {have[name]}, should be {kind}")
    for name in sorted(set(have) - set(want)):
        faults.append(f"keywords.txt: {name} names nothing in the library's headers")
    return want


def main():
    faults = []
    z = zipfile.ZipFile(sys.argv[1])
    names = {n for n in z.namelist() if not n.endswith("/")}
    tops = {n.split("/")[0] for n in z.namelist()}
    if len(tops) != 1:
        sys.exit(f"the zip holds {len(tops)} folders at the top, not one")
    top = tops.pop() + "/"

    def read(name):
        return z.read(top + name).decode("utf-8") if top + name in names else None

    props = properties(read("library.properties") or "", faults)
    if read("library.properties") is None:
        faults.append("library.properties is missing")
    if not any(top + r in names for r in ("README.md", "README.adoc", "README.txt")):
        faults.append("no README at the top of the library")
    if not any(n.startswith(top + "LICENSE") for n in names):
        faults.append("no LICENSE at the top of the library")
    if not any(n.startswith(top + "src/") for n in names):
        faults.append("no src/ folder (the 1.5 library format)")
    for inc in filter(None, (i.strip() for i in props.get("includes", "").split(","))):
        if top + "src/" + inc not in names:
            faults.append(f"library.properties: includes names {inc}, which src/ lacks")
    examples = {n.split("/")[2] for n in names if n.startswith(top + "examples/")}
    for ex in sorted(examples):
        if f"{top}examples/{ex}/{ex}.ino" not in names:
            faults.append(f"examples/{ex}/ has no {ex}.ino")
    headers = [read(h) for h in PUBLIC if read(h) is not None]
    want = keywords(read("keywords.txt") or "", headers, faults) if read("keywords.txt") else {}
    if read("keywords.txt") is None:
        faults.append("keywords.txt is missing")
    print("\n".join(faults) if faults else
          f"{sys.argv[1]}: library format rules hold; keywords.txt covers the {len(want)} public "
          f"names, each of its kind; {len(examples)} examples")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

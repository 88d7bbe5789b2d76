#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""ESP-IDF's component rules, held to a project folder (a double of its build's resolution).

  component_rules.py PROJECT [--needs NAME]

The rules, as ESP-IDF 5.x applies them:
- a component is a folder holding a CMakeLists.txt, and its name is the
  folder's name: the project's main/, each folder of its components/, each
  folder that the project's CMakeLists.txt adds to EXTRA_COMPONENT_DIRS (or
  each folder in it, when it holds no CMakeLists.txt itself), and each path
  dependency of a manifest (idf_component.yml);
- the name of each dependency in a component's manifest joins that
  component's requirements (idf, the ESP-IDF version, aside), so a path
  dependency must be named as the folder it points at makes its component;
- every requirement must resolve to a component, or the build stops with
  "Failed to resolve component 'NAME' required by component 'COMPONENT'".
Registry dependencies (no path) are not modelled and are refused here.
--needs fails unless the component NAME is among those found.
"""
import os
import re
import sys


def manifest_dependencies(path):
    """The dependencies of an idf_component.yml: name -> its path, or None."""
    deps, current, in_deps = {}, None, False
    for raw in open(path, encoding="utf-8"):
        line = raw.split("#")[0].rstrip()
        if not line.strip():
            continue
        if not line.startswith(" "):
            in_deps = line == "dependencies:"
            continue
        if not in_deps:
            continue
        m = re.fullmatch(r"  ([\w.-]+):\s*(.*)", line)
        if m:
            current = m[1].strip("'\"")
            deps[current] = None
            continue
        m = re.fullmatch(r"    path:\s*['\"]?([^'\"]+)['\"]?", line)
        if m and current is not None:
            deps[current] = m[1]
    return deps


def extra_component_dirs(project):
    """The folders that the project's CMakeLists.txt adds to EXTRA_COMPONENT_DIRS."""
    top = os.path.join(project, "CMakeLists.txt")
    text = open(top, encoding="utf-8").read() if os.path.isfile(top) else ""
    dirs = []
    for m in re.finditer(r"(?:list\(APPEND|set\()\s*EXTRA_COMPONENT_DIRS\s+([^)]*)\)", text):
        for path in m[1].split():
            path = path.strip('"').replace("${CMAKE_CURRENT_LIST_DIR}", project)
            path = os.path.join(project, path)
            if os.path.isfile(os.path.join(path, "CMakeLists.txt")):
                dirs.append(path)
            elif os.path.isdir(path):
                dirs += [os.path.join(path, d) for d in sorted(os.listdir(path))
                         if os.path.isfile(os.path.join(path, d, "CMakeLists.txt"))]
            else:
                dirs.append(path)
    return dirs


def main():
    args = sys.argv[1:]
    needs = None
    if len(args) == 3 and args[1] == "--needs":
        needs = args[2]
    elif len(args) != 1:
        sys.exit(__doc__)
    project = os.path.abspath(args[0])
    components = {}  # name -> folder
    folders = [os.path.join(project, "main")]
    extra = os.path.join(project, "components")
    if os.path.isdir(extra):
        folders += [os.path.join(extra, d) for d in sorted(os.listdir(extra))]
    folders += extra_component_dirs(project)
    errors = []
    queue = list(folders)
    requires = {}  # component -> names its manifest adds to its requirements
    while queue:
        folder = os.path.normpath(queue.pop(0))
        name = os.path.basename(folder)
        if name in components:
            continue
        if not os.path.isfile(os.path.join(folder, "CMakeLists.txt")):
            errors.append(f"{folder}: no CMakeLists.txt, so no component")
            continue
        components[name] = folder
        manifest = os.path.join(folder, "idf_component.yml")
        requires[name] = []
        if not os.path.isfile(manifest):
            continue
        for dep, path in manifest_dependencies(manifest).items():
            if dep == "idf":
                continue
            if path is None:
                errors.append(f"{manifest}: '{dep}' comes from the registry, which this double does not model")
                continue
            requires[name].append(dep)
            queue.append(os.path.join(folder, path))
    for component, names in requires.items():
        for dep in names:
            if dep not in components:
                errors.append(f"Failed to resolve component '{dep}' required by component '{component}'")
    print(f"components: {', '.join(f'{n} ({os.path.relpath(f, project)})' for n, f in components.items())}")
    for component, names in requires.items():
        if names:
            print(f"{component} requires {', '.join(names)}")
    if needs is not None and needs not in components:
        errors.append(f"no component '{needs}' was found")
    for e in errors:
        print(f"FAILED: {e}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

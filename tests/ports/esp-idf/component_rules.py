#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""ESP-IDF's component rules, held to a project folder (a double of its build's resolution).

  component_rules.py PROJECT

The rules, as ESP-IDF 5.x applies them:
- a component is a folder holding a CMakeLists.txt, and its name is the
  folder's name: the project's main/, each folder of its components/, and
  each path dependency of a manifest (idf_component.yml);
- the name of each dependency in a component's manifest joins that
  component's requirements (idf, the ESP-IDF version, aside), so a path
  dependency must be named as the folder it points at makes its component;
- every requirement must resolve to a component, or the build stops with
  "Failed to resolve component 'NAME' required by component 'COMPONENT'".
Registry dependencies (no path) are not modelled and are refused here.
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


def main():
    project = os.path.abspath(sys.argv[1])
    components = {}  # name -> folder
    folders = [os.path.join(project, "main")]
    extra = os.path.join(project, "components")
    if os.path.isdir(extra):
        folders += [os.path.join(extra, d) for d in sorted(os.listdir(extra))]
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
    for e in errors:
        print(f"FAILED: {e}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

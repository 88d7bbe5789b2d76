# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A copy of the project's sources as a packager unpacks them: without what a
checkout gathers (version control, build trees, releases, Debian's build
droppings and Python's). The Debian packages are built from such a copy, by
the release (scripts/dist.py) and by their test (tests/debian/build_debs.py)."""
import os
import re
import shutil

# Left behind at the top of the project, and anywhere in it.
AT_TOP = re.compile(r"(\.git|build.*|_build.*|dist|\.pybuild|obj-.*)$")
ANYWHERE = re.compile(r"(__pycache__|.*\.egg-info)$")


def copy_sources(root: str, dest: str) -> None:
    """Copies the project at root to dest (which must not exist)."""
    root = os.path.abspath(root)
    python_build = os.path.join(root, "tools", "python")

    def skip(folder: str, names: list[str]) -> set[str]:
        left = {n for n in names if ANYWHERE.match(n)}
        if folder == root:
            left |= {n for n in names if AT_TOP.match(n)}
        if folder == python_build:
            left |= {"build"} & set(names)
        return left

    shutil.copytree(root, dest, ignore=skip, symlinks=True)

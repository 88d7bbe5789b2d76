# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The extension: the driver, its Linux and recording layers and the tools'
request checks; the version is tovix.h's.

In a checkout they are compiled from the project's own sources, two folders
up. An sdist carries copies of them in csrc/ (and the project's licence), so
that it builds anywhere with a C compiler and Python's headers alone."""
import os
import re
import shutil

from setuptools import Extension, setup
from setuptools.command.sdist import sdist

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(os.path.dirname(HERE))
COPIES = "csrc"
# Where the C sources are: the sdist's copies, or the checkout.
ROOT = os.path.join(HERE, COPIES) if os.path.isdir(os.path.join(HERE, COPIES)) else CHECKOUT

# tools/common first: its tovix_plfm_types.h is the one the driver is built with.
DIRS = ["tools/common", "tovix", "ports/linux", "ports/record"]
SOURCES = ["tovix/tovix.c", "tovix/tovix_text.c", "ports/linux/tovix_linux.c", "ports/record/tovix_record.c",
           "ports/record/bus_log.c", "tools/common/bus.c", "tools/common/text.c",
           "tools/common/request.c", "tools/common/plfm_dual.c"]
# The headers they include (the sdist carries these and no others).
HEADERS = ["tools/common/bus.h", "tools/common/request.h", "tools/common/text.h", "tools/common/tovix_plfm_types.h",
           "tools/common/version.h", "tovix/tovix.h", "tovix/tovix_api.h", "tovix/tovix_regs.h", "tovix/tovix_text.h",
           "ports/linux/tovix_linux.h", "ports/record/bus_log.h", "ports/record/tovix_record.h"]


def version():
    """tovix.h's version in Python's form: 2.0.0, or 2.0.0.dev1 before that release."""
    with open(os.path.join(ROOT, "tovix", "tovix.h"), encoding="utf-8") as f:
        parts = dict(re.findall(r"#define TOVIX_VERSION_(MAJOR|MINOR|PATCH|DEV) +(\d+)", f.read()))
    release = f"{parts['MAJOR']}.{parts['MINOR']}.{parts['PATCH']}"
    return f"{release}.dev{parts['DEV']}" if int(parts["DEV"]) else release


def sources():
    """The C sources as setuptools takes them: paths under this folder. From a
    checkout each is a one-line file in build/wrappers that includes one
    source by its absolute path, so that its object stays in the build folder."""
    if ROOT != CHECKOUT:
        return [os.path.join(COPIES, s) for s in SOURCES]
    out = os.path.join("build", "wrappers")
    os.makedirs(os.path.join(HERE, out), exist_ok=True)
    paths = []
    for source in SOURCES:
        path = os.path.join(out, source.replace("/", "_"))
        text = f'#include "{os.path.join(ROOT, source)}"\n'
        full = os.path.join(HERE, path)
        if not os.path.exists(full) or open(full, encoding="utf-8").read() != text:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        paths.append(path)
    return paths


class SelfContainedSdist(sdist):
    """An sdist with the C sources and headers in csrc/ and the licence, and
    without the checkout's wrappers."""

    def make_release_tree(self, base_dir, files):
        files = [f for f in files if not f.startswith("build" + os.sep) and not os.path.isabs(f)]
        super().make_release_tree(base_dir, files)
        for rel in SOURCES + HEADERS:
            dest = os.path.join(base_dir, COPIES, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, rel), dest)
        shutil.copy2(os.path.join(HERE if ROOT != CHECKOUT else CHECKOUT, "LICENSE"), base_dir)


setup(
    version=version(),
    cmdclass={"sdist": SelfContainedSdist},
    ext_modules=[Extension(
        "tovix._tovix",
        sources=["src/_tovix.c"] + sources(),
        # A change to one of the sources or headers must rebuild the extension
        # (from a checkout, the wrappers only include them).
        depends=[os.path.join(ROOT, f) for f in SOURCES + HEADERS],
        include_dirs=[os.path.join(ROOT, d) for d in DIRS],
        define_macros=[("_POSIX_C_SOURCE", "200809L")],
        extra_compile_args=["-std=c99", "-Wall", "-Wextra", "-Werror", "-fvisibility=hidden"],
    )],
)

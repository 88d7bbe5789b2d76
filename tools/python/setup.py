# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The extension: the driver, its Linux and recording layers and the tools'
request checks, compiled from the project's own sources; the version is
tovix.h's."""
import os
import re

from setuptools import Extension, setup

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def version():
    """tovix.h's version in Python's form: 2.0.0, or 2.0.0.dev1 before that release."""
    with open(os.path.join(ROOT, "tovix", "tovix.h"), encoding="utf-8") as f:
        parts = dict(re.findall(r"#define TOVIX_VERSION_(MAJOR|MINOR|PATCH|DEV) +(\d+)", f.read()))
    release = f"{parts['MAJOR']}.{parts['MINOR']}.{parts['PATCH']}"
    return f"{release}.dev{parts['DEV']}" if int(parts["DEV"]) else release


# tools/common first: its tovix_plfm_types.h is the one the driver is built with.
DIRS = ["tools/common", "tovix", "ports/linux", "ports/record"]
SOURCES = ["tovix/tovix.c", "tovix/tovix_text.c", "ports/linux/tovix_linux.c", "ports/record/tovix_record.c",
           "ports/record/bus_log.c", "tools/common/bus.c", "tools/common/text.c",
           "tools/common/request.c", "tools/common/plfm_dual.c"]



def wrappers():
    """The project's sources as setuptools takes them: paths under this folder.
    Each is a one-line file in build/csrc that includes one source by its
    absolute path, so that its object stays in the build folder."""
    out = os.path.join("build", "csrc")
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


setup(
    version=version(),
    ext_modules=[Extension(
        "tovix._tovix",
        sources=["src/_tovix.c"] + wrappers(),
        # The wrappers only include the project's sources: a change to one of
        # those, or to a header, must rebuild the extension too.
        depends=[os.path.join(ROOT, f) for f in SOURCES]
        + [os.path.join(ROOT, d, h) for d in DIRS for h in os.listdir(os.path.join(ROOT, d))
           if h.endswith(".h")],
        include_dirs=[os.path.join(ROOT, d) for d in DIRS],
        define_macros=[("_POSIX_C_SOURCE", "200809L")],
        extra_compile_args=["-std=c99", "-Wall", "-Wextra", "-Werror", "-fvisibility=hidden"],
    )],
)

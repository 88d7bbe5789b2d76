#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# idf.py, in an ESP-IDF project folder: set-target takes only the targets
# that $DOC_IDF_TARGETS names (those the project's tests build for); build
# applies ESP-IDF's component rules ($DOC_IDF_RULES) to the project; flash
# and monitor need a board, and say that they were not run.
: "${DOC_IDF_TARGETS:?idf.py stand-in: DOC_IDF_TARGETS is not set}" "${DOC_IDF_RULES:?idf.py stand-in: DOC_IDF_RULES is not set}"
grep -q 'tools/cmake/project.cmake' CMakeLists.txt 2>/dev/null ||
  { echo "idf.py stand-in: $PWD is not an ESP-IDF project" >&2; exit 2; }
while [ "$#" -gt 0 ]; do
  case $1 in
    set-target)
      case " $DOC_IDF_TARGETS " in
        *" $2 "*) echo "target: $2" ;;
        *) echo "idf.py stand-in: the target '$2' is not one the tests build for ($DOC_IDF_TARGETS)" >&2; exit 1 ;;
      esac
      shift ;;
    build) python3 "$DOC_IDF_RULES" . || exit 1 ;;
    flash | monitor) echo "$1: needs a board, not run" ;;
    *) echo "idf.py stand-in: '$1' is not modelled" >&2; exit 2 ;;
  esac
  shift
done

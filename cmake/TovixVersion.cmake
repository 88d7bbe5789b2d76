# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The version, read from the one place that states it: the TOVIX_VERSION_*
# macros of tovix/tovix.h. Between releases TOVIX_VERSION_DEV is n > 0, the
# n-th development version before the release MAJOR.MINOR.PATCH; a release
# has 0. Each artefact spells it in its own ecosystem's form:
#   TOVIX_VERSION_NUMBERS  2.0.0         CMake's project() and package files
#   TOVIX_VERSION          2.0.0-dev.1   semantic versioning: tovixctl, pkg-config,
#                                        file names, Arduino, PlatformIO, ESP-IDF
#   TOVIX_VERSION_PYTHON   2.0.0.dev1    Python (PEP 440)
#   TOVIX_VERSION_DEBIAN   2.0.0~dev1    Debian (sorts before 2.0.0)
# tovix_read_version(SOURCE_DIR) sets them in the caller's scope; usable in
# script mode (cmake -P) too.
function(tovix_read_version source_dir)
  file(STRINGS "${source_dir}/tovix/tovix.h" lines REGEX "^#define TOVIX_VERSION_(MAJOR|MINOR|PATCH|DEV) ")
  foreach(part MAJOR MINOR PATCH DEV)
    set(${part} "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^#define TOVIX_VERSION_${part} +([0-9]+)")
        set(${part} "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(${part} STREQUAL "")
      message(FATAL_ERROR "${source_dir}/tovix/tovix.h defines no TOVIX_VERSION_${part}")
    endif()
  endforeach()
  set(numbers "${MAJOR}.${MINOR}.${PATCH}")
  set(TOVIX_VERSION_NUMBERS "${numbers}" PARENT_SCOPE)
  if(DEV EQUAL 0)
    set(TOVIX_VERSION "${numbers}" PARENT_SCOPE)
    set(TOVIX_VERSION_PYTHON "${numbers}" PARENT_SCOPE)
    set(TOVIX_VERSION_DEBIAN "${numbers}" PARENT_SCOPE)
  else()
    set(TOVIX_VERSION "${numbers}-dev.${DEV}" PARENT_SCOPE)
    set(TOVIX_VERSION_PYTHON "${numbers}.dev${DEV}" PARENT_SCOPE)
    set(TOVIX_VERSION_DEBIAN "${numbers}~dev${DEV}" PARENT_SCOPE)
  endif()
endfunction()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The kits of ../shared: test fixtures kept beside the project, never copied
# into it (the Arduino cores' Wire.h headers; unchanged vendor SDK releases).
# Each test takes its kit from a variable of its own, which defaults into
# them, and registers as "not run" where the kit is missing.

# tovix_shared_kit(OUT NAME) sets OUT to ../shared/NAME beside the project,
# or beside the origin of a clone made from such a checkout when only that
# one exists.
function(tovix_shared_kit out name)
  set(kit "${PROJECT_SOURCE_DIR}/../shared/${name}")
  if(NOT EXISTS "${kit}")
    execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" remote get-url origin
                    OUTPUT_VARIABLE origin OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE "^file://" "" origin "${origin}")
    if(origin AND EXISTS "${origin}/../shared/${name}")
      set(kit "${origin}/../shared/${name}")
    endif()
  endif()
  get_filename_component(kit "${kit}" ABSOLUTE)
  set(${out} "${kit}" PARENT_SCOPE)
endfunction()

# TOVIX_SDK_KITS: the vendor SDK kits, which the SDK ports' sdk-real tests use.
if(NOT DEFINED TOVIX_SDK_KITS)
  tovix_shared_kit(kits sdk-kits)
  set(TOVIX_SDK_KITS "${kits}" CACHE PATH "The folder of the vendor SDK kits (test fixtures)")
endif()

# TOVIX_MICROPYTHON: MicroPython's unix port, mpy-cross and the Pico's firmware,
# which the MicroPython module's tests run on (and the release's .mpy files are made with).
if(NOT DEFINED TOVIX_MICROPYTHON)
  tovix_shared_kit(kit micropython)
  set(TOVIX_MICROPYTHON "${kit}" CACHE PATH "MicroPython's kit: micropython, mpy-cross, the RPI_PICO firmware")
endif()

# tovix_sdk_path(VAR DEFAULT DOC) sets the cache variable VAR (an SDK's
# path), by default DEFAULT, or the environment's VAR when it has one.
function(tovix_sdk_path var default doc)
  if(NOT DEFINED ${var} AND DEFINED ENV{${var}})
    set(default "$ENV{${var}}")
  endif()
  set(${var} "${default}" CACHE PATH "${doc}")
endfunction()

# tovix_not_run(NAME LABEL WHAT) registers NAME under LABEL as an entry that
# did not run, saying why: CTest lists it as skipped, and CI requires it to
# run wherever the kits are.
function(tovix_not_run name label why)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run: ${why}")
  set_tests_properties(${name} PROPERTIES LABELS "${label}" SKIP_REGULAR_EXPRESSION "not run: ")
endfunction()

# tovix_page_snippet(PAGE NAME OUT [REPLACE OLD NEW]...) writes the block of
# docs/PAGE marked NAME to OUT, as a reader copies it, at configure time (again
# whenever the page changes). REPLACE puts NEW for the placeholder OLD (such as
# path/to/tovix), which must be there.
function(tovix_page_snippet page name out)
  set(page "${PROJECT_SOURCE_DIR}/docs/${page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page}")
  get_filename_component(dir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND ${Python3_EXECUTABLE} "${PROJECT_SOURCE_DIR}/tests/doc_blocks.py" "${page}"
                          ${name} --out "${out}" COMMAND_ERROR_IS_FATAL ANY)
  cmake_parse_arguments(arg "" "" "REPLACE" ${ARGN})
  if(arg_REPLACE)
    file(READ "${out}" text)
    while(arg_REPLACE)
      list(POP_FRONT arg_REPLACE old new)
      string(FIND "${text}" "${old}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${page}: the block of ${name} does not hold '${old}'")
      endif()
      string(REPLACE "${old}" "${new}" text "${text}")
    endwhile()
    file(WRITE "${out}" "${text}")
  endif()
endfunction()

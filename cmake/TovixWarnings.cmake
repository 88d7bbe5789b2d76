# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Warning set for the project's own targets; STRICT adds the conversion
# warnings that the driver's C code is held to. SDCC has one level: all of
# its warnings, as errors.
function(tovix_warnings target)
  cmake_parse_arguments(arg "STRICT" "" "" ${ARGN})
  if(CMAKE_C_COMPILER_ID STREQUAL "SDCC")
    if(TOVIX_WERROR)
      target_compile_options(${target} PRIVATE --Werror)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(arg_STRICT)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endif()
  if(TOVIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

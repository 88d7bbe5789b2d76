# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# tovix_readme_block(README LANG START OUT): writes to OUT the first block of
# README fenced as ```LANG whose text starts with START (a regular
# expression, empty for any), as a reader would copy it; fails without one.
function(tovix_readme_block readme lang start out)
  file(READ "${readme}" text)
  string(REGEX MATCH "```${lang}\n(${start}[^`]*)```" block "${text}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no ```${lang} block starting '${start}' in ${readme}")
  endif()
  file(WRITE "${out}" "${CMAKE_MATCH_1}")
endfunction()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Warning set for the project's own targets.
function(tovix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TOVIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

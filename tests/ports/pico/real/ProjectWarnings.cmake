# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Given to a Pico SDK project as CMAKE_PROJECT_INCLUDE: once the project has
# made its targets, every warning is an error on its own main.c and on the
# port's library, not on the SDK's sources that compile beside them.
include_guard(GLOBAL)
function(tovix_project_warnings)
  set_source_files_properties(main.c DIRECTORY "${CMAKE_SOURCE_DIR}"
                              PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-Werror")
  target_compile_options(tovix_pico PRIVATE -Wall -Wextra -Werror)
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tovix_project_warnings)

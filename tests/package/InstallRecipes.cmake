# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The install recipes of the README (Raspberry Pi) and of the Linux page (CMake
# alone), run as a reader types them (tests/doc_shell.py): sudo installs into a
# scratch root, apt must name installed packages, git clone copies the sources
# under test, and tovixctl is the installed one, as a dry run.
# Inputs: SOURCE_DIR, WORK_DIR, PYTHON, URL (the project's address), VERSION.
include("${CMAKE_CURRENT_LIST_DIR}/../RunChecked.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/LinuxInstall.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")

# recipe(PAGE FOLDER ROOT): runs PAGE's blocks marked install.recipes in FOLDER,
# installing under ROOT; the output goes into the variable recipe_output.
function(recipe page folder root)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND ${PYTHON} "${SOURCE_DIR}/tests/doc_shell.py" "${SOURCE_DIR}/${page}" install.recipes
                          --in "${folder}" --env "DOC_ROOT=${root}" --env "DOC_SOURCE=${SOURCE_DIR}"
                          --env "DOC_GIT_URL=${URL}" --env "PATH=${root}/usr/local/bin:$ENV{PATH}"
                          --env "LD_LIBRARY_PATH=${root}/usr/local/lib"
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${page}: the recipe failed (${rc})")
  endif()
  set(recipe_output "${out}" PARENT_SCOPE)
endfunction()

# The README's, from nothing: ends by showing 12.34 (here, the writes of a dry run).
recipe(README.md "${WORK_DIR}/pi" "${WORK_DIR}/pi-root")
foreach(write "20 01" "21 82" "22 03" "23 04")
  if(NOT recipe_output MATCHES "write 0x07: ${write}")
    message(FATAL_ERROR "README.md: the recipe's tovixctl did not make the write 07 ${write}")
  endif()
endforeach()

# The Linux page's, in a checkout: the library, its headers and the tool under /usr/local.
set(root "${WORK_DIR}/linux-root")
run(${CMAKE_COMMAND} -E env DOC_SOURCE=${SOURCE_DIR} DOC_GIT_URL=${URL}
    "${SOURCE_DIR}/tests/doc_standins/git" clone "${URL}" "${WORK_DIR}/linux")
recipe(docs/linux.md "${WORK_DIR}/linux" "${root}")
linux_install_holds("${root}/usr/local" docs/linux.md include/tovix.h include/tovix_text.h include/tovix_linux.h
                    share/man/man1/tovixctl.1)

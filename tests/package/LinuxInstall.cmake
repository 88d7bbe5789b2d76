# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# linux_install_holds(PREFIX WHAT FILE...): the Linux install under PREFIX holds
# each FILE (relative to PREFIX), and its tovixctl says the project's VERSION;
# WHAT names the install in the messages.
function(linux_install_holds prefix what)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "${what}: no ${file} was installed")
    endif()
  endforeach()
  execute_process(COMMAND "${prefix}/bin/tovixctl" --version OUTPUT_VARIABLE tool_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT tool_version STREQUAL "tovixctl ${VERSION}")
    message(FATAL_ERROR "${what}: the installed tovixctl --version gave '${tool_version}' (${rc})")
  endif()
endfunction()

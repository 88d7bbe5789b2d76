# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Reads ports/ports.txt: TOVIX_PORTS (every port, in order), and for each port
# TOVIX_PORT_<name>_WHERE (host, linux, arduino, sdk or kernel).
file(STRINGS "${PROJECT_SOURCE_DIR}/ports/ports.txt" port_lines REGEX "^[a-z]")
set(TOVIX_PORTS "")
foreach(line IN LISTS port_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 where)
  if(NOT where MATCHES "^(host|linux|arduino|sdk|kernel)$" OR NOT EXISTS "${PROJECT_SOURCE_DIR}/ports/${name}")
    message(FATAL_ERROR "ports/ports.txt: '${line}': a port is a folder of ports/ that builds on "
                        "host, linux, arduino, sdk or kernel")
  endif()
  list(APPEND TOVIX_PORTS ${name})
  set(TOVIX_PORT_${name}_WHERE ${where})
endforeach()

# Whether this build makes the port: host ports on any native build, the Linux
# ones on a Linux host, the Arduino library where this project is the top level.
# An SDK's port is built by that SDK's own build (its folder holds that build's
# files); here only its tests build it, against a double of the SDK. So is a
# kernel port, by the kernel's build (Kbuild); its tests build it on a double
# of the kernel's API, and as a module against the kernel's headers.
function(tovix_port_builds name out)
  set(where ${TOVIX_PORT_${name}_WHERE})
  set(builds OFF)
  if(NOT CMAKE_CROSSCOMPILING)
    if(where STREQUAL "host" OR (where STREQUAL "linux" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
       OR (where STREQUAL "arduino" AND PROJECT_IS_TOP_LEVEL))
      set(builds ON)
    endif()
  endif()
  set(${out} ${builds} PARENT_SCOPE)
endfunction()

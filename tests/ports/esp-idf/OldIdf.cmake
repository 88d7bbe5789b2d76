# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The component's CMakeLists.txt read as ESP-IDF 5.2.1 reads it: it must stop.
#   cmake -DCOMPONENT_DIR=ports/esp-idf -P OldIdf.cmake
set(IDF_VERSION_MAJOR 5)
set(IDF_VERSION_MINOR 2)
set(IDF_VERSION_PATCH 1)
function(idf_component_register)
  message(STATUS "registered on ESP-IDF 5.2.1")
endfunction()
include("${COMPONENT_DIR}/CMakeLists.txt")

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Test double of the Pico SDK's CMake entry point, for building the port and
# its example on the host: pico_sdk_init() makes hardware_i2c, hardware_gpio
# and pico_stdlib as INTERFACE libraries over the double's headers, and
# pico_stdlib carries the double's functions (fake_pico.c).
set(FAKE_PICO_SDK "${CMAKE_CURRENT_LIST_DIR}")
macro(pico_sdk_init)
  if(NOT PICO_BOARD)
    set(PICO_BOARD pico)
  endif()
  if(NOT PICO_BOARD MATCHES "^(pico|pico2)$")
    message(FATAL_ERROR "the SDK double knows the boards pico and pico2, not ${PICO_BOARD}")
  endif()
  if(NOT TARGET hardware_i2c)
    add_library(hardware_gpio INTERFACE)
    target_include_directories(hardware_gpio INTERFACE "${FAKE_PICO_SDK}")
    add_library(hardware_i2c INTERFACE)
    target_link_libraries(hardware_i2c INTERFACE hardware_gpio)
    add_library(pico_stdlib INTERFACE)
    target_sources(pico_stdlib INTERFACE "${FAKE_PICO_SDK}/fake_pico.c")
    target_link_libraries(pico_stdlib INTERFACE hardware_gpio)
  endif()
endmacro()
function(pico_add_extra_outputs target)
endfunction()

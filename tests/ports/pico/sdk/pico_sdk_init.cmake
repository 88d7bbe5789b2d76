# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Test double of the Pico SDK's CMake entry point, for building the port and
# its example on the host. Including it declares pico_sdk_init(); calling that
# makes hardware_i2c, hardware_gpio (and their _headers twins) and pico_stdlib
# as INTERFACE libraries over the double's headers, and hardware_i2c carries
# the double's functions (fake_pico.c), as the SDK's libraries carry their sources.
set(FAKE_PICO_SDK "${CMAKE_CURRENT_LIST_DIR}")
macro(pico_sdk_init)
  if(NOT PICO_BOARD)
    set(PICO_BOARD pico)
  endif()
  if(NOT PICO_BOARD MATCHES "^(pico|pico2)$")
    message(FATAL_ERROR "the SDK double knows the boards pico and pico2, not ${PICO_BOARD}")
  endif()
  if(NOT TARGET hardware_i2c)
    # As the SDK makes its libraries: INTERFACE libraries whose sources compile
    # into whatever links them, each with a _headers twin of its include paths
    # alone. hardware_i2c carries the double's functions.
    add_library(hardware_gpio_headers INTERFACE)
    target_include_directories(hardware_gpio_headers INTERFACE "${FAKE_PICO_SDK}")
    add_library(hardware_gpio INTERFACE)
    target_link_libraries(hardware_gpio INTERFACE hardware_gpio_headers)
    add_library(hardware_i2c_headers INTERFACE)
    target_link_libraries(hardware_i2c_headers INTERFACE hardware_gpio_headers)
    add_library(hardware_i2c INTERFACE)
    target_sources(hardware_i2c INTERFACE "${FAKE_PICO_SDK}/fake_pico.c")
    target_link_libraries(hardware_i2c INTERFACE hardware_i2c_headers hardware_gpio)
    add_library(pico_stdlib INTERFACE)
    target_link_libraries(pico_stdlib INTERFACE hardware_gpio)
  endif()
endmacro()
function(pico_add_extra_outputs target)
endfunction()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# ESP-IDF's idf_component_register(), as the double reads a component: the
# component's CMakeLists.txt is included with COMPONENT_DIR (its folder),
# COMPONENT_LIB (the library to make) and IDF_VERSION_MAJOR, _MINOR, _PATCH
# set; the sources build against the double's headers (fake_idf), gnu17 with
# every warning (tovix_warnings()).
function(idf_component_register)
  cmake_parse_arguments(arg "" "" "SRCS;INCLUDE_DIRS;PRIV_INCLUDE_DIRS;REQUIRES;PRIV_REQUIRES" ${ARGN})
  # The components an I2C and GPIO library may name: v5.2 has them in driver.
  set(known driver freertos esp_timer esp_common esp_rom log)
  if(NOT (IDF_VERSION_MAJOR EQUAL 5 AND IDF_VERSION_MINOR LESS 3))
    list(APPEND known esp_driver_i2c esp_driver_gpio)
  endif()
  foreach(name IN LISTS arg_REQUIRES arg_PRIV_REQUIRES)
    if(NOT name IN_LIST known)
      message(FATAL_ERROR "ESP-IDF ${IDF_VERSION_MAJOR}.${IDF_VERSION_MINOR} has no component ${name}")
    endif()
  endforeach()
  if(NOT "driver" IN_LIST arg_PRIV_REQUIRES AND NOT "esp_driver_i2c" IN_LIST arg_PRIV_REQUIRES)
    message(FATAL_ERROR "the component must require the I2C driver")
  endif()
  list(TRANSFORM arg_SRCS PREPEND "${COMPONENT_DIR}/")
  list(TRANSFORM arg_INCLUDE_DIRS PREPEND "${COMPONENT_DIR}/")
  add_library(${COMPONENT_LIB} STATIC ${arg_SRCS})
  target_include_directories(${COMPONENT_LIB} PUBLIC ${arg_INCLUDE_DIRS} "${fake_idf}")
  set_target_properties(${COMPONENT_LIB} PROPERTIES C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS ON)
  tovix_warnings(${COMPONENT_LIB} STRICT)
endfunction()

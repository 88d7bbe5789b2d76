# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Lays out the Arduino library (ArduinoFiles.cmake, and library.properties) and
# packs it as the zip that the IDE's "Add .ZIP Library" and arduino-cli lib
# install --zip-path take: one folder, tovix/, at the top. The driver's files
# are copied from tovix/ here and nowhere else.
# Inputs: SOURCE_DIR, STAGE (scratch folder), ZIP (the archive), VERSION, URL, MAINTAINER.
# Alone (cmake -P ports/arduino/ArduinoZip.cmake) it takes them from the tree and
# writes tovix-arduino-<version>.zip in the current folder: no compiler needed.
include("${CMAKE_CURRENT_LIST_DIR}/ArduinoFiles.cmake")
if(NOT SOURCE_DIR)
  set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")
  while(NOT EXISTS "${SOURCE_DIR}/tovix/tovix.h")
    get_filename_component(SOURCE_DIR "${SOURCE_DIR}" DIRECTORY)
  endwhile()
  include("${SOURCE_DIR}/cmake/TovixVersion.cmake")
  tovix_read_version("${SOURCE_DIR}")
  set(VERSION "${TOVIX_VERSION}")
  file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" url REGEX "HOMEPAGE_URL \"[^\"]*\"")
  string(REGEX REPLACE ".*HOMEPAGE_URL \"([^\"]*)\".*" "\\1" URL "${url}")
  set(MAINTAINER "${TOVIX_ARDUINO_MAINTAINER}")
  set(STAGE "${CMAKE_CURRENT_BINARY_DIR}/tovix-arduino-stage")
  set(ZIP "${CMAKE_CURRENT_BINARY_DIR}/tovix-arduino-${VERSION}.zip")
  set(remove_stage ON)
endif()
set(lib "${STAGE}/tovix")
file(REMOVE_RECURSE "${STAGE}")
set(PROJECT_VERSION "${VERSION}")
set(PROJECT_HOMEPAGE_URL "${URL}")
set(TOVIX_MAINTAINER "${MAINTAINER}")
configure_file("${SOURCE_DIR}/ports/arduino/library.properties.in" "${lib}/library.properties" @ONLY)
# PlatformIO's manifest beside the IDE's (it reads both).
configure_file("${SOURCE_DIR}/ports/arduino/library.json.in" "${lib}/library.json" @ONLY)
set(files ${TOVIX_ARDUINO_FILES})
while(files)
  list(POP_FRONT files dest src)
  configure_file("${SOURCE_DIR}/${src}" "${lib}/${dest}" COPYONLY)
endwhile()
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip tovix
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
if(remove_stage)
  file(REMOVE_RECURSE "${STAGE}")
  message(STATUS "${ZIP}")
endif()

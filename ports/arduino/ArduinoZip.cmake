# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Lays out the Arduino library (ArduinoFiles.cmake, and library.properties) and
# packs it as the zip that the IDE's "Add .ZIP Library" and arduino-cli lib
# install --zip-path take: one folder, tovix/, at the top. The driver's files
# are copied from tovix/ here and nowhere else.
# Inputs: SOURCE_DIR, STAGE (scratch folder), ZIP (the archive), VERSION, URL, MAINTAINER.
include("${CMAKE_CURRENT_LIST_DIR}/ArduinoFiles.cmake")
set(lib "${STAGE}/tovix")
file(REMOVE_RECURSE "${STAGE}")
set(PROJECT_VERSION "${VERSION}")
set(PROJECT_HOMEPAGE_URL "${URL}")
set(TOVIX_MAINTAINER "${MAINTAINER}")
configure_file("${SOURCE_DIR}/ports/arduino/library.properties.in" "${lib}/library.properties" @ONLY)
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

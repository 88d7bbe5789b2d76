# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Lays out the Arduino library (library.properties, keywords.txt, src/ with
# the driver and this port, examples/) and packs it as the zip that the IDE's
# "Add .ZIP Library" and arduino-cli lib install --zip-path take: one folder,
# tovix/, at the top. The driver's files are copied from tovix/ here and
# nowhere else.
# Inputs: SOURCE_DIR, STAGE (scratch folder), ZIP (the archive), VERSION.
set(port "${SOURCE_DIR}/ports/arduino")
set(lib "${STAGE}/tovix")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${lib}/src")
set(PROJECT_VERSION "${VERSION}")
configure_file("${port}/library.properties.in" "${lib}/library.properties" @ONLY)
file(COPY "${port}/keywords.txt" "${port}/examples" "${SOURCE_DIR}/LICENSE" DESTINATION "${lib}")
file(COPY "${SOURCE_DIR}/tovix/tovix.h" "${SOURCE_DIR}/tovix/tovix.c" "${SOURCE_DIR}/tovix/tovix_regs.h"
          "${port}/tovix_plfm_types.h" "${port}/tovix_arduino.h" "${port}/tovix_arduino.cpp"
     DESTINATION "${lib}/src")
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip tovix
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()

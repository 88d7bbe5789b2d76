# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Compares `TEST_PROGRAM --gtest_list_tests`, value comments stripped, with EXPECTED.
execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests exited with ${rc}")
endif()
string(REGEX REPLACE "  # [^\n]*" "" listing "${listing}")
file(READ "${EXPECTED}" expected)
if(NOT listing STREQUAL expected)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/tovix_test.list.actual" "${listing}")
  message(FATAL_ERROR "Test listing differs from ${EXPECTED}; actual listing written to "
                      "${CMAKE_CURRENT_BINARY_DIR}/tovix_test.list.actual")
endif()

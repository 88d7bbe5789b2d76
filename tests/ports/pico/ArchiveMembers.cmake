# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# cmake -DARCHIVE=lib.a -DMEMBERS=a.o;b.o -DAR=ar -P ArchiveMembers.cmake
# Fails unless the archive holds exactly MEMBERS.
execute_process(COMMAND "${AR}" t "${ARCHIVE}" OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${AR} t ${ARCHIVE} failed")
endif()
string(REGEX REPLACE "\n+$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
list(SORT listed)
list(SORT MEMBERS)
if(NOT listed STREQUAL MEMBERS)
  message(FATAL_ERROR "${ARCHIVE} holds ${listed}, not only ${MEMBERS}")
endif()
message(STATUS "${ARCHIVE}: ${listed}")

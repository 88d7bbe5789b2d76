# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The shared library's dynamic symbols against the committed list: exactly the
# public operations, nothing more (a helper without the hidden default) and
# nothing less (an operation without TOVIX_API), and the SONAME of the major version.
# Inputs: LIBRARY (libtovix.so.N), SYMBOLS (debian/libtovix1.symbols), SONAME.
execute_process(COMMAND nm -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE nm_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${nm_out}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES " [TDBR] ([A-Za-z_][A-Za-z0-9_]*)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()
file(STRINGS "${SYMBOLS}" listed_lines REGEX "^ [A-Za-z_]")
set(listed "")
foreach(line IN LISTS listed_lines)
  string(REGEX REPLACE "^ ([A-Za-z0-9_]+)@.*" "\\1" name "${line}")
  list(APPEND listed "${name}")
endforeach()
list(SORT exported)
list(SORT listed)
if(NOT exported STREQUAL listed)
  set(extra ${exported})
  list(REMOVE_ITEM extra ${listed})
  set(missing ${listed})
  list(REMOVE_ITEM missing ${exported})
  message(FATAL_ERROR "${LIBRARY} exports what ${SYMBOLS} does not list: [${extra}]; "
                      "it lacks what the list has: [${missing}]")
endif()
list(LENGTH exported n)
execute_process(COMMAND objdump -p "${LIBRARY}" OUTPUT_VARIABLE dyn)
if(NOT dyn MATCHES "SONAME +${SONAME}\n")
  message(FATAL_ERROR "${LIBRARY}: no SONAME ${SONAME}")
endif()
message(STATUS "${LIBRARY}: SONAME ${SONAME}, the ${n} listed symbols exported and no other")

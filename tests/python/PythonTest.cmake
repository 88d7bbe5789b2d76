# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Inputs: PYTHON (the system's python3, with Debian's pytest and mypy),
# SOURCE_DIR, WORK_DIR, TOVIXCTL.
include("${CMAKE_CURRENT_LIST_DIR}/../RunChecked.cmake")

# The README's commands as they stand, from the checkout, with the system's
# Python first on the path and a home of the test's own.
execute_process(COMMAND ${PYTHON} "${SOURCE_DIR}/tests/doc_blocks.py" "${SOURCE_DIR}/README.md"
                        python.package --out "${WORK_DIR}/readme-{n}.txt" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK_DIR}/readme-2.txt")
  message(FATAL_ERROR "the README has no install commands and program for python.package")
endif()
get_filename_component(python_dir "${PYTHON}" DIRECTORY)
set(ENV{PATH} "${python_dir}:/usr/bin:/bin")
set(ENV{HOME} "${WORK_DIR}")
set(venv "${WORK_DIR}/tovix-env")
file(REMOVE_RECURSE "${venv}")
run(sh -e "${WORK_DIR}/readme-1.txt" WORKING_DIRECTORY "${SOURCE_DIR}")
# The program: on a machine without the bus it raises the bus's BusError.
execute_process(COMMAND "${venv}/bin/python" "${WORK_DIR}/readme-2.txt" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "tovix\\._types\\.BusError: /dev/i2c-1, address 0x24: No such file or directory")
  message(FATAL_ERROR "the README's program without a bus gave ${rc}: ${err}")
endif()
# The package's own README: its program on a dry-run chip prints the write it names.
run(${PYTHON} "${SOURCE_DIR}/tests/doc_blocks.py" "${SOURCE_DIR}/tools/python/README.md" python.package
    --out "${WORK_DIR}/package-readme.py")
execute_process(COMMAND "${venv}/bin/python" "${WORK_DIR}/package-readme.py" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Write(0x07, bytes.fromhex('2b 04'))\n")
  message(FATAL_ERROR "the package README's program gave ${rc}: ${out}${err}")
endif()
set(ENV{TOVIXCTL} "${TOVIXCTL}")
# From the work folder, so that the package comes from the environment, not the sources.
execute_process(COMMAND "${venv}/bin/python" -m pytest -q -p no:cacheprovider "${SOURCE_DIR}/tests/python"
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pytest failed (${rc})")
endif()
foreach(what "-p;tovix" "${SOURCE_DIR}/tools/python/examples")
  execute_process(COMMAND "${venv}/bin/python" -m mypy --strict --no-incremental ${what}
                  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mypy --strict failed (${rc}) on ${what}")
  endif()
endforeach()

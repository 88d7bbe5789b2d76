# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Inputs: PYTHON (the system's python3, with Debian's pytest and mypy),
# SOURCE_DIR, WORK_DIR, TOVIXCTL.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGV}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}")
  endif()
endfunction()

set(venv "${WORK_DIR}/venv")
file(REMOVE_RECURSE "${venv}")
run(${PYTHON} -m venv --system-site-packages "${venv}")
run("${venv}/bin/python" -m pip install -q --no-index --no-build-isolation "${SOURCE_DIR}/tools/python")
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

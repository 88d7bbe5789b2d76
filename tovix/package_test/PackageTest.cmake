# Installs tovix into a scratch prefix and builds and runs a consumer project
# against the package, then against the source tree through add_subdirectory.
# Inputs: SOURCE_DIR (tovix), WORK_DIR (scratch), README (holds the quick start).
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGV}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}")
  endif()
endfunction()

set(consumer "${SOURCE_DIR}/tovix/package_test/consumer")
set(platform "${SOURCE_DIR}/examples/stub_platform")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The README's C quick start, as the reader would copy it.
file(READ "${README}" readme)
string(REGEX MATCH "```c\n([^`]*)```" block "${readme}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no ```c block in ${README}")
endif()
file(WRITE "${WORK_DIR}/quickstart.c" "${CMAKE_MATCH_1}")

run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/tovix-build" -G Ninja
    -DTOVIX_BUILD_TESTS=OFF -DTOVIX_PLFM_TYPES_DIR=${platform} -DCMAKE_INSTALL_PREFIX=${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/tovix-build")
run(${CMAKE_COMMAND} --install "${WORK_DIR}/tovix-build")

foreach(mode package subdirectory)
  if(mode STREQUAL "package")
    set(how -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
  else()
    set(how -DTOVIX_SOURCE_DIR=${SOURCE_DIR})
  endif()
  run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/consumer-${mode}" -G Ninja ${how}
      -DQUICKSTART_SOURCE=${WORK_DIR}/quickstart.c -DSTUB_PLATFORM_DIR=${platform})
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer-${mode}")
  run("${WORK_DIR}/consumer-${mode}/consumer")
endforeach()

# Without a platform types header, configuration must say what is missing.
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/no-types" -G Ninja
                        -DTOVIX_BUILD_TESTS=OFF
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "TOVIX_PLFM_TYPES_DIR")
  message(FATAL_ERROR "configuring without a platform types header did not fail clearly:\n${err}")
endif()

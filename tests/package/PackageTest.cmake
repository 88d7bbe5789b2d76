# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The porting guide's ways of building tovix into a project, as its blocks
# stand: installed into a scratch prefix from a copy of the checkout, then a
# consumer project with the guide's CMake lines for the installed package and
# for the source tree (add_subdirectory), then plain cc and pkg-config. Each
# program runs the API page's quick start on a recording platform.
# Inputs: SOURCE_DIR (tovix), WORK_DIR (scratch), PYTHON (takes the docs' code
# blocks marked as checked by tovix_package), VERSION (the project's version).
include("${CMAKE_CURRENT_LIST_DIR}/../RunChecked.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/LinuxInstall.cmake")

set(consumer "${SOURCE_DIR}/tests/package/consumer")
set(platform "${SOURCE_DIR}/tests/fixtures/stub_platform")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# A page's code block marked as checked by this test, as the reader would copy it.
function(doc_block page out)
  run(${PYTHON} "${SOURCE_DIR}/tests/doc_blocks.py" "${SOURCE_DIR}/docs/${page}" tovix_package --out "${out}" ${ARGN})
endfunction()
doc_block(api.md "${WORK_DIR}/quickstart.c")

# The guide's commands in a copy of the checkout that also holds the project
# they build (the platform layer in port/, the quick start and its check as
# main.c, the layer's functions as port.c), installing into a scratch /opt/tovix.
set(checkout "${WORK_DIR}/checkout")
set(prefix "${WORK_DIR}/opt/tovix")
run(${CMAKE_COMMAND} -E env DOC_SOURCE=${SOURCE_DIR} DOC_GIT_URL=tovix
    "${SOURCE_DIR}/tests/doc_standins/git" clone tovix "${checkout}")
file(COPY "${platform}/" DESTINATION "${checkout}/port")
file(READ "${WORK_DIR}/quickstart.c" quickstart)
file(READ "${consumer}/main.c" consumer_main)
file(WRITE "${checkout}/main.c" "${quickstart}${consumer_main}")
configure_file("${platform}/stub_plfm.c" "${checkout}/port.c" COPYONLY)
configure_file("${platform}/stub_plfm.h" "${checkout}/stub_plfm.h" COPYONLY)
run(${PYTHON} "${SOURCE_DIR}/tests/doc_shell.py" "${SOURCE_DIR}/docs/porting.md" tovix_package --in "${checkout}"
    --sub /path/to/port "${checkout}/port" --sub /opt/tovix "${prefix}")
foreach(file tovix.o firmware)
  if(NOT EXISTS "${checkout}/${file}")
    message(FATAL_ERROR "the porting guide's commands made no ${file}")
  endif()
endforeach()
run("${checkout}/firmware")

# The guide's CMake lines, after a project's add_executable(firmware ...): the
# installed package, and the source tree as a submodule in third_party/tovix.
doc_block(porting.md "${WORK_DIR}/cmake-{n}.cmake" --lang cmake)
foreach(mode subdirectory package)
  set(project "${WORK_DIR}/consumer-${mode}")
  configure_file("${consumer}/CMakeLists.txt" "${project}/CMakeLists.txt" COPYONLY)
  configure_file("${consumer}/main.c" "${project}/main.c" COPYONLY)
  file(COPY "${platform}/" DESTINATION "${project}/port")
  if(mode STREQUAL "subdirectory")
    file(MAKE_DIRECTORY "${project}/third_party")
    file(CREATE_LINK "${SOURCE_DIR}" "${project}/third_party/tovix" SYMBOLIC)
    set(lines "${WORK_DIR}/cmake-1.cmake")
  else()
    set(lines "${WORK_DIR}/cmake-2.cmake")
  endif()
  run(${CMAKE_COMMAND} -S "${project}" -B "${project}-build" -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
      -DQUICKSTART_SOURCE=${WORK_DIR}/quickstart.c -DTOVIX_LINES=${lines})
  run(${CMAKE_COMMAND} --build "${project}-build")
  run("${project}-build/firmware")
endforeach()

# The installed package's version, as pkg-config gives it.
set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
execute_process(COMMAND pkg-config --modversion tovix OUTPUT_VARIABLE pc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config --modversion tovix gave '${pc_version}', expected '${VERSION}'")
endif()

# On a Linux host, the build a Raspberry Pi user makes: tests off and nothing
# else said, with no Google Test to be found. The library carries the Linux
# port, and the command-line tool and its man page are installed beside it;
# the Linux page's example builds against the installed package with
# pkg-config alone.
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/linux-build" -G Ninja -DTOVIX_BUILD_TESTS=OFF
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_INSTALL_PREFIX=${WORK_DIR}/prefix-linux)
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/linux-build")
  run(${CMAKE_COMMAND} --install "${WORK_DIR}/linux-build")
  linux_install_holds("${WORK_DIR}/prefix-linux" "the Linux install" include/tovix_linux.h include/tovix_api.h
                      share/man/man1/tovixctl.1)
  if(NOT EXISTS "${WORK_DIR}/linux-build/tovix-arduino-${VERSION}.zip")
    message(FATAL_ERROR "a build without tests made no Arduino zip")
  endif()

  # The Linux page's example against the installed library, as a Linux program
  # links it: through pkg-config, and through find_package. Both take the
  # shared library, and without a bus both say so and fail.
  doc_block(linux.md "${WORK_DIR}/linux_example.c")
  file(GLOB_RECURSE pc_file "${WORK_DIR}/prefix-linux/*/tovix.pc")
  get_filename_component(pc_dir "${pc_file}" DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
  execute_process(COMMAND pkg-config --cflags --libs tovix OUTPUT_VARIABLE pc_flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  run(cc -std=c99 -Wall -Wextra -Wpedantic -Werror "${WORK_DIR}/linux_example.c"
      ${pc_flags} -o "${WORK_DIR}/linux-example-pkg-config")
  file(WRITE "${WORK_DIR}/linux-consumer/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(linux_example C)
find_package(tovix 2 REQUIRED)
add_executable(linux-example linux_example.c)
set_target_properties(linux-example PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
target_link_libraries(linux-example PRIVATE tovix::tovix)
")
  configure_file("${WORK_DIR}/linux_example.c" "${WORK_DIR}/linux-consumer/linux_example.c" COPYONLY)
  run(${CMAKE_COMMAND} -S "${WORK_DIR}/linux-consumer" -B "${WORK_DIR}/linux-consumer-build" -G Ninja
      -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix-linux -DCMAKE_SKIP_RPATH=ON)
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/linux-consumer-build")
  get_filename_component(lib_dir "${pc_dir}" DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} "${lib_dir}")
  foreach(example "${WORK_DIR}/linux-example-pkg-config" "${WORK_DIR}/linux-consumer-build/linux-example")
    execute_process(COMMAND objdump -p "${example}" OUTPUT_VARIABLE dyn)
    if(NOT dyn MATCHES "NEEDED +libtovix\\.so\\.1")
      message(FATAL_ERROR "${example} does not link libtovix.so.1")
    endif()
    execute_process(COMMAND "${example}" RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(rc EQUAL 0 OR NOT err MATCHES "^/dev/i2c-1: ")
      message(FATAL_ERROR "${example} without a bus gave ${rc}: ${err}")
    endif()
  endforeach()
  unset(ENV{LD_LIBRARY_PATH})
endif()

# Without a platform types header, configuration must say what is missing.
# (TOVIX_PORT empty: on a Linux host it would default to the Linux port.)
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/no-types" -G Ninja
                        -DTOVIX_BUILD_TESTS=OFF -DTOVIX_PORT=
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "TOVIX_PLFM_TYPES_DIR")
  message(FATAL_ERROR "configuring without a platform types header did not fail clearly:\n${err}")
endif()

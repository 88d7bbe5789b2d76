# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# gcc for a bare-metal core. TOVIX_CROSS names the toolchain by its prefix
# (Debian: gcc-arm-none-eabi, gcc-riscv64-unknown-elf, gcc-avr) and
# TOVIX_MCU_FLAGS the core, e.g. "-mcpu=cortex-m0plus -mthumb" or "-mmcu=atmega328p".
set(TOVIX_CROSS "arm-none-eabi" CACHE STRING "Prefix of the gcc cross toolchain")
set(TOVIX_MCU_FLAGS "" CACHE STRING "Core flags for the compiler and the linker")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVIX_CROSS TOVIX_MCU_FLAGS)

set(CMAKE_SYSTEM_NAME Generic)
string(REGEX MATCH "^[a-z]+" CMAKE_SYSTEM_PROCESSOR "${TOVIX_CROSS}")
set(CMAKE_C_COMPILER ${TOVIX_CROSS}-gcc)
set(CMAKE_AR ${TOVIX_CROSS}-ar)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_FLAGS_INIT "${TOVIX_MCU_FLAGS} -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TOVIX_MCU_FLAGS}")
# Binary tools of the same toolchain, for the footprint report.
set(TOVIX_BINUTILS_PREFIX "${TOVIX_CROSS}-")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

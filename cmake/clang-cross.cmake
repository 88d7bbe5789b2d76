# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# clang for a bare-metal core, linked by lld with no C library or runtime:
# TOVIX_CLANG_TARGET is the triple (armv6m-none-eabi, riscv32-unknown-elf) and
# TOVIX_MCU_FLAGS the core, e.g. "-mcpu=cortex-m0plus".
set(TOVIX_CLANG_TARGET "armv6m-none-eabi" CACHE STRING "Target triple for clang")
set(TOVIX_MCU_FLAGS "" CACHE STRING "Core flags for the compiler and the linker")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVIX_CLANG_TARGET TOVIX_MCU_FLAGS)

set(CMAKE_SYSTEM_NAME Generic)
string(REGEX MATCH "^[a-z]+" CMAKE_SYSTEM_PROCESSOR "${TOVIX_CLANG_TARGET}")
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET "${TOVIX_CLANG_TARGET}")
set(CMAKE_AR llvm-ar)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_FLAGS_INIT "${TOVIX_MCU_FLAGS} -ffreestanding -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TOVIX_MCU_FLAGS} -fuse-ld=lld")
set(TOVIX_BINUTILS_PREFIX "llvm-")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

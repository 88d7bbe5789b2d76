# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Bare-metal Arm toolchain (Debian: gcc-arm-none-eabi, libnewlib-arm-none-eabi).
# Pick the core with TOVIX_MCU_FLAGS, e.g. "-mcpu=cortex-m0plus -mthumb".
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_AR arm-none-eabi-ar)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(TOVIX_MCU_FLAGS "-mcpu=cortex-m0plus -mthumb" CACHE STRING "Core flags for the Arm compiler")
set(CMAKE_C_FLAGS_INIT "${TOVIX_MCU_FLAGS} -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TOVIX_MCU_FLAGS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

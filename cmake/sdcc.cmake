# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# SDCC (Debian: sdcc) for STM8 or 8051: TOVIX_MCU_FLAGS picks the port, e.g.
# "-mstm8" or "-mmcs51 --stack-auto" (8051 needs the stack for calls through
# function pointers with this many bytes of arguments).
set(TOVIX_MCU_FLAGS "-mstm8" CACHE STRING "SDCC port and its options")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVIX_MCU_FLAGS)

set(CMAKE_SYSTEM_NAME Generic)
string(REGEX MATCH "-m([a-z0-9]+)" port "${TOVIX_MCU_FLAGS}")
set(CMAKE_SYSTEM_PROCESSOR "${CMAKE_MATCH_1}")
set(CMAKE_C_COMPILER sdcc)
set(CMAKE_C_FLAGS_INIT "${TOVIX_MCU_FLAGS}")
set(CMAKE_C_FLAGS_MINSIZEREL_INIT "--opt-code-size")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

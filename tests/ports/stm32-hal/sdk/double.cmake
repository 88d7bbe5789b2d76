# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# How a file of this SDK's port is compiled on the double: its include folders
# and definitions (the HAL header named by its macro, no CubeMX project), and
# the C mode (the HAL compiles as C99).
set(SDK_DOUBLE_INCLUDES "${CMAKE_CURRENT_LIST_DIR}/hal")
set(SDK_DOUBLE_DEFINES "TOVIX_STM32_HAL_HEADER=\"stm32f4xx_hal.h\"")
set(SDK_DOUBLE_C_STANDARD 99)
set(SDK_DOUBLE_C_EXTENSIONS OFF)

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# How a file of this SDK's port is compiled on the double: its include folders
# and definitions, and the SDK's C mode (ESP-IDF builds C as gnu17).
set(SDK_DOUBLE_INCLUDES "${CMAKE_CURRENT_LIST_DIR}")
set(SDK_DOUBLE_DEFINES "")
set(SDK_DOUBLE_C_STANDARD 17)
set(SDK_DOUBLE_C_EXTENSIONS ON)

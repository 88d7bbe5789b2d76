/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The project configuration the build generates from Kconfig: the double is
 * the ESP32-C3's. */
#ifndef SDKCONFIG_H
#define SDKCONFIG_H
#define CONFIG_IDF_TARGET         "esp32c3"
#define CONFIG_IDF_TARGET_ESP32C3 1
#endif

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The generic HAL's I2C calls, as the porting guide's skeleton uses them:
 * 0 on success, any other value a failure. */
#ifndef HAL_I2C_H
#define HAL_I2C_H

#include <stddef.h>
#include <stdint.h>

int hal_i2c_init(uint8_t bus);
int hal_i2c_mem_write(uint8_t bus, uint8_t addr, uint8_t reg, const uint8_t *p_buf, size_t len,
                      uint32_t timeout_ms);
int hal_i2c_mem_read(uint8_t bus, uint8_t addr, uint8_t reg, uint8_t *p_buf, size_t len,
                     uint32_t timeout_ms);

#endif /* HAL_I2C_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The STM32 HAL layer, on the blocking I2C calls every family's HAL has. */
#include "tovix.h"

/* A HAL status as this layer's code. After HAL_ERROR the handle tells why;
 * after a NACK, XferCount still equal to the size asked for means that no
 * data byte went out: the address was refused (or, in Mem_Read, the register
 * byte). Mem_Write loads data byte 1 before a refused register byte's NACK
 * shows, so that one counts as a data NACK. */
static int result(I2C_HandleTypeDef *hi2c, HAL_StatusTypeDef status, uint16_t size)
{
    uint32_t err;

    if (status == HAL_OK) {
        return 0;
    }
    if (status == HAL_BUSY) {
        return TOVIX_STM32_HAL_ERR_BUSY;
    }
    if (status == HAL_TIMEOUT) {
        /* F4's transfers never return it (their waits end as HAL_ERROR with
         * the timeout bit); kept for a HAL that does. */
        return TOVIX_STM32_HAL_ERR_TIMEOUT;
    }
    err = HAL_I2C_GetError(hi2c);
    if ((err & HAL_I2C_ERROR_AF) != 0U) {
        return hi2c->XferCount == size ? TOVIX_STM32_HAL_ERR_ADDR_NACK
                                       : TOVIX_STM32_HAL_ERR_DATA_NACK;
    }
    if ((err & HAL_I2C_ERROR_TIMEOUT) != 0U) {
        return TOVIX_STM32_HAL_ERR_TIMEOUT;
    }
    return TOVIX_STM32_HAL_ERR_BUS;
}

/* The chip's address as the HAL takes it: the 7-bit address shifted left by one. */
static uint16_t hal_address(const tovix_stm32_hal_t *p_chip)
{
    return (uint16_t)(p_chip->cfg.addr << 1);
}

int tovix_stm32_hal_open(tovix_stm32_hal_t *p_chip, const tovix_stm32_hal_cfg_t *cfg,
                         void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    if (p_chip == NULL) {
        return TOVIX_STM32_HAL_ERR_CONFIG;
    }
    p_chip->cfg.hi2c = NULL;
    if (cfg == NULL || cfg->hi2c == NULL || cfg->addr < TOVIX_ADDR_MIN ||
        cfg->addr > TOVIX_ADDR_MAX || cfg->timeout_ms == HAL_MAX_DELAY) {
        return TOVIX_STM32_HAL_ERR_CONFIG;
    }
    p_chip->cfg = *cfg;
    if (cfg->timeout_ms == 0U) {
        /* 0 would fail at the first flag not already set. */
        p_chip->cfg.timeout_ms = TOVIX_STM32_HAL_TIMEOUT_MS;
    }
    p_chip->key_handler = handler;
    p_chip->key_arg = p_arg;
    return 0;
}

int tovix_stm32_hal_write(tovix_stm32_hal_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    I2C_HandleTypeDef *hi2c;

    if (p_chip == NULL || p_chip->cfg.hi2c == NULL) {
        return TOVIX_STM32_HAL_ERR_CLOSED;
    }
    if (len > TOVIX_WRITE_MAX || (p_buf == NULL && len > 0U)) {
        return TOVIX_STM32_HAL_ERR_LENGTH;
    }
    hi2c = p_chip->cfg.hi2c;
    if (len == 0U) {
        return result(
            hi2c,
            HAL_I2C_Master_Transmit(hi2c, hal_address(p_chip), &reg, 1U, p_chip->cfg.timeout_ms),
            1U);
    }
    /* The HAL takes the data as uint8_t * but only reads it in a blocking write. */
    return result(hi2c,
                  HAL_I2C_Mem_Write(hi2c, hal_address(p_chip), reg, I2C_MEMADD_SIZE_8BIT,
                                    (uint8_t *)p_buf, len, p_chip->cfg.timeout_ms),
                  len);
}

int tovix_stm32_hal_poll(tovix_stm32_hal_t *p_chip)
{
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    I2C_HandleTypeDef *hi2c;
    int ret;

    if (p_chip == NULL || p_chip->cfg.hi2c == NULL) {
        return TOVIX_STM32_HAL_ERR_CLOSED;
    }
    if (p_chip->cfg.int_port != NULL &&
        HAL_GPIO_ReadPin(p_chip->cfg.int_port, p_chip->cfg.int_pin) != GPIO_PIN_RESET) {
        return 0;
    }
    hi2c = p_chip->cfg.hi2c;
    ret = result(hi2c,
                 HAL_I2C_Mem_Read(hi2c, hal_address(p_chip), p_chip->cfg.key_reg,
                                  I2C_MEMADD_SIZE_8BIT, report, TOVIX_KEY_REPORT_LEN,
                                  p_chip->cfg.timeout_ms),
                 TOVIX_KEY_REPORT_LEN);
    if (ret != 0) {
        return ret;
    }
    if (p_chip->key_handler != NULL) {
        p_chip->key_handler(p_chip->key_arg, report);
    }
    return 1;
}

int tovix_stm32_hal_close(tovix_stm32_hal_t *p_chip)
{
    if (p_chip == NULL || p_chip->cfg.hi2c == NULL) {
        return TOVIX_STM32_HAL_ERR_CLOSED;
    }
    p_chip->cfg.hi2c = NULL;
    return 0;
}

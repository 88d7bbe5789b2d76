/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_stm32_hal.h
 * @brief STM32 HAL platform layer: the chip on an I2C handle of any STM32 family's HAL.
 *
 * The application initialises the I2C handle (CubeMX's MX_I2Cx_Init()) and
 * owns it. A register write is HAL_I2C_Mem_Write() (START, address+W,
 * register, data, STOP); the key report is HAL_I2C_Mem_Read() (register,
 * repeated START, four bytes). The HAL takes the address shifted left by one;
 * the configuration takes the chip's 7-bit address. Every call has a timeout
 * in HAL ticks, never HAL_MAX_DELAY.
 *
 * The HAL header: this header includes @c TOVIX_STM32_HAL_HEADER, by default
 * "main.h", which CubeMX generates with the family's HAL header
 * (stm32f4xx_hal.h, stm32l4xx_hal.h, ...). Without CubeMX, define it, for
 * example -DTOVIX_STM32_HAL_HEADER='"stm32f4xx_hal.h"'.
 *
 * Every failure is a negative code of its own, none of them 0 or -2 (the
 * driver's "bad argument"); the driver hands them back unchanged. From
 * HAL_I2C_GetError(): a NACK of the address (or of the register byte) and a
 * NACK of a data byte, a timeout and a bus error stay apart.
 *
 * Concurrency: the HAL's lock is no RTOS mutex. Make every call on one I2C
 * handle (the driver's display operations, tovix_stm32_hal_poll(),
 * tovix_deinit()) from one task or the main loop, never from an interrupt:
 * the HAL's timeouts need the SysTick interrupt to run.
 */
#ifndef TOVIX_STM32_HAL_H
#define TOVIX_STM32_HAL_H

#ifndef TOVIX_STM32_HAL_HEADER
/** @brief The header that brings the family's HAL: CubeMX's main.h unless the build names another.
 */
#define TOVIX_STM32_HAL_HEADER "main.h"
#endif
#include TOVIX_STM32_HAL_HEADER

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Error codes
 * @{
 */
/** more bytes than one write takes, or no buffer (nothing sent) */
#define TOVIX_STM32_HAL_ERR_LENGTH (-60)
/** HAL_I2C_ERROR_AF before any data byte: no chip answered its address */
#define TOVIX_STM32_HAL_ERR_ADDR_NACK (-61)
/** HAL_I2C_ERROR_AF after the address: the chip refused a data byte, or in a write the
 *  register byte (HAL_I2C_Mem_Write loads data byte 1 before that NACK shows) */
#define TOVIX_STM32_HAL_ERR_DATA_NACK (-62)
/** HAL_I2C_ERROR_TIMEOUT: a wait outlasted the timeout; also HAL_TIMEOUT, which F4's
 *  transfers never return */
#define TOVIX_STM32_HAL_ERR_TIMEOUT (-63)
/** another HAL_ERROR: bus error, lost arbitration, START not generated */
#define TOVIX_STM32_HAL_ERR_BUS (-64)
/** HAL_BUSY: the handle is not ready or in use, or the bus stayed busy */
#define TOVIX_STM32_HAL_ERR_BUSY (-65)
/** open: no handle, an address out of range, or HAL_MAX_DELAY */
#define TOVIX_STM32_HAL_ERR_CONFIG (-66)
/** the chip is not open */
#define TOVIX_STM32_HAL_ERR_CLOSED (-67)
/** @} */

/** @brief The bound of each call when the configuration gives 0: 25 ms (HAL ticks). */
#define TOVIX_STM32_HAL_TIMEOUT_MS 25U

/** @brief What tovix_stm32_hal_open() needs. */
typedef struct {
    I2C_HandleTypeDef *hi2c; /**< the bus, initialised by the application (CubeMX: &hi2c1) */
    /** port of the chip's INT line (CubeMX: INT_GPIO_Port), or null: poll always reads */
    GPIO_TypeDef *int_port;
    uint16_t int_pin; /**< its pin mask, GPIO_PIN_0 to GPIO_PIN_15 (CubeMX: INT_Pin) */
    uint8_t addr;     /**< the chip's 7-bit address, TOVIX_ADDR_MIN to TOVIX_ADDR_MAX */
    uint8_t key_reg;  /**< register the four-byte key report is read from (datasheet) */
    /** bound of each call in HAL ticks (ms); 0 for #TOVIX_STM32_HAL_TIMEOUT_MS */
    uint32_t timeout_ms;
} tovix_stm32_hal_cfg_t;

/** @brief One chip on one bus; filled in by tovix_stm32_hal_open(). */
typedef struct {
    /** as opened, the timeout resolved; @c cfg.hi2c is null when closed */
    tovix_stm32_hal_cfg_t cfg;
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]); /**< the driver's handler */
    void *key_arg;                                             /**< its argument */
} tovix_stm32_hal_t;

/**
 * @brief Opens one chip on an I2C handle the application has initialised (tovix_init() calls it).
 *
 * The INT pin is the application's to set up as an input with a pull-up
 * (CubeMX's MX_GPIO_Init()). No bus traffic.
 *
 * @param p_chip  handle to fill in
 * @param cfg     I2C handle, INT pin, address, report register and timeout
 * @param handler key-report handler, called by tovix_stm32_hal_poll(); may be null
 * @param p_arg   its argument
 * @return 0, or #TOVIX_STM32_HAL_ERR_CONFIG (the handle stays closed)
 */
int tovix_stm32_hal_open(tovix_stm32_hal_t *p_chip, const tovix_stm32_hal_cfg_t *cfg,
                         void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one I2C transaction.
 *
 * No data (@p len 0) goes out as HAL_I2C_Master_Transmit() of the register alone.
 *
 * @param p_chip the open handle
 * @param reg    first register
 * @param p_buf  bytes to send, read only during the call
 * @param len    byte count, 0 to #TOVIX_WRITE_MAX
 * @return 0, or one of the codes above
 */
int tovix_stm32_hal_write(tovix_stm32_hal_t *p_chip, uint8_t reg, const uint8_t *p_buf,
                          uint8_t len);

/**
 * @brief Reads the key report when INT is low (or always, without an INT pin)
 *        and hands it to the handler given at open.
 *
 * Call it from the main loop or a task, not from an interrupt: an EXTI
 * interrupt on INT may set a flag that the loop reads.
 *
 * @param p_chip the open handle
 * @return 0 when INT is high (no bus traffic), 1 when a report was read and
 *         handed on, else one of the codes above
 */
int tovix_stm32_hal_poll(tovix_stm32_hal_t *p_chip);

/**
 * @brief Closes the chip; the I2C handle and the INT pin stay the application's.
 * @param p_chip the open handle
 * @return 0, or #TOVIX_STM32_HAL_ERR_CLOSED
 */
int tovix_stm32_hal_close(tovix_stm32_hal_t *p_chip);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_STM32_HAL_H */

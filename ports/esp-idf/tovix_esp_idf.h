/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_esp_idf.h
 * @brief ESP-IDF platform layer: the chip as a device on an I2C master bus (driver/i2c_master.h,
 * v5.2.2 on).
 *
 * The application creates the bus (i2c_new_master_bus(), with
 * @c trans_queue_depth 0) and owns it; other devices may share it. Open adds
 * the chip to it as a device, close removes it. A register write is one
 * transaction: START, address+W, register, data, STOP. The key report is read
 * as the register, a repeated START and four bytes. Every transfer is given a
 * timeout, never -1 (forever).
 *
 * Every failure is a negative code of its own, none of them 0 or -2 (the
 * driver's "bad argument"); the driver hands them back unchanged, and the
 * handle keeps the SDK's own esp_err_t of the last failure for
 * esp_err_to_name(). The I2C driver reports a NACK of the address and of a
 * data byte alike (ESP_ERR_INVALID_STATE, ESP_ERR_INVALID_RESPONSE from
 * ESP-IDF 6): both are #TOVIX_ESP_IDF_ERR_NACK.
 *
 * Concurrency: the I2C driver serialises transfers on one bus, so chips on a
 * shared bus may be driven from different tasks. The calls on one handle (the
 * driver's display operations, tovix_esp_idf_poll(), tovix_deinit()) must
 * come from one task at a time, never from an ISR. The key callback runs
 * inside tovix_esp_idf_poll(), on the caller's task.
 */
#ifndef TOVIX_ESP_IDF_H
#define TOVIX_ESP_IDF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Error codes
 * @{
 */
/** more bytes than one write takes, or no buffer (nothing sent) */
#define TOVIX_ESP_IDF_ERR_LENGTH (-40)
/** ESP_ERR_INVALID_STATE: a NACK (address or data), lost arbitration, a timeout on the bus,
 *  or SDA held low (the I2C driver's bus clear fails alike) */
#define TOVIX_ESP_IDF_ERR_NACK (-41)
/** ESP_ERR_TIMEOUT: another task held the bus past the timeout */
#define TOVIX_ESP_IDF_ERR_BUSY (-42)
/** any other esp_err_t (the handle's @c err says which) */
#define TOVIX_ESP_IDF_ERR_SDK (-43)
/** open: ESP_ERR_NO_MEM, no memory for the device */
#define TOVIX_ESP_IDF_ERR_NO_MEM (-44)
/** open: no bus, an address out of range, a negative timeout, a refused device or INT pin */
#define TOVIX_ESP_IDF_ERR_CONFIG (-45)
/** the chip is not open */
#define TOVIX_ESP_IDF_ERR_CLOSED (-46)
/** @} */

/** @brief The bound of each transfer when the configuration gives 0: 50 ms (5 ticks at 100 Hz). */
#define TOVIX_ESP_IDF_TIMEOUT_MS 50
/** @brief The bus clock when the configuration gives 0: 100 kHz. */
#define TOVIX_ESP_IDF_SCL_HZ 100000UL
/** @brief The INT pin of a display without keys (GPIO_NUM_NC): polling always reads the report. */
#define TOVIX_ESP_IDF_NO_PIN (-1)

struct i2c_master_bus_t; /* i2c_master_bus_handle_t of driver/i2c_master.h */
struct i2c_master_dev_t; /* i2c_master_dev_handle_t */

/** @brief What tovix_esp_idf_open() needs. */
typedef struct {
    struct i2c_master_bus_t *bus; /**< the application's bus (i2c_master_bus_handle_t) */
    uint32_t scl_speed_hz;        /**< the chip's clock; 0 for #TOVIX_ESP_IDF_SCL_HZ */
    /** bound of each transfer in ms, at least one tick; 0 for #TOVIX_ESP_IDF_TIMEOUT_MS */
    int16_t timeout_ms;
    /** GPIO of the chip's INT line (low: a report is waiting), or #TOVIX_ESP_IDF_NO_PIN */
    int8_t int_pin;
    uint8_t addr;    /**< the chip's 7-bit address, TOVIX_ADDR_MIN to TOVIX_ADDR_MAX */
    uint8_t key_reg; /**< register the four-byte key report is read from (datasheet) */
} tovix_esp_idf_cfg_t;

/** @brief One chip on one bus; filled in by tovix_esp_idf_open(). */
typedef struct {
    struct i2c_master_dev_t *dev; /**< the chip on the bus; null when closed */
    int err;            /**< the esp_err_t of the last failed SDK call, ESP_OK before any */
    int16_t timeout_ms; /**< bound of each transfer */
    int8_t int_pin;     /**< INT pin, or #TOVIX_ESP_IDF_NO_PIN */
    uint8_t key_reg;    /**< register of the key report */
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]); /**< the driver's handler */
    void *key_arg;                                             /**< its argument */
} tovix_esp_idf_t;

/**
 * @brief Adds the chip to the application's bus as a 7-bit device (tovix_init() calls it).
 *
 * With an INT pin, makes it an input with the pull-up on and its interrupt
 * off (gpio_config()). No bus traffic.
 *
 * @param p_chip  handle to fill in
 * @param cfg     bus, clock, timeout, INT pin, address and report register
 * @param handler key-report handler, called by tovix_esp_idf_poll(); may be null
 * @param p_arg   its argument
 * @return 0, #TOVIX_ESP_IDF_ERR_CONFIG (also when the SDK refuses the device
 *         or the pin), or #TOVIX_ESP_IDF_ERR_NO_MEM; the handle stays closed
 */
int tovix_esp_idf_open(tovix_esp_idf_t *p_chip, const tovix_esp_idf_cfg_t *cfg,
                       void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one I2C transaction.
 * @param p_chip the open handle
 * @param reg    first register
 * @param p_buf  bytes to send, read only during the call
 * @param len    byte count, 0 to #TOVIX_WRITE_MAX
 * @return 0, #TOVIX_ESP_IDF_ERR_CLOSED, #TOVIX_ESP_IDF_ERR_LENGTH,
 *         #TOVIX_ESP_IDF_ERR_NACK, #TOVIX_ESP_IDF_ERR_BUSY or #TOVIX_ESP_IDF_ERR_SDK
 */
int tovix_esp_idf_write(tovix_esp_idf_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Reads the key report when INT is low (or always, without an INT pin)
 *        and hands it to the handler given at open.
 *
 * Call it from a task, never from an ISR: it blocks on the bus, and the key
 * callback runs inside it. An ISR on the INT line may wake that task.
 *
 * @param p_chip the open handle
 * @return 0 when INT is high (no bus traffic), 1 when a report was read and
 *         handed on, else #TOVIX_ESP_IDF_ERR_CLOSED, #TOVIX_ESP_IDF_ERR_NACK,
 *         #TOVIX_ESP_IDF_ERR_BUSY or #TOVIX_ESP_IDF_ERR_SDK
 */
int tovix_esp_idf_poll(tovix_esp_idf_t *p_chip);

/**
 * @brief Removes the chip from the bus and resets the INT pin; the bus stays the application's.
 * @param p_chip the open handle
 * @return 0; #TOVIX_ESP_IDF_ERR_CLOSED; #TOVIX_ESP_IDF_ERR_SDK when the SDK
 *         refuses to remove the device (a transfer still running), and the handle stays open
 */
int tovix_esp_idf_close(tovix_esp_idf_t *p_chip);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_ESP_IDF_H */

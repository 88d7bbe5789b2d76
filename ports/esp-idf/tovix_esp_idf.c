/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The ESP-IDF layer, on the I2C master driver of v5.2 and later. */
#include "tovix.h"

#include "driver/gpio.h"
#include "driver/i2c_master.h"

/* An SDK result as this layer's code; a failure's esp_err_t stays in the handle. */
static int result(tovix_esp_idf_t *p_chip, esp_err_t err)
{
    if (err == ESP_OK) {
        return 0;
    }
    /* Only a failure overwrites err, so after later successes it still holds the last failure's
       esp_err_t for esp_err_to_name(). */
    p_chip->err = err;
    if (err == ESP_ERR_INVALID_STATE || err == ESP_ERR_INVALID_RESPONSE) {
        return TOVIX_ESP_IDF_ERR_NACK;
    }
    if (err == ESP_ERR_TIMEOUT) {
        return TOVIX_ESP_IDF_ERR_BUSY;
    }
    if (err == ESP_ERR_NO_MEM) {
        return TOVIX_ESP_IDF_ERR_NO_MEM;
    }
    /* Any other code, such as ESP_ERR_INVALID_ARG, becomes ERR_SDK; the exact esp_err_t stays in
       p_chip->err. */
    return TOVIX_ESP_IDF_ERR_SDK;
}

int tovix_esp_idf_open(tovix_esp_idf_t *p_chip, const tovix_esp_idf_cfg_t *cfg,
                       void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    i2c_device_config_t dev_cfg = {.dev_addr_length = I2C_ADDR_BIT_LEN_7};
    i2c_master_dev_handle_t dev;
    int ret;

    if (p_chip == NULL) {
        return TOVIX_ESP_IDF_ERR_CONFIG;
    }
    /* The handle is cleared before any check, so every early return leaves dev null, and write,
       poll and close then answer ERR_CLOSED. */
    p_chip->dev = NULL;
    p_chip->err = ESP_OK;
    /* A pin below 0 or past 63 has no bit in gpio_config's mask; the SDK
     * refuses any other pin that the chip lacks. */
    if (cfg == NULL || cfg->bus == NULL || cfg->addr < TOVIX_ADDR_MIN ||
        cfg->addr > TOVIX_ADDR_MAX || cfg->timeout_ms < 0 || cfg->int_pin < TOVIX_ESP_IDF_NO_PIN ||
        cfg->int_pin > 63) {
        return TOVIX_ESP_IDF_ERR_CONFIG;
    }
    dev_cfg.device_address = cfg->addr;
    /* A clock of 0 becomes 100000 Hz; a clock of 400000 is passed on as given. */
    dev_cfg.scl_speed_hz = cfg->scl_speed_hz != 0U ? cfg->scl_speed_hz : TOVIX_ESP_IDF_SCL_HZ;
    ret = result(p_chip, i2c_master_bus_add_device(cfg->bus, &dev_cfg, &dev));
    if (ret != 0) {
        /* Every refusal except lack of memory is reported as ERR_CONFIG; the SDK's own code is
           still in p_chip->err. */
        return ret == TOVIX_ESP_IDF_ERR_NO_MEM ? ret : TOVIX_ESP_IDF_ERR_CONFIG;
    }
    if (cfg->int_pin != TOVIX_ESP_IDF_NO_PIN) {
        const gpio_config_t in = {.pin_bit_mask = 1ULL << cfg->int_pin,
                                  .mode = GPIO_MODE_INPUT,
                                  .pull_up_en = GPIO_PULLUP_ENABLE,
                                  .pull_down_en = GPIO_PULLDOWN_DISABLE,
                                  .intr_type = GPIO_INTR_DISABLE};
        /* If the pin is refused, the device just added is removed again, so the bus is not left
           holding a device that the closed handle cannot reach. */
        if (result(p_chip, gpio_config(&in)) != 0) {
            (void)i2c_master_bus_rm_device(dev);
            return TOVIX_ESP_IDF_ERR_CONFIG;
        }
    }
    /* 0 ticks would end every transfer at once; -1 (forever) is refused above. */
    p_chip->timeout_ms = cfg->timeout_ms;
    /* For example, a timeout of 0 becomes 50 ms, while 200 stays 200. */
    if (cfg->timeout_ms == 0) {
        p_chip->timeout_ms = TOVIX_ESP_IDF_TIMEOUT_MS;
    }
    p_chip->int_pin = cfg->int_pin;
    p_chip->key_reg = cfg->key_reg;
    p_chip->key_handler = handler;
    p_chip->key_arg = p_arg;
    /* dev is set last, so the handle counts as open only once every other field is filled in. */
    p_chip->dev = dev;
    return 0;
}

int tovix_esp_idf_write(tovix_esp_idf_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    /* The register byte and up to TOVIX_WRITE_MAX data bytes share one buffer, so a single
       transmit carries both in one transaction. */
    uint8_t frame[1U + TOVIX_WRITE_MAX];
    uint8_t i;

    if (p_chip == NULL || p_chip->dev == NULL) {
        return TOVIX_ESP_IDF_ERR_CLOSED;
    }
    /* A length of 0 with a null buffer passes and sends the register byte alone. */
    if (len > TOVIX_WRITE_MAX || (p_buf == NULL && len > 0U)) {
        return TOVIX_ESP_IDF_ERR_LENGTH;
    }
    frame[0] = reg;
    for (i = 0U; i < len; i++) {
        frame[1U + i] = p_buf[i];
    }
    return result(p_chip,
                  i2c_master_transmit(p_chip->dev, frame, 1U + (size_t)len, p_chip->timeout_ms));
}

int tovix_esp_idf_poll(tovix_esp_idf_t *p_chip)
{
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    int ret;

    if (p_chip == NULL || p_chip->dev == NULL) {
        return TOVIX_ESP_IDF_ERR_CLOSED;
    }
    /* INT is active low, so a high level means no report is waiting. Without a pin, every call
       reads the report. */
    if (p_chip->int_pin != TOVIX_ESP_IDF_NO_PIN &&
        gpio_get_level((gpio_num_t)p_chip->int_pin) != 0) {
        return 0;
    }
    /* The report is on this call's stack, so the handler must copy any bytes it keeps. */
    ret = result(p_chip, i2c_master_transmit_receive(p_chip->dev, &p_chip->key_reg, 1U, report,
                                                     TOVIX_KEY_REPORT_LEN, p_chip->timeout_ms));
    if (ret != 0) {
        return ret;
    }
    if (p_chip->key_handler != NULL) {
        p_chip->key_handler(p_chip->key_arg, report);
    }
    /* Returns 1 whenever a report was read, even when no handler is set. */
    return 1;
}

int tovix_esp_idf_close(tovix_esp_idf_t *p_chip)
{
    if (p_chip == NULL || p_chip->dev == NULL) {
        return TOVIX_ESP_IDF_ERR_CLOSED;
    }
    /* On failure dev stays set, so the handle stays open and close can be tried again. */
    if (result(p_chip, i2c_master_bus_rm_device(p_chip->dev)) != 0) {
        return TOVIX_ESP_IDF_ERR_SDK;
    }
    p_chip->dev = NULL;
    /* The pin is reset only after the device has been removed. */
    if (p_chip->int_pin != TOVIX_ESP_IDF_NO_PIN) {
        (void)gpio_reset_pin((gpio_num_t)p_chip->int_pin);
    }
    return 0;
}

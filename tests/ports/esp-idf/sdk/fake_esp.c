/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "fake_esp.h"

#include <string.h>

#include "freertos/FreeRTOS.h"
#include "freertos/task.h"

/* Holds both what the test scripts and what the calls record; fake_reset must run before each
   test, because zero-initialisation alone leaves level at 0 and last_pin at 0. */
fake_esp_t fake;
struct i2c_master_bus_t fake_bus;
/* fake_reset clears only fake, so this hook stays set across resets until the test clears it. */
void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);

/* Zeroing makes every scripted result ESP_OK (0) and restarts the transfer index at slot 0. */
void fake_reset(void)
{
    memset(&fake, 0, sizeof fake);
    fake.level = 1;
    fake.last_pin = GPIO_NUM_NC;
}

/* The call is counted and its bus and config are saved even when it fails; the handle is written
   only on success, so on failure the caller's variable keeps its old value. */
esp_err_t i2c_master_bus_add_device(i2c_master_bus_handle_t bus_handle,
                                    const i2c_device_config_t *dev_config,
                                    i2c_master_dev_handle_t *ret_handle)
{
    fake.adds++;
    fake.dev.bus = bus_handle;
    fake.dev.cfg = *dev_config;
    fake.dev.removed = 0;
    if (fake.add_result != ESP_OK) {
        return fake.add_result;
    }
    *ret_handle = &fake.dev;
    return ESP_OK;
}

/* The handle is dereferenced when rm_result is ESP_OK, so it must then point to a device; a
   scripted failure leaves removed unchanged. */
esp_err_t i2c_master_bus_rm_device(i2c_master_dev_handle_t handle)
{
    fake.rms++;
    if (fake.rm_result == ESP_OK) {
        handle->removed = 1;
    }
    return fake.rm_result;
}

/* The slot is clamped: the first four transfers fill xfer[0..3], and every later one overwrites
   xfer[3]. Bytes are capped at 16, so a 20-byte write keeps 16 bytes while write_size still reads
   20. With no write buffer, bytes keeps whatever an earlier transfer left. */
static fake_xfer_t *record(int receive, i2c_master_dev_handle_t dev, const uint8_t *write_buffer,
                           size_t write_size, size_t read_size, int timeout_ms)
{
    fake_xfer_t *x = &fake.xfer[fake.xfers < FAKE_XFERS ? fake.xfers : FAKE_XFERS - 1];

    x->receive = receive;
    x->dev = dev;
    x->write_size = write_size;
    x->read_size = read_size;
    x->timeout_ms = timeout_ms;
    if (write_buffer != NULL) {
        memcpy(x->bytes, write_buffer, write_size < sizeof x->bytes ? write_size : sizeof x->bytes);
    }
    return x;
}

esp_err_t i2c_master_transmit(i2c_master_dev_handle_t i2c_dev, const uint8_t *write_buffer,
                              size_t write_size, int xfer_timeout_ms)
{
    /* The result is taken before xfers is incremented, so the n-th transfer (counting from 0)
       returns result[n]; from the fourth transfer on, result[3] repeats. */
    esp_err_t ret = fake.result[fake.xfers < FAKE_XFERS ? fake.xfers : FAKE_XFERS - 1];

    (void)record(0, i2c_dev, write_buffer, write_size, 0U, xfer_timeout_ms);
    fake.xfers++;
    /* Only a successful, non-empty write goes to the hook: a 3-byte write {reg, a, b} arrives as
       reg with data {a, b} and len 2. Lengths above 256 wrap in the uint8_t cast. */
    if (ret == ESP_OK && fake_on_write != NULL && write_size > 0U) {
        fake_on_write(write_buffer[0], write_buffer + 1, (uint8_t)(write_size - 1U));
    }
    return ret;
}

esp_err_t i2c_master_transmit_receive(i2c_master_dev_handle_t i2c_dev, const uint8_t *write_buffer,
                                      size_t write_size, uint8_t *read_buffer, size_t read_size,
                                      int xfer_timeout_ms)
{
    esp_err_t ret = fake.result[fake.xfers < FAKE_XFERS ? fake.xfers : FAKE_XFERS - 1];

    (void)record(1, i2c_dev, write_buffer, write_size, read_size, xfer_timeout_ms);
    fake.xfers++;
    /* At most 4 report bytes are copied; with read_size 6, bytes 4 and 5 of read_buffer stay
       untouched. */
    if (ret == ESP_OK) {
        memcpy(read_buffer, fake.report,
               read_size < sizeof fake.report ? read_size : sizeof fake.report);
    }
    return ret;
}

esp_err_t i2c_master_receive(i2c_master_dev_handle_t i2c_dev, uint8_t *read_buffer,
                             size_t read_size, int xfer_timeout_ms)
{
    /* A plain read is recorded with receive 1 and write_size 0, and uses up a result slot like any
       other transfer. */
    return i2c_master_transmit_receive(i2c_dev, NULL, 0U, read_buffer, read_size, xfer_timeout_ms);
}

esp_err_t i2c_new_master_bus(const i2c_master_bus_config_t *bus_config,
                             i2c_master_bus_handle_t *ret_bus_handle)
{
    (void)bus_config;
    *ret_bus_handle = &fake_bus;
    return ESP_OK;
}

esp_err_t i2c_master_probe(i2c_master_bus_handle_t bus_handle, uint16_t address,
                           int xfer_timeout_ms)
{
    (void)bus_handle;
    (void)address;
    (void)xfer_timeout_ms;
    /* No address ever answers a probe. */
    return ESP_ERR_NOT_FOUND;
}

esp_err_t i2c_del_master_bus(i2c_master_bus_handle_t bus_handle)
{
    (void)bus_handle;
    return ESP_OK;
}

esp_err_t i2c_master_bus_reset(i2c_master_bus_handle_t bus_handle)
{
    (void)bus_handle;
    return ESP_OK;
}

/* The call is counted and its config saved before the check, so a refused config still shows in
   fake.gpio. */
esp_err_t gpio_config(const gpio_config_t *pGPIOConfig)
{
    fake.gpio_configs++;
    fake.gpio = *pGPIOConfig;
    /* As the SDK: a mask with no pin, or with a pin the chip lacks, is refused. */
    if (pGPIOConfig->pin_bit_mask == 0U ||
        (pGPIOConfig->pin_bit_mask & ~SOC_GPIO_VALID_GPIO_MASK) != 0U) {
        return ESP_ERR_INVALID_ARG;
    }
    /* A valid mask returns the scripted result; an invalid one returns ESP_ERR_INVALID_ARG
       whatever gpio_result holds. */
    return fake.gpio_result;
}

/* Every pin reads the same scripted level. */
int gpio_get_level(gpio_num_t gpio_num)
{
    fake.levels_read++;
    fake.last_pin = gpio_num;
    return fake.level;
}

esp_err_t gpio_reset_pin(gpio_num_t gpio_num)
{
    fake.resets++;
    fake.last_pin = gpio_num;
    return ESP_OK;
}

esp_err_t gpio_set_direction(gpio_num_t gpio_num, gpio_mode_t mode)
{
    (void)gpio_num;
    (void)mode;
    return ESP_OK;
}

esp_err_t gpio_set_pull_mode(gpio_num_t gpio_num, gpio_pull_mode_t pull)
{
    (void)gpio_num;
    (void)pull;
    return ESP_OK;
}

void vTaskDelay(const TickType_t xTicksToDelay)
{
    (void)xTicksToDelay;
}

/* Time never advances, and vTaskDelay returns at once, so a loop that waits for the tick count to
   grow never ends. */
TickType_t xTaskGetTickCount(void)
{
    return 0U;
}

const char *esp_err_to_name(esp_err_t code)
{
    /* Only ESP_OK has its own name; every other code gives the same string. */
    return code == ESP_OK ? "ESP_OK" : "an esp_err_t";
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "fake_hal.h"

#include <string.h>

/* Shared state of the double: the next transfer's status and ErrorCode, the report a read returns,
   the INT pin's level, and a record of the calls made since the last fake_reset. */
fake_hal_t fake;
GPIO_TypeDef fake_gpiob;
/* When set, receives each successful register write, whether it went out as HAL_I2C_Mem_Write with
   an 8-bit register or as HAL_I2C_Master_Transmit whose first byte is the register; fake_reset
   leaves it as it is. */
void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);

void fake_reset(void)
{
    /* Zeroing makes status HAL_OK, error HAL_I2C_ERROR_NONE and the call count 0, but it would
       also make the pin read GPIO_PIN_RESET, so the level is set back to high after it. */
    memset(&fake, 0, sizeof fake);
    fake.level = GPIO_PIN_SET;
}

/* Records a call and leaves in the handle what the HAL would. */
static HAL_StatusTypeDef call(enum fake_fn fn, I2C_HandleTypeDef *hi2c, uint16_t dev, uint16_t mem,
                              uint16_t mem_size, const uint8_t *data, uint16_t size,
                              uint32_t timeout)
{
    /* Only four records are kept: from the fifth call on, slot 3 is overwritten while fake.calls
       keeps counting, so after six calls the count is 6 and call[3] holds the sixth. */
    fake_call_t *c = &fake.call[fake.calls < 4 ? fake.calls : 3];

    fake.calls++;
    c->fn = fn;
    c->hi2c = hi2c;
    c->dev_address = dev;
    c->mem_address = mem;
    c->mem_add_size = mem_size;
    c->size = size;
    c->timeout = timeout;
    if (data != NULL) {
        /* At most the 16 bytes of data[] are copied; a longer transfer keeps only its first 16
           bytes in the record. */
        memcpy(c->data, data, size < sizeof c->data ? size : sizeof c->data);
    }
    hi2c->ErrorCode = fake.error;
    /* On success the whole transfer is taken as sent; on failure XferCount is Size minus
       fake.sent. With Size 3, sent 0 leaves 3, which reads as an address NACK, and sent 2 leaves
       1, which reads as a data NACK. */
    hi2c->XferCount = fake.status == HAL_OK ? 0U : (uint16_t)(size - fake.sent);
    return fake.status;
}

HAL_StatusTypeDef HAL_I2C_Mem_Write(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                    uint16_t MemAddress, uint16_t MemAddSize, uint8_t *pData,
                                    uint16_t Size, uint32_t Timeout)
{
    HAL_StatusTypeDef ret =
        call(MEM_WRITE, hi2c, DevAddress, MemAddress, MemAddSize, pData, Size, Timeout);

    /* A register wider than 8 bits, or a failed write, is not forwarded; the register and Size are
       narrowed to uint8_t for the callback. */
    if (ret == HAL_OK && fake_on_write != NULL && MemAddSize == I2C_MEMADD_SIZE_8BIT) {
        fake_on_write((uint8_t)MemAddress, pData, (uint8_t)Size);
    }
    return ret;
}

HAL_StatusTypeDef HAL_I2C_Mem_Read(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                   uint16_t MemAddress, uint16_t MemAddSize, uint8_t *pData,
                                   uint16_t Size, uint32_t Timeout)
{
    HAL_StatusTypeDef ret =
        call(MEM_READ, hi2c, DevAddress, MemAddress, MemAddSize, NULL, Size, Timeout);

    if (ret == HAL_OK) {
        /* On success at most the four report bytes are copied into pData, and any bytes past them
           are left untouched; on failure pData is not written at all. */
        memcpy(pData, fake.report, Size < sizeof fake.report ? Size : sizeof fake.report);
    }
    return ret;
}

HAL_StatusTypeDef HAL_I2C_Master_Transmit(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                          uint8_t *pData, uint16_t Size, uint32_t Timeout)
{
    HAL_StatusTypeDef ret = call(MASTER_TRANSMIT, hi2c, DevAddress, 0U, 0U, pData, Size, Timeout);

    if (ret == HAL_OK && fake_on_write != NULL && Size > 0U) {
        /* The first byte is the register and the rest is the data, so a one-byte transmit forwards
           the register with length 0; a zero-length transmit forwards nothing. */
        fake_on_write(pData[0], pData + 1, (uint8_t)(Size - 1U));
    }
    return ret;
}

HAL_StatusTypeDef HAL_I2C_Master_Receive(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                         uint8_t *pData, uint16_t Size, uint32_t Timeout)
{
    (void)pData;
    /* Recorded as OTHER with no data; pData is never filled, so a receive returns only the status. */
    return call(OTHER, hi2c, DevAddress, 0U, 0U, NULL, Size, Timeout);
}

HAL_StatusTypeDef HAL_I2C_IsDeviceReady(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                        uint32_t Trials, uint32_t Timeout)
{
    (void)Trials;
    /* Trials is ignored and size is recorded as 0, so one call stands for any number of attempts. */
    return call(OTHER, hi2c, DevAddress, 0U, 0U, NULL, 0U, Timeout);
}

uint32_t HAL_I2C_GetError(I2C_HandleTypeDef *hi2c)
{
    return hi2c->ErrorCode;
}

HAL_I2C_StateTypeDef HAL_I2C_GetState(I2C_HandleTypeDef *hi2c)
{
    return hi2c->State;
}

HAL_StatusTypeDef HAL_I2C_Init(I2C_HandleTypeDef *hi2c)
{
    /* Only State changes; no other field of the handle is touched. */
    hi2c->State = HAL_I2C_STATE_READY;
    return HAL_OK;
}

void HAL_GPIO_Init(GPIO_TypeDef *GPIOx, GPIO_InitTypeDef *GPIO_Init)
{
    (void)GPIOx;
    (void)GPIO_Init;
}

GPIO_PinState HAL_GPIO_ReadPin(GPIO_TypeDef *GPIOx, uint16_t GPIO_Pin)
{
    /* Each read is counted, and the last port and pin are kept so the test can check which pin was
       sampled. */
    fake.pin_reads++;
    fake.read_port = GPIOx;
    fake.read_pin = GPIO_Pin;
    return fake.level;
}

HAL_StatusTypeDef HAL_Init(void)
{
    return HAL_OK;
}

uint32_t HAL_GetTick(void)
{
    /* Time never advances, so anything timed against HAL_GetTick sees no time pass. */
    return 0U;
}

void HAL_Delay(uint32_t Delay)
{
    (void)Delay;
}

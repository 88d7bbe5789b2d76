/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Test double of stm32f4xx_hal.h (stm32f4xx_hal_driver v1.8.3) with the I2C
 * and GPIO modules enabled: the declarations a port sees, from the SDK sheet. */
#ifndef STM32F4XX_HAL_H
#define STM32F4XX_HAL_H
#include <stddef.h>
#include <stdint.h>

/* Marks handle fields the HAL changes behind the caller, such as XferCount and ErrorCode; in the
   double, call() in fake_hal.c writes them after each transfer. */
#define __IO volatile

/* HAL_OK is 0, so a zeroed fake_hal_t returns success from every transfer. */
typedef enum {
    HAL_OK = 0x00U,
    HAL_ERROR = 0x01U,
    HAL_BUSY = 0x02U,
    HAL_TIMEOUT = 0x03U
} HAL_StatusTypeDef;
typedef enum { HAL_UNLOCKED = 0x00U, HAL_LOCKED = 0x01U } HAL_LockTypeDef;
/* The largest uint32_t, taken as a timeout that never expires; the port test's open refuses it as
   a timeout. */
#define HAL_MAX_DELAY 0xFFFFFFFFU

typedef enum {
    HAL_I2C_STATE_RESET = 0x00U,
    /* HAL_I2C_Init of the double sets this state, and HAL_I2C_GetState returns whatever State
       holds. */
    HAL_I2C_STATE_READY = 0x20U,
    HAL_I2C_STATE_BUSY = 0x24U,
    HAL_I2C_STATE_BUSY_TX = 0x21U,
    HAL_I2C_STATE_BUSY_RX = 0x22U,
    HAL_I2C_STATE_LISTEN = 0x28U,
    HAL_I2C_STATE_BUSY_TX_LISTEN = 0x29U,
    HAL_I2C_STATE_BUSY_RX_LISTEN = 0x2AU,
    HAL_I2C_STATE_ABORT = 0x60U,
    HAL_I2C_STATE_TIMEOUT = 0xA0U,
    HAL_I2C_STATE_ERROR = 0xE0U
} HAL_I2C_StateTypeDef;
typedef enum {
    HAL_I2C_MODE_NONE = 0x00U,
    HAL_I2C_MODE_MASTER = 0x10U,
    HAL_I2C_MODE_SLAVE = 0x20U,
    HAL_I2C_MODE_MEM = 0x40U
} HAL_I2C_ModeTypeDef;

/* Left incomplete: handles only carry pointers to these types, and nothing shown dereferences
   them. */
typedef struct I2C_TypeDef I2C_TypeDef;
typedef struct DMA_HandleTypeDef DMA_HandleTypeDef;
typedef struct {
    uint32_t ClockSpeed;
    uint32_t DutyCycle;
    uint32_t OwnAddress1;
    uint32_t AddressingMode;
    uint32_t DualAddressMode;
    uint32_t OwnAddress2;
    uint32_t GeneralCallMode;
    uint32_t NoStretchMode;
} I2C_InitTypeDef;
/* The handle passed to every I2C call; after each transfer the double leaves in it ErrorCode and
   XferCount, the count of bytes not yet sent. */
typedef struct __I2C_HandleTypeDef {
    I2C_TypeDef *Instance;
    I2C_InitTypeDef Init;
    uint8_t *pBuffPtr;
    uint16_t XferSize;
    /* 0 after a success; after a failure it equals Size when no byte went out, and is smaller once
       data bytes were loaded. */
    __IO uint16_t XferCount;
    __IO uint32_t XferOptions;
    __IO uint32_t PreviousState;
    DMA_HandleTypeDef *hdmatx;
    DMA_HandleTypeDef *hdmarx;
    HAL_LockTypeDef Lock;
    __IO HAL_I2C_StateTypeDef State;
    __IO HAL_I2C_ModeTypeDef Mode;
    /* A bit set of the HAL_I2C_ERROR_* values below, returned as is by HAL_I2C_GetError; HAL_ERROR
       may come back with no bit set. */
    __IO uint32_t ErrorCode;
    __IO uint32_t Devaddress;
    __IO uint32_t Memaddress;
    __IO uint32_t MemaddSize;
    __IO uint32_t EventCount;
} I2C_HandleTypeDef;

/* Each error is a single bit, so several can be set at once; the test rows give each bit its own
   expected result, and AF is the NACK bit. */
#define HAL_I2C_ERROR_NONE      0x00000000U
#define HAL_I2C_ERROR_BERR      0x00000001U
#define HAL_I2C_ERROR_ARLO      0x00000002U
#define HAL_I2C_ERROR_AF        0x00000004U
#define HAL_I2C_ERROR_OVR       0x00000008U
#define HAL_I2C_ERROR_DMA       0x00000010U
#define HAL_I2C_ERROR_TIMEOUT   0x00000020U
#define HAL_I2C_ERROR_SIZE      0x00000040U
#define HAL_I2C_ERROR_DMA_PARAM 0x00000080U
#define HAL_I2C_WRONG_START     0x00000200U
/* Values for MemAddSize; the test expects the layer to use the 8-bit form, and only that form is
   forwarded to fake_on_write. */
#define I2C_MEMADD_SIZE_8BIT    0x00000001U
#define I2C_MEMADD_SIZE_16BIT   0x00000010U

HAL_StatusTypeDef HAL_I2C_Init(I2C_HandleTypeDef *hi2c);
HAL_StatusTypeDef HAL_I2C_Master_Transmit(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                          uint8_t *pData, uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_Master_Receive(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                         uint8_t *pData, uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_Mem_Write(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                    uint16_t MemAddress, uint16_t MemAddSize, uint8_t *pData,
                                    uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_Mem_Read(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                   uint16_t MemAddress, uint16_t MemAddSize, uint8_t *pData,
                                   uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_IsDeviceReady(I2C_HandleTypeDef *hi2c, uint16_t DevAddress,
                                        uint32_t Trials, uint32_t Timeout);
uint32_t HAL_I2C_GetError(I2C_HandleTypeDef *hi2c);
HAL_I2C_StateTypeDef HAL_I2C_GetState(I2C_HandleTypeDef *hi2c);

/* Only the address of a GPIO_TypeDef is used, to name the port; the double's fake_gpiob is one
   such instance and its registers are never read. */
typedef struct {
    __IO uint32_t MODER, OTYPER, OSPEEDR, PUPDR, IDR, ODR, BSRR, LCKR, AFR[2];
} GPIO_TypeDef;
typedef struct {
    uint32_t Pin;
    uint32_t Mode;
    uint32_t Pull;
    uint32_t Speed;
    uint32_t Alternate;
} GPIO_InitTypeDef;
/* GPIO_PIN_RESET is 0, so a zeroed level reads low; fake_reset sets it high. */
typedef enum { GPIO_PIN_RESET = 0, GPIO_PIN_SET } GPIO_PinState;
#define GPIO_PIN_0      ((uint16_t)0x0001)
/* One bit per pin: pin 5 is bit 5, 0x0020. */
#define GPIO_PIN_5      ((uint16_t)0x0020)
#define GPIO_PIN_15     ((uint16_t)0x8000)
#define GPIO_MODE_INPUT 0x00000000U
#define GPIO_NOPULL     0x00000000U
#define GPIO_PULLUP     0x00000001U
void HAL_GPIO_Init(GPIO_TypeDef *GPIOx, GPIO_InitTypeDef *GPIO_Init);
GPIO_PinState HAL_GPIO_ReadPin(GPIO_TypeDef *GPIOx, uint16_t GPIO_Pin);

/* HAL_Init and HAL_Delay do nothing in the double, and HAL_GetTick always returns 0. */
HAL_StatusTypeDef HAL_Init(void);
uint32_t HAL_GetTick(void);
void HAL_Delay(uint32_t Delay);
#endif

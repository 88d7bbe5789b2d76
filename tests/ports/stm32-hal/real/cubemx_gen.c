/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The CubeMX example's main.c with what STM32CubeMX generates beside it for
 * an STM32F4 with I2C1 on PB6 (SCL) and PB7 (SDA) and the INT input on PB5,
 * on the real HAL: the clock (the 16 MHz HSI), the pins, the I2C handle at
 * 100 kHz, its MSP, Error_Handler and the SysTick handler the HAL's
 * timeouts run on. */
#include "example/main.c"

void SystemClock_Config(void)
{
    RCC_OscInitTypeDef osc = {0};
    RCC_ClkInitTypeDef clk = {0};

    osc.OscillatorType = RCC_OSCILLATORTYPE_HSI;
    osc.HSIState = RCC_HSI_ON;
    osc.HSICalibrationValue = RCC_HSICALIBRATION_DEFAULT;
    osc.PLL.PLLState = RCC_PLL_NONE;
    if (HAL_RCC_OscConfig(&osc) != HAL_OK) {
        Error_Handler();
    }
    clk.ClockType =
        RCC_CLOCKTYPE_HCLK | RCC_CLOCKTYPE_SYSCLK | RCC_CLOCKTYPE_PCLK1 | RCC_CLOCKTYPE_PCLK2;
    clk.SYSCLKSource = RCC_SYSCLKSOURCE_HSI;
    clk.AHBCLKDivider = RCC_SYSCLK_DIV1;
    clk.APB1CLKDivider = RCC_HCLK_DIV1;
    clk.APB2CLKDivider = RCC_HCLK_DIV1;
    if (HAL_RCC_ClockConfig(&clk, FLASH_LATENCY_0) != HAL_OK) {
        Error_Handler();
    }
}

static void MX_GPIO_Init(void)
{
    GPIO_InitTypeDef pin = {0};

    __HAL_RCC_GPIOB_CLK_ENABLE();
    pin.Pin = INT_Pin;
    pin.Mode = GPIO_MODE_INPUT;
    pin.Pull = GPIO_PULLUP;
    HAL_GPIO_Init(INT_GPIO_Port, &pin);
}

static void MX_I2C1_Init(void)
{
    hi2c1.Instance = I2C1;
    hi2c1.Init.ClockSpeed = 100000;
    hi2c1.Init.DutyCycle = I2C_DUTYCYCLE_2;
    hi2c1.Init.OwnAddress1 = 0;
    hi2c1.Init.AddressingMode = I2C_ADDRESSINGMODE_7BIT;
    hi2c1.Init.DualAddressMode = I2C_DUALADDRESS_DISABLE;
    hi2c1.Init.OwnAddress2 = 0;
    hi2c1.Init.GeneralCallMode = I2C_GENERALCALL_DISABLE;
    hi2c1.Init.NoStretchMode = I2C_NOSTRETCH_DISABLE;
    if (HAL_I2C_Init(&hi2c1) != HAL_OK) {
        Error_Handler();
    }
}

/* stm32f4xx_hal_msp.c: the pins of I2C1 and its clock. */
void HAL_I2C_MspInit(I2C_HandleTypeDef *hi2c)
{
    GPIO_InitTypeDef pins = {0};

    if (hi2c->Instance == I2C1) {
        __HAL_RCC_GPIOB_CLK_ENABLE();
        pins.Pin = GPIO_PIN_6 | GPIO_PIN_7;
        pins.Mode = GPIO_MODE_AF_OD;
        pins.Pull = GPIO_NOPULL;
        pins.Speed = GPIO_SPEED_FREQ_VERY_HIGH;
        pins.Alternate = GPIO_AF4_I2C1;
        HAL_GPIO_Init(GPIOB, &pins);
        __HAL_RCC_I2C1_CLK_ENABLE();
    }
}

void Error_Handler(void)
{
    __disable_irq();
    for (;;) {
    }
}

/* stm32f4xx_it.c: the tick the HAL's timeouts and HAL_Delay count. */
void SysTick_Handler(void)
{
    HAL_IncTick();
}

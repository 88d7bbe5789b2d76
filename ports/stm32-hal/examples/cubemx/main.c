/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The parts of a CubeMX-generated main.c that show the display, each between
 * the markers CubeMX keeps when it regenerates the file. The project has I2C1
 * enabled (hi2c1, 100 kHz), and a GPIO input with a pull-up labelled INT
 * (INT_Pin, INT_GPIO_Port in main.h). MX_I2C1_Init(), MX_GPIO_Init() and
 * SystemClock_Config() are CubeMX's own. A counter on the display; a key
 * pressed shows its number for a second. */
#include "main.h"

/* USER CODE BEGIN Includes */
#include "tovix.h"
/* USER CODE END Includes */

/* USER CODE BEGIN PD */
#define TOVIX_ADDR    0x24U /* the chip's 7-bit address */
#define TOVIX_KEY_REG 0x30U /* the key report's register (datasheet) */
/* USER CODE END PD */

I2C_HandleTypeDef hi2c1;

/* USER CODE BEGIN PV */
static tovix_dev_t display;
static volatile int last_key = -1;
/* USER CODE END PV */

void SystemClock_Config(void);
static void MX_GPIO_Init(void);
static void MX_I2C1_Init(void);

/* USER CODE BEGIN 0 */
static void on_key(void *p_arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)p_arg;
    (void)repeat;
    (void)funkeys;
    last_key = key;
}
/* USER CODE END 0 */

int main(void)
{
    HAL_Init();
    SystemClock_Config();
    MX_GPIO_Init();
    MX_I2C1_Init();

    /* USER CODE BEGIN 2 */
    const tovix_stm32_hal_cfg_t cfg = {&hi2c1,     INT_GPIO_Port, INT_Pin,
                                       TOVIX_ADDR, TOVIX_KEY_REG, 0}; /* 0: 25 ms for each call */
    uint32_t count = 0;
    if (tovix_init(&display, &cfg) == NULL) {
        Error_Handler();
    }
    (void)tovix_key_cb_set(&display, on_key, NULL);
    /* USER CODE END 2 */

    while (1) {
        /* USER CODE BEGIN 3 */
        if (last_key >= 0) {
            (void)tovix_digitron_disp_str(&display, 0, "  KEY");
            (void)tovix_digitron_disp_num(&display, 6, (uint8_t)(last_key / 10), 0, 0);
            (void)tovix_digitron_disp_num(&display, 7, (uint8_t)(last_key % 10), 0, 0);
            last_key = -1;
            HAL_Delay(1000);
        }
        (void)tovix_digitron_disp_num(&display, 0, (uint8_t)(count / 10U % 10U), 0, 0);
        (void)tovix_digitron_disp_num(&display, 1, (uint8_t)(count % 10U), 0, 0);
        count++;
        /* 0: INT high, nothing read; a negative code: the bus failed. */
        (void)tovix_stm32_hal_poll(&display.plfm);
        HAL_Delay(100);
        /* USER CODE END 3 */
    }
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The parts of a CubeMX-generated main.c that show the display, each between
 * the markers CubeMX keeps when it regenerates the file. The project has I2C1
 * enabled (hi2c1, 100 kHz), and a GPIO input with a pull-up labelled INT
 * (INT_Pin, INT_GPIO_Port in main.h). MX_I2C1_Init(), MX_GPIO_Init() and
 * SystemClock_Config() are CubeMX's own. A counter on the display's last two
 * positions; a key pressed shows "Hit" and its number for a second. A failure
 * shows "Err" and the code without its sign, as long as the display answers. */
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

/* A number from 0 to 99 at pos and pos + 1; 0 or the first failing result. */
static int show_2digits(uint8_t pos, uint32_t n)
{
    int ret = tovix_digitron_disp_num(&display, pos, (uint8_t)(n / 10U % 10U), 0, 0);

    return ret != 0
               ? ret
               : tovix_digitron_disp_num(&display, (uint8_t)(pos + 1U), (uint8_t)(n % 10U), 0, 0);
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
    int ret;
    if (tovix_init(&display, &cfg) == NULL || tovix_key_cb_set(&display, on_key, NULL) != 0) {
        Error_Handler();
    }
    /* USER CODE END 2 */

    while (1) {
        /* USER CODE BEGIN 3 */
        ret = 0;
        if (last_key >= 0) {
            ret = tovix_digitron_disp_str(&display, 0, "Hit");
            if (ret == 0) {
                ret = show_2digits(4, (uint32_t)last_key);
            }
            last_key = -1;
            HAL_Delay(1000);
            if (ret == 0) {
                ret = tovix_digitron_disp_str(&display, 0, "      "); /* blank 0 to 5 again */
            }
        }
        if (ret == 0) {
            ret = show_2digits(10, count++);
        }
        if (ret == 0) {
            ret = tovix_stm32_hal_poll(&display.plfm); /* 0: INT high; 1: a report handed on */
        }
        if (ret < 0) {
            /* Best effort: the display shows it only if it still answers. */
            (void)tovix_digitron_disp_str(&display, 0, "Err");
            (void)show_2digits(4, (uint32_t)-ret);
        }
        HAL_Delay(100);
        /* USER CODE END 3 */
    }
}

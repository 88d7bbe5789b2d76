/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Text, digits and flashing on a tovix display: "HELLo" flashes, and the
 * last position counts seconds. Wiring: SDA to A4, SCL to A5, INT to pin 2. */
#include <Wire.h>
#include <tovix_arduino.h>

/* Your board's wiring and the chip's datasheet give these. */
static const tovix_plfm_init_info_t chip = {
    &Wire,  /* the bus */
    0x24,   /* the chip's 7-bit I2C address */
    0x30,   /* the register its key report is read from */
    2,      /* the pin its INT line is wired to */
    100000, /* bus clock, Hz */
};

static tovix_dev_t display;
static const uint8_t last = TOVIX_DIGIT_NUM - 1; /* the position that counts */
static uint8_t seconds;

static void check(int ret)
{
    if (ret != 0) {
        Serial.print(F("tovix: error "));
        Serial.println(ret);
    }
}

void setup()
{
    Serial.begin(115200);
    if (tovix_init(&display, &chip) == NULL) {
        Serial.println(F("tovix: check the configuration"));
        return;
    }
    check(tovix_digitron_disp_reset(&display));
    check(tovix_digitron_disp_str(&display, 0, "HELLo"));
    check(tovix_digitron_disp_num(&display, last, 0, 0, 0));
    check(tovix_digitron_flash_time_cfg(&display, 500, 500));
    check(tovix_digitron_flash_ctrl(&display, 0x001F)); /* positions 0 to 4 */
}

void loop()
{
    delay(1000);
    seconds = (seconds == TOVIX_DIGIT_MAX) ? 0 : (uint8_t)(seconds + 1);
    check(tovix_digitron_disp_num(&display, last, seconds, 0, 0));
}

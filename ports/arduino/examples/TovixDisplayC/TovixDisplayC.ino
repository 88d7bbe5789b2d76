/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* TovixDisplay on the C API, for sketches that share code with C: the same
 * calls on a tovix_dev_t, each result an int. Wiring: SDA and SCL to the
 * board's I2C pins (A4 and A5 on an Uno). */
#include <tovix_arduino.h>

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
    /* Your board's wiring and the chip's datasheet give these; the driver
     * keeps what it needs, so the configuration need not outlive setup(). */
    const tovix_arduino_cfg_t chip = {
        &Wire,                   /* the bus */
        0x24,                    /* the chip's 7-bit I2C address */
        0,                       /* its key report register: no keys here */
        TOVIX_ARDUINO_NO_PIN,    /* its INT line: not wired */
        TOVIX_ARDUINO_BUS_AS_IS, /* the bus is started below */
    };

    Serial.begin(115200);
    Wire.begin();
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

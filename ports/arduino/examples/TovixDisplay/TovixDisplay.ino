/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Text, digits and flashing on a tovix display: "HELLo" with the flash-control
 * mask set for its positions, and the last position counting seconds. Wiring: SDA and SCL to the board's I2C pins
 * (A4 and A5 on an Uno); no INT line for a display. */
#include <tovix_arduino.h>

Tovix display;
const uint8_t last = TOVIX_DIGIT_NUM - 1; /* the position that counts */
uint8_t seconds;

/* Each method's result is true when it succeeded, and holds the code when not. */
void check(TovixStatus status)
{
    if (!status) {
        Serial.print(F("tovix: error "));
        Serial.println(status.code());
    }
}

void setup()
{
    Serial.begin(115200);
    Wire.begin(); /* begin() leaves a running bus, and its clock, as they are */
    if (!display.begin(0x24)) { /* the chip's 7-bit I2C address; begin() checks that it answers */
        Serial.print(F("tovix: no chip, or check the configuration: error "));
        Serial.println(display.lastError());
        return;
    }
    check(display.dispReset());
    check(display.dispStr(0, "HELLo"));
    check(display.dispNum(last, 0));
    check(display.flashTime(500, 500));
    check(display.flashCtrl(0x001F)); /* positions 0 to 4 */
}

void loop()
{
    delay(1000);
    seconds = (seconds == TOVIX_DIGIT_MAX) ? 0 : (uint8_t)(seconds + 1);
    check(display.dispNum(last, seconds));
}

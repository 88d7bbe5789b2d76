/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Prints each key event of a tovix keypad on the serial monitor (115200 baud).
 * Wiring: SDA and SCL to the board's I2C pins (A4 and A5 on an Uno), INT to pin 2. */
#include <tovix_arduino.h>

Tovix keypad;

/* Runs inside keypad.poll(), from loop(): printing here is safe. */
void printKey(uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    Serial.print(F("key "));
    Serial.print(key);
    Serial.print(F(" repeat "));
    Serial.print(repeat);
    Serial.print(F(" function keys"));
    for (uint8_t n = 0; n < 8; n++) {
        if (TOVIX_FUNKEY_CHECK(funkeys, n)) { /* active while its bit is clear */
            Serial.print(' ');
            Serial.print(n);
        }
    }
    Serial.println();
}

void setup()
{
    Serial.begin(115200);
    Wire.begin();
    /* The chip's address, its INT pin, and the register its key report is
     * read from (the chip's datasheet gives it). */
    if (!keypad.begin(0x24, 2, 0x30)) {
        Serial.println(F("tovix: check the configuration"));
        return;
    }
    keypad.onKey(printKey);
    Serial.println(F("press a key"));
}

void loop()
{
    int ret = keypad.poll(); /* 0 nothing, 1 a report read, or a negative code */

    if (ret < 0) {
        Serial.print(F("tovix: error "));
        Serial.println(ret);
        delay(100);
    }
}

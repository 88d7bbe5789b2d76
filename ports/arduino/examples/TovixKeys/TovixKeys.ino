/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Prints each key event of a tovix keypad on the serial monitor (115200 baud).
 * Wiring: SDA and SCL to the board's I2C pins (A4 and A5 on an Uno), INT to the
 * pin of the Arduino page's wiring table: 7 on a Leonardo, GPIO 4 on an ESP32,
 * 2 on the others. */
#include <tovix_arduino.h>

#if defined(ARDUINO_AVR_LEONARDO)
const uint8_t intPin = 7; /* 2 is SDA here */
#elif defined(ARDUINO_ARCH_ESP32)
const uint8_t intPin = 4;
#else
const uint8_t intPin = 2;
#endif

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
    if (!keypad.begin(0x24, intPin, 0x30)) {
        Serial.print(F("tovix: no chip, or check the configuration: error "));
        Serial.println(keypad.lastError());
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

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Prints each key event of a tovix keypad on the serial monitor (115200 baud).
 * Wiring: SDA to A4, SCL to A5, INT to pin 2. */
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

static tovix_dev_t keypad;

/* Runs inside tovix_arduino_poll(), from loop(): printing here is safe. */
static void on_key(void *arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)arg;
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
    if (tovix_init(&keypad, &chip) == NULL) {
        Serial.println(F("tovix: check the configuration"));
        return;
    }
    tovix_key_cb_set(&keypad, on_key, NULL);
    Serial.println(F("press a key"));
}

void loop()
{
    int ret = tovix_arduino_poll(&keypad.plfm);

    if (ret < 0) {
        Serial.print(F("tovix: error "));
        Serial.println(ret);
        delay(100);
    }
}

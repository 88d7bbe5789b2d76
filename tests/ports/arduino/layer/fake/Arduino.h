/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The few Arduino core calls the layer makes, on the host: a scripted INT pin. */
#ifndef FAKE_ARDUINO_H
#define FAKE_ARDUINO_H

#include <stdint.h>

#define LOW          0
#define HIGH         1
#define INPUT_PULLUP 2

struct FakePins {
    int low_pin = -1;  /* the one pin that reads LOW; the others read HIGH */
    int mode_pin = -1; /* the last pinMode() */
    int mode = -1;
    int reads = 0; /* digitalRead() calls */
};
extern FakePins fake_pins;

inline void pinMode(uint8_t pin, uint8_t mode)
{
    fake_pins.mode_pin = pin;
    fake_pins.mode = mode;
}

inline int digitalRead(uint8_t pin)
{
    fake_pins.reads++;
    return pin == fake_pins.low_pin ? LOW : HIGH;
}

#endif

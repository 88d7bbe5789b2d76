/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* What each of the class's display features costs on a board: FEATURE picks
 * one call beside the base's begin() and dispStr(); 0 is the base alone. Each
 * result goes to a volatile, so that no call is optimised away. */
#include <tovix_arduino.h>

Tovix display;
volatile int result;

void setup()
{
    Wire.begin();
    result = display.begin(0x24);
    result = display.dispStr(0, "HELLo").code();
#if FEATURE == 1
    result = (int)display.print(1234);
#elif FEATURE == 2
    result = (int)display.print(12.34, 2);
#elif FEATURE == 3
    result = display.number(42, 8, 4, true).code();
#elif FEATURE == 4
    result = display.fixed(2345, 2, 8).code();
#elif FEATURE == 5
    result = display.clear().code();
#elif FEATURE == 6
    result = display.marquee("  HELLo  ").code();
    result = display.marqueeStep().code();
#endif
}

void loop()
{
}

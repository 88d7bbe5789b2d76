/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* Uno programs of the wire test, on the Arduino platform layer; WIRE_TEST
 * picks one. Each prints its results on the serial port, then stops the CPU,
 * which ends the bench's run. */
#include <Arduino.h>
#include <Wire.h>
#include <avr/sleep.h>

#include "tovix_arduino.h"
#include "wire_script.h"

#define WIRE_BYTES  1
#define WIRE_FAULTS 2
#define WIRE_KEYS   3
#define WIRE_TWO    4
#define WIRE_CLASS  5

static void done(int ret)
{
    Serial.print(F("= "));
    Serial.println(ret);
    Serial.flush(); /* the line ends before the next transaction starts */
}

#if WIRE_TEST == WIRE_CLASS
/* The Tovix class: begin()'s check of the chip, Print, a refused text, the
 * marquee. Only the chip at 0x24 is on the bench. */
static void run(void)
{
    Tovix display;

    done(display.begin(0x25) ? 0 : display.lastError());
    done(display.begin(0x24) ? 0 : display.lastError());
    done((int)display.print(12.34, 2));
    done((int)display.print("HELLO"));
    done(display.getWriteError());
    done(display.dispStr(0U, "HELLO").code());
    done(display.clear().code());
    done(display.marquee("HELLo", 9U).code());
    done(display.marqueeStep().code());
    done(display.marqueeStep().code());
    done(display.end().code());
}
#else
#if WIRE_TEST == WIRE_KEYS || WIRE_TEST == WIRE_TWO
/* Prints (argument, key, repeat, function keys) of each key event. */
static void print_key(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    Serial.print(F("key "));
    Serial.print((uintptr_t)p_arg, HEX);
    Serial.print(' ');
    Serial.print(key_val);
    Serial.print(' ');
    Serial.print(repeat_cnt);
    Serial.print(' ');
    Serial.println(funkey_val, HEX);
    Serial.flush();
}
#endif

static const tovix_plfm_init_info_t chip_a = {&Wire, 0x24, 0x30, 2, 100000UL};
static const tovix_plfm_init_info_t chip_b = {&Wire, 0x25, 0x40, 3, 100000UL};

static void open_chip(tovix_dev_t *dev, const tovix_plfm_init_info_t *info)
{
    if (tovix_init(dev, info) == NULL) {
        Serial.println(F("init failed"));
    }
}

static void run(void)
{
    tovix_dev_t a;
#if WIRE_TEST == WIRE_TWO
    tovix_dev_t b;
#endif

    open_chip(&a, &chip_a);
#if WIRE_TEST == WIRE_BYTES
    wire_script(&a, done);
#elif WIRE_TEST == WIRE_FAULTS
    /* The bench refuses the first transaction's address, the third one's
     * second byte and the fifth one's read address: each fails with its
     * code, the next succeeds. */
    done(tovix_digitron_disp_reset(&a));
    done(tovix_digitron_disp_test(&a));
    done(tovix_digitron_disp_char(&a, 10U, '5', 0U, 0U));
    done(tovix_digitron_flash_ctrl(&a, 0x0123U));
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_arduino_poll(&a.plfm));
#elif WIRE_TEST == WIRE_KEYS
    /* Three reports queued: one before a callback exists, one without the
     * event bit, one event; then none. */
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_key_cb_set(&a, print_key, (void *)0x33));
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_arduino_poll(&a.plfm));
#elif WIRE_TEST == WIRE_TWO
    open_chip(&b, &chip_b);
    done(tovix_key_cb_set(&a, print_key, (void *)0xA));
    done(tovix_key_cb_set(&b, print_key, (void *)0xB));
    done(tovix_digitron_disp_str(&a, 0U, "A"));
    done(tovix_digitron_disp_str(&b, 0U, "b"));
    done(tovix_digitron_flash_ctrl(&b, 0x0001U));
    done(tovix_digitron_disp_reset(&a));
    /* Each chip has one report queued: each reaches its own callback. */
    done(tovix_arduino_poll(&b.plfm));
    done(tovix_arduino_poll(&b.plfm));
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_arduino_poll(&a.plfm));
    done(tovix_deinit(&b));
#endif
    done(tovix_deinit(&a));
}
#endif

void setup(void)
{
    Serial.begin(115200);
    run();
    Serial.println(F("end"));
    Serial.flush();
    sleep_enable();
    cli();
    sleep_cpu();
}

void loop(void) {}

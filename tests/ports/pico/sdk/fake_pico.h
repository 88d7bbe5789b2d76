/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The test's handle on the Pico SDK double: what each transfer returns, what
 * the INT pin reads, and a record of every call. Every complete register
 * write on the bus also goes to fake_on_write, when set. */
#ifndef FAKE_PICO_H
#define FAKE_PICO_H
#include "hardware/gpio.h"
#include "hardware/i2c.h"

#define FAKE_ALL   1000 /* a transfer's result: every byte (len) */
#define FAKE_XFERS 4

typedef struct {
    int write; /* 1 write, 0 read */
    int timed; /* 1: a *_timeout_us call; 0: a call without a timeout */
    i2c_inst_t *i2c;
    uint8_t addr;
    uint8_t bytes[16]; /* a write's bytes */
    size_t len;
    bool nostop;
    uint timeout_us;
} fake_xfer_t;

typedef struct {
    int result[FAKE_XFERS]; /* of the n-th transfer; FAKE_ALL by default */
    uint8_t report[4];      /* what a read returns */
    bool level[48];         /* gpio_get */
    fake_xfer_t xfer[FAKE_XFERS];
    int xfers;
    int held_reg; /* the register of a write without STOP, -1 for none */
    unsigned gpio_inits, gpio_deinits, pull_ups, other_gpio;
    uint last_pin;
} fake_pico_t;

extern fake_pico_t fake;
extern void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);

/* Clears the record; every transfer succeeds, every pin reads high. */
void fake_reset(void);
#endif

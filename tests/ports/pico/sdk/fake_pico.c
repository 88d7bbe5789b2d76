/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
#include "fake_pico.h"
#include "pico/stdio.h"

#include <string.h>

/* Global zero-initialization leaves every scripted result at 0 and every pin low, so a test calls
   fake_reset() before relying on the defaults that header promises. */
fake_pico_t fake;
/* Called only for a write that carried at least one byte, returned its full length and ended with
   STOP; the first byte goes as the register and the rest as its data. */
void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);
i2c_inst_t i2c0_inst;
i2c_inst_t i2c1_inst;

void fake_reset(void)
{
    int i;

    memset(&fake, 0, sizeof fake);
    for (i = 0; i < FAKE_XFERS; i++) {
        fake.result[i] = FAKE_ALL;
    }
    memset(fake.level, 1, sizeof fake.level);
    fake.held_reg = -1;
}

/* Records a transfer and returns its scripted result. */
static int xfer(int write, int timed, i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len,
                bool nostop, uint timeout_us)
{
    /* Past FAKE_XFERS - 1 transfers every call reuses the last slot and its scripted result, e.g.
       the fifth and sixth calls both use slot 3, while fake.xfers keeps counting each call. */
    int n = fake.xfers < FAKE_XFERS ? fake.xfers : FAKE_XFERS - 1;
    fake_xfer_t *x = &fake.xfer[n];
    int ret = fake.result[n];

    fake.xfers++;
    x->write = write;
    x->timed = timed;
    x->i2c = i2c;
    x->addr = addr;
    x->len = len;
    x->nostop = nostop;
    x->timeout_us = timeout_us;
    if (src != NULL) {
        /* Only the first 16 bytes are kept, but len records the full length. */
        memcpy(x->bytes, src, len < sizeof x->bytes ? len : sizeof x->bytes);
    }
    /* FAKE_ALL stands for the whole length; any other scripted value, such as a short count or a
       negative error, is returned unchanged. */
    if (ret == FAKE_ALL) {
        ret = (int)len;
    }
    /* A write that went out whole and ended with STOP is a register write;
     * one without STOP holds the register for the read after it. */
    if (write && ret == (int)len && len > 0U) {
        /* A write cut short or failed by its scripted result neither holds a register nor reaches
           fake_on_write. */
        if (nostop) {
            /* No read clears held_reg; it keeps the last held register until another write without
               STOP or fake_reset(). */
            fake.held_reg = src[0];
        } else if (fake_on_write != NULL) {
            /* The data length is narrowed to uint8_t, so only writes up to 256 bytes give the
               exact count. */
            fake_on_write(src[0], src + 1, (uint8_t)(len - 1U));
        }
    }
    return ret;
}

int i2c_write_timeout_us(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len, bool nostop,
                         uint timeout_us)
{
    /* Only this call and i2c_read_timeout_us record timed as 1 together with the caller's timeout. */
    return xfer(1, 1, i2c, addr, src, len, nostop, timeout_us);
}

/* A read: the scripted count of the report's bytes. */
static int fake_read(int timed, i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len,
                     bool nostop, uint timeout_us)
{
    /* A read records no bytes, since it passes no source. */
    int ret = xfer(0, timed, i2c, addr, NULL, len, nostop, timeout_us);

    /* At most the 4 bytes of fake.report are copied, e.g. FAKE_ALL on a 6-byte read returns 6 but
       fills 4; zero or an error leaves dst untouched. */
    if (ret > 0) {
        memcpy(dst, fake.report,
               (size_t)ret < sizeof fake.report ? (size_t)ret : sizeof fake.report);
    }
    return ret;
}

int i2c_read_timeout_us(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop,
                        uint timeout_us)
{
    return fake_read(1, i2c, addr, dst, len, nostop, timeout_us);
}

/* The calls without a timeout, and the per-character ones: recorded as untimed. */
int i2c_write_blocking(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len, bool nostop)
{
    /* Timed 0 and timeout 0 let a test tell these calls apart from the *_timeout_us ones. */
    return xfer(1, 0, i2c, addr, src, len, nostop, 0U);
}

int i2c_read_blocking(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop)
{
    return fake_read(0, i2c, addr, dst, len, nostop, 0U);
}

int i2c_write_blocking_until(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len,
                             bool nostop, absolute_time_t until)
{
    (void)until;
    return xfer(1, 0, i2c, addr, src, len, nostop, 0U);
}

int i2c_read_blocking_until(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len, bool nostop,
                            absolute_time_t until)
{
    (void)until;
    return fake_read(0, i2c, addr, dst, len, nostop, 0U);
}

int i2c_write_timeout_per_char_us(i2c_inst_t *i2c, uint8_t addr, const uint8_t *src, size_t len,
                                  bool nostop, uint timeout_per_char_us)
{
    (void)timeout_per_char_us;
    return xfer(1, 0, i2c, addr, src, len, nostop, 0U);
}

int i2c_read_timeout_per_char_us(i2c_inst_t *i2c, uint8_t addr, uint8_t *dst, size_t len,
                                 bool nostop, uint timeout_per_char_us)
{
    (void)timeout_per_char_us;
    return fake_read(0, i2c, addr, dst, len, nostop, 0U);
}

/* Reports the requested rate as the one set and records nothing. */
uint i2c_init(i2c_inst_t *i2c, uint baudrate)
{
    (void)i2c;
    return baudrate;
}

/* Leaves the record and the scripted results as they are. */
void i2c_deinit(i2c_inst_t *i2c)
{
    (void)i2c;
}

uint i2c_set_baudrate(i2c_inst_t *i2c, uint baudrate)
{
    (void)i2c;
    return baudrate;
}

void gpio_init(uint gpio)
{
    fake.gpio_inits++;
    fake.last_pin = gpio;
}

void gpio_deinit(uint gpio)
{
    fake.gpio_deinits++;
    fake.last_pin = gpio;
}

/* Only pull-up without pull-down counts as a pull-up; every other combination counts as
   other_gpio. */
void gpio_set_pulls(uint gpio, bool up, bool down)
{
    if (up && !down) {
        fake.pull_ups++;
    } else {
        fake.other_gpio++;
    }
    fake.last_pin = gpio;
}

void gpio_set_function(uint gpio, gpio_function_t fn)
{
    (void)fn;
    fake.other_gpio++;
    fake.last_pin = gpio;
}

/* Setting a pin as input is not counted; only the last pin is noted. */
void gpio_set_dir(uint gpio, bool out)
{
    if (out) {
        fake.other_gpio++;
    }
    fake.last_pin = gpio;
}

bool gpio_get(uint gpio)
{
    /* Pins 48 and above read high without indexing level. */
    return gpio < 48U ? fake.level[gpio] : true;
}

void sleep_ms(uint32_t ms)
{
    (void)ms;
}

void sleep_us(uint64_t us)
{
    (void)us;
}

bool stdio_init_all(void)
{
    /* The stdio double always reports success and sets nothing up. */
    return true;
}

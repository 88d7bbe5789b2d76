/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The porting guide's skeleton on a faked HAL: what reaches the HAL for each
 * call of the driver, a key report read only after the line's interrupt, and
 * each of the port's codes. */
#include <stdio.h>
#include <string.h>

#include "hal_gpio.h"
#include "hal_i2c.h"
#include "tovix.h"

/* The faked HAL: the last transfer, a result to give, the key line's routine. */
static struct {
    /* writes and reads count calls, so a check can tell whether any transfer happened; bus, addr
       and reg are overwritten by whichever transfer came last, write or read. */
    unsigned writes, reads;
    uint8_t bus, addr, reg, len;
    /* A copy of the last write's payload, so a check can compare the exact bytes the driver sent. */
    uint8_t bytes[TOVIX_WRITE_MAX];
    uint32_t timeout_ms;
    /* Both transfer functions return this, so setting it non-zero fails every write and read until
       it is set back to 0. */
    int result;
    /* The bytes a read hands back; main fills it before firing the key line. */
    uint8_t report[TOVIX_KEY_REPORT_LEN];
    /* Captured by hal_gpio_irq_enable and cleared by hal_gpio_irq_disable, so main can call the
       routine directly to act as the line falling, and can check whether open and close enabled
       and disabled it. */
    void (*isr)(void *arg);
    void *isr_arg;
} s_hal;

int hal_i2c_init(uint8_t bus)
{
    /* Only bus 9 fails, which is how the no_bus case makes tovix_init refuse to open. */
    return bus == 9U ? -1 : 0; /* bus 9 does not exist */
}

int hal_i2c_mem_write(uint8_t bus, uint8_t addr, uint8_t reg, const uint8_t *p_buf, size_t len,
                      uint32_t timeout_ms)
{
    s_hal.writes++;
    s_hal.bus = bus;
    s_hal.addr = addr;
    s_hal.reg = reg;
    s_hal.len = (uint8_t)len;
    s_hal.timeout_ms = timeout_ms;
    memcpy(s_hal.bytes, p_buf, len);
    return s_hal.result;
}

int hal_i2c_mem_read(uint8_t bus, uint8_t addr, uint8_t reg, uint8_t *p_buf, size_t len,
                     uint32_t timeout_ms)
{
    s_hal.reads++;
    s_hal.bus = bus;
    s_hal.addr = addr;
    s_hal.reg = reg;
    s_hal.timeout_ms = timeout_ms;
    /* Copies at most the report's size, so a longer request leaves the rest of p_buf untouched. */
    memcpy(p_buf, s_hal.report, len < sizeof s_hal.report ? len : sizeof s_hal.report);
    return s_hal.result;
}

void hal_gpio_irq_enable(void (*isr)(void *arg), void *arg)
{
    s_hal.isr = isr;
    s_hal.isr_arg = arg;
}

void hal_gpio_irq_disable(void)
{
    s_hal.isr = NULL;
}

/* s_failures decides main's exit code; s_keys counts callback calls, so "no key" checks can
   compare against it. */
static int s_failures;
static unsigned s_keys;
static uint8_t s_key, s_repeat, s_funkeys;

/* Records and prints a failure instead of stopping, so every later check still runs. */
static void check(int ok, const char *what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        s_failures++;
    }
}

/* Has the key callback's signature for tovix_key_cb_set and keeps only the last call's values. */
static void on_key(void *arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)arg;
    s_keys++;
    s_key = key;
    s_repeat = repeat;
    s_funkeys = funkeys;
}

int main(void)
{
    /* Bus 2, chip 0x24 and key register 0x30, as the checks on bus, addr and reg below expect. */
    const tovix_plfm_init_info_t chip = {2U, 0x24U, 0x30U};
    const tovix_plfm_init_info_t far = {2U, TOVIX_ADDR_MAX + 1U, 0x30U};
    const tovix_plfm_init_info_t no_bus = {9U, 0x24U, 0x30U};
    /* Bytes 1 to 3 (13, 2, 0xFE) are what the callback must receive as key, repeat and function
       keys. */
    const uint8_t report[TOVIX_KEY_REPORT_LEN] = {0x01U, 13U, 2U, 0xFEU};
    tovix_dev_t dev;

    check(tovix_init(&dev, &far) == NULL, "an address past TOVIX_ADDR_MAX is refused");
    check(tovix_init(&dev, &no_bus) == NULL, "a bus whose init fails is refused");
    check(tovix_init(&dev, &chip) == &dev, "open");
    check(s_hal.isr != NULL && s_hal.writes == 0U, "open enables the key line and sends nothing");
    check(tovix_key_cb_set(&dev, on_key, NULL) == 0, "callback");

    /* Position 3 becomes 0x20 + 3 = 0x23, and 'A' with the point set becomes 0x0A | 0x80 = 0x8A. */
    check(tovix_digitron_disp_char(&dev, 3U, 'A', 1U, 0U) == 0, "a character");
    check(s_hal.writes == 1U && s_hal.bus == 2U && s_hal.addr == 0x24U && s_hal.reg == 0x07U &&
              s_hal.len == 2U && s_hal.bytes[0] == 0x23U && s_hal.bytes[1] == 0x8AU,
          "a character is one write of 0x23 0x8a to register 0x07 of chip 0x24 on bus 2");
    check(s_hal.timeout_ms > 0U, "every transfer has a timeout");

    /* With no interrupt noted, a poll returns 0 without reading. */
    check(tovix_hal_poll(&dev.plfm) == 0 && s_hal.reads == 0U, "no interrupt, no read");
    memcpy(s_hal.report, report, sizeof report);
    s_hal.isr(s_hal.isr_arg); /* the key line falls */
    /* Nothing is read inside the routine: it only notes the key, and the read waits for the next
       poll. */
    check(s_keys == 0U && s_hal.reads == 0U, "the interrupt only notes the key");
    check(tovix_hal_poll(&dev.plfm) == 1, "poll hands a report on");
    check(s_hal.reads == 1U && s_hal.reg == 0x30U, "the report is read from the key register");
    check(s_keys == 1U && s_key == 13U && s_repeat == 2U && s_funkeys == 0xFEU,
          "the callback gets key 13, repeat 2, function keys 0xfe");
    /* The note is consumed by the first poll, so a second poll without a new interrupt reads
       nothing. */
    check(tovix_hal_poll(&dev.plfm) == 0 && s_hal.reads == 1U, "one interrupt, one read");

    /* Any non-zero HAL result will do; the driver reports each one as TOVIX_HAL_ERR_BUS. */
    s_hal.result = -5;
    check(tovix_digitron_disp_reset(&dev) == TOVIX_HAL_ERR_BUS, "a failed write is the bus code");
    s_hal.isr(s_hal.isr_arg);
    check(tovix_hal_poll(&dev.plfm) == TOVIX_HAL_ERR_BUS && s_keys == 1U,
          "a failed read is the bus code, and no key");
    /* Set back to success so that close is tested on its own. */
    s_hal.result = 0;

    check(tovix_deinit(&dev) == 0 && s_hal.isr == NULL, "close disables the key line");
    /* After close, writes, polls and a second close all return TOVIX_HAL_ERR_CLOSED. */
    check(tovix_digitron_disp_reset(&dev) == TOVIX_HAL_ERR_CLOSED, "a closed chip refuses writes");
    check(tovix_hal_poll(&dev.plfm) == TOVIX_HAL_ERR_CLOSED, "a closed chip refuses polls");
    check(tovix_deinit(&dev) == TOVIX_HAL_ERR_CLOSED, "a second close is refused");

    if (s_failures == 0) {
        printf("porting skeleton: every check passed\n");
    }
    return s_failures == 0 ? 0 : 1;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The bench firmware. It drives the chip at 0x24 on I2C0 (GP4, GP5), INT on
 * GP6, through the driver and the Pico port, and writes on UART0 what the
 * bench must see on the bus:
 *   "op NAME ARG GOT WANT" after each display operation, then its writes as
 *                          the reference makes them ("E S 48 reg data... P");
 *   "! COMMAND"            asks the bench to change the chip's behaviour;
 *   "poll N", "key K R F"  the key path's results; "fault NAME N" a fault's,
 *                          and "op" again for the first operation after them;
 *   "done"                 the end.
 * The bench holds the transfers it saw against these lines. */
#include <stdio.h>

#include "hardware/gpio.h"
#include "hardware/i2c.h"
#include "pico/stdlib.h"
#include "port_check.h"
#include "reference.h"
#include "tovix.h"

#define CHIP_ADDR 0x24U
#define KEY_REG   0x30U
#define INT_PIN   6U
#define BUS_HZ    (100U * 1000U)

static void bus_setup(void)
{
    (void)i2c_init(i2c0, BUS_HZ);
    gpio_set_function(4, GPIO_FUNC_I2C);
    gpio_set_function(5, GPIO_FUNC_I2C);
}

static void on_bus(const char *op, unsigned arg, int got, int want, const bus_log_t *expected)
{
    uint8_t i, j;

    printf("op %s %u %d %d\n", op, arg, got, want);
    for (i = 0U; i < expected->count && i < BUS_LOG_WRITES; i++) {
        printf("E S %02x %02x", CHIP_ADDR << 1, expected->w[i].reg);
        for (j = 0U; j < expected->w[i].len; j++) {
            printf(" %02x", expected->w[i].buf[j]);
        }
        printf(" P\n");
    }
}

static void on_key(void *p_arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)p_arg;
    printf("key %u %u %02x\n", key, repeat, funkeys);
}

/* One operation while the bench's chip misbehaves as COMMAND says; then the
 * chip answers again. */
static void fault(tovix_dev_t *p_dev, const char *command)
{
    int ret;

    printf("! %s\n", command);
    ret = tovix_digitron_disp_str(p_dev, 0, "12.34");
    printf("fault %s %d\n", command, ret);
    printf("! answer\n");
}

int main(void)
{
    static tovix_dev_t dev;
    static bus_log_t expected;
    const tovix_pico_cfg_t cfg = {i2c0, CHIP_ADDR, KEY_REG, INT_PIN, 0};
    int ret;

    stdio_init_all();
    bus_setup();
    printf("tovix bench firmware\n");
    if (tovix_init(&dev, &cfg) == NULL) {
        printf("FAILED: tovix_init\n");
        return 1;
    }
    port_on_bus = on_bus;
    printf("conformance %d\n", port_conformance(&dev));
    port_on_bus = NULL;

    /* The key path: nothing read while INT is high; the report once it is low. */
    printf("poll %d\n", tovix_pico_poll(&dev.plfm));
    ret = tovix_key_cb_set(&dev, on_key, NULL);
    printf("! report 01 15 03 7f\n");
    printf("poll %d %d\n", tovix_pico_poll(&dev.plfm), ret);
    printf("poll %d\n", tovix_pico_poll(&dev.plfm));

    /* The faults, each on "12.34" from position 0. */
    fault(&dev, "nack-addr");
    fault(&dev, "nack-data 1");
    fault(&dev, "nack-data 2");
    fault(&dev, "stuck");
    /* A timeout leaves the block mid-transfer: reset it. */
    i2c_deinit(i2c0);
    bus_setup();
    bus_log_reset(&expected, 0U, 0);
    ret = tovix_digitron_disp_str(&dev, 0, "12.34");
    on_bus("disp_str", 0U, ret, ref_disp_str(&expected, 1, 0U, "12.34"), &expected);
    printf("deinit %d\n", tovix_deinit(&dev));
    printf("done\n");
    for (;;) {
        sleep_ms(1000);
    }
}

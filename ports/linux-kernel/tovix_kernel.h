/* SPDX-License-Identifier: GPL-2.0-only OR MIT */
/* SPDX-FileCopyrightText: 2026 The tovix authors */
/*
 * The kernel platform layer of the tovix driver: each register write is one
 * SMBus transfer of the chip's I2C client, and the key report is read from
 * its register when the module asks.
 */
#ifndef TOVIX_KERNEL_H
#define TOVIX_KERNEL_H

#include <linux/types.h>

struct i2c_client;

/**
 * struct tovix_kernel_info - what the driver's tovix_init() is given
 * @client: the chip
 * @key_reg: the register the four-byte key report is read from
 */
struct tovix_kernel_info {
	struct i2c_client *client;
	u8 key_reg;
};

/**
 * struct tovix_kernel_plfm - the driver's platform handle
 * @client: the chip
 * @key_reg: the register of the key report
 * @handler: the driver's key-report handler, null once closed
 * @arg: its argument
 */
struct tovix_kernel_plfm {
	struct i2c_client *client;
	u8 key_reg;
	void (*handler)(void *arg, const u8 *report);
	void *arg;
};

int tovix_kernel_read_keys(struct tovix_kernel_plfm *plfm);

#endif

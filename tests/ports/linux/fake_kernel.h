/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A faked kernel under the Linux layer, for its fault table and tovixctl's. */
#ifndef FAKE_KERNEL_H
#define FAKE_KERNEL_H

#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <stdint.h>
#include <sys/stat.h>

#define FAKE_ALL_FUNCS \
    (I2C_FUNC_SMBUS_WRITE_I2C_BLOCK | I2C_FUNC_SMBUS_READ_I2C_BLOCK | I2C_FUNC_SMBUS_WRITE_BYTE)

/* The script and the record; a step is one stat, open, ioctl or close. */
struct fake_kernel {
    int loaded;        /* set up (by fake_reset, or from FAKE_KERNEL) */
    mode_t file_type;  /* what stat() says the path is */
    unsigned major;    /* and, for a device, its major number */
    int step;          /* calls so far */
    int fail_step;     /* 1-based step that fails, 0 for none */
    int fail_errno;    /* its errno */
    int fd_open;       /* the faked descriptor is open */
    int opens, closes; /* calls */
    unsigned long funcs;
    unsigned long slave_req; /* I2C_SLAVE or I2C_SLAVE_FORCE, as asked */
    unsigned long slave_addr;
    int open_flags;
    uint8_t report_len;               /* bytes an I2C-block read has to give */
    uint8_t requested;                /* bytes an I2C-block read asked for */
    struct i2c_smbus_ioctl_data last; /* the last I2C_SMBUS transfer */
    uint8_t last_block[I2C_SMBUS_BLOCK_MAX + 2];
};

extern struct fake_kernel k;
extern int fake_fd; /* what open() gives */

/* A fresh script: nothing fails, a character device, these functions. */
void fake_reset(unsigned long funcs, uint8_t report_len);

#endif /* FAKE_KERNEL_H */

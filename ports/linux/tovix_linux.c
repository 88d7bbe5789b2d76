/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* O_CLOEXEC needs POSIX.1-2008. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */
#define _POSIX_C_SOURCE 200809L

#include "tovix.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

/* The character-device major of every i2c-dev bus (the kernel's I2C_MAJOR,
 * which user-space headers do not carry). */
#define I2C_DEV_MAJOR 89U

/* -errno, with ENOENT moved out of the driver's -2. */
static int fail(int err)
{
    return err == ENOENT ? TOVIX_LINUX_ENOENT : -err;
}

int tovix_linux_errno(int ret)
{
    return ret == TOVIX_LINUX_ENOENT ? ENOENT : -ret;
}

/* One SMBus transfer at reg: an I2C block (block[0] the length), or no data. */
static int smbus_xfer(int fd, uint8_t rw, uint8_t reg, uint32_t size, union i2c_smbus_data *data)
{
    struct i2c_smbus_ioctl_data args;

    args.read_write = rw;
    args.command = reg;
    args.size = size;
    args.data = data;
    return ioctl(fd, I2C_SMBUS, &args) < 0 ? fail(errno) : 0;
}

/* A failed open: nothing stays open, errno tells why (tovix_init gives only null). */
static int open_fail(tovix_linux_t *p_bus, int fd, int err)
{
    if (fd >= 0) {
        (void)close(fd);
    }
    p_bus->fd = -1;
    errno = err;
    return fail(err);
}

int tovix_linux_open(tovix_linux_t *p_bus, const tovix_linux_cfg_t *cfg,
                     void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg)
{
    unsigned long funcs = 0UL;
    struct stat st;
    int fd;

    if (p_bus == NULL) {
        errno = EINVAL;
        return -EINVAL;
    }
    if (cfg == NULL || cfg->dev == NULL || cfg->addr < TOVIX_ADDR_MIN ||
        cfg->addr > TOVIX_ADDR_MAX) {
        return open_fail(p_bus, -1, EINVAL);
    }
    /* Only an i2c-dev bus is opened: anything else is refused first (a FIFO
     * could block, a terminal could become ours, a watchdog would start). */
    if (stat(cfg->dev, &st) < 0) {
        return open_fail(p_bus, -1, errno);
    }
    if (!S_ISCHR(st.st_mode) || major(st.st_rdev) != I2C_DEV_MAJOR) {
        return open_fail(p_bus, -1, ENOTTY);
    }
    fd = open(cfg->dev, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return open_fail(p_bus, -1, errno);
    }
    if (ioctl(fd, cfg->force != 0U ? I2C_SLAVE_FORCE : I2C_SLAVE, (unsigned long)cfg->addr) < 0 ||
        ioctl(fd, I2C_FUNCS, &funcs) < 0) {
        return open_fail(p_bus, fd, errno);
    }
    p_bus->fd = fd;
    p_bus->funcs = funcs;
    p_bus->key_reg = cfg->key_reg;
    p_bus->key_handler = handler;
    p_bus->key_arg = p_arg;
    return 0;
}

int tovix_linux_write(tovix_linux_t *p_bus, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    union i2c_smbus_data data;
    uint8_t i;

    if (p_bus == NULL || p_bus->fd < 0 || (p_buf == NULL && len > 0U) || len > TOVIX_WRITE_MAX) {
        return -EINVAL;
    }
    if (len == 0U) {
        /* The kernel refuses an empty I2C block; the same traffic (address,
         * register, stop) is an SMBus byte write. */
        if ((p_bus->funcs & I2C_FUNC_SMBUS_WRITE_BYTE) == 0UL) {
            return -EOPNOTSUPP;
        }
        return smbus_xfer(p_bus->fd, I2C_SMBUS_WRITE, reg, I2C_SMBUS_BYTE, NULL);
    }
    if ((p_bus->funcs & I2C_FUNC_SMBUS_WRITE_I2C_BLOCK) == 0UL) {
        return -EOPNOTSUPP;
    }
    data.block[0] = len;
    for (i = 0U; i < len; i++) {
        data.block[1U + i] = p_buf[i];
    }
    return smbus_xfer(p_bus->fd, I2C_SMBUS_WRITE, reg, I2C_SMBUS_I2C_BLOCK_DATA, &data);
}

int tovix_linux_poll(tovix_linux_t *p_bus)
{
    union i2c_smbus_data data;
    int ret;

    if (p_bus == NULL || p_bus->fd < 0) {
        return -EINVAL;
    }
    if ((p_bus->funcs & I2C_FUNC_SMBUS_READ_I2C_BLOCK) == 0UL) {
        return -EOPNOTSUPP;
    }
    data.block[0] = TOVIX_KEY_REPORT_LEN;
    ret = smbus_xfer(p_bus->fd, I2C_SMBUS_READ, p_bus->key_reg, I2C_SMBUS_I2C_BLOCK_DATA, &data);
    if (ret != 0) {
        return ret;
    }
    if (data.block[0] != TOVIX_KEY_REPORT_LEN) {
        return -EIO;
    }
    if (p_bus->key_handler != NULL) {
        p_bus->key_handler(p_bus->key_arg, &data.block[1]);
    }
    return 1;
}

int tovix_linux_close(tovix_linux_t *p_bus)
{
    int fd;

    if (p_bus == NULL || p_bus->fd < 0) {
        return -EINVAL;
    }
    fd = p_bus->fd;
    p_bus->fd = -1;
    /* The descriptor is gone whatever close() says; report its error all the same. */
    return close(fd) < 0 ? fail(errno) : 0;
}

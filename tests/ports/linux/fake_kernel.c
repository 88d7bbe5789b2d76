/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A faked kernel under the Linux layer: stat(), open(), ioctl() and close()
 * wrapped at link time (-Wl,--wrap), each call a step that may fail. */
#define _POSIX_C_SOURCE 200809L

#include "fake_kernel.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include "tovix.h"

int fake_fd = 42;

struct fake_kernel k;

/* Without a script of the caller's, FAKE_KERNEL="STEP:ERRNO[:FUNCS]" sets one:
 * the 1-based step that fails with errno ERRNO, and the adapter's functions. */
static void load(void)
{
    const char *env = getenv("FAKE_KERNEL");
    unsigned long funcs = FAKE_ALL_FUNCS;
    int step = 0;
    int err = 0;

    if (k.loaded) {
        return;
    }
    if (env != NULL) {
        (void)sscanf(env, "%d:%d:%lx", &step, &err, &funcs);
    }
    fake_reset(funcs, TOVIX_KEY_REPORT_LEN);
    k.fail_step = step;
    k.fail_errno = err;
}

void fake_reset(unsigned long funcs, uint8_t report_len)
{
    memset(&k, 0, sizeof k);
    k.loaded = 1;
    k.funcs = funcs;
    k.file_type = S_IFCHR;
    k.major = 89; /* i2c-dev */
    k.report_len = report_len;
}

static int failing(void)
{
    load();
    k.step++;
    if (k.step == k.fail_step) {
        errno = k.fail_errno;
        return 1;
    }
    errno = ENOMSG; /* a call that succeeds may still change errno */
    return 0;
}

/* Only the buses are faked: other files (a coverage run's data, say) are real. */
static int is_bus(const char *path)
{
    return strncmp(path, "/dev/i2c-", 9U) == 0;
}

int __real_stat(const char *path, struct stat *st);
int __real_open(const char *path, int flags, ...);
int __real_close(int fd);

int __wrap_stat(const char *path, struct stat *st);
int __wrap_stat(const char *path, struct stat *st)
{
    if (!is_bus(path)) {
        return __real_stat(path, st);
    }
    if (failing()) {
        return -1;
    }
    memset(st, 0, sizeof *st);
    st->st_mode = k.file_type | 0660;
    st->st_rdev = makedev(k.major, 9);
    return 0;
}

int __wrap_open(const char *path, int flags, ...);
int __wrap_open(const char *path, int flags, ...)
{
    if (!is_bus(path)) {
        va_list ap;
        int mode;

        va_start(ap, flags);
        mode = (flags & O_CREAT) != 0 ? va_arg(ap, int) : 0;
        va_end(ap);
        return __real_open(path, flags, mode);
    }
    k.opens++;
    k.open_flags = flags;
    if (failing()) {
        return -1;
    }
    k.fd_open = 1;
    return fake_fd;
}

int __wrap_close(int fd);
int __wrap_close(int fd)
{
    k.closes++;
    if (fd != fake_fd || !k.fd_open) {
        return __real_close(fd); /* counted all the same: a stray close is a fault */
    }
    k.fd_open = 0; /* gone, even when close() reports an error */
    return failing() ? -1 : 0;
}

/* The kernel's I2C_SMBUS read of an I2C block: block[0] asks for 1 to 32
 * bytes; it gives what the chip has, and says how many in block[0]. */
static int smbus_read(union i2c_smbus_data *data)
{
    uint8_t i;

    k.requested = data->block[0];
    if (k.requested == 0U || k.requested > I2C_SMBUS_BLOCK_MAX) {
        errno = EINVAL;
        return -1;
    }
    data->block[0] = k.report_len < k.requested ? k.report_len : k.requested;
    for (i = 1U; i <= data->block[0]; i++) {
        data->block[i] = (uint8_t)(0xA0U + i);
    }
    return 0;
}

int __wrap_ioctl(int fd, unsigned long req, ...);
int __wrap_ioctl(int fd, unsigned long req, ...)
{
    va_list ap;
    void *arg;

    va_start(ap, req);
    arg = va_arg(ap, void *);
    va_end(ap);
    if (fd != fake_fd || !k.fd_open) {
        errno = EBADF;
        return -1;
    }
    if (failing()) {
        return -1;
    }
    if (req == I2C_SLAVE || req == I2C_SLAVE_FORCE) {
        k.slave_req = req;
        k.slave_addr = (unsigned long)arg;
    } else if (req == I2C_FUNCS) {
        *(unsigned long *)arg = k.funcs;
    } else if (req == I2C_SMBUS) {
        struct i2c_smbus_ioctl_data *d = arg;

        k.last = *d;
        if (d->data != NULL) {
            if (d->read_write == I2C_SMBUS_READ && smbus_read(d->data) != 0) {
                return -1;
            }
            memcpy(k.last_block, d->data->block, sizeof k.last_block);
        }
    }
    return 0;
}

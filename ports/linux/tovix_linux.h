/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_linux.h
 * @brief Linux platform layer: the chip on an i2c-dev bus (/dev/i2c-N).
 *
 * Each register write is one SMBus I2C-block write (START, address+W,
 * register, data, STOP), which the kernel emulates on plain I2C adapters and
 * SMBus-only adapters offer natively; a write of no data bytes, which the
 * kernel refuses as a block, goes out as the SMBus byte write of the register. The key report is
 * four bytes read from a configured register with one SMBus I2C-block read (register, repeated
 * START, four bytes); tovix_linux_poll() does that when the caller asks.
 *
 * Results: 0, or a negative error number (-EIO, -ENXIO, ...). -ENOENT would
 * read as -2, which the driver keeps for bad arguments, so it is returned as
 * #TOVIX_LINUX_ENOENT instead; tovix_linux_errno() gives back the errno of any
 * failure.
 *
 * Concurrency: the layer keeps no global state; each handle owns its file
 * descriptor, and each transfer is one ioctl, which the kernel runs whole
 * under the adapter's lock. Handles of different chips may be used from
 * different threads, also on one bus. The calls on one handle (the driver's
 * display operations, tovix_linux_poll(), tovix_deinit()) must not
 * overlap: make them from one thread, or under one lock of your own. The key
 * callback runs inside tovix_linux_poll(), on the caller's thread.
 */
#ifndef TOVIX_LINUX_H
#define TOVIX_LINUX_H

#include <stdint.h>

#include "tovix_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @brief -ENOENT as this layer returns it (-2 is the driver's "bad argument"). */
#define TOVIX_LINUX_ENOENT (-4096 - 2)

/** @brief What tovix_linux_open() needs: the bus, the chip and its report register. */
typedef struct {
    const char *dev; /**< bus device, such as "/dev/i2c-1" */
    uint8_t addr;    /**< the chip's 7-bit address, TOVIX_ADDR_MIN to TOVIX_ADDR_MAX */
    uint8_t key_reg; /**< register the four-byte key report is read from (datasheet) */
    uint8_t force;   /**< non-zero: take the address even if a kernel driver holds it */
} tovix_linux_cfg_t;

/** @brief One chip on one bus; filled in by tovix_linux_open(). */
typedef struct {
    int fd;              /**< the open bus, -1 when closed */
    unsigned long funcs; /**< what the adapter can do (I2C_FUNCS) */
    uint8_t key_reg;     /**< register of the key report */
    void (*key_handler)(void *p_arg, const uint8_t key_buf[]); /**< the driver's handler */
    void *key_arg;                                             /**< its argument */
} tovix_linux_t;

/**
 * @brief Opens the bus, selects the chip and checks the adapter.
 *
 * Refuses @c cfg->dev unless it is an i2c-dev character device, opens it
 * (O_RDWR | O_CLOEXEC | O_NOCTTY), selects @c cfg->addr with I2C_SLAVE
 * (I2C_SLAVE_FORCE only when @c cfg->force is set), and asks the adapter what
 * it can do (I2C_FUNCS); each transfer checks its own need there, so a
 * display on an adapter without block reads still works. No bus traffic.
 *
 * @param p_bus   handle to fill in
 * @param cfg     bus, address and report register
 * @param handler key-report handler, called by tovix_linux_poll(); may be null
 * @param p_arg   its argument
 * @return 0; -EINVAL for a null pointer or an address outside #TOVIX_ADDR_MIN to #TOVIX_ADDR_MAX;
 *         -ENOTTY for a path that is not an i2c-dev device; else the failing
 *         call's -errno (#TOVIX_LINUX_ENOENT for a missing device). On failure
 *         nothing stays open, @c p_bus->fd is -1, and errno holds the positive
 *         error number, since tovix_init() reports only null.
 */
TOVIX_API int tovix_linux_open(tovix_linux_t *p_bus, const tovix_linux_cfg_t *cfg,
                               void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one I2C transaction.
 * @param p_bus the open handle
 * @param reg   first register
 * @param p_buf bytes to send, read only during the call
 * @param len   byte count, 0 to #TOVIX_WRITE_MAX
 * @return 0; -EINVAL for a closed handle, a null buffer with @p len > 0, or
 *         @p len > #TOVIX_WRITE_MAX; -EOPNOTSUPP when the adapter cannot do the
 *         transfer (an I2C-block write, or for no data an SMBus byte write); else the
 *         ioctl's -errno (-ENXIO or -ENODEV: no chip answered)
 */
TOVIX_API int tovix_linux_write(tovix_linux_t *p_bus, uint8_t reg, const uint8_t *p_buf,
                                uint8_t len);

/**
 * @brief Reads the key report and hands it to the handler given at open.
 *
 * Call it on a period, or when your own code sees the chip's INT line low.
 * The handler (the driver's) calls the key callback when the report holds a
 * key event, on this thread, before this function returns.
 *
 * @param p_bus the open handle
 * @return 1 (report read and handed on); -EINVAL for a closed handle;
 *         -EOPNOTSUPP when the adapter cannot do I2C-block reads; -EIO for
 *         a short read; else the ioctl's -errno. It never returns 0 (nothing
 *         to read): the chip is read whenever it is asked.
 */
TOVIX_API int tovix_linux_poll(tovix_linux_t *p_bus);

/**
 * @brief Closes the bus; the handle reads as closed afterwards.
 * @param p_bus the open handle
 * @return 0, -EINVAL for a handle that is not open, or close()'s -errno
 */
TOVIX_API int tovix_linux_close(tovix_linux_t *p_bus);

/**
 * @brief The errno of a failure this layer returned (ENOENT for #TOVIX_LINUX_ENOENT).
 * @param ret a negative result of this layer
 * @return the positive error number, for strerror()
 */
TOVIX_API int tovix_linux_errno(int ret);

#ifdef __cplusplus
}
#endif

#endif /* TOVIX_LINUX_H */

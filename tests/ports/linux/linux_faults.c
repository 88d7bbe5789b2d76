/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The Linux layer against a faked kernel (fake_kernel.c: stat(), open(),
 * ioctl() and close() wrapped at link time), so that any step can fail with
 * any errno. Each row of the table is one call of the layer after a scripted history: the
 * step that fails and how, and what must come back: the result, errno, the
 * handle's descriptor, whether the faked descriptor is still open, and how
 * often close() was called. The table runs twice: with descriptor 42, and with
 * descriptor 0, which open() gives a process without standard input. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>

#include "fake_kernel.h"
#include "tovix.h"

/* The handler the layer hands reports to; a report with another argument
 * than the one given at open does not count. */
static int reports;
/* The last report handed on. check_transfer compares its first and fourth bytes with what the
   faked kernel's smbus_read wrote into block[1] and block[4] (0xA0 plus the index: 0xA1 and 0xA4). */
static uint8_t report[TOVIX_KEY_REPORT_LEN];
/* Counts a report only when the argument is &reports, which is what the table's opens pass. The
   opens at the end of main pass NULL, so a report handed on there would leave the count unchanged. */
static void handler(void *p_arg, const uint8_t key_buf[])
{
    if (p_arg == &reports) {
        reports++;
        memcpy(report, key_buf, sizeof report);
    }
}

/* Each NO_ macro clears one of the three functions the fake's I2C_FUNCS answer reports. A row can
   then check that the operation needing that function is refused with -EOPNOTSUPP, while open
   still succeeds ("open: no block write"). */
#define ALL_FUNCS FAKE_ALL_FUNCS
#define NO_WRITE  (ALL_FUNCS & ~(unsigned long)I2C_FUNC_SMBUS_WRITE_I2C_BLOCK)
#define NO_READ   (ALL_FUNCS & ~(unsigned long)I2C_FUNC_SMBUS_READ_I2C_BLOCK)
#define NO_BYTE   (ALL_FUNCS & ~(unsigned long)I2C_FUNC_SMBUS_WRITE_BYTE)
/* Which layer function a row calls and with what arguments; call() turns each into the actual
   call, and check_transfer picks its check by it. */
enum call {
    OPEN,
    OPEN_REGULAR,      /* the path is a plain file */
    OPEN_OTHER_DEVICE, /* a character device, not i2c-dev (a watchdog, say) */
    WRITE,
    WRITE0,      /* no data: an SMBus byte write */
    WRITE0_NULL, /* no data and no buffer */
    WRITE_NULL,  /* data but no buffer */
    WRITE_FULL,  /* the longest write */
    WRITE_LONG,  /* one byte more */
    POLL,
    POLL_NO_HANDLER, /* opened without a handler */
    CLOSE
};
/* OPENED rows open the handle with the default cfg and handler before the row's own steps are
   counted; CLOSED rows only set bus.fd to -1. */
enum state { CLOSED, OPENED }; /* the handle before the call */
/* FAKE_FD wants bus.fd equal to fake_fd, whichever of 42 or 0 the pass uses; NO_FD wants -1. */
enum fd_state { NO_FD, FAKE_FD };

static const struct row {
    const char *what;
    enum state before;
    enum call call;
    uint8_t addr; /* open */
    unsigned long funcs;
    uint8_t report_len;
    /* In the open rows, step 1 comes before any open() (its row wants no close), step 2 is the
       open itself, and a failure at step 3 or later wants one close(), since the descriptor
       already exists by then. */
    int fail_step; /* of the call's own steps, 1-based */
    int fail_errno;
    /* 0 on success, 1 for a poll that read a report, and otherwise a negative errno. ENOENT is the
       exception: it comes back as TOVIX_LINUX_ENOENT, in both the open row and the write row. */
    int want_ret;
    int want_errno; /* after the call; 0: not checked */
    enum fd_state want_fd;
    int want_fd_open;
    int want_reports;
    /* __wrap_close counts every call, including a close of a descriptor that is not the faked one,
       so a stray close shows up here. */
    int want_closes;
} rows[] = {
    {"open", CLOSED, OPEN, 0x24, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"open: no device", CLOSED, OPEN, 0x24, ALL_FUNCS, 4, 1, ENOENT, TOVIX_LINUX_ENOENT, ENOENT,
     NO_FD, 0, 0, 0},
    {"open: no permission", CLOSED, OPEN, 0x24, ALL_FUNCS, 4, 2, EACCES, -EACCES, EACCES, NO_FD, 0,
     0, 0},
    {"open: address busy", CLOSED, OPEN, 0x24, ALL_FUNCS, 4, 3, EBUSY, -EBUSY, EBUSY, NO_FD, 0, 0,
     1},
    {"open: not i2c-dev", CLOSED, OPEN, 0x24, ALL_FUNCS, 4, 4, ENOTTY, -ENOTTY, ENOTTY, NO_FD, 0, 0,
     1},
    {"open: not a device file", CLOSED, OPEN_REGULAR, 0x24, ALL_FUNCS, 4, 0, 0, -ENOTTY, ENOTTY,
     NO_FD, 0, 0, 0},
    {"open: another device", CLOSED, OPEN_OTHER_DEVICE, 0x24, ALL_FUNCS, 4, 0, 0, -ENOTTY, ENOTTY,
     NO_FD, 0, 0, 0},
    {"open: no block write", CLOSED, OPEN, 0x24, NO_WRITE, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"open: address 0x07", CLOSED, OPEN, 0x07, ALL_FUNCS, 4, 0, 0, -EINVAL, EINVAL, NO_FD, 0, 0, 0},
    {"open: address 0x78", CLOSED, OPEN, 0x78, ALL_FUNCS, 4, 0, 0, -EINVAL, EINVAL, NO_FD, 0, 0, 0},
    {"open: address 0x08", CLOSED, OPEN, 0x08, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"open: address 0x77", CLOSED, OPEN, 0x77, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"write", OPENED, WRITE, 0, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"write: no block write", OPENED, WRITE, 0, NO_WRITE, 4, 0, 0, -EOPNOTSUPP, 0, FAKE_FD, 1, 0,
     0},
    {"write: no answer", OPENED, WRITE, 0, ALL_FUNCS, 4, 1, ENXIO, -ENXIO, 0, FAKE_FD, 1, 0, 0},
    {"write: ENOENT kept off -2", OPENED, WRITE, 0, ALL_FUNCS, 4, 1, ENOENT, TOVIX_LINUX_ENOENT, 0,
     FAKE_FD, 1, 0, 0},
    {"write: no data", OPENED, WRITE0, 0, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"write: no data, no byte write", OPENED, WRITE0, 0, NO_BYTE, 4, 0, 0, -EOPNOTSUPP, 0, FAKE_FD,
     1, 0, 0},
    {"write: no data, no buffer", OPENED, WRITE0_NULL, 0, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0,
     0},
    {"write: data, no buffer", OPENED, WRITE_NULL, 0, ALL_FUNCS, 4, 0, 0, -EINVAL, 0, FAKE_FD, 1, 0,
     0},
    {"write: the longest", OPENED, WRITE_FULL, 0, ALL_FUNCS, 4, 0, 0, 0, 0, FAKE_FD, 1, 0, 0},
    {"write: too long", OPENED, WRITE_LONG, 0, ALL_FUNCS, 4, 0, 0, -EINVAL, 0, FAKE_FD, 1, 0, 0},
    {"write: closed", CLOSED, WRITE, 0, ALL_FUNCS, 4, 0, 0, -EINVAL, 0, NO_FD, 0, 0, 0},
    {"poll", OPENED, POLL, 0, ALL_FUNCS, 4, 0, 0, 1, 0, FAKE_FD, 1, 1, 0},
    {"poll: no block read", OPENED, POLL, 0, NO_READ, 4, 0, 0, -EOPNOTSUPP, 0, FAKE_FD, 1, 0, 0},
    {"poll: no handler", CLOSED, POLL_NO_HANDLER, 0, ALL_FUNCS, 4, 0, 0, 1, 0, FAKE_FD, 1, 0, 0},
    {"poll: bus error", OPENED, POLL, 0, ALL_FUNCS, 4, 1, EIO, -EIO, 0, FAKE_FD, 1, 0, 0},
    {"poll: short report", OPENED, POLL, 0, ALL_FUNCS, 3, 0, 0, -EIO, 0, FAKE_FD, 1, 0, 0},
    {"poll: closed", CLOSED, POLL, 0, ALL_FUNCS, 4, 0, 0, -EINVAL, 0, NO_FD, 0, 0, 0},
    {"close", OPENED, CLOSE, 0, ALL_FUNCS, 4, 0, 0, 0, 0, NO_FD, 0, 0, 1},
    {"close: error", OPENED, CLOSE, 0, ALL_FUNCS, 4, 1, EIO, -EIO, 0, NO_FD, 0, 0, 1},
    {"close: closed", CLOSED, CLOSE, 0, ALL_FUNCS, 4, 0, 0, -EINVAL, 0, NO_FD, 0, 0, 0},
};

static int failures;
/* Prints the row and the descriptor of the pass, so a failure with descriptor 0 can be told from
   one with 42. */
static void expect(int ok, const char *row, const char *what)
{
    if (!ok) {
        failures++;
        printf("FAIL %s (descriptor %d): %s\n", row, fake_fd, what);
    }
}

/* Sized one past TOVIX_WRITE_MAX so WRITE_LONG can pass one byte more and stay inside the array.
   The first three bytes equal call()'s `three`, so the WRITE check can compare against this array. */
static const uint8_t bytes[TOVIX_WRITE_MAX + 1U] = {0x2A, 0x05, 0x77, 4,  5,  6, 7,
                                                    8,    9,    10,   11, 12, 13};

/* What the layer sent with the last I2C_SMBUS transfer of a write or poll. */
static void check_transfer(const struct row *r)
{
    /* Reads k.last and k.last_block, which __wrap_ioctl records on each I2C_SMBUS call.
       last_block[0] is the block length, and the data starts at [1]. */
    switch (r->call) {
    case WRITE:
        expect(k.last.read_write == I2C_SMBUS_WRITE && k.last.command == 0x07 &&
                   k.last.size == I2C_SMBUS_I2C_BLOCK_DATA && k.last_block[0] == 3 &&
                   memcmp(&k.last_block[1], bytes, 3) == 0,
               r->what, "one I2C-block write of the bytes to register 0x07");
        break;
    /* A write with no data must go out as an SMBus byte write: the register travels as the command
       and there is no data pointer, so __wrap_ioctl copies no block. */
    case WRITE0:
    case WRITE0_NULL:
        expect(k.last.read_write == I2C_SMBUS_WRITE && k.last.command == 0x10 &&
                   k.last.size == I2C_SMBUS_BYTE && k.last.data == NULL,
               r->what, "an SMBus byte write of the register");
        break;
    case WRITE_FULL:
        expect(k.last.size == I2C_SMBUS_I2C_BLOCK_DATA && k.last_block[0] == TOVIX_WRITE_MAX &&
                   memcmp(&k.last_block[1], bytes, TOVIX_WRITE_MAX) == 0,
               r->what, "every byte of the longest write");
        break;
    /* k.requested is the block[0] the layer asked for. It must be the whole report, even though
       the row's report_len limits what comes back. */
    case POLL:
    case POLL_NO_HANDLER:
        expect(k.last.read_write == I2C_SMBUS_READ && k.last.command == 0x30 &&
                   k.last.size == I2C_SMBUS_I2C_BLOCK_DATA && k.requested == TOVIX_KEY_REPORT_LEN,
               r->what, "one I2C-block read of the report at the report register");
        /* Checked only when the row expects a report. */
        expect(r->want_reports == 0 || (report[0] == 0xA1 && report[3] == 0xA4), r->what,
               "the report's bytes");
        break;
    default:
        break;
    }
}

/* For the open calls this first sets what stat() says about the path: S_IFREG for OPEN_REGULAR,
   and major 10 instead of 89 (i2c-dev) for OPEN_OTHER_DEVICE. Both of those rows want -ENOTTY,
   with no open() made. */
static int call(const struct row *r, tovix_linux_t *bus, tovix_linux_cfg_t *cfg)
{
    switch (r->call) {
    case OPEN:
    case OPEN_REGULAR:
    case OPEN_OTHER_DEVICE:
        k.funcs = r->funcs;
        k.file_type = r->call == OPEN_REGULAR ? S_IFREG : S_IFCHR;
        k.major = r->call == OPEN_OTHER_DEVICE ? 10U : 89U;
        cfg->addr = r->addr;
        return tovix_linux_open(bus, cfg, handler, &reports);
    case WRITE: {
        /* Exactly the bytes sent: under AddressSanitizer a read past them fails. */
        static const uint8_t three[3] = {0x2A, 0x05, 0x77};

        /* The register 0x07 and these three bytes are what check_transfer's WRITE case looks for
           in the recorded block. */
        return tovix_linux_write(bus, 0x07, three, sizeof three);
    }
    case WRITE0:
        return tovix_linux_write(bus, 0x10, bytes, 0);
    case WRITE0_NULL:
        return tovix_linux_write(bus, 0x10, NULL, 0);
    case WRITE_NULL:
        return tovix_linux_write(bus, 0x10, NULL, 1);
    case WRITE_FULL:
        return tovix_linux_write(bus, 0x10, bytes, TOVIX_WRITE_MAX);
    case WRITE_LONG:
        return tovix_linux_write(bus, 0x10, bytes, TOVIX_WRITE_MAX + 1U);
    case POLL:
        return tovix_linux_poll(bus);
    /* These rows start CLOSED, so this open runs among the counted steps with a NULL handler. The
       poll still reads the report and returns 1, but reports must stay 0. */
    case POLL_NO_HANDLER:
        expect(tovix_linux_open(bus, cfg, NULL, &reports) == 0, r->what, "opened");
        return tovix_linux_poll(bus);
    case CLOSE:
        return tovix_linux_close(bus);
    }
    return 0;
}

/* Runs one row from a fresh fake and checks the result, errno, descriptor, close count and
   reports. It checks the transfer only when the row expects a clean success. */
static void run(const struct row *r)
{
    /* The third field, 0x30, is the register the poll rows expect the report to be read from.
       force is 0 here, so the layer uses I2C_SLAVE. */
    tovix_linux_cfg_t cfg = {"/dev/i2c-9", 0x24, 0x30, 0};
    tovix_linux_t bus;
    int ret;

    /* Resets the step counter, the counts and the descriptor state, so nothing carries over from
       the previous row. It also takes the row's funcs and report_len. */
    fake_reset(r->funcs, r->report_len);
    reports = 0;
    /* Filling with 0xEE makes any field the layer leaves unset visibly wrong. A CLOSED row then
       sets only fd to -1, as a closed handle has it. */
    memset(&bus, 0xEE, sizeof bus);
    if (r->before == OPENED) {
        expect(tovix_linux_open(&bus, &cfg, handler, &reports) == 0, r->what, "opened first");
    } else {
        bus.fd = -1;
    }
    /* The row's fail_step counts from the call, so the steps already taken by the OPENED row's
       open are added. For example, if that open took 4 steps, a row's step 1 becomes step 5. */
    k.fail_step = r->fail_step == 0 ? 0 : k.step + r->fail_step;
    k.fail_errno = r->fail_errno;
    /* Zeroed after the first open, so opens and closes count only the call under test. */
    k.opens = 0;
    k.closes = 0;
    /* Cleared so that an errno check sees what the call left. Every step the fake lets through
       sets errno to ENOMSG. */
    errno = 0;
    ret = call(r, &bus, &cfg);
    if (ret != r->want_ret) {
        printf("FAIL %s (descriptor %d): result %d, expected %d\n", r->what, fake_fd, ret,
               r->want_ret);
        failures++;
    }
    expect(r->want_errno == 0 || errno == r->want_errno, r->what, "errno");
    expect(bus.fd == (r->want_fd == FAKE_FD ? fake_fd : -1), r->what, "the handle's descriptor");
    expect(k.fd_open == r->want_fd_open, r->what, "the descriptor open or closed");
    expect(k.closes == r->want_closes, r->what, "close() calls");
    expect(reports == r->want_reports, r->what, "reports handed on");
    /* Passes for calls that are not opens, for successes, and for failures from step 2 on. It
       bites on refused configurations, a failed stat and wrong file types, none of which may reach
       open(). */
    expect((r->call != OPEN && r->call != OPEN_REGULAR && r->call != OPEN_OTHER_DEVICE) ||
               r->want_ret >= 0 || r->fail_step > 1 || k.opens == 0,
           r->what, "no open() for a bad configuration, a missing or a plain file");
    /* On a successful OPEN row, the cfg's address must have reached the I2C_SLAVE ioctl. */
    expect(r->call != OPEN || ret != 0 || k.slave_addr == r->addr, r->what,
           "the chip's address selected");
    /* Only for a row that should succeed and did, with no failing step. After a failure, k.last
       may still hold an earlier transfer. */
    if (ret == r->want_ret && r->fail_step == 0 && r->want_ret >= 0) {
        check_transfer(r);
    }
}

int main(void)
{
    /* Descriptor 0 is a valid result of open(). The second pass checks that the layer treats it as
       open and does not take it for "no descriptor". */
    static const int fds[] = {42, 0};
    tovix_linux_cfg_t cfg = {"/dev/i2c-9", 0x24, 0x30, 1};
    tovix_linux_t bus;
    size_t i;
    size_t f;

    for (f = 0U; f < sizeof fds / sizeof fds[0]; f++) {
        fake_fd = fds[f];
        for (i = 0U; i < sizeof rows / sizeof rows[0]; i++) {
            run(&rows[i]);
        }
    }
    /* Opened with force: I2C_SLAVE_FORCE; read-write, close-on-exec. */
    fake_reset(ALL_FUNCS, TOVIX_KEY_REPORT_LEN);
    /* With force set, the address goes through I2C_SLAVE_FORCE. The handler's argument is NULL, so
       any report would not be counted. */
    expect(tovix_linux_open(&bus, &cfg, handler, NULL) == 0 && k.slave_req == I2C_SLAVE_FORCE,
           "open with force", "I2C_SLAVE_FORCE");
    /* The flags are those __wrap_open recorded for the bus path. */
    expect((k.open_flags & O_ACCMODE) == O_RDWR && (k.open_flags & O_CLOEXEC) != 0 &&
               (k.open_flags & O_NOCTTY) != 0,
           "open with force", "O_RDWR | O_CLOEXEC | O_NOCTTY");
    cfg.force = 0;
    fake_reset(ALL_FUNCS, TOVIX_KEY_REPORT_LEN);
    expect(tovix_linux_open(&bus, &cfg, handler, NULL) == 0 && k.slave_req == I2C_SLAVE, "open",
           "I2C_SLAVE without force");
    /* A refused open leaves fd at -1, even on the handle the previous line opened. */
    expect(tovix_linux_open(&bus, NULL, handler, NULL) == -EINVAL && bus.fd == -1, "open: no cfg",
           "-EINVAL");
    cfg.dev = NULL;
    fake_reset(ALL_FUNCS, TOVIX_KEY_REPORT_LEN);
    /* A NULL device path is refused before any open(), so opens stays 0 after the reset. */
    expect(tovix_linux_open(&bus, &cfg, handler, NULL) == -EINVAL && k.opens == 0,
           "open: no device", "-EINVAL, no open()");
    cfg.dev = "/dev/i2c-9";
    errno = 0;
    /* Besides returning -EINVAL, a NULL handle sets errno to EINVAL. */
    expect(tovix_linux_open(NULL, &cfg, handler, NULL) == -EINVAL && errno == EINVAL,
           "open: no handle", "-EINVAL, errno EINVAL");
    expect(tovix_linux_write(NULL, 0x07, NULL, 0) == -EINVAL && tovix_linux_poll(NULL) == -EINVAL &&
               tovix_linux_close(NULL) == -EINVAL,
           "no handle", "-EINVAL from write, poll and close");
    /* tovix_linux_errno turns a layer result back into an errno: TOVIX_LINUX_ENOENT gives ENOENT,
       and -EIO gives EIO. */
    expect(tovix_linux_errno(TOVIX_LINUX_ENOENT) == ENOENT && tovix_linux_errno(-EIO) == EIO,
           "errno", "tovix_linux_errno");
    printf("%zu rows on two descriptors, %d failures\n", sizeof rows / sizeof rows[0], failures);
    /* The exit status is 1 if any check failed in either pass. */
    return failures == 0 ? 0 : 1;
}

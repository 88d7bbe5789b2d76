/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The Pico SDK layer on a double of hardware_i2c and hardware_gpio. Each row
 * of the table is one call after an open (or none), with what the SDK's
 * transfers return: every result the SDK names, a NACK of the address and of
 * a byte, a timeout, a short read, the longest write and one byte more. Then
 * the driver through the layer: every display operation's writes, a key
 * report to the user's callback, and an SDK failure handed back. */
#include <stdio.h>
#include <string.h>

#include "fake_pico.h"
#include "port_check.h"

/* Sized one past TOVIX_WRITE_MAX so "one byte more" passes a length the array still holds.
   check_xfers compares the sent data with these bytes. */
static const uint8_t bytes[TOVIX_WRITE_MAX + 1U] = {0xA1, 0xB2, 0xC3, 4,  5,  6, 7,
                                                    8,    9,    10,   11, 12, 13};

static int reports;
static uint8_t report[TOVIX_KEY_REPORT_LEN];
/* Counts and copies a report only when the argument is &reports, so the check after the call can
   tell that the argument given at open came back. */
static void handler(void *p_arg, const uint8_t key_buf[])
{
    if (p_arg == &reports) {
        reports++;
        memcpy(report, key_buf, sizeof report);
    }
}

/* Which call run_row makes. The _NULL variants pass a NULL handle, configuration or buffer;
   POLL_NO_HANDLER clears key_handler after the open. */
enum call {
    OPEN,
    OPEN_NULL_CFG,
    OPEN_NULL_BUS,
    OPEN_NULL,
    WRITE,
    WRITE_NULL_BUF,
    WRITE_NULL,
    POLL,
    POLL_NO_HANDLER,
    POLL_NULL,
    CLOSE,
    CLOSE_NULL
};
#define NO_PIN TOVIX_PICO_NO_PIN
#define ALL    FAKE_ALL

/* One row: the state before the call, the call's arguments, what the double's two transfers
   return, and the expected result, transfer count and state afterwards. */
static const struct row {
    const char *what;
    /* The first open always uses address 0x24 and a pin on the chip. The config-error rows
       therefore start open and must leave the handle closed (want_open 0). */
    int opened; /* open (pin, timeout) before the call */
    enum call call;
    uint8_t addr;        /* open */
    uint8_t pin;         /* open */
    uint32_t timeout_us; /* open */
    uint8_t len;         /* write */
    /* High means no report is waiting. "poll: INT high" wants no transfer and result 0, while
       "poll: no INT pin" reads anyway. */
    bool level;          /* of the INT pin */
    /* ALL lets a transfer through whole. A byte count below the full length is a NACK: for writes,
       0 is the register's NACK and 3 of 4 is the data's. A short read instead gives
       TOVIX_PICO_ERR_SHORT_READ. PICO_ERROR_GENERIC maps to an address NACK. */
    int r0, r1;          /* what the first and second transfer return */
    /* 0 on success, 1 for a poll that read a report, otherwise a TOVIX_PICO_ERR_ code. */
    int want;
    int want_xfers;
    /* Checked by a zero-length write after the call: it goes out when the handle is open and is
       refused when it is closed. */
    int want_open; /* after the call */
} rows[] = {
    {"open", 0, OPEN, 0x24, 6, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"open: no INT pin", 0, OPEN, 0x24, NO_PIN, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"open: address 0x08", 0, OPEN, 0x08, 6, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"open: address 0x77", 0, OPEN, 0x77, 6, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"open: INT on GP29", 0, OPEN, 0x24, 29, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"open: INT on GP30, not on the chip", 1, OPEN, 0x24, 30, 1000, 0, 1, ALL, ALL,
     TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"open: address 0x07", 1, OPEN, 0x07, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"open: address 0x78", 1, OPEN, 0x78, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"open: no configuration", 1, OPEN_NULL_CFG, 0x24, 6, 1000, 0, 1, ALL, ALL,
     TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"open: no bus", 1, OPEN_NULL_BUS, 0x24, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"open: no handle", 0, OPEN_NULL, 0x24, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CONFIG, 0, 0},
    {"write", 1, WRITE, 0x24, 6, 1000, 3, 1, ALL, ALL, 0, 1, 1},
    {"write: timeout 0 is the default", 1, WRITE, 0x24, 6, 0, 3, 1, ALL, ALL, 0, 1, 1},
    {"write: no data", 1, WRITE, 0x24, 6, 1000, 0, 1, ALL, ALL, 0, 1, 1},
    {"write: the longest", 1, WRITE, 0x24, 6, 1000, TOVIX_WRITE_MAX, 1, ALL, ALL, 0, 1, 1},
    {"write: one byte more", 1, WRITE, 0x24, 6, 1000, TOVIX_WRITE_MAX + 1U, 1, ALL, ALL,
     TOVIX_PICO_ERR_LENGTH, 0, 1},
    {"write: no buffer", 1, WRITE_NULL_BUF, 0x24, 6, 1000, 1, 1, ALL, ALL, TOVIX_PICO_ERR_LENGTH, 0,
     1},
    {"write: no buffer, no data", 1, WRITE_NULL_BUF, 0x24, 6, 1000, 0, 1, ALL, ALL, 0, 1, 1},
    {"write: address NACK (PICO_ERROR_GENERIC)", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_GENERIC,
     ALL, TOVIX_PICO_ERR_ADDR_NACK, 1, 1},
    {"write: register NACK (0 bytes)", 1, WRITE, 0x24, 6, 1000, 3, 1, 0, ALL,
     TOVIX_PICO_ERR_DATA_NACK, 1, 1},
    {"write: data NACK (3 of 4 bytes)", 1, WRITE, 0x24, 6, 1000, 3, 1, 3, ALL,
     TOVIX_PICO_ERR_DATA_NACK, 1, 1},
    {"write: PICO_ERROR_TIMEOUT", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_TIMEOUT, ALL,
     TOVIX_PICO_ERR_TIMEOUT, 1, 1},
    {"write: PICO_ERROR_NO_DATA", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_NO_DATA, ALL,
     TOVIX_PICO_ERR_SDK, 1, 1},
    {"write: PICO_ERROR_NOT_PERMITTED", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_NOT_PERMITTED,
     ALL, TOVIX_PICO_ERR_SDK, 1, 1},
    {"write: PICO_ERROR_INVALID_ARG", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_INVALID_ARG, ALL,
     TOVIX_PICO_ERR_SDK, 1, 1},
    {"write: PICO_ERROR_IO", 1, WRITE, 0x24, 6, 1000, 3, 1, PICO_ERROR_IO, ALL, TOVIX_PICO_ERR_SDK,
     1, 1},
    {"write: closed", 0, WRITE, 0x24, 6, 1000, 3, 1, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 0},
    {"write: no handle", 1, WRITE_NULL, 0x24, 6, 1000, 3, 1, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 1},
    {"poll: INT high", 1, POLL, 0x24, 6, 1000, 0, 1, ALL, ALL, 0, 0, 1},
    {"poll: INT low", 1, POLL, 0x24, 6, 1000, 0, 0, ALL, ALL, 1, 2, 1},
    {"poll: no INT pin", 1, POLL, 0x24, NO_PIN, 1000, 0, 1, ALL, ALL, 1, 2, 1},
    {"poll: no handler", 1, POLL_NO_HANDLER, 0x24, 6, 1000, 0, 0, ALL, ALL, 1, 2, 1},
    {"poll: address NACK", 1, POLL, 0x24, 6, 1000, 0, 0, PICO_ERROR_GENERIC, ALL,
     TOVIX_PICO_ERR_ADDR_NACK, 1, 1},
    {"poll: register NACK", 1, POLL, 0x24, 6, 1000, 0, 0, 0, ALL, TOVIX_PICO_ERR_DATA_NACK, 1, 1},
    {"poll: register timeout", 1, POLL, 0x24, 6, 1000, 0, 0, PICO_ERROR_TIMEOUT, ALL,
     TOVIX_PICO_ERR_TIMEOUT, 1, 1},
    {"poll: read refused (PICO_ERROR_GENERIC)", 1, POLL, 0x24, 6, 1000, 0, 0, ALL,
     PICO_ERROR_GENERIC, TOVIX_PICO_ERR_ADDR_NACK, 2, 1},
    {"poll: read timeout", 1, POLL, 0x24, 6, 1000, 0, 0, ALL, PICO_ERROR_TIMEOUT,
     TOVIX_PICO_ERR_TIMEOUT, 2, 1},
    {"poll: short read (3 bytes)", 1, POLL, 0x24, 6, 1000, 0, 0, ALL, 3, TOVIX_PICO_ERR_SHORT_READ,
     2, 1},
    {"poll: short read (0 bytes)", 1, POLL, 0x24, 6, 1000, 0, 0, ALL, 0, TOVIX_PICO_ERR_SHORT_READ,
     2, 1},
    {"poll: read PICO_ERROR_IO", 1, POLL, 0x24, 6, 1000, 0, 0, ALL, PICO_ERROR_IO,
     TOVIX_PICO_ERR_SDK, 2, 1},
    {"poll: closed", 0, POLL, 0x24, 6, 1000, 0, 0, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 0},
    {"poll: no handle", 1, POLL_NULL, 0x24, 6, 1000, 0, 0, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 1},
    {"close", 1, CLOSE, 0x24, 6, 1000, 0, 1, ALL, ALL, 0, 0, 0},
    {"close: no INT pin", 1, CLOSE, 0x24, NO_PIN, 1000, 0, 1, ALL, ALL, 0, 0, 0},
    {"close: closed", 0, CLOSE, 0x24, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 0},
    {"close: no handle", 1, CLOSE_NULL, 0x24, 6, 1000, 0, 1, ALL, ALL, TOVIX_PICO_ERR_CLOSED, 0, 1},
};

/* Each transfer: timed, on the bus and address opened, with the timeout opened. */
static void check_xfers(const struct row *r, uint32_t timeout_us)
{
    int i;

    /* Bounded by FAKE_XFERS as well, so extra transfers beyond what the double keeps are not read. */
    for (i = 0; i < fake.xfers && i < FAKE_XFERS; i++) {
        const fake_xfer_t *x = &fake.xfer[i];
        port_expect(x->timed, r->what, "every transfer has a timeout (a *_timeout_us call)");
        port_expect(x->timeout_us == timeout_us, r->what, "the timeout opened (0: 25000 us)");
        port_expect(x->i2c == i2c1 && x->addr == r->addr, r->what,
                    "the bus and 7-bit address opened");
    }
    /* Only for a write that made its one transfer. With a NULL buffer and length 0, only the
       register byte goes out, so want_len is 0. "write: no buffer" with length 1 wants no transfer
       and is not checked here. */
    if ((r->call == WRITE || r->call == WRITE_NULL_BUF) && r->want_xfers == 1) {
        const uint8_t want_len = r->call == WRITE_NULL_BUF ? 0U : r->len;
        const fake_xfer_t *x = &fake.xfer[0];
        port_expect(x->write && !x->nostop && x->len == 1U + want_len && x->bytes[0] == 0x17 &&
                        memcmp(&x->bytes[1], bytes, want_len) == 0,
                    r->what, "one write with STOP: register 0x17, then the bytes");
    }
    /* Checked for failing polls too: the first transfer is always the register, left without STOP
       so that the read follows as a repeated start. */
    if ((r->call == POLL || r->call == POLL_NO_HANDLER) && fake.xfers >= 1) {
        port_expect(fake.xfer[0].write && fake.xfer[0].nostop && fake.xfer[0].len == 1U &&
                        fake.xfer[0].bytes[0] == 0x30,
                    r->what, "the report's register 0x30, without STOP");
    }
    /* Only when the read was reached, that is, when the register write went through. */
    if ((r->call == POLL || r->call == POLL_NO_HANDLER) && fake.xfers == 2) {
        port_expect(!fake.xfer[1].write && !fake.xfer[1].nostop &&
                        fake.xfer[1].len == TOVIX_KEY_REPORT_LEN,
                    r->what, "then a read of four bytes, with STOP");
    }
}

/* Runs one row and its checks, and returns 1 so main can count the rows toward port_summary. */
static int run_row(const struct row *r)
{
    /* The report the double holds; the handler must receive exactly these bytes. */
    static const uint8_t key[TOVIX_KEY_REPORT_LEN] = {0x01, 13, 2, 0xCC};
    /* The fields are the bus, the row's address, 0x30 (the report register check_xfers expects),
       the INT pin and the timeout. */
    tovix_pico_cfg_t cfg = {i2c1, r->addr, 0x30, r->pin, r->timeout_us};
    tovix_pico_t chip;
    int ret = 0;

    /* Filling with 0x5A makes a field the layer fails to set visibly wrong. */
    memset(&chip, 0x5A, sizeof chip);
    fake_reset();
    reports = 0;
    memset(report, 0, sizeof report);
    if (r->opened) {
        tovix_pico_cfg_t first = cfg;
        first.addr = 0x24;
        /* A pin past the bank, such as GP30, would make this first open fail. It is replaced by 6,
           so the row's own open is the one that must refuse it. */
        if (first.int_pin != NO_PIN && first.int_pin >= NUM_BANK0_GPIOS) {
            first.int_pin = 6;
        }
        port_expect(tovix_pico_open(&chip, &first, handler, &reports) == 0, r->what,
                    "opened first");
    } else {
        /* The layer's closed state; the write and poll rows on a closed handle start from it. */
        chip.cfg.i2c = NULL; /* as a failed open or a close leaves it */
    }
    /* A second reset, so the first open's transfers and GPIO calls are not counted against the
       row. */
    fake_reset();
    memcpy(fake.report, key, sizeof key);
    fake.result[0] = r->r0;
    fake.result[1] = r->r1;
    /* A pin at or past 48 sets entry 0 instead, keeping the index inside the array. */
    fake.level[r->pin < 48U ? r->pin : 0] = r->level;
    switch (r->call) {
    case OPEN:
        ret = tovix_pico_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL_CFG:
        ret = tovix_pico_open(&chip, NULL, handler, &reports);
        break;
    case OPEN_NULL_BUS:
        cfg.i2c = NULL;
        ret = tovix_pico_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL:
        ret = tovix_pico_open(NULL, &cfg, handler, &reports);
        break;
    case WRITE:
        ret = tovix_pico_write(&chip, 0x17, bytes, r->len);
        break;
    case WRITE_NULL_BUF:
        ret = tovix_pico_write(&chip, 0x17, NULL, r->len);
        break;
    case WRITE_NULL:
        ret = tovix_pico_write(NULL, 0x17, bytes, r->len);
        break;
    case POLL:
        ret = tovix_pico_poll(&chip);
        break;
    case POLL_NO_HANDLER:
        /* Cleared after the open, so the poll reads the report (result 1, two transfers) and must
           hand it to nobody. */
        chip.key_handler = NULL;
        ret = tovix_pico_poll(&chip);
        break;
    case POLL_NULL:
        ret = tovix_pico_poll(NULL);
        break;
    case CLOSE:
        ret = tovix_pico_close(&chip);
        break;
    case CLOSE_NULL:
        ret = tovix_pico_close(NULL);
        break;
    }
    char what[64];
    (void)snprintf(what, sizeof what, "result %d (expected %d)", ret, r->want);
    port_expect(ret == r->want, r->what, what);
    port_expect(fake.xfers == r->want_xfers, r->what, "the number of transfers");
    /* A timeout of 0 in the configuration means the layer's default, TOVIX_PICO_TIMEOUT_US, so the
       transfers are checked against that. */
    check_xfers(r, r->timeout_us != 0U ? r->timeout_us : TOVIX_PICO_TIMEOUT_US);

    /* The report reaches the handler only when read whole, and with the argument given. */
    const int handed = r->want == 1 && r->call == POLL;
    port_expect(reports == handed && (!handed || memcmp(report, key, sizeof key) == 0), r->what,
                "the report handed to the handler, with its argument, only when read whole");

    /* The INT pin: an input with its pull-up at open, released at close. */
    const int opens_pin = r->call == OPEN && ret == 0 && r->pin != NO_PIN;
    port_expect(fake.gpio_inits == (unsigned)opens_pin && fake.pull_ups == (unsigned)opens_pin &&
                    fake.other_gpio == 0U && (!opens_pin || fake.last_pin == r->pin),
                r->what, "gpio_init and gpio_pull_up of the INT pin, at open only");
    /* Only a successful CLOSE with a pin releases it; "close: no INT pin" must release nothing. */
    const int closes_pin = r->call == CLOSE && ret == 0 && r->pin != NO_PIN;
    port_expect(fake.gpio_deinits == (unsigned)closes_pin &&
                    (!closes_pin || fake.last_pin == r->pin),
                r->what, "gpio_deinit of the INT pin, at close only");

    /* Open or closed afterwards: a write of no data goes out, or is refused. */
    fake_reset();
    /* The probe for want_open. On a handle left open, this write of no data is one transfer with
       result 0; on a closed one, it is TOVIX_PICO_ERR_CLOSED with no transfer. */
    ret = tovix_pico_write(&chip, 0x01, NULL, 0);
    port_expect(r->want_open ? ret == 0 && fake.xfers == 1
                             : ret == TOVIX_PICO_ERR_CLOSED && fake.xfers == 0,
                r->what,
                r->want_open ? "the handle is open afterwards" : "the handle is closed afterwards");
    return 1;
}

/* A report waiting in the double, with INT low. */
static void queue(const uint8_t report_bytes[TOVIX_KEY_REPORT_LEN])
{
    fake_reset();
    fake.level[6] = false;
    memcpy(fake.report, report_bytes, sizeof fake.report);
}

/* The poll port_keys calls: tovix_pico_poll on the layer handle held in the driver's plfm field. */
static int poll(tovix_dev_t *p_dev)
{
    return tovix_pico_poll(&p_dev->plfm);
}

/* The driver on the layer: its writes, its key path, a failure, deinit. */
static int through_driver(void)
{
    /* A timeout of 0 takes the default; the pin is GP6, the one queue pulls low. */
    const tovix_pico_cfg_t cfg = {i2c0, 0x24, 0x30, 6, 0};
    tovix_dev_t dev;
    int checks;

    fake_reset();
    /* Set before tovix_init, so the driver's writes go to port_record from the start. */
    fake_on_write = port_record;
    port_expect(tovix_init(&dev, &cfg) == &dev, "driver", "tovix_init on the layer");
    checks = port_conformance(&dev) + port_keys(&dev, queue, poll);

    fake_reset();
    /* The first transfer of the reset times out. The driver must return the layer's
       TOVIX_PICO_ERR_TIMEOUT as it is. */
    fake.result[0] = PICO_ERROR_TIMEOUT;
    port_expect(tovix_digitron_disp_reset(&dev) == TOVIX_PICO_ERR_TIMEOUT, "driver: timeout",
                "the layer's code handed back unchanged");
    fake_reset();
    /* Deinit must close the layer, which releases GP6 once. */
    port_expect(tovix_deinit(&dev) == 0 && fake.gpio_deinits == 1U, "driver: deinit",
                "closes the layer");
    /* The 3 counts the three port_expect calls in this function. */
    return checks + 3;
}

int main(void)
{
    int checks = 0;
    size_t i;

    for (i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        checks += run_row(&rows[i]);
    }
    checks += through_driver();
    /* The exit status comes from port_summary, given the number of checks made. */
    return port_summary(checks);
}

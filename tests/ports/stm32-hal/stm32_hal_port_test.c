/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The STM32 HAL layer on a double of the HAL's I2C and GPIO calls. Each row
 * of the table is one call after an open (or none), with what the HAL returns
 * and leaves in the handle: every HAL status, each error bit that
 * HAL_I2C_GetError() gives, a NACK of the address and of a data byte (told
 * apart by XferCount), the longest write and one byte more. The HAL's reads
 * return all bytes or an error, so no read comes back short. Then the driver
 * through the layer: every display operation's writes, a key report to the
 * user's callback, and a HAL failure handed back. */
#include <stdio.h>
#include <string.h>

#include "fake_hal.h"
#include "port_check.h"

/* One byte longer than the longest write, so the one-byte-more row has data to pass; the first
   three distinct values let check_calls see that the bytes arrive in order. */
static const uint8_t bytes[TOVIX_WRITE_MAX + 1U] = {0xA1, 0xB2, 0xC3, 4,  5,  6, 7,
                                                    8,    9,    10,   11, 12, 13};
/* The report the double returns on each read; a poll that hands a report must give exactly these
   bytes to the handler. */
static const uint8_t key[TOVIX_KEY_REPORT_LEN] = {0x01, 13, 2, 0xCC};
/* The one I2C handle every open uses; check_calls requires every recorded transfer to carry its
   address. */
static I2C_HandleTypeDef hi2c1;

/* Count of handler calls; handler counts only when its argument is &reports, so a count of 1 also
   proves that the argument given at open was passed through. */
static int reports;
static uint8_t report[TOVIX_KEY_REPORT_LEN];
static void handler(void *p_arg, const uint8_t key_buf[])
{
    if (p_arg == &reports) {
        reports++;
        memcpy(report, key_buf, sizeof report);
    }
}

/* Which layer function a row calls, and which of its pointers is NULL: the handle, the
   configuration, the I2C handle or the write buffer. */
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

/* Zero fields are the usual case: address 0x24, INT on the port's pin, the
 * default timeout, HAL_OK, the INT pin high. */
static const struct row {
    const char *what;
    /* When set, run_row first opens at address 0x24 with the row's timeout (0 in place of
       HAL_MAX_DELAY), so a row's own open can then be refused while already open. */
    int opened; /* open before the call */
    enum call call;
    uint8_t addr;        /* open; 0: 0x24 */
    int no_pin;          /* open without an INT pin */
    /* 0 means the layer's default, which check_calls reads as TOVIX_STM32_HAL_TIMEOUT_MS. */
    uint32_t timeout_ms; /* open */
    uint8_t len;         /* write */
    int low;             /* the INT pin reads low */
    HAL_StatusTypeDef status;
    uint32_t error; /* ErrorCode */
    /* Copied to fake.sent: 0 with an AF error reads as an address NACK, and 1 or more reads as a
       data NACK. */
    uint16_t sent;  /* bytes loaded before a failure (XferCount = Size - sent) */
    /* Expected return; for a poll, 1 means a report was read, and with a handler it was handed on. */
    int want;
    /* Expected fake.calls after the row's call; pin reads are counted apart in pin_reads. */
    int calls; /* HAL transfer calls made */
    /* Whether the handle is still open after the call, judged by a zero-length write that follows. */
    int open_after;
} rows[] = {
    {.what = "open", .call = OPEN, .open_after = 1},
    {.what = "open: address 0x08", .call = OPEN, .addr = 0x08, .open_after = 1},
    {.what = "open: address 0x77", .call = OPEN, .addr = 0x77, .open_after = 1},
    {.what = "open: address 0x07",
     .opened = 1,
     .call = OPEN,
     .addr = 0x07,
     .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "open: address 0x78",
     .opened = 1,
     .call = OPEN,
     .addr = 0x78,
     .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "open: HAL_MAX_DELAY (forever)",
     .opened = 1,
     .call = OPEN,
     .timeout_ms = HAL_MAX_DELAY,
     .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "open: no configuration",
     .opened = 1,
     .call = OPEN_NULL_CFG,
     .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "open: no I2C handle",
     .opened = 1,
     .call = OPEN_NULL_BUS,
     .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "open: no handle", .call = OPEN_NULL, .want = TOVIX_STM32_HAL_ERR_CONFIG},
    {.what = "write", .opened = 1, .call = WRITE, .len = 3, .calls = 1, .open_after = 1},
    {.what = "write: timeout given",
     .opened = 1,
     .call = WRITE,
     .timeout_ms = 7,
     .len = 3,
     .calls = 1,
     .open_after = 1},
    {.what = "write: the longest",
     .opened = 1,
     .call = WRITE,
     .len = TOVIX_WRITE_MAX,
     .calls = 1,
     .open_after = 1},
    {.what = "write: one byte more",
     .opened = 1,
     .call = WRITE,
     .len = TOVIX_WRITE_MAX + 1U,
     .want = TOVIX_STM32_HAL_ERR_LENGTH,
     .open_after = 1},
    {.what = "write: no buffer",
     .opened = 1,
     .call = WRITE_NULL_BUF,
     .len = 1,
     .want = TOVIX_STM32_HAL_ERR_LENGTH,
     .open_after = 1},
    {.what = "write: no data", .opened = 1, .call = WRITE, .calls = 1, .open_after = 1},
    {.what = "write: no buffer, no data",
     .opened = 1,
     .call = WRITE_NULL_BUF,
     .calls = 1,
     .open_after = 1},
    {.what = "write: address NACK (AF, XferCount = Size)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .want = TOVIX_STM32_HAL_ERR_ADDR_NACK,
     .calls = 1,
     .open_after = 1},
    /* HAL_I2C_Mem_Write loads data byte 1 before the register byte's NACK
     * shows: a refused register reads as a data NACK. */
    {.what = "write: register refused (AF, data byte 1 loaded: XferCount = Size - 1)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .sent = 1,
     .want = TOVIX_STM32_HAL_ERR_DATA_NACK,
     .calls = 1,
     .open_after = 1},
    {.what = "write: data NACK (AF, XferCount < Size)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .sent = 2,
     .want = TOVIX_STM32_HAL_ERR_DATA_NACK,
     .calls = 1,
     .open_after = 1},
    {.what = "write: no data, address NACK",
     .opened = 1,
     .call = WRITE,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .want = TOVIX_STM32_HAL_ERR_ADDR_NACK,
     .calls = 1,
     .open_after = 1},
    {.what = "write: no data, register refused",
     .opened = 1,
     .call = WRITE,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .sent = 1,
     .want = TOVIX_STM32_HAL_ERR_DATA_NACK,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_I2C_ERROR_TIMEOUT",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_TIMEOUT,
     .want = TOVIX_STM32_HAL_ERR_TIMEOUT,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_I2C_ERROR_BERR",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_BERR,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_I2C_ERROR_ARLO",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_ARLO,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_I2C_ERROR_OVR",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_OVR,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_I2C_WRONG_START",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .error = HAL_I2C_WRONG_START,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_ERROR, no error bit",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_ERROR,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_BUSY",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_BUSY,
     .want = TOVIX_STM32_HAL_ERR_BUSY,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_BUSY, bus stuck (TIMEOUT bit)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_BUSY,
     .error = HAL_I2C_ERROR_TIMEOUT,
     .want = TOVIX_STM32_HAL_ERR_BUSY,
     .calls = 1,
     .open_after = 1},
    {.what = "write: HAL_TIMEOUT",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .status = HAL_TIMEOUT,
     .want = TOVIX_STM32_HAL_ERR_TIMEOUT,
     .calls = 1,
     .open_after = 1},
    {.what = "write: closed", .call = WRITE, .len = 3, .want = TOVIX_STM32_HAL_ERR_CLOSED},
    {.what = "write: no handle",
     .opened = 1,
     .call = WRITE_NULL,
     .len = 3,
     .want = TOVIX_STM32_HAL_ERR_CLOSED,
     .open_after = 1},
    {.what = "poll: INT high", .opened = 1, .call = POLL, .open_after = 1},
    {.what = "poll: INT low",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .want = 1,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: no INT pin",
     .opened = 1,
     .call = POLL,
     .no_pin = 1,
     .want = 1,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: no handler",
     .opened = 1,
     .call = POLL_NO_HANDLER,
     .low = 1,
     .want = 1,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: address NACK",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_AF,
     .want = TOVIX_STM32_HAL_ERR_ADDR_NACK,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: HAL_I2C_ERROR_TIMEOUT",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_TIMEOUT,
     .want = TOVIX_STM32_HAL_ERR_TIMEOUT,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: HAL_I2C_ERROR_BERR",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .status = HAL_ERROR,
     .error = HAL_I2C_ERROR_BERR,
     .want = TOVIX_STM32_HAL_ERR_BUS,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: HAL_BUSY",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .status = HAL_BUSY,
     .want = TOVIX_STM32_HAL_ERR_BUSY,
     .calls = 1,
     .open_after = 1},
    {.what = "poll: closed", .call = POLL, .low = 1, .want = TOVIX_STM32_HAL_ERR_CLOSED},
    {.what = "poll: no handle",
     .opened = 1,
     .call = POLL_NULL,
     .low = 1,
     .want = TOVIX_STM32_HAL_ERR_CLOSED,
     .open_after = 1},
    {.what = "close", .opened = 1, .call = CLOSE},
    {.what = "close: closed", .call = CLOSE, .want = TOVIX_STM32_HAL_ERR_CLOSED},
    {.what = "close: no handle",
     .opened = 1,
     .call = CLOSE_NULL,
     .want = TOVIX_STM32_HAL_ERR_CLOSED,
     .open_after = 1},
};

static void check_calls(const struct row *r, uint8_t addr)
{
    /* The same fallback the layer must apply: a row with timeout 0 expects the default in every
       call. */
    const uint32_t timeout = r->timeout_ms != 0U ? r->timeout_ms : TOVIX_STM32_HAL_TIMEOUT_MS;
    const fake_call_t *c = &fake.call[0];
    int i;

    /* Stops at four because only four calls are recorded. */
    for (i = 0; i < fake.calls && i < 4; i++) {
        /* The HAL takes the 7-bit address shifted left by one: 0x24 goes out as 0x48, and 0x77 as
           0xEE. */
        port_expect(fake.call[i].hi2c == &hi2c1 &&
                        fake.call[i].dev_address == (uint16_t)(addr << 1) &&
                        fake.call[i].timeout == timeout,
                    r->what,
                    "each call on the handle opened, the address shifted left by one, the timeout "
                    "opened (0: 25 ms)");
    }
    /* A write of no data goes out as HAL_I2C_Master_Transmit of the register byte alone, since a
       memory write of 0 bytes has no data; any other write is one HAL_I2C_Mem_Write with an 8-bit
       register. */
    if ((r->call == WRITE || r->call == WRITE_NULL_BUF) && r->calls == 1) {
        const uint8_t len = r->call == WRITE_NULL_BUF ? 0U : r->len;
        if (len == 0U) {
            port_expect(c->fn == MASTER_TRANSMIT && c->size == 1U && c->data[0] == 0x17, r->what,
                        "HAL_I2C_Master_Transmit of the register alone");
        } else {
            port_expect(c->fn == MEM_WRITE && c->mem_address == 0x17 &&
                            c->mem_add_size == I2C_MEMADD_SIZE_8BIT && c->size == len &&
                            memcmp(c->data, bytes, len) == 0,
                        r->what, "HAL_I2C_Mem_Write: register 0x17, 8-bit, then the bytes");
        }
    }
    /* Every poll that reads uses HAL_I2C_Mem_Read of register 0x30, the report register run_row
       passes in cfg, for TOVIX_KEY_REPORT_LEN bytes. */
    if ((r->call == POLL || r->call == POLL_NO_HANDLER) && r->calls == 1) {
        port_expect(c->fn == MEM_READ && c->mem_address == 0x30 &&
                        c->mem_add_size == I2C_MEMADD_SIZE_8BIT && c->size == TOVIX_KEY_REPORT_LEN,
                    r->what, "HAL_I2C_Mem_Read: register 0x30, 8-bit, four bytes");
    }
    if (r->call == POLL && r->opened) {
        /* With an INT pin the pin is read exactly once, on INT_GPIO_Port and INT_Pin; without one
           it is never read, and the chip is read on every poll instead. */
        port_expect(
            fake.pin_reads == (unsigned)!r->no_pin &&
                (r->no_pin || (fake.read_port == INT_GPIO_Port && fake.read_pin == INT_Pin)),
            r->what, "the INT pin read when there is one");
    }
    /* Only a plain poll that returned 1 hands a report; POLL_NO_HANDLER reads it but has cleared
       the handler, so reports must stay 0. */
    const int handed = r->want == 1 && r->call == POLL;
    port_expect(reports == handed && (!handed || memcmp(report, key, sizeof key) == 0), r->what,
                "the report handed to the handler, with its argument, only when read");
}

static int run_row(const struct row *r)
{
    /* A row's addr of 0 stands for the usual address 0x24. */
    const uint8_t addr = r->addr != 0U ? r->addr : 0x24;
    /* Fields in order: I2C handle, INT port (NULL for a row with no pin), INT pin, address, report
       register 0x30, timeout. */
    tovix_stm32_hal_cfg_t cfg = {
        &hi2c1, r->no_pin ? NULL : INT_GPIO_Port, INT_Pin, addr, 0x30, r->timeout_ms};
    tovix_stm32_hal_t chip;
    char what[80];
    int ret = 0;

    /* The pattern keeps any field from reading as zero by chance, so the layer must take
       everything it needs from open. */
    memset(&chip, 0x5A, sizeof chip);
    fake_reset();
    reports = 0;
    memset(report, 0, sizeof report);
    if (r->opened) {
        tovix_stm32_hal_cfg_t first = cfg;
        first.addr = 0x24;
        /* The HAL_MAX_DELAY row opens first with the default timeout, so that open succeeds and
           the row's own open, which must fail, can be seen to leave the handle closed. */
        first.timeout_ms = r->timeout_ms == HAL_MAX_DELAY ? 0U : r->timeout_ms;
        port_expect(tovix_stm32_hal_open(&chip, &first, handler, &reports) == 0, r->what,
                    "opened first");
    } else {
        chip.cfg.hi2c = NULL; /* as a failed open or a close leaves it */
    }
    /* Clears the calls made by the first open, so fake.calls counts only the row's own call. */
    fake_reset();
    memcpy(fake.report, key, sizeof key);
    fake.status = r->status;
    fake.error = r->error;
    fake.sent = r->sent;
    /* A zero low leaves INT high, so the usual poll finds nothing waiting and makes no transfer. */
    fake.level = r->low ? GPIO_PIN_RESET : GPIO_PIN_SET;
    switch (r->call) {
    case OPEN:
        ret = tovix_stm32_hal_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL_CFG:
        ret = tovix_stm32_hal_open(&chip, NULL, handler, &reports);
        break;
    case OPEN_NULL_BUS:
        cfg.hi2c = NULL;
        ret = tovix_stm32_hal_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL:
        ret = tovix_stm32_hal_open(NULL, &cfg, handler, &reports);
        break;
    case WRITE:
        ret = tovix_stm32_hal_write(&chip, 0x17, bytes, r->len);
        break;
    case WRITE_NULL_BUF:
        ret = tovix_stm32_hal_write(&chip, 0x17, NULL, r->len);
        break;
    case WRITE_NULL:
        ret = tovix_stm32_hal_write(NULL, 0x17, bytes, r->len);
        break;
    case POLL:
        ret = tovix_stm32_hal_poll(&chip);
        break;
    case POLL_NO_HANDLER:
        /* Cleared after open, so the layer must still read and clear the report without a handler
           to give it to. */
        chip.key_handler = NULL;
        ret = tovix_stm32_hal_poll(&chip);
        break;
    case POLL_NULL:
        ret = tovix_stm32_hal_poll(NULL);
        break;
    case CLOSE:
        ret = tovix_stm32_hal_close(&chip);
        break;
    case CLOSE_NULL:
        ret = tovix_stm32_hal_close(NULL);
        break;
    }
    (void)snprintf(what, sizeof what, "result %d (expected %d)", ret, r->want);
    port_expect(ret == r->want, r->what, what);
    /* The count includes the one call past four, since fake.calls goes on counting beyond the
       recorded slots. */
    port_expect(fake.calls == r->calls, r->what, "the number of HAL transfer calls");
    check_calls(r, addr);

    /* Open or closed afterwards: a write of no data goes out, or is refused. */
    fake_reset();
    /* Register 0x01 with no data: if the handle is open this sends one Master_Transmit; if it is
       closed it must return TOVIX_STM32_HAL_ERR_CLOSED before any HAL call. */
    ret = tovix_stm32_hal_write(&chip, 0x01, NULL, 0);
    port_expect(r->open_after ? ret == 0 && fake.calls == 1
                              : ret == TOVIX_STM32_HAL_ERR_CLOSED && fake.calls == 0,
                r->what,
                r->open_after ? "the handle is open afterwards"
                              : "the handle is closed afterwards");
    /* Each row counts as one check in port_summary, however many expectations it made. */
    return 1;
}

/* A report waiting in the double, with INT low. */
static void queue(const uint8_t report_bytes[TOVIX_KEY_REPORT_LEN])
{
    /* Clears the call record so each queued report starts fresh, then sets INT low so the next
       poll reads the report. */
    fake_reset();
    fake.level = GPIO_PIN_RESET;
    memcpy(fake.report, report_bytes, sizeof fake.report);
}

static int poll(tovix_dev_t *p_dev)
{
    /* The layer's state sits in the device's plfm field, so port_keys can poll through the layer
       without knowing its type. */
    return tovix_stm32_hal_poll(&p_dev->plfm);
}

/* The driver on the layer: its writes, its key path, a failure, deinit. */
static int through_driver(void)
{
    /* Timeout 0: the layer's default. */
    const tovix_stm32_hal_cfg_t cfg = {&hi2c1, INT_GPIO_Port, INT_Pin, 0x24, 0x30, 0};
    tovix_dev_t dev;
    int checks;

    fake_reset();
    /* Every successful register write the driver makes is passed to port_record, for
       port_conformance and port_keys to check. */
    fake_on_write = port_record;
    port_expect(tovix_init(&dev, &cfg) == &dev, "driver", "tovix_init on the layer");
    checks = port_conformance(&dev) + port_keys(&dev, queue, poll);

    fake_reset();
    /* With fake.sent left at 0 by the reset, XferCount equals Size, the shape of an address NACK. */
    fake.status = HAL_ERROR;
    fake.error = HAL_I2C_ERROR_AF;
    port_expect(tovix_digitron_disp_reset(&dev) == TOVIX_STM32_HAL_ERR_ADDR_NACK, "driver: NACK",
                "the layer's code handed back unchanged");
    port_expect(tovix_deinit(&dev) == 0, "driver: deinit", "closes the layer");
    /* The three added checks are the init, the NACK and the deinit expectations made here. */
    return checks + 3;
}

int main(void)
{
    int checks = 0;
    size_t i;

    /* Rows run in table order but do not depend on one another: run_row resets the double and
       builds a fresh handle each time. */
    for (i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        checks += run_row(&rows[i]);
    }
    checks += through_driver();
    return port_summary(checks);
}

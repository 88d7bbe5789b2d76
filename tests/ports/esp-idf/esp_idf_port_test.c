/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The ESP-IDF layer on a double of the I2C master and GPIO drivers. Each row
 * of the table is one call after an open (or none), with what the SDK's calls
 * return: every esp_err_t the sheet of the I2C driver names, a NACK (the
 * driver tells address and data NACK apart in no result), a bus held by
 * another task, the longest write and one byte more. The I2C master driver
 * returns no byte count, so no read comes back short. Then the driver through
 * the layer: every display operation's writes, a key report to the user's
 * callback, and an SDK failure handed back. */
#include <stdio.h>
#include <string.h>

#include "fake_esp.h"
#include "port_check.h"

/* Tests the ESP-IDF layer against a double of the I2C master and GPIO drivers, one table row at a
   time. For each row, run_row opens a handle first if the row asks for it, resets the double and
   loads the row's SDK results into it. It then makes the one call, checks the result, the transfer
   count and the esp_err_t kept in the handle, and hands the rest to check_calls. check_calls works
   out from the row's fields which SDK calls the double must have seen and with what arguments. A
   final zero-length write shows whether the handle is still open, then through_driver runs the
   shared driver checks over the layer, and main passes the total count to port_summary. */
static const uint8_t bytes[TOVIX_WRITE_MAX + 1U] = {0xA1, 0xB2, 0xC3, 4,  5,  6, 7,
                                                    8,    9,    10,   11, 12, 13};
/* The report the double returns on every read: a poll that reads must hand exactly these four
   bytes to the handler. */
static const uint8_t key[TOVIX_KEY_REPORT_LEN] = {0x01, 13, 2, 0xCC};

/* How many times handler accepted a report, and the bytes of the last one; run_row zeroes both
   before each row. */
static int reports;
static uint8_t report[TOVIX_KEY_REPORT_LEN];
/* Counts only calls whose argument is &reports, the pointer every open passes, so a report handed
   with the wrong argument leaves the count at zero and fails the check in check_calls. */
static void handler(void *p_arg, const uint8_t key_buf[])
{
    if (p_arg == &reports) {
        reports++;
        memcpy(report, key_buf, sizeof report);
    }
}

/* One call per row; the _NULL variants pass NULL for the configuration, bus or handle, and
   WRITE_NULL_BUF for the buffer, to reach the layer's argument checks. */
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

/* Zero fields are the usual case: address 0x24, INT on GPIO 10, the default
 * clock and timeout, every SDK call succeeding, the INT pin high. */
static const struct row {
    const char *what;
    /* run_row first opens with address 0x24, INT on GPIO 10 (or no pin) and a good timeout, so
       rows with a failing open show that a failure closes a handle that was open. */
    int opened; /* open before the call */
    enum call call;
    uint8_t addr;                /* open; 0: 0x24 */
    int no_pin;                  /* open without an INT pin */
    /* Zero means GPIO 10, so GPIO 0 cannot be asked for; -2 and 64 fall outside the 0..63 range
       that check_calls treats as a good pin. */
    int8_t pin;                  /* open; 0: GPIO 10 */
    uint32_t hz;                 /* open */
    int16_t timeout_ms;          /* open */
    uint8_t len;                 /* write */
    int low;                     /* the INT pin reads low */
    /* Zero, ESP_OK, is success; the double returns r0 from the first transfer only. */
    esp_err_t add, gpio, r0, rm; /* what add_device, gpio_config, the transfer, rm_device return */
    /* The layer's return; for a poll, 1 means a report was read and 0 that INT was high and
       nothing was read. */
    int want;
    int xfers;     /* transfers made */
    esp_err_t err; /* the handle's esp_err_t afterwards */
    /* Checked at the end of run_row by a write of no data: 1 expects it to go out, 0 expects
       TOVIX_ESP_IDF_ERR_CLOSED. */
    int open_after;
} rows[] = {
    {.what = "open", .call = OPEN, .open_after = 1},
    {.what = "open: clock and timeout given",
     .call = OPEN,
     .hz = 400000,
     .timeout_ms = 20,
     .open_after = 1},
    {.what = "open: no INT pin", .call = OPEN, .no_pin = 1, .open_after = 1},
    {.what = "open: INT on GPIO 21", .call = OPEN, .pin = 21, .open_after = 1},
    {.what = "open: INT on GPIO 22, not on the chip",
     .opened = 1,
     .call = OPEN,
     .pin = 22,
     .want = TOVIX_ESP_IDF_ERR_CONFIG,
     .err = ESP_ERR_INVALID_ARG},
    {.what = "open: INT on GPIO 63",
     .opened = 1,
     .call = OPEN,
     .pin = 63,
     .want = TOVIX_ESP_IDF_ERR_CONFIG,
     .err = ESP_ERR_INVALID_ARG},
    {.what = "open: INT on GPIO 64, past any mask",
     .opened = 1,
     .call = OPEN,
     .pin = 64,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: INT on GPIO -2",
     .opened = 1,
     .call = OPEN,
     .pin = -2,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: address 0x08", .call = OPEN, .addr = 0x08, .open_after = 1},
    {.what = "open: address 0x77", .call = OPEN, .addr = 0x77, .open_after = 1},
    {.what = "open: address 0x07",
     .opened = 1,
     .call = OPEN,
     .addr = 0x07,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: address 0x78",
     .opened = 1,
     .call = OPEN,
     .addr = 0x78,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: timeout -1 (forever)",
     .opened = 1,
     .call = OPEN,
     .timeout_ms = -1,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: no configuration",
     .opened = 1,
     .call = OPEN_NULL_CFG,
     .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: no bus", .opened = 1, .call = OPEN_NULL_BUS, .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: no handle", .call = OPEN_NULL, .want = TOVIX_ESP_IDF_ERR_CONFIG},
    {.what = "open: add_device ESP_ERR_INVALID_ARG",
     .opened = 1,
     .call = OPEN,
     .add = ESP_ERR_INVALID_ARG,
     .want = TOVIX_ESP_IDF_ERR_CONFIG,
     .err = ESP_ERR_INVALID_ARG},
    {.what = "open: add_device ESP_ERR_NO_MEM",
     .opened = 1,
     .call = OPEN,
     .add = ESP_ERR_NO_MEM,
     .want = TOVIX_ESP_IDF_ERR_NO_MEM,
     .err = ESP_ERR_NO_MEM},
    {.what = "open: gpio_config ESP_ERR_INVALID_ARG",
     .opened = 1,
     .call = OPEN,
     .gpio = ESP_ERR_INVALID_ARG,
     .want = TOVIX_ESP_IDF_ERR_CONFIG,
     .err = ESP_ERR_INVALID_ARG},
    {.what = "write", .opened = 1, .call = WRITE, .len = 3, .xfers = 1, .open_after = 1},
    {.what = "write: timeout given",
     .opened = 1,
     .call = WRITE,
     .timeout_ms = 20,
     .len = 3,
     .xfers = 1,
     .open_after = 1},
    {.what = "write: no data", .opened = 1, .call = WRITE, .xfers = 1, .open_after = 1},
    {.what = "write: the longest",
     .opened = 1,
     .call = WRITE,
     .len = TOVIX_WRITE_MAX,
     .xfers = 1,
     .open_after = 1},
    {.what = "write: one byte more",
     .opened = 1,
     .call = WRITE,
     .len = TOVIX_WRITE_MAX + 1U,
     .want = TOVIX_ESP_IDF_ERR_LENGTH,
     .open_after = 1},
    {.what = "write: no buffer",
     .opened = 1,
     .call = WRITE_NULL_BUF,
     .len = 1,
     .want = TOVIX_ESP_IDF_ERR_LENGTH,
     .open_after = 1},
    {.what = "write: no buffer, no data",
     .opened = 1,
     .call = WRITE_NULL_BUF,
     .xfers = 1,
     .open_after = 1},
    {.what = "write: NACK (ESP_ERR_INVALID_STATE)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_INVALID_STATE,
     .want = TOVIX_ESP_IDF_ERR_NACK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_STATE,
     .open_after = 1},
    {.what = "write: NACK (ESP_ERR_INVALID_RESPONSE)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_INVALID_RESPONSE,
     .want = TOVIX_ESP_IDF_ERR_NACK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_RESPONSE,
     .open_after = 1},
    {.what = "write: bus held (ESP_ERR_TIMEOUT)",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_TIMEOUT,
     .want = TOVIX_ESP_IDF_ERR_BUSY,
     .xfers = 1,
     .err = ESP_ERR_TIMEOUT,
     .open_after = 1},
    {.what = "write: ESP_ERR_INVALID_ARG",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_INVALID_ARG,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_ARG,
     .open_after = 1},
    {.what = "write: ESP_FAIL",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_FAIL,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_FAIL,
     .open_after = 1},
    {.what = "write: ESP_ERR_NO_MEM",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_NO_MEM,
     .want = TOVIX_ESP_IDF_ERR_NO_MEM,
     .xfers = 1,
     .err = ESP_ERR_NO_MEM,
     .open_after = 1},
    {.what = "write: ESP_ERR_INVALID_SIZE",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_INVALID_SIZE,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_SIZE,
     .open_after = 1},
    {.what = "write: ESP_ERR_NOT_FOUND",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_NOT_FOUND,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_ERR_NOT_FOUND,
     .open_after = 1},
    {.what = "write: ESP_ERR_NOT_SUPPORTED",
     .opened = 1,
     .call = WRITE,
     .len = 3,
     .r0 = ESP_ERR_NOT_SUPPORTED,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_ERR_NOT_SUPPORTED,
     .open_after = 1},
    {.what = "write: closed", .call = WRITE, .len = 3, .want = TOVIX_ESP_IDF_ERR_CLOSED},
    {.what = "write: no handle",
     .opened = 1,
     .call = WRITE_NULL,
     .len = 3,
     .want = TOVIX_ESP_IDF_ERR_CLOSED,
     .open_after = 1},
    {.what = "poll: INT high", .opened = 1, .call = POLL, .want = 0, .open_after = 1},
    {.what = "poll: INT low",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .want = 1,
     .xfers = 1,
     .open_after = 1},
    {.what = "poll: no INT pin",
     .opened = 1,
     .call = POLL,
     .no_pin = 1,
     .want = 1,
     .xfers = 1,
     .open_after = 1},
    {.what = "poll: no handler",
     .opened = 1,
     .call = POLL_NO_HANDLER,
     .low = 1,
     .want = 1,
     .xfers = 1,
     .open_after = 1},
    {.what = "poll: NACK (ESP_ERR_INVALID_STATE)",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .r0 = ESP_ERR_INVALID_STATE,
     .want = TOVIX_ESP_IDF_ERR_NACK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_STATE,
     .open_after = 1},
    {.what = "poll: bus held (ESP_ERR_TIMEOUT)",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .r0 = ESP_ERR_TIMEOUT,
     .want = TOVIX_ESP_IDF_ERR_BUSY,
     .xfers = 1,
     .err = ESP_ERR_TIMEOUT,
     .open_after = 1},
    {.what = "poll: ESP_ERR_INVALID_ARG",
     .opened = 1,
     .call = POLL,
     .low = 1,
     .r0 = ESP_ERR_INVALID_ARG,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .xfers = 1,
     .err = ESP_ERR_INVALID_ARG,
     .open_after = 1},
    {.what = "poll: closed", .call = POLL, .low = 1, .want = TOVIX_ESP_IDF_ERR_CLOSED},
    {.what = "poll: no handle",
     .opened = 1,
     .call = POLL_NULL,
     .low = 1,
     .want = TOVIX_ESP_IDF_ERR_CLOSED,
     .open_after = 1},
    {.what = "close", .opened = 1, .call = CLOSE},
    {.what = "close: no INT pin", .opened = 1, .call = CLOSE, .no_pin = 1},
    {.what = "close: a transfer running (ESP_ERR_INVALID_STATE)",
     .opened = 1,
     .call = CLOSE,
     .rm = ESP_ERR_INVALID_STATE,
     .want = TOVIX_ESP_IDF_ERR_SDK,
     .err = ESP_ERR_INVALID_STATE,
     .open_after = 1},
    {.what = "close: closed", .call = CLOSE, .want = TOVIX_ESP_IDF_ERR_CLOSED},
    {.what = "close: no handle",
     .opened = 1,
     .call = CLOSE_NULL,
     .want = TOVIX_ESP_IDF_ERR_CLOSED,
     .open_after = 1},
};

static void check_calls(const struct row *r, int ret, int8_t pin, uint8_t addr)
{
    /* A timeout of zero or less expects the layer's default; a negative one never reaches a
       transfer, because open refuses it and the first open clamps it to 0. */
    const int16_t timeout = r->timeout_ms > 0 ? r->timeout_ms : TOVIX_ESP_IDF_TIMEOUT_MS;
    /* OPEN_NULL is left out because with no handle nothing is added; the NULL-bus and
       NULL-configuration opens are in, but valid is false for them, so they expect no add_device. */
    const int opening = r->call == OPEN || r->call == OPEN_NULL_BUS || r->call == OPEN_NULL_CFG;
    /* Mirrors the layer's refusals as the table uses them: address 0x07 or 0x78, a negative
       timeout, a pin outside 0..63. GPIO 22 and 63 still count as valid here and reach add_device. */
    const int valid = r->addr != 0x07 && r->addr != 0x78 && r->timeout_ms >= 0 && r->pin < 64 &&
                      r->pin >= 0 && r->call == OPEN;
    int i;

    /* Open: the device added when the configuration is good, as a 7-bit
     * address at the clock asked for; the INT pin an input with its pull-up. */
    if (opening) {
        port_expect(fake.adds == (unsigned)valid, r->what,
                    "i2c_master_bus_add_device only for a good configuration");
    }
    if (opening && valid) {
        port_expect(fake.dev.bus == &fake_bus &&
                        fake.dev.cfg.dev_addr_length == I2C_ADDR_BIT_LEN_7 &&
                        fake.dev.cfg.device_address == addr &&
                        fake.dev.cfg.scl_speed_hz == (r->hz != 0U ? r->hz : TOVIX_ESP_IDF_SCL_HZ) &&
                        fake.dev.cfg.flags.disable_ack_check == 0U,
                    r->what, "the chip added to the bus: 7-bit address, its clock, NACKs checked");
    }
    /* gpio_config runs only after add_device succeeded and when an INT pin was given. */
    const int configures = opening && valid && r->add == ESP_OK && !r->no_pin;
    port_expect(fake.gpio_configs == (unsigned)configures, r->what,
                "gpio_config of the INT pin, at open only");
    if (configures) {
        /* The mask has the pin's bit alone: GPIO 21 gives 1ULL << 21. */
        port_expect(fake.gpio.pin_bit_mask == 1ULL << pin && fake.gpio.mode == GPIO_MODE_INPUT &&
                        fake.gpio.pull_up_en == GPIO_PULLUP_ENABLE &&
                        fake.gpio.pull_down_en == GPIO_PULLDOWN_DISABLE &&
                        fake.gpio.intr_type == GPIO_INTR_DISABLE,
                    r->what, "the INT pin an input, pull-up on, pull-down and interrupt off");
    }
    /* A device added and then refused its pin is removed again. */
    const int refused_pin = r->gpio != ESP_OK || r->pin >= 22; /* the ESP32-C3 has GPIO 0 to 21 */
    /* Two ways a device goes: a rollback when gpio_config refuses the pin after add_device
       succeeded (GPIO 22 and 63 in the table), or a CLOSE on an open handle, counted even when
       rm_device fails. */
    const int removes = (opening && valid && r->add == ESP_OK && refused_pin && !r->no_pin) ||
                        (r->call == CLOSE && r->opened);
    port_expect(fake.rms == (unsigned)removes, r->what,
                "i2c_master_bus_rm_device when a device goes");
    /* The pin is reset only when close returned 0 and there is a pin; a failing rm_device makes
       close return an error, so no reset follows. */
    const int resets = r->call == CLOSE && ret == 0 && !r->no_pin;
    port_expect(fake.resets == (unsigned)resets && (!resets || fake.last_pin == pin), r->what,
                "gpio_reset_pin of the INT pin, after a close only");

    /* Bounded by FAKE_XFERS so a count past the double's record array reads nothing beyond it. */
    for (i = 0; i < fake.xfers && i < FAKE_XFERS; i++) {
        port_expect(fake.xfer[i].dev == &fake.dev && fake.xfer[i].timeout_ms == timeout, r->what,
                    "each transfer on the chip's device, with the timeout opened (0: 50 ms)");
    }
    /* A write of len bytes goes out as 1 + len bytes, register first: len 3 gives write_size 4. A
       NULL buffer with len 1 is refused with no transfer, so r->xfers is 0 and this check is
       skipped. */
    if ((r->call == WRITE || r->call == WRITE_NULL_BUF) && r->xfers == 1) {
        const uint8_t len = r->call == WRITE_NULL_BUF ? 0U : r->len;
        port_expect(!fake.xfer[0].receive && fake.xfer[0].write_size == 1U + len &&
                        fake.xfer[0].bytes[0] == 0x17 &&
                        memcmp(&fake.xfer[0].bytes[1], bytes, len) == 0,
                    r->what, "i2c_master_transmit of register 0x17, then the bytes");
    }
    /* A poll's read is one write of the key register followed by a four-byte read. */
    if ((r->call == POLL || r->call == POLL_NO_HANDLER) && r->xfers == 1) {
        port_expect(fake.xfer[0].receive && fake.xfer[0].write_size == 1U &&
                        fake.xfer[0].bytes[0] == 0x30 &&
                        fake.xfer[0].read_size == TOVIX_KEY_REPORT_LEN,
                    r->what, "i2c_master_transmit_receive: register 0x30, then four bytes");
    }
    /* With no pin the layer reads no level and goes straight to the transfer; a closed handle
       reads nothing. */
    if (r->call == POLL && r->opened) {
        port_expect(fake.levels_read == (unsigned)!r->no_pin && (r->no_pin || fake.last_pin == pin),
                    r->what, "the INT pin read when there is one");
    }
    /* POLL_NO_HANDLER reads the report (one transfer, result 1) but has no handler to call, so
       reports must stay 0 there. */
    const int handed = r->want == 1 && r->call == POLL;
    port_expect(reports == handed && (!handed || memcmp(report, key, sizeof key) == 0), r->what,
                "the report handed to the handler, with its argument, only when read");
}

static int run_row(const struct row *r)
{
    const uint8_t addr = r->addr != 0U ? r->addr : 0x24;
    /* Zero row fields stand for the usual chip: address 0x24, INT on GPIO 10. */
    const int8_t pin = r->no_pin ? TOVIX_ESP_IDF_NO_PIN : r->pin != 0 ? r->pin : 10;
    /* Positional: bus, clock, timeout, pin, address, key register 0x30, the register the poll
       check expects. */
    tovix_esp_idf_cfg_t cfg = {&fake_bus, r->hz, r->timeout_ms, pin, addr, 0x30};
    tovix_esp_idf_t chip;
    char what[80];
    int ret = 0;

    /* Fills the handle with non-zero bytes, so a field the layer fails to set cannot pass by being
       zero. */
    memset(&chip, 0x5A, sizeof chip);
    fake_reset();
    reports = 0;
    memset(report, 0, sizeof report);
    if (r->opened) {
        tovix_esp_idf_cfg_t first = cfg;
        first.addr = 0x24;
        first.int_pin = r->no_pin ? TOVIX_ESP_IDF_NO_PIN : 10;
        /* A forever timeout (-1) is meant for the call under test; the first open must succeed, so
           it gets 0. */
        first.timeout_ms = r->timeout_ms < 0 ? 0 : r->timeout_ms;
        port_expect(tovix_esp_idf_open(&chip, &first, handler, &reports) == 0, r->what,
                    "opened first");
    } else {
        /* The write and poll rows on a closed handle depend on dev being NULL. */
        chip.dev = NULL; /* as a failed open or a close leaves it */
    }
    /* A second reset, so the counts checked afterwards hold only the row's own call, not the first
       open. */
    fake_reset();
    memcpy(fake.report, key, sizeof key);
    fake.add_result = r->add;
    fake.gpio_result = r->gpio;
    fake.result[0] = r->r0;
    fake.rm_result = r->rm;
    /* Level 1 is high, no report waiting; low rows set it to 0. */
    fake.level = !r->low;
    switch (r->call) {
    case OPEN:
        ret = tovix_esp_idf_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL_CFG:
        ret = tovix_esp_idf_open(&chip, NULL, handler, &reports);
        break;
    case OPEN_NULL_BUS:
        cfg.bus = NULL;
        ret = tovix_esp_idf_open(&chip, &cfg, handler, &reports);
        break;
    case OPEN_NULL:
        ret = tovix_esp_idf_open(NULL, &cfg, handler, &reports);
        break;
    case WRITE:
        ret = tovix_esp_idf_write(&chip, 0x17, bytes, r->len);
        break;
    case WRITE_NULL_BUF:
        ret = tovix_esp_idf_write(&chip, 0x17, NULL, r->len);
        break;
    case WRITE_NULL:
        ret = tovix_esp_idf_write(NULL, 0x17, bytes, r->len);
        break;
    case POLL:
        ret = tovix_esp_idf_poll(&chip);
        break;
    case POLL_NO_HANDLER:
        /* Cleared after the open, so the layer sees an open handle with no handler. */
        chip.key_handler = NULL;
        ret = tovix_esp_idf_poll(&chip);
        break;
    case POLL_NULL:
        ret = tovix_esp_idf_poll(NULL);
        break;
    case CLOSE:
        ret = tovix_esp_idf_close(&chip);
        break;
    case CLOSE_NULL:
        ret = tovix_esp_idf_close(NULL);
        break;
    }
    (void)snprintf(what, sizeof what, "result %d (expected %d)", ret, r->want);
    port_expect(ret == r->want, r->what, what);
    port_expect(fake.xfers == r->xfers, r->what, "the number of transfers");
    check_calls(r, ret, pin, addr);
    /* err is checked only when the call had a handle that was open or being opened; a never-opened
       handle keeps the 0x5A fill in err. */
    if (r->call != OPEN_NULL && r->call != WRITE_NULL && r->call != POLL_NULL &&
        r->call != CLOSE_NULL && (r->opened || r->call == OPEN)) {
        port_expect(chip.err == r->err, r->what, "the handle keeps the esp_err_t of the failure");
    }

    /* Open or closed afterwards: a write of no data goes out, or is refused. */
    fake_reset();
    /* A NULL buffer with length 0 is a valid write (the "no buffer, no data" row), so it probes
       only whether the handle is open. */
    ret = tovix_esp_idf_write(&chip, 0x01, NULL, 0);
    port_expect(r->open_after ? ret == 0 && fake.xfers == 1
                              : ret == TOVIX_ESP_IDF_ERR_CLOSED && fake.xfers == 0,
                r->what,
                r->open_after ? "the handle is open afterwards"
                              : "the handle is closed afterwards");
    /* Each row counts as one check toward port_summary, whether its expectations passed or not. */
    return 1;
}

/* A report waiting in the double, with INT low. */
static void queue(const uint8_t report_bytes[TOVIX_KEY_REPORT_LEN])
{
    /* Given to port_keys to stage each report: after the reset, INT low makes the next poll read
       fake.report. */
    fake_reset();
    fake.level = 0;
    memcpy(fake.report, report_bytes, sizeof fake.report);
}

static int poll(tovix_dev_t *p_dev)
{
    /* Adapts the layer's poll, which takes the platform handle, to the tovix_dev_t form that
       port_keys calls. */
    return tovix_esp_idf_poll(&p_dev->plfm);
}

/* The driver on the layer: its writes, its key path, a failure, deinit. */
static int through_driver(void)
{
    /* Clock and timeout left at zero take the layer's defaults. */
    const tovix_esp_idf_cfg_t cfg = {
        .bus = &fake_bus, .int_pin = 10, .addr = 0x24, .key_reg = 0x30};
    tovix_dev_t dev;
    int checks;

    fake_reset();
    /* Each write the double sees goes to port_record, so port_conformance can compare the driver's
       writes. */
    fake_on_write = port_record;
    port_expect(tovix_init(&dev, &cfg) == &dev, "driver", "tovix_init on the layer");
    checks = port_conformance(&dev) + port_keys(&dev, queue, poll);

    fake_reset();
    /* The first transfer fails with ESP_ERR_INVALID_STATE, which the layer maps to its NACK code;
       the driver must return that code as it is. */
    fake.result[0] = ESP_ERR_INVALID_STATE;
    port_expect(tovix_digitron_disp_reset(&dev) == TOVIX_ESP_IDF_ERR_NACK, "driver: NACK",
                "the layer's code handed back unchanged");
    fake_reset();
    port_expect(tovix_deinit(&dev) == 0 && fake.rms == 1U && fake.resets == 1U, "driver: deinit",
                "removes the device, resets the pin");
    /* The shared checks' count plus the three port_expect calls made here. */
    return checks + 3;
}

int main(void)
{
    int checks = 0;
    size_t i;

    /* The rows run in table order, each from a fresh double, so no row depends on the one before
       it. */
    for (i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        checks += run_row(&rows[i]);
    }
    checks += through_driver();
    return port_summary(checks);
}

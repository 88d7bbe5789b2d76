/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The kernel port on a double of the kernel API (kapi.h): the port's
 * transfers against the conformance reference; bind and unbind, with and
 * without a chip, on polling and on an IRQ; each attribute's writes, refusals
 * and bus errors; the scrolling message; the key reports as input events,
 * with the default keymap and the devicetree's. */
#include <stdlib.h>

#include "fake_kernel.h"
#include "port_check.h"
#include "reference.h"
#include "tovix.h"
#include "tovix_kernel.h"

/* Checks the kernel port by calling its driver the way the kernel would, against the double of
   kapi.h and fake_kernel.h. bind() resets the fake chip and calls the driver's probe_new() on one
   static client. attribute(), store() and show() look up the driver's sysfs attributes by name and
   call them directly, and fake_unbind() runs the device-managed releases. Each write to the chip
   lands in port_bus, which is compared with a log that the reference functions (ref_*) fill in.
   Every expect() adds to checks, which main() hands to port_summary() after the five check groups
   have run in order. */
extern struct i2c_driver *fake_i2c_driver;

/* The fake chip always sits at ADDR, and the test's device name is 0-0024 to match; KEY_REG is the
   register the key report is read from. */
#define ADDR    0x24U
#define KEY_REG 0x30U

static struct i2c_client client;
static int checks;

/* Each check is counted, so the summary can report how many ran. */
static void expect(int ok, const char *row, const char *what)
{
    checks++;
    port_expect(ok, row, what);
}

/* The writes since the last reset, against what the reference wrote to expected. */
static void expect_writes(const bus_log_t *expected, const char *row)
{
    expect(bus_log_same(&port_bus, expected), row, "the writes the reference gives");
}

/* fake_reset() always puts the chip at ADDR, so another addr binds where no chip answers, as the
   0x25 case does. Zeroing the client also clears drvdata and the poll-interval fields. */
static int bind(unsigned short addr, int irq, const u32 *keymap, unsigned int keymap_len)
{
    fake_reset(ADDR);
    memset(&client, 0, sizeof client);
    client.addr = addr;
    client.irq = irq;
    client.dev.name = "0-0024";
    client.dev.keymap = keymap;
    client.dev.keymap_len = keymap_len;
    return fake_i2c_driver->probe_new(&client);
}

/* An unknown name exits at once, so a mistyped table row cannot pass silently. */
static struct device_attribute *attribute(const char *name)
{
    struct attribute **a;

    for (a = fake_i2c_driver->driver.dev_groups[0]->attrs; *a != NULL; a++) {
        if (strcmp((*a)->name, name) == 0) {
            return container_of(*a, struct device_attribute, attr);
        }
    }
    printf("no attribute %s\n", name);
    exit(1);
}

/* The second lookup supplies the attr argument. The lock check runs after refused and failed
   writes as well. */
static ssize_t store(const char *name, const char *text, size_t len)
{
    ssize_t ret = attribute(name)->store(&client.dev, attribute(name), text, len);

    expect(fake_locks_held == 0, name, "a write leaves the lock free");
    return ret;
}

/* Page-sized like a sysfs buffer, and cleared first so a write-only attribute reads as an empty
   string. The text stays valid only until the next call. */
static const char *show(const char *name)
{
    static char buf[PAGE_SIZE];

    buf[0] = '\0';
    if (attribute(name)->show != NULL) {
        ssize_t len = attribute(name)->show(&client.dev, attribute(name), buf);

        expect(len == (ssize_t)strlen(buf) && fake_locks_held == 0, name,
               "a read gives its text's length and leaves the lock free");
    }
    return buf;
}

/* --- the port's transfers, through the driver ----------------------------- */

static tovix_dev_t record;

/* Loads the chip's next answer with its full length; callers may shorten report_len afterwards. */
static void queue(const uint8_t report[TOVIX_KEY_REPORT_LEN])
{
    memcpy(fake_chip.report, report, TOVIX_KEY_REPORT_LEN);
    fake_chip.report_len = TOVIX_KEY_REPORT_LEN;
}

/* Returns 1 when the read succeeds and the negative error otherwise. */
static int poll_record(tovix_dev_t *p_dev)
{
    int ret = tovix_kernel_read_keys(&p_dev->plfm);

    return ret == 0 ? 1 : ret;
}

static int reports;

/* Counts the reports handed on to the key callback; every fault row needs this to stay 0. */
static void count_report(void *arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    (void)arg;
    (void)key;
    (void)repeat;
    (void)funkeys;
    reports++;
}

/* Opens the port on record directly, without a bind; the conformance and key suites return their
   own check counts, which are added to checks. */
static void check_transfers(void)
{
    static const uint8_t event[4] = {0x01, 7, 0, 0xFF};
    struct tovix_kernel_info info = {&client, KEY_REG};
    static const struct {
        const char *row;
        int op; /* 0: reset (a block), 1: no data (a byte write), 2: key read */
        int error;
        u8 report_len;
        int want;
    } faults[] = {
        {"block write fails", 0, -EIO, 4, -EIO},
        {"byte write fails", 1, -ENXIO, 4, -ENXIO},
        {"report read fails", 2, -EREMOTEIO, 4, -EREMOTEIO},
        {"short report", 2, 0, 3, -EIO},
        {"empty report", 2, 0, 0, -EIO},
        {"report read: EPERM", 2, -EPERM, 4, -EPERM},
    };
    size_t i;

    fake_reset(ADDR);
    client.addr = ADDR;
    expect(tovix_init(&record, &info) == &record, "transfers", "the platform opens");
    checks += port_conformance(&record);
    checks += port_keys(&record, queue, poll_record);
    expect(fake_chip.read_reg == KEY_REG, "transfers", "the report is read from its register");
    for (i = 0; i < ARRAY_SIZE(faults); i++) {
        int got;

        fake_reset(ADDR);
        queue(event);
        fake_chip.report_len = faults[i].report_len;
        /* Rows with error 0 keep fake_reset()'s chip, which never fails. */
        if (faults[i].error != 0) {
            fake_chip.fail_after = 0;
            fake_chip.error = faults[i].error;
        }
        reports = 0;
        (void)tovix_key_cb_set(&record, count_report, NULL);
        if (faults[i].op == 0) {
            got = tovix_digitron_disp_reset(&record);
        } else if (faults[i].op == 1) {
            got = tovix_digitron_dispbuf_set(&record, 0U, event, 0U);
        } else {
            got = tovix_kernel_read_keys(&record.plfm);
        }
        /* A failed transfer must leave port_bus empty and must not reach the callback. */
        expect(got == faults[i].want && port_bus.count == 0U && reports == 0, faults[i].row,
               "the bus's error, nothing recorded, no report handed on");
    }
    /* Closed: a report is read but no longer handed to the driver. */
    fake_reset(ADDR);
    queue(event);
    reports = 0;
    /* After deinit the read itself still returns 0, but no report may reach the callback. */
    expect(tovix_deinit(&record) == 0 && tovix_kernel_read_keys(&record.plfm) == 0 && reports == 0,
           "closed", "no report after deinit");
}

/* --- bind and unbind ------------------------------------------------------- */

/* Each kernel call of the bind failing: the bind is refused with its error, nothing is left. */
static void check_bind_faults(void)
{
    /* Allocations fail with ENOMEM whatever fake_fail_errno holds, so their rows want -ENOMEM. The
       last row checks a failed registration on the IRQ path as well. */
    static const struct {
        const char *call;
        int irq;
        int want;
    } faults[] = {
        {"devm_kzalloc", 0, -ENOMEM},
        {"devm_add_action_or_reset", 0, -ENOMEM},
        {"devm_input_allocate_device", 0, -ENOMEM},
        {"input_setup_polling", 0, -EIO},
        {"input_register_device", 0, -EBUSY},
        {"input_register_device", 7, -EBUSY},
    };
    size_t i;

    for (i = 0; i < ARRAY_SIZE(faults); i++) {
        int ret;

        fake_reset(ADDR);
        memset(&client, 0, sizeof client);
        client.addr = ADDR;
        client.irq = faults[i].irq;
        fake_fail_call = faults[i].call;
        fake_fail_errno = faults[i].want;
        ret = fake_i2c_driver->probe_new(&client);
        /* Releases whatever the partial bind registered. fake_fail_call must have been cleared,
           which shows the named call was reached, and no input device or IRQ may be left. */
        fake_unbind();
        expect(ret == faults[i].want && fake_fail_call == NULL && fake_input == NULL &&
                   fake_irq.thread == NULL,
               faults[i].call, "fails: the bind is refused with its error, nothing left");
    }
    /* Otherwise a later bind would fail at that call. */
    fake_fail_call = NULL;
}

static void check_bind(void)
{
    bus_log_t expected;
    int ret;

    /* A probe writes one empty display buffer at position 0. */
    bus_log_reset(&expected, 0U, 0);
    (void)ref_dispbuf_set(&expected, 1, 0U, (const uint8_t *)"", 0U);
    ret = bind(ADDR, 0, NULL, 0U);
    expect(ret == 0, "bind", "a chip answers: bound");
    expect_writes(&expected, "bind: the probe");
    /* With no IRQ and no devicetree interval, the device is polled every 20 ms. */
    expect(fake_input != NULL && fake_input->registered && fake_input->poll != NULL &&
               fake_input->poll_interval == 20U && fake_irq.thread == NULL,
           "bind", "an input device, polled every 20 ms, no IRQ");
    expect(fake_input != NULL && strcmp(fake_input->name, "tovix keypad") == 0 &&
               fake_input->id.bustype == BUS_I2C,
           "bind", "the input device's name and bus");
    expect(client.dev.drvdata != NULL, "bind", "the attributes find the device's state");
    fake_unbind();
    expect(fake_input == NULL, "unbind", "the input device is gone");

    ret = bind(0x25U, 0, NULL, 0U);
    /* The chip answers only at ADDR, so 0x25 gets -ENXIO. */
    expect(ret == -ENXIO && fake_input == NULL && port_bus.count == 0U, "no chip",
           "the bind is refused with the bus's error, no input device");
    expect(strstr(fake_last_log, "no chip answers at 0x25") != NULL, "no chip", "it says why");
    fake_unbind();

    client.dev.has_poll_interval = 0;
    fake_reset(ADDR);
    memset(&client, 0, sizeof client);
    client.addr = ADDR;
    /* probe_new() is called directly because bind() would zero the poll-interval fields set here. */
    client.dev.has_poll_interval = 1;
    client.dev.poll_interval = 50U;
    expect(fake_i2c_driver->probe_new(&client) == 0 && fake_input->poll_interval == 50U,
           "poll-interval", "the devicetree's interval");
    fake_unbind();

    /* IRQ number 1 still counts as an IRQ: only 0 means polling. */
    ret = bind(ADDR, 1, NULL, 0U);
    expect(ret == 0 && fake_irq.irq == 1U && fake_irq.thread != NULL && fake_input->poll == NULL,
           "IRQ 1", "a threaded handler, no polling");
    fake_unbind();
    ret = bind(ADDR, 7, NULL, 0U);
    expect(ret == 0 && fake_irq.irq == 7U && fake_irq.primary == NULL && fake_irq.thread != NULL &&
               (fake_irq.flags & IRQF_ONESHOT) != 0U && fake_input->poll == NULL &&
               fake_input->registered,
           "IRQ", "a threaded one-shot handler, no polling");
    /* Pressed flag 0x01 with key 5, which the default keymap turns into KEY_5, code 6: hence "key
       6 1" followed by a sync, two events. */
    queue((const uint8_t[4]){0x01, 5, 0, 0xFF});
    expect(fake_irq.thread != NULL && fake_irq.thread(7, fake_irq.arg) == IRQ_HANDLED &&
               fake_events.count == 2 && strcmp(fake_events.line[0], "key 6 1") == 0,
           "IRQ", "the handler reads the report: KEY_5 pressed");
    fake_unbind();
    expect(fake_irq.thread == NULL && fake_input == NULL, "IRQ: unbind", "the IRQ is freed");

    fake_reset(ADDR);
    memset(&client, 0, sizeof client);
    client.addr = ADDR;
    client.irq = 7;
    /* Set after fake_reset() so that only the IRQ request fails. */
    fake_irq.error = -EBUSY;
    expect(fake_i2c_driver->probe_new(&client) == -EBUSY, "IRQ busy", "the bind is refused");
    fake_unbind();
    check_bind_faults();
}

/* --- the attributes ------------------------------------------------------- */

enum op { NONE, STR, FLASH_TIME, FLASH_CTRL, DISP_CTRL, RESET, TEST };

static void check_attributes(void)
{
    /* Every row binds afresh, so a read after a refused or failed write shows the default: "0 0"
       flash times, flash mask 0x000, lit mask 0xfff, scroll step 500. In message arguments a dot
       takes no position of its own, so "12.34" pads with 8 spaces to 12 positions. */
    static const struct {
        const char *attr;
        const char *text;
        int error;    /* the bus's answer to the first write, 0: it works */
        ssize_t want; /* 0: the whole write taken */
        enum op op;   /* the writes, from the reference */
        const char *arg;
        unsigned v1, v2;
        const char *shown; /* read back after, or null */
    } rows[] = {
        {"message", "12.34\n", 0, 0, STR, "12.34        ", 0, 0, "12.34\n"},
        {"message", "12.34", -EIO, -EIO, NONE, NULL, 0, 0, "\n"},
        {"message", "HELLO\n", 0, -EINVAL, NONE, NULL, 0, 0, "\n"},
        {"message", "\n", 0, 0, STR, "            ", 0, 0, "\n"},
        {"message", "0.1.2.3.4.5.6.7.8.9.A.b.", 0, 0, STR, "0.1.2.3.4.5.6.7.8.9.A.b.", 0, 0, NULL},
        {"flash_time_ms", "500 300\n", 0, 0, FLASH_TIME, NULL, 500, 300, "500 300\n"},
        {"flash_time_ms", "175 174", 0, 0, FLASH_TIME, NULL, 175, 174, "175 174\n"},
        {"flash_time_ms", "500 300", -ENXIO, -ENXIO, NONE, NULL, 0, 0, "0 0\n"},
        {"flash_time_ms", "500\n", 0, -EINVAL, NONE, NULL, 0, 0, "0 0\n"},
        {"flash_time_ms", "500 300 1\n", 0, -EINVAL, NONE, NULL, 0, 0, "0 0\n"},
        {"flash_mask", "0x803\n", 0, 0, FLASH_CTRL, NULL, 0x803, 0, "0x803\n"},
        {"flash_mask", "4095", 0, 0, FLASH_CTRL, NULL, 0xFFF, 0, "0xfff\n"},
        {"flash_mask", "0x803", -EIO, -EIO, NONE, NULL, 0, 0, "0x000\n"},
        {"flash_mask", "0x1000", 0, -EINVAL, NONE, NULL, 0, 0, "0x000\n"},
        {"lit_mask", "0x0f0\n", 0, 0, DISP_CTRL, NULL, 0x0F0, 0, "0x0f0\n"},
        {"lit_mask", "0", 0, 0, DISP_CTRL, NULL, 0, 0, "0x000\n"},
        {"lit_mask", "0x0f0", -EREMOTEIO, -EREMOTEIO, NONE, NULL, 0, 0, "0xfff\n"},
        {"lit_mask", "0x1000", 0, -EINVAL, NONE, NULL, 0, 0, "0xfff\n"},
        {"reset", "1\n", 0, 0, RESET, NULL, 0, 0, NULL},
        {"reset", "1", -EIO, -EIO, NONE, NULL, 0, 0, NULL},
        {"reset", "0", 0, -EINVAL, NONE, NULL, 0, 0, NULL},
        {"test", "1\n", 0, 0, TEST, NULL, 0, 0, NULL},
        {"test", "1", -ENXIO, -ENXIO, NONE, NULL, 0, 0, NULL},
        {"test", "x", 0, -EINVAL, NONE, NULL, 0, 0, NULL},
        {"scroll_step_ms", "100\n", 0, 0, NONE, NULL, 0, 0, "100\n"},
        {"scroll_step_ms", "0", 0, -EINVAL, NONE, NULL, 0, 0, "500\n"},
        {"scroll_step_ms", "1x", 0, -EINVAL, NONE, NULL, 0, 0, "500\n"},
    };
    char long_text[300];
    size_t i;

    for (i = 0; i < ARRAY_SIZE(rows); i++) {
        char row[96];
        bus_log_t expected;
        size_t len = strlen(rows[i].text);
        ssize_t got;

        (void)snprintf(row, sizeof row, "%s <- \"%s\" (bus %d)", rows[i].attr, rows[i].text,
                       rows[i].error);
        if (bind(ADDR, 0, NULL, 0U) != 0) {
            expect(0, row, "bound");
            continue;
        }
        bus_log_reset(&port_bus, 0U, 0);
        bus_log_reset(&expected, 0U, 0);
        fake_logs = 0;
        if (rows[i].error != 0) {
            /* The count includes the bind's transfers, so the store's first transfer is the one
               that fails. */
            fake_chip.fail_after = fake_chip.transfers;
            fake_chip.error = rows[i].error;
        }
        got = store(rows[i].attr, rows[i].text, len);
        /* want 0 stands for the whole length being taken. */
        expect(got == (rows[i].want != 0 ? rows[i].want : (ssize_t)len), row, "the result");
        switch (rows[i].op) {
        case STR:
            (void)ref_disp_str(&expected, 1, 0U, rows[i].arg);
            break;
        case FLASH_TIME:
            (void)ref_flash_time_cfg(&expected, 1, (uint16_t)rows[i].v1, (uint16_t)rows[i].v2);
            break;
        case FLASH_CTRL:
            (void)ref_flash_ctrl(&expected, 1, (uint16_t)rows[i].v1);
            break;
        case DISP_CTRL:
            (void)ref_disp_ctrl(&expected, 1, (uint16_t)rows[i].v1);
            break;
        case RESET:
            (void)ref_disp_reset(&expected, 1);
            break;
        case TEST:
            (void)ref_disp_test(&expected, 1);
            break;
        case NONE:
            break;
        }
        expect_writes(&expected, row);
        /* A bus error is logged exactly once; refused text logs nothing. */
        expect(fake_logs == (rows[i].error != 0), row, "a bus error is logged, nothing else");
        if (rows[i].shown != NULL) {
            expect(strcmp(show(rows[i].attr), rows[i].shown) == 0, row, rows[i].shown);
        }
        fake_unbind();
    }

    /* Longer than the attribute holds, and a NUL inside: refused. */
    (void)bind(ADDR, 0, NULL, 0U);
    {
        /* Points at the terminating NUL: a valid pointer to no characters, written with length 0. */
        static const char newline_before[] = "\n";

        expect(store("message", newline_before + 1, 0) == 0, "message", "a write of nothing");
    }
    memset(long_text, '8', sizeof long_text);
    /* long_text has no terminating NUL; store() passes the length explicitly. */
    expect(store("message", long_text, 256) == -EINVAL && store("message", long_text, 255) == 255,
           "message", "255 characters, not 256");
    bus_log_reset(&port_bus, 0U, 0);
    /* The literal is split so that \0 is not read together with the 2 as a longer octal escape;
       the length 3 covers the NUL inside. */
    expect(store("message",
                 "1\0"
                 "2",
                 3) == -EINVAL &&
               port_bus.count == 0U,
           "message", "a NUL inside is refused");
    expect(fake_lock_errors == 0, "attributes", "every lock taken once and released");
    fake_unbind();
}

/* --- the scrolling message ------------------------------------------------ */

static void check_scroll(void)
{
    /* 14 positions shown 12 at a time, one step further each frame; after frame 2, the last
       starting offset (14 - 12), the display wraps back to frame 0. */
    static const char *frames[] = {"0123456789Ab", "123456789AbC", "23456789AbCd", "0123456789Ab"};
    bus_log_t expected;
    size_t i;

    (void)bind(ADDR, 0, NULL, 0U);
    bus_log_reset(&port_bus, 0U, 0);
    /* The length 15 includes the newline. */
    expect(store("message", "0123456789AbCd\n", 15) == 15, "scroll", "a 14-position message");
    for (i = 0; i < ARRAY_SIZE(frames); i++) {
        char row[48];

        (void)snprintf(row, sizeof row, "scroll: frame %zu", i);
        bus_log_reset(&expected, 0U, 0);
        (void)ref_disp_str(&expected, 1, 0U, frames[i]);
        expect_writes(&expected, row);
        expect(fake_work != NULL && fake_work->pending && fake_work->delay == 500U, row,
               "the next frame in 500 ms");
        bus_log_reset(&port_bus, 0U, 0);
        /* Running the step shows the frame that the next iteration checks. */
        expect(fake_run_work() == 1, row, "the step runs");
    }
    expect(store("scroll_step_ms", "100", 3) == 3 && fake_work->pending && fake_work->delay == 100U,
           "scroll", "a new step takes effect at once");
    /* Only the step's transfer fails: it is logged and the work is scheduled again. */
    fake_chip.fail_after = fake_chip.transfers;
    fake_chip.error = -EIO;
    fake_logs = 0;
    expect(fake_run_work() == 1 && fake_logs == 1 && fake_work->pending, "scroll: bus error",
           "logged, and the scroll goes on");
    fake_chip.fail_after = -1;
    /* 12 positions fit on the display, so the pending step is dropped. */
    expect(store("message", "012345678901", 12) == 12 && !fake_work->pending, "scroll",
           "a message of 12 positions stops it");
    bus_log_reset(&port_bus, 0U, 0);
    /* Runs the handler directly, as if the step were already in flight when the message changed. */
    fake_work->work.func(&fake_work->work); /* a step that was already running */
    expect(port_bus.count == 0U && !fake_work->pending, "scroll",
           "a step after it stopped shows nothing and comes back no more");
    /* From frame 1 of one message to another of 13 positions: its frame 0, then 1. */
    (void)store("message", "0123456789AbCd", 14);
    bus_log_reset(&port_bus, 0U, 0);
    (void)fake_run_work();
    bus_log_reset(&expected, 0U, 0);
    (void)ref_disp_str(&expected, 1, 0U, "123456789AbC");
    expect_writes(&expected, "scroll: a new message steps on from its first frame");
    bus_log_reset(&port_bus, 0U, 0);
    /* Stored while at frame 1 of the earlier message, so the log holds the new frame 0 and then,
       after the step, frame 1. */
    expect(store("message", "AbCdEF0123456", 13) == 13 && fake_work->pending, "scroll",
           "13 positions scroll");
    (void)fake_run_work();
    bus_log_reset(&expected, 0U, 0);
    (void)ref_disp_str(&expected, 1, 0U, "AbCdEF012345");
    (void)ref_disp_str(&expected, 1, 0U, "bCdEF0123456");
    expect_writes(&expected, "scroll: a new message from its first frame");
    expect(store("scroll_step_ms", "300", 3) == 3 && fake_work->pending && fake_work->delay == 300U,
           "scroll", "13 positions: the new step at once");
    (void)store("message", "012345678901", 12);
    /* With a message that fits, changing the step does not schedule work. */
    expect(store("scroll_step_ms", "200", 3) == 3 && !fake_work->pending, "scroll",
           "a new step does not start it");
    (void)store("message", "0123456789AbCd", 14);
    /* Unbinds while a step is pending; fake_work returns to null only through
       cancel_delayed_work_sync(). */
    fake_unbind();
    expect(fake_work == NULL, "scroll: unbind", "the step is cancelled and waited for");
}

/* --- keys ----------------------------------------------------------------- */

struct key_step {
    u8 report[4];
    u8 len;      /* bytes the chip gives */
    int error;   /* the read's error */
    int want[5]; /* events: code * 4 + value, -1 for a report (sync), 0 ends */
};

/* Values 0 to 2 fit in the low two bits and are split again with /4 and %4, e.g. K(KEY_5, 2) is
   6*4 + 2 = 26, written as "key 6 2". */
#define K(code, value) ((code)*4 + (value))
#define SYNC           (-1)

static void run_keys(const char *name, const struct key_step *steps, size_t n)
{
    size_t i;

    for (i = 0; i < n; i++) {
        char row[64];
        char want[5][24];
        int count = 0;
        int ok;
        int k;

        (void)snprintf(row, sizeof row, "%s: report %zu", name, i);
        /* Builds the expected lines in the same format the double logs events in. */
        for (k = 0; k < 5 && steps[i].want[k] != 0; k++) {
            if (steps[i].want[k] == SYNC) {
                (void)snprintf(want[count++], sizeof want[0], "sync");
            } else {
                (void)snprintf(want[count++], sizeof want[0], "key %d %d", steps[i].want[k] / 4,
                               steps[i].want[k] % 4);
            }
        }
        memcpy(fake_chip.report, steps[i].report, 4);
        fake_chip.report_len = steps[i].len;
        /* Fails from the current transfer count, so only this poll's read fails; -1 means nothing
           fails. */
        fake_chip.fail_after = steps[i].error != 0 ? fake_chip.transfers : -1;
        fake_chip.error = steps[i].error;
        fake_events.count = 0;
        fake_logs = 0;
        /* Calls the poll handler directly, standing in for the input core's timer. */
        fake_input->poll(fake_input);
        ok = fake_events.count == count;
        for (k = 0; ok && k < count; k++) {
            ok = strcmp(fake_events.line[k], want[k]) == 0;
        }
        if (!ok) {
            printf("  got %d events:", fake_events.count);
            /* Prints no more than FAKE_EVENTS_MAX lines, the log's capacity. */
            for (k = 0; k < fake_events.count && k < FAKE_EVENTS_MAX; k++) {
                printf(" [%s]", fake_events.line[k]);
            }
            printf("\n");
        }
        expect(ok, row, "the input events");
        /* A read error or a short report is logged exactly once. */
        expect(fake_logs == (steps[i].error != 0 || steps[i].len != 4), row,
               "a failed read is logged, nothing else");
    }
}

static void check_keys(void)
{
    /* Report bytes: pressed flag, key code, repeat count, then function keys active low, e.g. 0xFE
       holds F1 (bit 0) and 0x7F holds F8 (bit 7). A changed repeat count reports value 2, and
       reading the same report again reports nothing. Code 0x20 has no key, so it only releases
       what was held. */
    static const struct key_step defaults[] = {
        {{0x00, 0, 0, 0xFF}, 4, 0, {0}},
        {{0x01, 5, 0, 0xFF}, 4, 0, {K(KEY_5, 1), SYNC}},
        {{0x01, 5, 0, 0xFF}, 4, 0, {0}}, /* the same report, read again */
        {{0x01, 5, 1, 0xFF}, 4, 0, {K(KEY_5, 2), SYNC}},
        {{0x01, 5, 2, 0xFF}, 4, 0, {K(KEY_5, 2), SYNC}},
        {{0x00, 5, 2, 0xFF}, 4, 0, {K(KEY_5, 0), SYNC}},
        {{0x00, 5, 2, 0xFF}, 4, 0, {0}},
        {{0x01, 5, 0, 0xFF}, 4, 0, {K(KEY_5, 1), SYNC}}, /* pressed again after a release */
        {{0x01, 0x0A, 0, 0xFE}, 4, 0, {K(KEY_5, 0), K(KEY_A, 1), K(KEY_F1, 1), SYNC}},
        {{0x01, 0x0B, 0, 0xFE}, 4, 0, {K(KEY_A, 0), K(KEY_B, 1), SYNC}},
        {{0x01, 0x0B, 0, 0x7F}, 4, 0, {K(KEY_F1, 0), K(KEY_F8, 1), SYNC}},
        {{0x01, 0x0C, 0, 0x7F}, 3, 0, {0}}, /* a short report */
        {{0x01, 0x0C, 0, 0x7F}, 4, -EIO, {0}},
        {{0x01, 0x20, 0, 0xFF}, 4, 0, {K(KEY_B, 0), K(KEY_F8, 0), SYNC}}, /* no key there */
        {{0x01, 0x0F, 0, 0xBF}, 4, 0, {K(KEY_F, 1), K(KEY_F7, 1), SYNC}},
        {{0x00, 0x0F, 0, 0xBF}, 4, 0, {K(KEY_F, 0), K(KEY_F7, 0), SYNC}},
        {{0x01, 0x00, 0, 0xFD}, 4, 0, {K(KEY_0, 1), K(KEY_F2, 1), SYNC}},
        {{0x01, 0x09, 0, 0xDF}, 4, 0, {K(KEY_0, 0), K(KEY_9, 1), K(KEY_F2, 0), K(KEY_F6, 1), SYNC}},
        {{0x00, 0x09, 0, 0xDF}, 4, 0, {K(KEY_9, 0), K(KEY_F6, 0), SYNC}},
        /* Repeats read again are no new repeats; each field of the report counts. */
        {{0x01, 5, 1, 0xFF}, 4, 0, {K(KEY_5, 1), K(KEY_5, 2), SYNC}},
        {{0x01, 5, 1, 0xFF}, 4, 0, {0}},
        {{0x01, 5, 2, 0xFF}, 4, 0, {K(KEY_5, 2), SYNC}},
        {{0x01, 5, 2, 0xFF}, 4, 0, {0}},
        {{0x01, 5, 2, 0xFE}, 4, 0, {K(KEY_5, 2), K(KEY_F1, 1), SYNC}},
        {{0x01, 5, 2, 0xFE}, 4, 0, {0}},
        {{0x00, 5, 2, 0xFE}, 4, 0, {K(KEY_5, 0), K(KEY_F1, 0), SYNC}},
        {{0x01, 5, 2, 0xFE}, 4, 0, {K(KEY_5, 1), K(KEY_5, 2), K(KEY_F1, 1), SYNC}},
        {{0x01, 2, 2, 0xFE}, 4, 0, {K(KEY_5, 0), K(KEY_2, 1), K(KEY_2, 2), SYNC}},
        {{0x01, 2, 2, 0xFE}, 4, 0, {0}},
        {{0x00, 2, 2, 0xFE}, 4, 0, {K(KEY_2, 0), K(KEY_F1, 0), SYNC}},
    };
    /* (16, 8) is no function key: it must stay silent. */
    static const u32 dt_keymap[] = {KEY(0, 5, KEY_ENTER), KEY(15, 15, KEY_Z), KEY(16, 0, KEY_F10),
                                    KEY(16, 8, KEY_F12), KEY(0, 1, KEY_ESC)};
    /* The code byte splits into row (high nibble) and column (low nibble), so 0xFF is (15, 15),
       KEY_Z; function bit n is row 16, column n, so 0xFE gives KEY_F10. Code 0 is unmapped, so
       pressing it only releases the held keys. */
    static const struct key_step dt[] = {
        {{0x01, 5, 0, 0xFF}, 4, 0, {K(KEY_ENTER, 1), SYNC}},
        {{0x01, 0xFF, 0, 0xFE}, 4, 0, {K(KEY_ENTER, 0), K(KEY_Z, 1), K(KEY_F10, 1), SYNC}},
        {{0x01, 0x00, 0, 0xFF}, 4, 0, {K(KEY_Z, 0), K(KEY_F10, 0), SYNC}}, /* KEY_0 is not mapped */
        {{0x00, 0x00, 0, 0xFF}, 4, 0, {0}},
        /* After a release, the key whose code is 1 is pressed like any other. */
        {{0x01, 0x01, 0, 0xFF}, 4, 0, {K(KEY_ESC, 1), SYNC}},
        {{0x00, 0x01, 0, 0xFF}, 4, 0, {K(KEY_ESC, 0), SYNC}},
        {{0x01, 0x01, 0, 0xFF}, 4, 0, {K(KEY_ESC, 1), SYNC}},
    };
    /* Row 17 must be refused, while row 16 (the function keys) is accepted. */
    static const u32 bad_keymap[] = {KEY(17, 0, KEY_ENTER)};

    (void)bind(ADDR, 0, NULL, 0U);
    run_keys("default keymap", defaults, ARRAY_SIZE(defaults));
    expect(fake_chip.read_reg == KEY_REG, "keys", "read from the key register");
    fake_unbind();
    /* The input double counts events sent to a device that is not registered; after the unbind
       there must be none. */
    expect(fake_events.unregistered == 0, "keys", "no event after the device is gone");

    expect(bind(ADDR, 0, dt_keymap, ARRAY_SIZE(dt_keymap)) == 0, "devicetree keymap", "bound");
    run_keys("devicetree keymap", dt, ARRAY_SIZE(dt));
    fake_unbind();
    expect(bind(ADDR, 0, bad_keymap, ARRAY_SIZE(bad_keymap)) == -EINVAL, "bad keymap",
           "the bind is refused");
    fake_unbind();
    expect(fake_input == NULL, "bad keymap", "nothing left behind");
    expect(fake_lock_errors == 0, "keys", "every lock taken once and released");
}

int main(void)
{
    /* Runs first, on record rather than a bound driver; every later group binds for itself. */
    check_transfers();
    check_bind();
    check_attributes();
    check_scroll();
    check_keys();
    return port_summary(checks);
}

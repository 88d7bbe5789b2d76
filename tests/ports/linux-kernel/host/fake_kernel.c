/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The double of the kernel API (kapi.h), and what the test reads of it. */
#include "fake_kernel.h"

#include <stdarg.h>
#include <stdlib.h>

#include "port_check.h"

struct fake_chip fake_chip;
/* fails() clears this name, so only the first call that matches it fails; fake_reset leaves both
   this and fake_fail_errno unchanged. */
const char *fake_fail_call;
int fake_fail_errno;
struct fake_input_log fake_events;
struct fake_irq fake_irq;
int fake_logs;
char fake_last_log[160];
/* Counts lock misuse (locking while held or before init, unlocking when not held) and
   mod_delayed_work on a foreign queue; fake_reset clears neither this counter nor fake_locks_held. */
int fake_lock_errors;
int fake_locks_held;
/* The delayed work scheduled last; fake_run_work runs this one and no other. */
struct delayed_work *fake_work;
/* After fake_reset this points at itself, which gives system_wq a unique non-null identity that is
   only compared and never dereferenced. */
static struct workqueue_struct *the_wq;
struct workqueue_struct *system_wq;

/* 1 when this call is the one to fail (then no longer). */
static int fails(const char *call)
{
    if (fake_fail_call == NULL || strcmp(fake_fail_call, call) != 0) {
        return 0;
    }
    fake_fail_call = NULL;
    return 1;
}

/* Device-managed resources, run back at unbind in the reverse order. */
#define DEVRES_MAX 32
/* The actions live in a fixed table, so more than DEVRES_MAX live resources cannot be tracked. */
static struct {
    void (*action)(void *);
    void *arg;
} devres[DEVRES_MAX];
static int devres_count;

/* The double's own resources (memory, the input device, the IRQ). */
static int devres_add(void (*action)(void *), void *arg)
{
    /* When the table is full, the resource is released at once and -ENOMEM is returned, the same
       as in the or_reset contract: the 33rd allocation is freed before its caller ever sees it. */
    if (devres_count == DEVRES_MAX) {
        action(arg);
        return -ENOMEM;
    }
    devres[devres_count].action = action;
    devres[devres_count].arg = arg;
    devres_count++;
    return 0;
}

int devm_add_action_or_reset(struct device *dev, void (*action)(void *), void *arg)
{
    (void)dev;
    /* A forced failure also runs the action immediately, so the caller never has to undo anything. */
    if (fails("devm_add_action_or_reset")) {
        action(arg);
        return -ENOMEM;
    }
    return devres_add(action, arg);
}

/* Actions run last-in first-out: after alloc memory, alloc input and register, unbind unregisters,
   then frees the input, then frees the memory. */
void fake_unbind(void)
{
    while (devres_count > 0) {
        devres_count--;
        devres[devres_count].action(devres[devres_count].arg);
    }
}

static void release_memory(void *p)
{
    free(p);
}

void *devm_kzalloc(struct device *dev, size_t size, int gfp)
{
    /* A forced failure or a full table gives NULL; in the table-full case the block has already
       been freed. */
    void *p = fails("devm_kzalloc") ? NULL : calloc(1, size);

    (void)gfp;
    (void)dev;
    if (p != NULL && devres_add(release_memory, p) != 0) {
        return NULL;
    }
    return p;
}

void *devm_kcalloc(struct device *dev, size_t n, size_t size, int gfp)
{
    return devm_kzalloc(dev, n * size, gfp);
}

void *dev_get_drvdata(const struct device *dev)
{
    return dev->drvdata;
}

const char *dev_name(const struct device *dev)
{
    return dev->name;
}

/* Only the count and the most recent message are kept, cut to 159 characters plus the terminator. */
static void log_message(const char *fmt, va_list ap)
{
    fake_logs++;
    (void)vsnprintf(fake_last_log, sizeof fake_last_log, fmt, ap);
}

/* The error is returned unchanged, so a probe can write return dev_err_probe(...). */
int dev_err_probe(const struct device *dev, int err, const char *fmt, ...)
{
    va_list ap;

    (void)dev;
    va_start(ap, fmt);
    log_message(fmt, ap);
    va_end(ap);
    return err;
}

void dev_err_ratelimited(const struct device *dev, const char *fmt, ...)
{
    va_list ap;

    (void)dev;
    va_start(ap, fmt);
    log_message(fmt, ap);
    va_end(ap);
}

bool device_property_present(const struct device *dev, const char *name)
{
    /* Only these two properties can be present: the keymap when the device has one, and
       poll-interval when it is flagged. */
    return (strcmp(name, "linux,keymap") == 0 && dev->keymap != NULL) ||
           (strcmp(name, "poll-interval") == 0 && dev->has_poll_interval);
}

int device_property_read_u32(const struct device *dev, const char *name, u32 *val)
{
    /* Any other name, or a device without the flag, gives -EINVAL and leaves *val untouched. */
    if (strcmp(name, "poll-interval") != 0 || !dev->has_poll_interval) {
        return -EINVAL;
    }
    *val = dev->poll_interval;
    return 0;
}

int sysfs_emit(char *buf, const char *fmt, ...)
{
    va_list ap;
    int n;

    va_start(ap, fmt);
    /* Output is bounded by PAGE_SIZE, but vsnprintf returns the full length it wanted, which can
       exceed what was written. */
    n = vsnprintf(buf, PAGE_SIZE, fmt, ap);
    va_end(ap);
    return n;
}

/* The kernel's parsers: a number, then at most one newline. */
static int parse_ulong(const char *s, unsigned int base, unsigned long max, unsigned long *res)
{
    char *end;

    /* These are rejected up front because strtoul would skip leading spaces and accept signs,
       turning "-1" into ULONG_MAX. */
    if (*s == '-' || *s == '+' || *s == ' ' || *s == '\0' || *s == '\n') {
        return -EINVAL;
    }
    /* errno is cleared so an overflow inside strtoul shows up as ERANGE, which is then mapped to
       -EINVAL. */
    errno = 0;
    *res = strtoul(s, &end, (int)base);
    if (end == s || errno != 0) {
        return -EINVAL;
    }
    /* One trailing newline is allowed: "12\n" parses, while "12\n\n" and "12x" give -EINVAL. */
    if (*end == '\n') {
        end++;
    }
    if (*end != '\0') {
        return -EINVAL;
    }
    /* A value above max gives -ERANGE, and the callers then leave *res unchanged: kstrtou16 on
       "65536" fails this way. */
    return *res > max ? -ERANGE : 0;
}

int kstrtouint(const char *s, unsigned int base, unsigned int *res)
{
    unsigned long v;
    int ret = parse_ulong(s, base, 0xFFFFFFFFUL, &v);

    if (ret == 0) {
        *res = (unsigned int)v;
    }
    return ret;
}

int kstrtou16(const char *s, unsigned int base, u16 *res)
{
    unsigned long v;
    int ret = parse_ulong(s, base, 0xFFFFUL, &v);

    if (ret == 0) {
        *res = (u16)v;
    }
    return ret;
}

int kstrtobool(const char *s, bool *res)
{
    /* Only the first character is read: "yes" and "10" both give true, and an empty string gives
       -EINVAL. */
    switch (s[0]) {
    case '1':
    case 'y':
    case 'Y':
        *res = true;
        return 0;
    case '0':
    case 'n':
    case 'N':
        *res = false;
        return 0;
    default:
        return -EINVAL;
    }
}

/* The copy is truncated to size - 1 and always terminated: "hello" with size 4 gives "hel" and
   returns 3. */
size_t strscpy(char *dst, const char *src, size_t size)
{
    size_t n = strlen(src);

    if (n >= size) {
        n = size - 1U;
    }
    memcpy(dst, src, n);
    dst[n] = '\0';
    return n;
}

/* The chip: every write to port_record(), the report read from its registers. */
void i2c_set_clientdata(struct i2c_client *client, void *data)
{
    client->dev.drvdata = data;
}

/* A wrong address gives -ENXIO without counting a transfer. With fail_after 2, the first two
   transfers succeed and every later one returns fake_chip.error; failed transfers are not counted. */
static s32 chip_answers(const struct i2c_client *client)
{
    if (client->addr != fake_chip.addr) {
        return -ENXIO;
    }
    if (fake_chip.fail_after >= 0 && fake_chip.transfers >= fake_chip.fail_after) {
        return fake_chip.error;
    }
    fake_chip.transfers++;
    return 0;
}

s32 i2c_smbus_write_byte(const struct i2c_client *client, u8 value)
{
    s32 ret = chip_answers(client);

    if (ret == 0) {
        /* A single byte is recorded as a register with no data. */
        port_record(value, NULL, 0U);
    }
    return ret;
}

s32 i2c_smbus_write_i2c_block_data(const struct i2c_client *client, u8 reg, u8 len, const u8 *buf)
{
    s32 ret;

    /* The length is checked before the chip is reached, so a refused block counts no transfer and
       cannot trigger fail_after. */
    if (len == 0U || len > 32U) {
        return -EINVAL; /* the i2c core refuses an empty block and a long one */
    }
    ret = chip_answers(client);
    if (ret == 0) {
        port_record(reg, buf, len);
    }
    return ret;
}

s32 i2c_smbus_read_i2c_block_data(const struct i2c_client *client, u8 reg, u8 len, u8 *buf)
{
    s32 ret = chip_answers(client);

    if (ret != 0) {
        return ret;
    }
    fake_chip.read_reg = reg;
    fake_chip.reads++;
    /* The byte count is capped at report_len: asking for 8 when report_len is 3 copies 3 bytes and
       returns 3. */
    if (fake_chip.report_len < len) {
        len = fake_chip.report_len;
    }
    memcpy(buf, fake_chip.report, len);
    return len;
}

void mutex_init(struct mutex *lock)
{
    lock->held = 0;
    lock->ready = 1;
}

void mutex_lock(struct mutex *lock)
{
    /* Locking a held mutex adds 1, and so does locking one never initialised; both can add to the
       same call. */
    fake_lock_errors += lock->held + !lock->ready;
    lock->held = 1;
    fake_locks_held++;
}

void mutex_unlock(struct mutex *lock)
{
    fake_lock_errors += !lock->held;
    lock->held = 0;
    /* The count is decremented even on a bad unlock, so it can go below zero. */
    fake_locks_held--;
}

unsigned long msecs_to_jiffies(unsigned int ms)
{
    /* One jiffy per millisecond, so a delay can be compared directly with the milliseconds asked
       for. */
    return ms;
}

bool schedule_delayed_work(struct delayed_work *dw, unsigned long delay)
{
    bool was = dw->pending != 0;

    /* Work already pending keeps its earlier delay and the call returns false, but fake_work still
       points at it. */
    if (!was) {
        dw->pending = 1;
        dw->delay = delay;
    }
    fake_work = dw;
    return !was;
}

bool mod_delayed_work(struct workqueue_struct *wq, struct delayed_work *dw, unsigned long delay)
{
    bool was = dw->pending != 0;

    /* Unlike schedule_delayed_work, this always replaces the delay, and it returns whether the
       work was already pending. */
    fake_lock_errors += wq != the_wq;
    dw->pending = 1;
    dw->delay = delay;
    fake_work = dw;
    return was;
}

bool cancel_delayed_work(struct delayed_work *dw)
{
    bool was = dw->pending != 0;

    dw->pending = 0;
    return was;
}

/* Waits for the work: afterwards the test no longer holds it (its memory may go). */
bool cancel_delayed_work_sync(struct delayed_work *dw)
{
    /* Forgetting the work here keeps fake_run_work from touching it after its owner frees it. */
    if (fake_work == dw) {
        fake_work = NULL;
    }
    return cancel_delayed_work(dw);
}

int fake_run_work(void)
{
    if (fake_work == NULL || !fake_work->pending) {
        return 0;
    }
    /* pending is cleared before the handler runs, so the handler can schedule itself again. */
    fake_work->pending = 0;
    fake_work->work.func(&fake_work->work);
    return 1;
}

static void free_irq(void *arg)
{
    (void)arg;
    fake_irq.thread = NULL;
}

int devm_request_threaded_irq(struct device *dev, unsigned int irq, irq_handler_t handler,
                              irq_handler_t thread_fn, unsigned long flags, const char *name,
                              void *arg)
{
    (void)name;
    /* A scripted error is returned before anything is recorded. */
    if (fake_irq.error != 0) {
        return fake_irq.error;
    }
    fake_irq.irq = irq;
    fake_irq.primary = handler;
    fake_irq.thread = thread_fn;
    fake_irq.flags = flags;
    fake_irq.arg = arg;
    (void)dev;
    /* At unbind only the thread handler is cleared; the other recorded fields stay as they were. */
    return devres_add(free_irq, NULL);
}

/* Input devices: allocated and registered under the device's resources. */
struct input_dev *fake_input;

static void release_input(void *arg)
{
    struct input_dev *input = arg;

    /* fake_input is cleared only when it still points at this device, so a newer device is left
       alone. */
    if (fake_input == input) {
        fake_input = NULL;
    }
    free(input);
}

struct input_dev *devm_input_allocate_device(struct device *dev)
{
    struct input_dev *input =
        fails("devm_input_allocate_device") ? NULL : calloc(1, sizeof(*input));

    /* If the table is full, devres_add has already freed the input. */
    if (input == NULL || devres_add(release_input, input) != 0) {
        return NULL;
    }
    input->parent = dev;
    fake_input = input;
    return input;
}

void input_set_drvdata(struct input_dev *input, void *data)
{
    input->dev.drvdata = data;
}

void *input_get_drvdata(struct input_dev *input)
{
    return input->dev.drvdata;
}

int input_setup_polling(struct input_dev *input, void (*poll)(struct input_dev *input))
{
    if (fails("input_setup_polling")) {
        return fake_fail_errno;
    }
    input->poll = poll;
    /* Polling devices start at the default interval until input_set_poll_interval changes it. */
    input->poll_interval = 500U; /* the input core's default */
    return 0;
}

void input_set_poll_interval(struct input_dev *input, unsigned int ms)
{
    input->poll_interval = ms;
}

static void unregister_input(void *arg)
{
    ((struct input_dev *)arg)->registered = 0;
}

int input_register_device(struct input_dev *input)
{
    if (fails("input_register_device")) {
        return fake_fail_errno;
    }
    input->registered = 1;
    /* Unregistering is added after allocation, so at unbind it runs before the input is freed. */
    return devres_add(unregister_input, input);
}

/* What reaches a reader: a key event when the key is supported and its state
 * changes (a repeat always), a report when events came before it. */
void input_event(struct input_dev *input, unsigned int type, unsigned int code, int value)
{
    char line[24];

    if (type == EV_KEY) {
        /* Codes above KEY_MAX, and codes with no keybit set by matrix_keypad_build_keymap, are
           dropped without being logged. */
        if (code > KEY_MAX || !input->keybit[code]) {
            return;
        }
        /* A value of 2 (repeat) always passes; a press or release equal to the current state is
           dropped, so a second press in a row logs nothing. */
        if (value != 2) {
            if (input->key[code] == (value != 0)) {
                return;
            }
            input->key[code] = value != 0;
        }
        (void)snprintf(line, sizeof line, "key %u %d", code, value);
        input->pending++;
    } else if (type == EV_SYN && code == SYN_REPORT) {
        /* A sync with no key events before it is dropped, so only syncs that carry events show. */
        if (input->pending == 0U) {
            return;
        }
        input->pending = 0U;
        (void)snprintf(line, sizeof line, "sync");
    } else {
        (void)snprintf(line, sizeof line, "type %u code %u", type, code);
    }
    /* Events are still logged after unregistering, but each one is also counted here. */
    if (!input->registered) {
        fake_events.unregistered++;
    }
    /* The count keeps growing past FAKE_EVENTS_MAX even though only the first lines are stored. */
    if (fake_events.count < FAKE_EVENTS_MAX) {
        memcpy(fake_events.line[fake_events.count], line, sizeof line);
    }
    fake_events.count++;
}

int matrix_keypad_build_keymap(const struct matrix_keymap_data *keymap_data,
                               const char *keymap_name, unsigned int rows, unsigned int cols,
                               unsigned short *keymap, struct input_dev *input)
{
    unsigned int shift = 0U;
    const u32 *keys;
    unsigned int n, i;

    /* shift is the smallest power of two at or above cols: cols 3 or 4 give shift 2, and cols 5
       gives 3. */
    while ((1U << shift) < cols) {
        shift++;
    }
    /* Table data given by the caller wins; otherwise only the linux,keymap property of the parent
       device is used. */
    if (keymap_data != NULL) {
        keys = keymap_data->keymap;
        n = keymap_data->keymap_size;
    } else if (strcmp(keymap_name, "linux,keymap") == 0 && input->parent->keymap != NULL) {
        keys = input->parent->keymap;
        n = input->parent->keymap_len;
    } else {
        return -EINVAL;
    }
    if (keymap == NULL) {
        /* The table has rows << shift entries: 4 rows and 3 columns give 16 entries, with unused
           slots left at 0. */
        keymap = devm_kcalloc(input->parent, rows << shift, sizeof(*keymap), GFP_KERNEL);
    }
    input->keycode = keymap;
    input->keycodesize = sizeof(*keymap);
    input->keycodemax = rows << shift;
    for (i = 0U; i < n; i++) {
        /* Each entry packs the row in bits 24 to 31, the column in bits 16 to 23 and the code in
           bits 0 to 15: 0x01020003 is row 1, column 2, code 3. */
        unsigned int row = (keys[i] >> 24) & 0xFFU;
        unsigned int col = (keys[i] >> 16) & 0xFFU;
        unsigned int code = keys[i] & 0xFFFFU;

        /* The first bad entry stops the build with -EINVAL, and the entries before it stay
           written. */
        if (row >= rows || col >= cols || code > KEY_MAX) {
            return -EINVAL;
        }
        keymap[MATRIX_SCAN_CODE(row, col, shift)] = (unsigned short)code;
        input->keybit[code] = true;
    }
    /* KEY_RESERVED (code 0) is cleared, so the empty slots never produce events. */
    input->keybit[KEY_RESERVED] = false;
    return 0;
}

void fake_reset(unsigned short addr)
{
    memset(&fake_chip, 0, sizeof fake_chip);
    fake_chip.addr = addr;
    /* -1 means the chip never fails; devres, the failure script and the lock counters survive this
       reset. */
    fake_chip.fail_after = -1;
    memset(&fake_events, 0, sizeof fake_events);
    memset(&fake_irq, 0, sizeof fake_irq);
    fake_logs = 0;
    fake_last_log[0] = '\0';
    fake_work = NULL;
    system_wq = the_wq = (struct workqueue_struct *)&the_wq;
    bus_log_reset(&port_bus, 0U, 0);
}

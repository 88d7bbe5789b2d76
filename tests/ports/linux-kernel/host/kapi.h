/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A double of the kernel API the kernel port uses, for its host test: the
 * I2C client's SMBus calls on a scripted chip, device-managed resources run
 * back at unbind, sysfs attributes as plain functions, an input device that
 * filters events as the input core does and logs what passes, the matrix
 * keymap, the threaded IRQ and the delayed work run by the test. */
#ifndef KAPI_H
#define KAPI_H

#include <errno.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef int32_t s32;
typedef unsigned short umode_t;

#define PAGE_SIZE                       4096
#define ARRAY_SIZE(a)                   (sizeof(a) / sizeof((a)[0]))
/* Steps back from a member's address by its offset, e.g. to_delayed_work() gets the delayed_work
   from its work member, and the test gets a device_attribute from its attr. */
#define container_of(ptr, type, member) ((type *)(void *)((char *)(ptr)-offsetof(type, member)))
/* Expands to the plain expression: the host build has no concurrent writers to guard against. */
#define READ_ONCE(x)                    (x)
#define GFP_KERNEL                      0
#define MODULE_DESCRIPTION(text)
#define MODULE_AUTHOR(text)
/* Each expands to a global definition, so the text or table the driver passes is still compiled
   and referenced. */
#define MODULE_LICENSE(text)            const char fake_module_license[] = text;
#define MODULE_DEVICE_TABLE(type, name) const void *fake_##type##_table = name;

/* Device-managed resources: each a function run at unbind, the last first. */
struct device {
    void *drvdata;
    const char *name;
    /* An array of keymap_len words, each packed as KEY() packs them. */
    const u32 *keymap; /* the devicetree's linux,keymap, or null */
    unsigned int keymap_len;
    int has_poll_interval; /* the devicetree's poll-interval, when set */
    u32 poll_interval;
};
void *devm_kzalloc(struct device *dev, size_t size, int gfp);
void *devm_kcalloc(struct device *dev, size_t n, size_t size, int gfp);
int devm_add_action_or_reset(struct device *dev, void (*action)(void *), void *arg);
void *dev_get_drvdata(const struct device *dev);
const char *dev_name(const struct device *dev);
int dev_err_probe(const struct device *dev, int err, const char *fmt, ...);
void dev_err_ratelimited(const struct device *dev, const char *fmt, ...);
bool device_property_present(const struct device *dev, const char *name);
int device_property_read_u32(const struct device *dev, const char *name, u32 *val);

/* sysfs */
struct attribute {
    const char *name;
    umode_t mode;
};
struct device_attribute {
    struct attribute attr;
    ssize_t (*show)(struct device *dev, struct device_attribute *attr, char *buf);
    ssize_t (*store)(struct device *dev, struct device_attribute *attr, const char *buf,
                     size_t count);
};
struct attribute_group {
    struct attribute **attrs;
};
/* The attribute's name comes from the token, so n##_show and n##_store must be defined beforehand;
   the write-only form has a null show, for which the test reads an empty string. */
#define DEVICE_ATTR_RW(n) struct device_attribute dev_attr_##n = {{#n, 0644}, n##_show, n##_store}
#define DEVICE_ATTR_WO(n) struct device_attribute dev_attr_##n = {{#n, 0200}, NULL, n##_store}
/* Needs a null-ended n##_attrs array; the test walks n##_groups[0]'s attrs until the null. */
#define ATTRIBUTE_GROUPS(n)                                               \
    static const struct attribute_group n##_group = {.attrs = n##_attrs}; \
    static const struct attribute_group *n##_groups[] = {&n##_group, NULL}
int sysfs_emit(char *buf, const char *fmt, ...);
int kstrtouint(const char *s, unsigned int base, unsigned int *res);
int kstrtou16(const char *s, unsigned int base, u16 *res);
int kstrtobool(const char *s, bool *res);
size_t strscpy(char *dst, const char *src, size_t size);

/* I2C */
struct i2c_client {
    struct device dev;
    unsigned short addr;
    int irq;
};
struct i2c_device_id {
    const char *name;
    unsigned long driver_data;
};
struct of_device_id {
    const char *compatible;
};
struct i2c_driver {
    struct {
        const char *name;
        const struct of_device_id *of_match_table;
        const struct attribute_group **dev_groups;
    } driver;
    /* The test binds by calling this directly with its client; it returns 0 or a negative errno. */
    int (*probe_new)(struct i2c_client *client);
    const struct i2c_device_id *id_table;
};
/* Defines the global the test declares extern, pointing at the driver. */
#define module_i2c_driver(d) struct i2c_driver *fake_i2c_driver = &(d);
void i2c_set_clientdata(struct i2c_client *client, void *data);
s32 i2c_smbus_write_byte(const struct i2c_client *client, u8 value);
s32 i2c_smbus_write_i2c_block_data(const struct i2c_client *client, u8 reg, u8 len, const u8 *buf);
s32 i2c_smbus_read_i2c_block_data(const struct i2c_client *client, u8 reg, u8 len, u8 *buf);

/* Locks and work */
struct mutex {
    int held;
    int ready; /* mutex_init() ran */
};
void mutex_init(struct mutex *lock);
void mutex_lock(struct mutex *lock);
void mutex_unlock(struct mutex *lock);
struct work_struct {
    void (*func)(struct work_struct *work);
};
struct delayed_work {
    struct work_struct work;
    int pending;
    unsigned long delay;
};
struct workqueue_struct;
extern struct workqueue_struct *system_wq;
/* A comma expression: sets the handler and clears pending and delay. */
#define INIT_DELAYED_WORK(w, f) ((w)->work.func = (f), (w)->pending = 0, (w)->delay = 0)
/* A work handler receives the work_struct and recovers its delayed_work through this. */
#define to_delayed_work(w)      container_of(w, struct delayed_work, work)
unsigned long msecs_to_jiffies(unsigned int ms);
bool schedule_delayed_work(struct delayed_work *dw, unsigned long delay);
bool mod_delayed_work(struct workqueue_struct *wq, struct delayed_work *dw, unsigned long delay);
bool cancel_delayed_work(struct delayed_work *dw);
bool cancel_delayed_work_sync(struct delayed_work *dw);

/* Interrupts */
typedef enum { IRQ_NONE, IRQ_HANDLED } irqreturn_t;
typedef irqreturn_t (*irq_handler_t)(int irq, void *arg);
/* The test checks this bit in the flags the driver requests with. */
#define IRQF_ONESHOT 0x2000UL
int devm_request_threaded_irq(struct device *dev, unsigned int irq, irq_handler_t handler,
                              irq_handler_t thread_fn, unsigned long flags, const char *name,
                              void *arg);

/* Input */
#define BUS_I2C 0x18
struct input_id {
    u16 bustype;
};
struct input_dev {
    const char *name;
    struct input_id id;
    struct device dev; /* dev.drvdata: input_set_drvdata() */
    struct device *parent;
    void *keycode;
    unsigned int keycodesize;
    unsigned int keycodemax;
    /* One flag per key code, 0 to KEY_MAX inclusive. */
    bool keybit[KEY_MAX + 1];
    bool key[KEY_MAX + 1];
    unsigned int pending; /* events since the last report */
    void (*poll)(struct input_dev *input);
    unsigned int poll_interval;
    int registered;
};
struct input_dev *devm_input_allocate_device(struct device *dev);
void input_set_drvdata(struct input_dev *input, void *data);
void *input_get_drvdata(struct input_dev *input);
int input_setup_polling(struct input_dev *input, void (*poll)(struct input_dev *input));
void input_set_poll_interval(struct input_dev *input, unsigned int ms);
int input_register_device(struct input_dev *input);
void input_event(struct input_dev *input, unsigned int type, unsigned int code, int value);
/* The double negation folds any nonzero value to 1, e.g. 5 becomes 1, so a repeat (value 2) must
   be sent with input_event() directly. */
static inline void input_report_key(struct input_dev *input, unsigned int code, int value)
{
    input_event(input, EV_KEY, code, !!value);
}
/* Logged by the double as "sync". */
static inline void input_sync(struct input_dev *input)
{
    input_event(input, EV_SYN, SYN_REPORT, 0);
}

/* The matrix keymap: a key's row, column and code in one word. */
#define MATRIX_MAX_ROWS 32
#define MATRIX_MAX_COLS 32
/* Row in bits 24 and up, column in bits 16 and up, each masked to 5 bits, the code in the low 16
   bits; e.g. KEY(0, 5, KEY_ENTER) is 0x0005001C. */
#define KEY(row, col, val)                                                               \
    ((((row) & (MATRIX_MAX_ROWS - 1)) << 24) | (((col) & (MATRIX_MAX_COLS - 1)) << 16) | \
     ((val)&0xffff))
/* E.g. row 1, column 3 with row_shift 4 gives 19. */
#define MATRIX_SCAN_CODE(row, col, row_shift) (((row) << (row_shift)) + (col))
struct matrix_keymap_data {
    const u32 *keymap;
    unsigned int keymap_size;
};
int matrix_keypad_build_keymap(const struct matrix_keymap_data *keymap_data,
                               const char *keymap_name, unsigned int rows, unsigned int cols,
                               unsigned short *keymap, struct input_dev *input);

#endif /* KAPI_H */

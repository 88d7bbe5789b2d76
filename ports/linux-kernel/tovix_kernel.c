// SPDX-License-Identifier: GPL-2.0-only OR MIT
// SPDX-FileCopyrightText: 2026 The tovix authors
/*
 * tovix: the display as sysfs attributes and the keypad as an input device.
 * Every byte on the bus is made by the project's driver (tovix.c); this file
 * is its platform layer and the kernel's side of the chip.
 */
#include <linux/device.h>
#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/input/matrix_keypad.h>
#include <linux/interrupt.h>
#include <linux/kernel.h>
#include <linux/mod_devicetable.h>
#include <linux/module.h>
#include <linux/mutex.h>
#include <linux/property.h>
#include <linux/string.h>
#include <linux/sysfs.h>
#include <linux/workqueue.h>

#include "tovix.h"
#include "tovix_text.h"

#define TOVIX_KEY_REG 0x30
/* Key value v: row v >> 4, column v & 15; the function keys: one row more. */
#define TOVIX_COLS 16
#define TOVIX_ROW_SHIFT 4
#define TOVIX_FUNKEY_ROW 16
#define TOVIX_ROWS (TOVIX_FUNKEY_ROW + 1)
#define TOVIX_FUNKEYS 8
#define TOVIX_POLL_MS 20
#define TOVIX_SCROLL_MS 500
#define TOVIX_MESSAGE_MAX 255

/* A hexadecimal keypad on key values 0 to 15, the function keys F1 to F8. */
static const u32 tovix_default_keys[] = {
	KEY(0, 0, KEY_0),   KEY(0, 1, KEY_1),	KEY(0, 2, KEY_2),
	KEY(0, 3, KEY_3),   KEY(0, 4, KEY_4),	KEY(0, 5, KEY_5),
	KEY(0, 6, KEY_6),   KEY(0, 7, KEY_7),	KEY(0, 8, KEY_8),
	KEY(0, 9, KEY_9),   KEY(0, 10, KEY_A),	KEY(0, 11, KEY_B),
	KEY(0, 12, KEY_C),  KEY(0, 13, KEY_D),	KEY(0, 14, KEY_E),
	KEY(0, 15, KEY_F),  KEY(16, 0, KEY_F1), KEY(16, 1, KEY_F2),
	KEY(16, 2, KEY_F3), KEY(16, 3, KEY_F4), KEY(16, 4, KEY_F5),
	KEY(16, 5, KEY_F6), KEY(16, 6, KEY_F7), KEY(16, 7, KEY_F8),
};

static const struct matrix_keymap_data tovix_default_keymap = {
	.keymap = tovix_default_keys,
	.keymap_size = ARRAY_SIZE(tovix_default_keys),
};

struct tovix {
	struct device *dev;
	struct input_dev *input;
	/* the driver's record, the message, its scrolling, the key state */
	struct mutex lock;
	tovix_dev_t chip;
	struct delayed_work scroll;
	char message[TOVIX_MESSAGE_MAX + 1];
	size_t frame;
	size_t frames;
	unsigned int scroll_step_ms;
	u16 flash_on_ms;
	u16 flash_off_ms;
	u16 flash_mask;
	u16 lit_mask;
	unsigned int held;
	bool event;
	bool have_last;
	u8 last[3];
};

int tovix_plfm_init(tovix_plfm_t *plfm, const tovix_plfm_init_info_t *info,
		    tovix_plfm_int_cb_t handler, void *arg)
{
	plfm->client = info->client;
	plfm->key_reg = info->key_reg;
	plfm->handler = handler;
	plfm->arg = arg;
	return 0;
}

int tovix_plfm_i2c_write(tovix_plfm_t *plfm, u8 reg, const u8 *buf, u8 len)
{
	/* An I2C block cannot be empty; with no data, the register alone. */
	if (!len)
		return i2c_smbus_write_byte(plfm->client, reg);
	return i2c_smbus_write_i2c_block_data(plfm->client, reg, len, buf);
}

int tovix_plfm_deinit(tovix_plfm_t *plfm)
{
	plfm->handler = NULL;
	return 0;
}

/**
 * tovix_kernel_read_keys() - reads the key report, hands it to the driver
 * @plfm: the platform handle
 *
 * Return: 0, or the bus's -errno (-EIO for a short report)
 */
int tovix_kernel_read_keys(struct tovix_kernel_plfm *plfm)
{
	u8 report[TOVIX_KEY_REPORT_LEN];
	int ret;

	ret = i2c_smbus_read_i2c_block_data(plfm->client, plfm->key_reg,
					    sizeof(report), report);
	if (ret < 0)
		return ret;
	if (ret != sizeof(report))
		return -EIO;
	if (plfm->handler)
		plfm->handler(plfm->arg, report);
	return 0;
}

static unsigned int tovix_keycode(struct tovix *t, unsigned int row,
				  unsigned int col)
{
	const unsigned short *map = t->input->keycode;

	return map[MATRIX_SCAN_CODE(row, col, TOVIX_ROW_SHIFT)];
}

/* No event in the report: every key is up. */
static void tovix_release(struct tovix *t)
{
	unsigned int n;

	if (t->held)
		input_report_key(t->input, t->held, 0);
	for (n = 0; n < TOVIX_FUNKEYS; n++)
		input_report_key(t->input,
				 tovix_keycode(t, TOVIX_FUNKEY_ROW, n), 0);
	input_sync(t->input);
	t->held = 0;
	t->have_last = false;
}

/*
 * The driver's key callback. A report stays in the chip's registers until
 * the next, so one that equals the last is the same event, read again.
 */
static void tovix_key(void *arg, u8 key, u8 repeat, u8 funkeys)
{
	struct tovix *t = arg;
	unsigned int code;
	unsigned int n;

	t->event = true;
	if (t->have_last && t->last[0] == key && t->last[1] == repeat &&
	    t->last[2] == funkeys)
		return;
	t->have_last = true;
	t->last[0] = key;
	t->last[1] = repeat;
	t->last[2] = funkeys;
	code = tovix_keycode(t, key >> TOVIX_ROW_SHIFT, key & (TOVIX_COLS - 1));
	if (t->held != code) {
		if (t->held)
			input_report_key(t->input, t->held, 0);
		input_report_key(t->input, code, 1);
		t->held = code;
	}
	/* input_report_key() would make the 2 of a repeat a 1. */
	if (repeat)
		input_event(t->input, EV_KEY, code, 2);
	for (n = 0; n < TOVIX_FUNKEYS; n++)
		input_report_key(t->input,
				 tovix_keycode(t, TOVIX_FUNKEY_ROW, n),
				 TOVIX_FUNKEY_CHECK(funkeys, n));
	input_sync(t->input);
}

static void tovix_read_keys(struct tovix *t)
{
	int ret;

	mutex_lock(&t->lock);
	t->event = false;
	ret = tovix_kernel_read_keys(&t->chip.plfm);
	if (!ret && !t->event)
		tovix_release(t);
	mutex_unlock(&t->lock);
	if (ret)
		dev_err_ratelimited(t->dev, "key report: bus error %d\n", ret);
}

static void tovix_poll(struct input_dev *input)
{
	tovix_read_keys(input_get_drvdata(input));
}

static irqreturn_t tovix_irq(int irq, void *arg)
{
	tovix_read_keys(arg);
	return IRQ_HANDLED;
}

static void tovix_scroll_later(struct tovix *t)
{
	schedule_delayed_work(&t->scroll, msecs_to_jiffies(t->scroll_step_ms));
}

/* A store's result: the bus's error, logged, or the whole write taken. */
static ssize_t tovix_result(struct tovix *t, const char *what, int ret,
			    size_t count)
{
	if (!ret)
		return count;
	dev_err_ratelimited(t->dev, "%s: bus error %d\n", what, ret);
	return ret;
}

/* The next frame of a message longer than the display, at its first position.
 */
static void tovix_scroll(struct work_struct *work)
{
	struct tovix *t =
		container_of(to_delayed_work(work), struct tovix, scroll);
	char frame[TOVIX_TEXT_SIZE];

	mutex_lock(&t->lock);
	if (t->frames > 1) {
		t->frame = (t->frame + 1) % t->frames;
		tovix_text_frame(frame, t->message, TOVIX_DIGIT_NUM, t->frame);
		tovix_result(t, "message",
			     tovix_digitron_disp_str(&t->chip, 0, frame), 0);
		tovix_scroll_later(t);
	}
	mutex_unlock(&t->lock);
}

static ssize_t message_show(struct device *dev, struct device_attribute *attr,
			    char *buf)
{
	struct tovix *t = dev_get_drvdata(dev);
	ssize_t len;

	mutex_lock(&t->lock);
	len = sysfs_emit(buf, "%s\n", t->message);
	mutex_unlock(&t->lock);
	return len;
}

/*
 * A text the chip cannot show whole is refused before anything is sent; one
 * longer than the display scrolls through it, one position a step.
 */
static ssize_t message_store(struct device *dev, struct device_attribute *attr,
			     const char *buf, size_t count)
{
	struct tovix *t = dev_get_drvdata(dev);
	char text[TOVIX_MESSAGE_MAX + 1];
	size_t len = count;
	char frame[TOVIX_TEXT_SIZE];
	int ret;

	if (len && buf[len - 1] == '\n')
		len--;
	if (len > TOVIX_MESSAGE_MAX || memchr(buf, '\0', len))
		return -EINVAL;
	memcpy(text, buf, len);
	text[len] = '\0';
	if (tovix_text_frame(frame, text, TOVIX_DIGIT_NUM, 0))
		return -EINVAL;
	mutex_lock(&t->lock);
	cancel_delayed_work(&t->scroll);
	ret = tovix_digitron_disp_str(&t->chip, 0, frame);
	if (!ret) {
		strscpy(t->message, text, sizeof(t->message));
		t->frame = 0;
		t->frames = tovix_text_frames(text, TOVIX_DIGIT_NUM);
		if (t->frames > 1)
			tovix_scroll_later(t);
	}
	mutex_unlock(&t->lock);
	return tovix_result(t, "message", ret, count);
}
static DEVICE_ATTR_RW(message);

static ssize_t scroll_step_ms_show(struct device *dev,
				   struct device_attribute *attr, char *buf)
{
	struct tovix *t = dev_get_drvdata(dev);

	return sysfs_emit(buf, "%u\n", READ_ONCE(t->scroll_step_ms));
}

static ssize_t scroll_step_ms_store(struct device *dev,
				    struct device_attribute *attr,
				    const char *buf, size_t count)
{
	struct tovix *t = dev_get_drvdata(dev);
	unsigned int ms;

	if (kstrtouint(buf, 0, &ms) || !ms)
		return -EINVAL;
	mutex_lock(&t->lock);
	t->scroll_step_ms = ms;
	if (t->frames > 1)
		mod_delayed_work(system_wq, &t->scroll, msecs_to_jiffies(ms));
	mutex_unlock(&t->lock);
	return count;
}
static DEVICE_ATTR_RW(scroll_step_ms);

static ssize_t flash_time_ms_show(struct device *dev,
				  struct device_attribute *attr, char *buf)
{
	struct tovix *t = dev_get_drvdata(dev);
	ssize_t len;

	mutex_lock(&t->lock);
	len = sysfs_emit(buf, "%u %u\n", t->flash_on_ms, t->flash_off_ms);
	mutex_unlock(&t->lock);
	return len;
}

/* "ON OFF", each in milliseconds: the chip takes the nearest of its times. */
static ssize_t flash_time_ms_store(struct device *dev,
				   struct device_attribute *attr,
				   const char *buf, size_t count)
{
	struct tovix *t = dev_get_drvdata(dev);
	u16 on, off;
	char end;
	int ret;

	if (sscanf(buf, "%hu %hu %c", &on, &off, &end) != 2)
		return -EINVAL;
	mutex_lock(&t->lock);
	ret = tovix_digitron_flash_time_cfg(&t->chip, on, off);
	if (!ret) {
		t->flash_on_ms = on;
		t->flash_off_ms = off;
	}
	mutex_unlock(&t->lock);
	return tovix_result(t, "flash_time_ms", ret, count);
}
static DEVICE_ATTR_RW(flash_time_ms);

static int tovix_parse_mask(const char *buf, u16 *mask)
{
	if (kstrtou16(buf, 0, mask) || *mask > TOVIX_POS_MASK)
		return -EINVAL;
	return 0;
}

static ssize_t flash_mask_show(struct device *dev,
			       struct device_attribute *attr, char *buf)
{
	struct tovix *t = dev_get_drvdata(dev);

	return sysfs_emit(buf, "0x%03x\n", READ_ONCE(t->flash_mask));
}

static ssize_t flash_mask_store(struct device *dev,
				struct device_attribute *attr, const char *buf,
				size_t count)
{
	struct tovix *t = dev_get_drvdata(dev);
	u16 mask;
	int ret;

	if (tovix_parse_mask(buf, &mask))
		return -EINVAL;
	mutex_lock(&t->lock);
	ret = tovix_digitron_flash_ctrl(&t->chip, mask);
	if (!ret)
		t->flash_mask = mask;
	mutex_unlock(&t->lock);
	return tovix_result(t, "flash_mask", ret, count);
}
static DEVICE_ATTR_RW(flash_mask);

static ssize_t lit_mask_show(struct device *dev, struct device_attribute *attr,
			     char *buf)
{
	struct tovix *t = dev_get_drvdata(dev);

	return sysfs_emit(buf, "0x%03x\n", READ_ONCE(t->lit_mask));
}

static ssize_t lit_mask_store(struct device *dev, struct device_attribute *attr,
			      const char *buf, size_t count)
{
	struct tovix *t = dev_get_drvdata(dev);
	u16 mask;
	int ret;

	if (tovix_parse_mask(buf, &mask))
		return -EINVAL;
	mutex_lock(&t->lock);
	ret = tovix_digitron_disp_ctrl(&t->chip, mask);
	if (!ret)
		t->lit_mask = mask;
	mutex_unlock(&t->lock);
	return tovix_result(t, "lit_mask", ret, count);
}
static DEVICE_ATTR_RW(lit_mask);

/* reset and test: a write of 1 sends the command. */
static ssize_t tovix_command(struct device *dev, const char *buf, size_t count,
			     int (*command)(tovix_dev_t *chip),
			     const char *what)
{
	struct tovix *t = dev_get_drvdata(dev);
	bool on;
	int ret;

	if (kstrtobool(buf, &on) || !on)
		return -EINVAL;
	mutex_lock(&t->lock);
	ret = command(&t->chip);
	mutex_unlock(&t->lock);
	return tovix_result(t, what, ret, count);
}

static ssize_t reset_store(struct device *dev, struct device_attribute *attr,
			   const char *buf, size_t count)
{
	return tovix_command(dev, buf, count, tovix_digitron_disp_reset,
			     "reset");
}
static DEVICE_ATTR_WO(reset);

static ssize_t test_store(struct device *dev, struct device_attribute *attr,
			  const char *buf, size_t count)
{
	return tovix_command(dev, buf, count, tovix_digitron_disp_test, "test");
}
static DEVICE_ATTR_WO(test);

static struct attribute *tovix_attrs[] = {
	&dev_attr_message.attr,	      &dev_attr_scroll_step_ms.attr,
	&dev_attr_flash_time_ms.attr, &dev_attr_flash_mask.attr,
	&dev_attr_lit_mask.attr,      &dev_attr_reset.attr,
	&dev_attr_test.attr,	      NULL,
};
ATTRIBUTE_GROUPS(tovix);

static void tovix_stop(void *arg)
{
	struct tovix *t = arg;

	cancel_delayed_work_sync(&t->scroll);
	tovix_deinit(&t->chip);
}

static int tovix_keypad(struct tovix *t, int irq)
{
	const struct matrix_keymap_data *keymap = &tovix_default_keymap;
	u32 poll_ms = TOVIX_POLL_MS;
	int ret;

	t->input = devm_input_allocate_device(t->dev);
	if (!t->input)
		return -ENOMEM;
	t->input->name = "tovix keypad";
	t->input->id.bustype = BUS_I2C;
	input_set_drvdata(t->input, t);
	if (device_property_present(t->dev, "linux,keymap"))
		keymap = NULL;
	ret = matrix_keypad_build_keymap(keymap, "linux,keymap", TOVIX_ROWS,
					 TOVIX_COLS, NULL, t->input);
	if (ret)
		return dev_err_probe(t->dev, ret, "bad keymap\n");
	if (irq <= 0) {
		ret = input_setup_polling(t->input, tovix_poll);
		if (ret)
			return ret;
		device_property_read_u32(t->dev, "poll-interval", &poll_ms);
		input_set_poll_interval(t->input, poll_ms);
	}
	ret = input_register_device(t->input);
	if (ret || irq <= 0)
		return ret;
	/* After the input device, so that the handler is gone before it. */
	return devm_request_threaded_irq(t->dev, irq, NULL, tovix_irq,
					 IRQF_ONESHOT, dev_name(t->dev), t);
}

static int tovix_probe(struct i2c_client *client)
{
	struct tovix_kernel_info info = { client, TOVIX_KEY_REG };
	struct tovix *t;
	u8 none = 0;
	int ret;

	t = devm_kzalloc(&client->dev, sizeof(*t), GFP_KERNEL);
	if (!t)
		return -ENOMEM;
	t->dev = &client->dev;
	t->scroll_step_ms = TOVIX_SCROLL_MS;
	t->lit_mask = TOVIX_POS_MASK;
	mutex_init(&t->lock);
	INIT_DELAYED_WORK(&t->scroll, tovix_scroll);
	if (!tovix_init(&t->chip, &info))
		return -ENODEV;
	ret = devm_add_action_or_reset(t->dev, tovix_stop, t);
	if (ret)
		return ret;
	tovix_key_cb_set(&t->chip, tovix_key, t);
	/* Whatever answers its address takes a write of no data. */
	ret = tovix_digitron_dispbuf_set(&t->chip, 0, &none, 0);
	if (ret)
		return dev_err_probe(t->dev, ret, "no chip answers at 0x%02x\n",
				     client->addr);
	i2c_set_clientdata(client, t);
	return tovix_keypad(t, client->irq);
}

static const struct i2c_device_id tovix_ids[] = { { "tovix", 0 }, {} };
MODULE_DEVICE_TABLE(i2c, tovix_ids);

static const struct of_device_id tovix_of_ids[] = {
	{ .compatible = "tovix,tovix" }, {}
};
MODULE_DEVICE_TABLE(of, tovix_of_ids);

static struct i2c_driver tovix_driver = {
	.driver = {
		.name = "tovix",
		.of_match_table = tovix_of_ids,
		.dev_groups = tovix_groups,
	},
	.probe_new = tovix_probe,
	.id_table = tovix_ids,
};
module_i2c_driver(tovix_driver);

MODULE_DESCRIPTION("tovix 12-digit display and keypad controller");
MODULE_AUTHOR("The tovix authors");
MODULE_LICENSE("Dual MIT/GPL");

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* What the host test sets and reads of the kernel API's double. */
#ifndef FAKE_KERNEL_H
#define FAKE_KERNEL_H

#include "kapi.h"

/* The chip at one address: each write goes to port_record() (port_check.h);
 * from the transfer numbered fail_after on (0 the first; -1 never), each
 * transfer returns error; reads get report_len bytes of report. */
struct fake_chip {
    unsigned short addr;
    int fail_after;
    int error;
    int transfers;
    u8 report[4];
    u8 report_len;
    u8 read_reg;
    int reads;
};
extern struct fake_chip fake_chip;

/* Each event that reached a reader: "key CODE VALUE" or "sync". */
#define FAKE_EVENTS_MAX 32
struct fake_input_log {
    int count;
    int unregistered; /* events sent to a device that was not registered */
    char line[FAKE_EVENTS_MAX][24];
};
extern struct fake_input_log fake_events;
extern struct input_dev *fake_input; /* the last input device allocated, while it exists */

/* The threaded IRQ requested: its handlers, flags and argument; error makes the request fail. */
struct fake_irq {
    int error;
    unsigned int irq;
    irq_handler_t primary;
    irq_handler_t thread;
    unsigned long flags;
    void *arg;
};
extern struct fake_irq fake_irq;

/* The kernel call named here fails, once (an allocation with ENOMEM, the others with
 * fake_fail_errno). */
extern const char *fake_fail_call;
extern int fake_fail_errno;

extern int fake_logs;                  /* error messages logged */
extern char fake_last_log[160];        /* the last of them */
extern int fake_locks_held;            /* locks taken and not yet released */
extern int fake_lock_errors;           /* a lock taken twice or released unheld, a foreign queue */
extern struct delayed_work *fake_work; /* the delayed work last scheduled, until cancelled _sync */

/** A chip at addr, nothing failing, no report; every log empty. */
void fake_reset(unsigned short addr);
/** Runs the scheduled delayed work, if pending; 1 when it ran. */
int fake_run_work(void);
/** Unbinds: runs every device-managed resource's release, the last first. */
void fake_unbind(void);

#endif /* FAKE_KERNEL_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A bench for the chip: runs an ATmega328P program on simavr at 16 MHz and
 * answers on its TWI bus as one or more chips, each with a register file, a
 * queue of key reports and an INT line on port D.
 *
 * It prints one line per bus transaction, in order with the program's serial
 * output and the INT line's changes:
 *   S 48 07 2a 05 P          START, address+W, the bytes, STOP
 *   S 48 30 Sr 49 01 0d 02 cc P   a register, a repeated START and four reads
 *   S 4a N P                 an address no chip acknowledged (N: NACK)
 *   INT 24 low               chip 0x24 pulls its INT line low
 *   key 33 13 2 cc           a line the program wrote on its serial port
 *
 * Options:
 *   --chip ADDR:PIN:REG   a chip at 7-bit ADDR, INT on port D pin PIN, key report at REG
 *   --report ADDR:B0,B1,B2,B3   queue a key report for chip ADDR (INT goes low)
 *   --nack-addr ADDR:T    NACK chip ADDR's address in its T-th transaction
 *   --nack-data ADDR:T:K  NACK the K-th byte (the register is the first) of its T-th
 *   --nack-read ADDR:T    NACK the address after the repeated START of its T-th
 *   --cycles N            stop after N cycles if the program has not ended
 *
 * Exit status: 0 when the program ended (or ran its cycles) with no
 * transaction left open, 1 otherwise, 2 for a bad command line.
 *
 * This bench links libsimavr (GPL-3.0): it is a test tool, never shipped. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "avr_ioport.h"
#include "avr_twi.h"
#include "avr_uart.h"
#include "sim_avr.h"
#include "sim_elf.h"
#include "tovix.h"

#define MAX_CHIPS       4
#define MAX_REPORTS     8
#define REPORT_LEN      TOVIX_KEY_REPORT_LEN
#define PIND_ADDR       0x29 /* PIND in the ATmega328P's data space */
#define TWSR_ADDR       0xB9 /* TWSR, status in bits 7..3 */
#define TW_MT_SLA_ACK   0x18
#define TW_MT_SLA_NACK  0x20
#define TW_MT_DATA_ACK  0x28
#define TW_MT_DATA_NACK 0x30

typedef struct {
    uint8_t addr;
    uint8_t int_pin;
    uint8_t key_reg;
    uint8_t regs[256];
    uint8_t ptr; /* register pointer, set by a write's first byte */
    uint8_t reports[MAX_REPORTS][REPORT_LEN];
    int queued;                       /* reports waiting, the first at reports[0] */
    int transactions;                 /* started so far, from 1 */
    int nack_addr_at;                 /* transaction whose address is refused */
    int nack_data_at, nack_data_byte; /* transaction and byte that are refused */
    int nack_read_at;                 /* transaction whose repeated START is refused */
    avr_irq_t *int_irq;
} chip_t;

typedef struct {
    avr_t *avr;
    avr_irq_t *irq; /* the bench's end of the bus */
    chip_t chips[MAX_CHIPS];
    int n_chips;
    chip_t *cur;     /* the chip of the open transaction, or NULL */
    int open;        /* a START without its STOP */
    int reading;     /* address+R was acknowledged */
    int nbytes;      /* bytes written in this transaction */
    int read_report; /* this transaction read the report register */
    int addr_status; /* an address+W went out: its status is still to come */
    char line[256];  /* the transaction being logged */
    char uart[256];  /* the serial line being received */
    size_t uart_len;
} bench_t;

static void log_add(bench_t *b, const char *text)
{
    size_t len = strlen(b->line);

    snprintf(b->line + len, sizeof b->line - len, "%s%s", len ? " " : "", text);
}

static void log_byte(bench_t *b, uint8_t byte, const char *suffix)
{
    char s[8];

    snprintf(s, sizeof s, "%02x%s", byte, suffix);
    log_add(b, s);
}

static chip_t *find_chip(bench_t *b, uint8_t addr)
{
    int i;

    for (i = 0; i < b->n_chips; i++) {
        if (b->chips[i].addr == addr) {
            return &b->chips[i];
        }
    }
    return NULL;
}

static void set_int(chip_t *c)
{
    int low = c->queued > 0;

    avr_raise_irq(c->int_irq, low ? 0 : 1);
    printf("INT %02x %s\n", c->addr, low ? "low" : "high");
}

static void end_transaction(bench_t *b)
{
    chip_t *c = b->cur;

    log_add(b, "P");
    printf("%s\n", b->line);
    b->line[0] = '\0';
    b->open = 0;
    b->cur = NULL;
    /* A report read releases it; INT follows the queue. */
    if (c != NULL && b->read_report && c->queued > 0) {
        c->queued--;
        memmove(c->reports[0], c->reports[1], (size_t)c->queued * REPORT_LEN);
        set_int(c);
    }
}

static void ack(bench_t *b, uint8_t addr)
{
    avr_raise_irq(b->irq + TWI_IRQ_INPUT, avr_twi_irq_msg(TWI_COND_ACK, addr, 1));
}

static void twi_hook(struct avr_irq_t *irq, uint32_t value, void *param)
{
    bench_t *b = param;
    avr_twi_msg_irq_t v;

    (void)irq;
    v.u.v = value;
    if (v.u.twi.msg & TWI_COND_STOP) {
        if (b->open) {
            end_transaction(b);
        }
    }
    if (v.u.twi.msg & TWI_COND_START) {
        uint8_t addr8 = v.u.twi.addr;
        chip_t *c = find_chip(b, (uint8_t)(addr8 >> 1));
        int repeated = b->open;
        char s[8];

        snprintf(s, sizeof s, "%s %02x", repeated ? "Sr" : "S", addr8);
        if (!repeated) {
            b->nbytes = 0;
            b->read_report = 0;
            if (c != NULL) {
                c->transactions++;
            }
        }
        log_add(b, s);
        b->open = 1;
        b->cur = c;
        b->reading = 0;
        b->addr_status = (addr8 & 1) == 0;
        if (c == NULL || (!repeated && c->transactions == c->nack_addr_at) ||
            (repeated && c->transactions == c->nack_read_at)) {
            log_add(b, "N");
            avr_raise_irq(b->irq + TWI_IRQ_INPUT, avr_twi_irq_msg(TWI_COND_ACK, addr8, 0));
            return;
        }
        b->reading = addr8 & 1;
        ack(b, addr8);
        return;
    }
    if (v.u.twi.msg & TWI_COND_WRITE) {
        chip_t *c = b->cur;
        uint8_t byte = v.u.twi.data;

        if (c == NULL) {
            log_byte(b, byte, "?");
            return;
        }
        b->nbytes++;
        if (c->transactions == c->nack_data_at && b->nbytes == c->nack_data_byte) {
            log_byte(b, byte, "N");
            avr_raise_irq(b->irq + TWI_IRQ_INPUT, avr_twi_irq_msg(TWI_COND_ACK, v.u.twi.addr, 0));
            return;
        }
        log_byte(b, byte, "");
        if (b->nbytes == 1) {
            c->ptr = byte;
        } else {
            c->regs[c->ptr++] = byte;
        }
        ack(b, v.u.twi.addr);
        return;
    }
    if (v.u.twi.msg & TWI_COND_READ) {
        chip_t *c = b->cur;
        uint8_t byte = 0xFF;

        if (c != NULL && b->reading) {
            unsigned off = (uint8_t)(c->ptr - c->key_reg);

            if (off < REPORT_LEN) {
                byte = c->queued > 0 ? c->reports[0][off] : 0U;
                b->read_report = 1;
            } else {
                byte = c->regs[c->ptr];
            }
            c->ptr++;
        }
        log_byte(b, byte, "");
        avr_raise_irq(b->irq + TWI_IRQ_INPUT, avr_twi_irq_msg(TWI_COND_READ, v.u.twi.addr, byte));
    }
}

static void uart_hook(struct avr_irq_t *irq, uint32_t value, void *param)
{
    bench_t *b = param;

    (void)irq;
    if (value == '\n' || b->uart_len == sizeof b->uart - 1) {
        b->uart[b->uart_len] = '\0';
        printf("%s\n", b->uart);
        b->uart_len = 0;
    } else if (value != '\r') {
        b->uart[b->uart_len++] = (char)value;
    }
}

/* simavr's own messages: errors only, and on standard error, apart from the log. */
static void quiet_logger(avr_t *avr, const int level, const char *format, va_list ap)
{
    (void)avr;
    if (level <= LOG_ERROR) {
        vfprintf(stderr, format, ap);
    }
}

static unsigned long parse(const char *s, char **end)
{
    return strtoul(s, end, 0);
}

static int parse_options(bench_t *b, int argc, char **argv, const char **elf, unsigned long *cycles)
{
    int i;

    for (i = 1; i < argc; i++) {
        char *p;
        chip_t *c;

        if (strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            *cycles = strtoul(argv[++i], NULL, 0);
        } else if (strcmp(argv[i], "--chip") == 0 && i + 1 < argc && b->n_chips < MAX_CHIPS) {
            c = &b->chips[b->n_chips++];
            c->addr = (uint8_t)parse(argv[++i], &p);
            c->int_pin = (uint8_t)parse(p + (*p == ':'), &p);
            c->key_reg = (uint8_t)parse(p + (*p == ':'), &p);
        } else if ((strcmp(argv[i], "--report") == 0 || strncmp(argv[i], "--nack-", 7) == 0) &&
                   i + 1 < argc) {
            /* ADDR:, then the option's own numbers */
            const char *opt = argv[i];

            c = find_chip(b, (uint8_t)parse(argv[++i], &p));
            if (c == NULL || *p != ':') {
                return 0;
            }
            if (strcmp(opt, "--report") == 0 && c->queued < MAX_REPORTS) {
                for (unsigned k = 0; k < REPORT_LEN; k++) {
                    c->reports[c->queued][k] = (uint8_t)parse(p + 1, &p);
                }
                c->queued++;
            } else if (strcmp(opt, "--nack-addr") == 0) {
                c->nack_addr_at = (int)parse(p + 1, &p);
            } else if (strcmp(opt, "--nack-read") == 0) {
                c->nack_read_at = (int)parse(p + 1, &p);
            } else if (strcmp(opt, "--nack-data") == 0) {
                c->nack_data_at = (int)parse(p + 1, &p);
                c->nack_data_byte = (int)parse(p + 1, &p);
            } else {
                return 0;
            }
        } else if (argv[i][0] != '-' && *elf == NULL) {
            *elf = argv[i];
        } else {
            return 0;
        }
    }
    return *elf != NULL && b->n_chips > 0;
}

/* simavr 1.6 reports the address phase of a write with the data phase's
 * status codes: 0x28 for an acknowledged address, 0x30 for a refused one,
 * where the ATmega328P gives 0x18 and 0x20. The bench puts the datasheet's
 * code in TWSR as it appears, before the program's TWI interrupt reads it, so
 * the program sees a refused address as the hardware reports it. */
static void fix_address_status(bench_t *b)
{
    uint8_t *twsr = &b->avr->data[TWSR_ADDR];
    uint8_t status = (uint8_t)(*twsr & 0xF8U);

    if (!b->addr_status || (status != TW_MT_DATA_ACK && status != TW_MT_DATA_NACK)) {
        return;
    }
    *twsr =
        (uint8_t)((*twsr & 0x07U) | (status == TW_MT_DATA_ACK ? TW_MT_SLA_ACK : TW_MT_SLA_NACK));
    b->addr_status = 0;
}

int main(int argc, char **argv)
{
    static const char *names[TWI_IRQ_COUNT] = {"bench.twi.in", "bench.twi.out", "bench.twi.status"};
    static bench_t b;
    const char *elf = NULL;
    unsigned long cycles = 200000000UL; /* 12.5 s of the Uno's time */
    elf_firmware_t fw;
    uint32_t flags = 0;
    int state;
    int i;

    if (!parse_options(&b, argc, argv, &elf, &cycles)) {
        fprintf(stderr,
                "usage: tovix_bench --chip ADDR:PIN:REG [--report ADDR:B0,B1,B2,B3] "
                "[--nack-addr ADDR:T] [--nack-data ADDR:T:K] [--nack-read ADDR:T] [--cycles N] "
                "PROGRAM.elf\n");
        return 2;
    }
    avr_global_logger_set(quiet_logger);
    memset(&fw, 0, sizeof fw);
    if (elf_read_firmware(elf, &fw) != 0) {
        fprintf(stderr, "%s: cannot read\n", elf);
        return 2;
    }
    b.avr = avr_make_mcu_by_name("atmega328p");
    if (b.avr == NULL) {
        return 2;
    }
    avr_init(b.avr);
    fw.frequency = 16000000UL;
    avr_load_firmware(b.avr, &fw);
    b.avr->log = 0;

    /* The serial port: lines to our log, not simavr's console. */
    avr_ioctl(b.avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~(uint32_t)AVR_UART_FLAG_STDIO;
    avr_ioctl(b.avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(b.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            uart_hook, &b);

    b.irq = avr_alloc_irq(&b.avr->irq_pool, 0, TWI_IRQ_COUNT, names);
    avr_connect_irq(b.irq + TWI_IRQ_INPUT,
                    avr_io_getirq(b.avr, AVR_IOCTL_TWI_GETIRQ(0), TWI_IRQ_INPUT));
    avr_irq_register_notify(avr_io_getirq(b.avr, AVR_IOCTL_TWI_GETIRQ(0), TWI_IRQ_OUTPUT), twi_hook,
                            &b);

    for (i = 0; i < b.n_chips; i++) {
        b.chips[i].int_irq = avr_io_getirq(b.avr, AVR_IOCTL_IOPORT_GETIRQ('D'), b.chips[i].int_pin);
        set_int(&b.chips[i]);
    }

    do {
        state = avr_run(b.avr);
        fix_address_status(&b);
        /* An INT line held low wins over the pin's pull-up, whatever the
         * program writes to PORTD. */
        for (i = 0; i < b.n_chips; i++) {
            chip_t *c = &b.chips[i];
            int level = c->queued > 0 ? 0 : 1;

            if (((b.avr->data[PIND_ADDR] >> c->int_pin) & 1) != level) {
                avr_raise_irq(c->int_irq, (uint32_t)level);
            }
        }
    } while (state != cpu_Done && state != cpu_Crashed && b.avr->cycle < cycles);
    fflush(stdout);
    if (b.uart_len > 0) {
        b.uart[b.uart_len] = '\0';
        printf("%s\n", b.uart);
    }
    if (state == cpu_Crashed) {
        printf("CRASHED at cycle %llu\n", (unsigned long long)b.avr->cycle);
        return 1;
    }
    if (b.open) {
        printf("%s\nOPEN TRANSACTION at the end\n", b.line);
        return 1;
    }
    printf("%s after %llu cycles\n", state == cpu_Done ? "ended" : "stopped",
           (unsigned long long)b.avr->cycle);
    return 0;
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The test's handle on the HAL double: what each call returns and leaves in
 * the handle, what the INT pin reads, and a record of every call. Every
 * complete register write also goes to fake_on_write, when set. */
#ifndef FAKE_HAL_H
#define FAKE_HAL_H
#include "main.h"

enum fake_fn { MEM_WRITE = 1, MEM_READ, MASTER_TRANSMIT, OTHER };

typedef struct {
    enum fake_fn fn;
    I2C_HandleTypeDef *hi2c;
    uint16_t dev_address, mem_address, mem_add_size, size;
    uint8_t data[16];
    uint32_t timeout;
} fake_call_t;

typedef struct {
    HAL_StatusTypeDef status; /* what the transfer returns */
    uint32_t error;           /* ErrorCode it leaves */
    uint16_t sent;            /* bytes loaded before a failure: XferCount is Size - sent */
    uint8_t report[4];        /* what a read returns */
    GPIO_PinState level;      /* of the INT pin */
    fake_call_t call[4];
    int calls;
    unsigned pin_reads;
    GPIO_TypeDef *read_port;
    uint16_t read_pin;
} fake_hal_t;

extern fake_hal_t fake;
extern void (*fake_on_write)(uint8_t reg, const uint8_t *data, uint8_t len);

/* Clears the record; every call succeeds, the INT pin reads high. */
void fake_reset(void);
#endif

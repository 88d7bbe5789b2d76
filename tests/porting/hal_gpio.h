/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The generic HAL's key line: an interrupt routine with its argument. */
#ifndef HAL_GPIO_H
#define HAL_GPIO_H

void hal_gpio_irq_enable(void (*isr)(void *arg), void *arg);
void hal_gpio_irq_disable(void);

#endif /* HAL_GPIO_H */

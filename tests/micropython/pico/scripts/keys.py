# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Key reports: the bench queues one and pulls INT low ("! report"); the
# script reads it each way the module offers and marks what it got ("! key").
import asyncio
import tovix


def show(how, event):
    if event is None:
        raise AssertionError(how + ": no key event")
    sync("key", how, event.key, event.repeat, event.function_key_bits,
         *sorted(event.function_keys))


chip = tovix.Chip(bus(), address=0x24)
int_pin = Pin(6, Pin.IN, Pin.PULL_UP)

# By interrupt: the falling edge schedules the read; the callback gets it.
got = []
chip.on_key(got.append, int_pin)
time.sleep_ms(20)  # INT high: nothing read
sync("report", "01", "15", "03", "7f")
start = time.ticks_ms()
while not got and time.ticks_diff(time.ticks_ms(), start) < 500:
    time.sleep_ms(1)
show("on_key", got[0] if got else None)
sync("report", "01", "2a", "00", "f6")
start = time.ticks_ms()
while len(got) < 2 and time.ticks_diff(time.ticks_ms(), start) < 500:
    time.sleep_ms(1)
show("on_key", got[1] if len(got) > 1 else None)
chip.close()

# Polled, with the INT pin read first, and without it.
chip = tovix.Chip(bus(), address=0x24, int_pin=int_pin)
if chip.read_key() is not None:
    raise AssertionError("read_key: an event while INT was high")
sync("idle")
sync("report", "01", "07", "00", "ff")
show("read_key", chip.read_key())
chip = tovix.Chip(bus(), address=0x24)
sync("report", "01", "08", "02", "fe")
show("keys", next(iter(chip.keys(timeout=0.5, count=1)), None))


async def first():
    async for event in chip.keys_async(timeout=0.5, count=1):
        return event


sync("report", "01", "09", "05", "7e")
show("keys_async", asyncio.run(first()))

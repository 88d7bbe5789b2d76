# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Keys on MicroPython's machine.I2C: polled, as an iterator (its waits timed
on wrapping ticks and on a port's monotonic_ns alone), in asyncio, and on the
INT pin, where the interrupt only schedules the read."""
import array
import asyncio
import sys
import time
import unittest

import micropython

import held
import machine
import tovix

EVENT = bytes((0x01, 13, 2, 0xCC))  # key 13, repeat 2, function keys 0, 1, 4, 5 active
KEY = tovix.KeyEvent(13, 2, 0xCC, frozenset((0, 1, 4, 5)))
NONE = bytes(4)
# The function-key byte of a report: a clear bit is a key held.
FUNCTION_KEYS = ((0xFF, ()), (0x7F, (7,)), (0xFE, (0,)), (0x00, range(8)), (0x5A, (0, 2, 5, 7)))


async def collect(events):
    # MicroPython has no async comprehensions.
    out = []
    async for event in events:
        out.append(event)
    return out


def chip_on(reports=(), module=tovix, **kwargs):
    i2c = machine.I2C(0)
    i2c.reports = list(reports)
    return module.Chip(i2c, 0x24, **kwargs), i2c


class Clock:
    """A port's time module without ticks, whose sleep() only moves the clock,
    each wait kept in ``slept``."""

    def __init__(self, ms):
        self.ns = ms * 1000000 + 123456  # not on a millisecond
        self.slept = []

    def sleep(self, seconds):
        self.slept.append(seconds)
        if len(self.slept) > 50:
            raise AssertionError("the watch does not end: %r" % self.slept[:6])
        self.ns += round(seconds * 1000000000)


class Monotonic(Clock):
    """CircuitPython's: monotonic_ns()."""

    def monotonic_ns(self):
        return self.ns


class Seconds(Clock):
    """A CircuitPython build without long ints: monotonic() alone, seconds as
    a float."""

    def monotonic(self):
        return self.ns / 1000000000


class Ticks(Monotonic):
    """MicroPython's ticks, which wrap at PERIOD."""

    PERIOD = 1 << 30

    def ticks_ms(self):
        return self.ns // 1000000 % self.PERIOD

    def ticks_add(self, a, b):
        return (a + b) % self.PERIOD

    def ticks_diff(self, a, b):
        half = self.PERIOD // 2
        return (a - b + half) % self.PERIOD - half


def module_on(clock):
    # A copy of the module, imported with the clock as its time module; the
    # module the other tests use stays in place.
    real, real_time = sys.modules.pop("tovix"), sys.modules.get("time")
    sys.modules["time"] = clock
    try:
        return __import__("tovix")
    finally:
        sys.modules["tovix"] = real
        if real_time is None:
            del sys.modules["time"]
        else:
            sys.modules["time"] = real_time


class Polled(unittest.TestCase):
    def test_a_report_is_read_from_the_key_register(self):
        for kwargs, register in (({}, 0), ({"key_register": 0x30}, 0x30)):
            chip, i2c = chip_on([EVENT, bytes((0x00, 13, 2, 0xCC)), bytes((0xFE, 1, 1, 1))], **kwargs)
            self.assertEqual(chip.read_key(), KEY)
            # Only the status byte's event bit makes an event.
            self.assertIsNone(chip.read_key())
            self.assertIsNone(chip.read_key())
            self.assertEqual(i2c.reads, [(0x24, register, 4)] * 3)

    def test_a_high_int_pin_is_no_report_and_no_transfer(self):
        pin = machine.Pin(6)
        chip, i2c = chip_on([EVENT], int_pin=pin)
        self.assertIsNone(chip.read_key())
        self.assertEqual((i2c.reads, pin.values), ([], 1))
        pin.value(0)
        self.assertEqual(chip.read_key(), KEY)
        self.assertEqual(len(i2c.reads), 1)

    def test_function_keys_are_the_clear_bits(self):
        chip, _ = chip_on([bytes((0x01, 5, 0, bits)) for bits, _ in FUNCTION_KEYS])
        for bits, active in FUNCTION_KEYS:
            with self.subTest(bits=bits):
                self.assertEqual(chip.read_key(), tovix.KeyEvent(5, 0, bits, frozenset(active)))

    def test_a_failed_read_is_a_bus_error(self):
        chip, i2c = chip_on()
        i2c.read_errno = 110
        with self.assertRaises(tovix.BusError) as raised:
            chip.read_key()
        self.assertEqual((raised.exception.errno, raised.exception.address), (110, 0x24))


class Iterated(unittest.TestCase):
    def test_count_stops_at_the_events_asked_for(self):
        chip, i2c = chip_on([NONE, EVENT, NONE, EVENT, EVENT])
        self.assertEqual(list(chip.keys(timeout=5, count=2, interval=0.001)), [KEY, KEY])
        self.assertEqual(len(i2c.reads), 4)  # the last report is left unread

    def test_timeout_ends_a_watch_without_events(self):
        chip, i2c = chip_on()
        start = time.ticks_ms()
        self.assertEqual(list(chip.keys(timeout=0.1, interval=0.02)), [])
        took = time.ticks_diff(time.ticks_ms(), start)
        self.assertTrue(100 <= took < 2000, took)
        # A read every interval: no busy loop, and no read after the time is up.
        self.assertTrue(2 <= len(i2c.reads) <= 7, len(i2c.reads))

    def test_waits_and_their_end_on_either_clock(self):
        # A watch with an empty report each time; the clock moves only when
        # the module sleeps.
        for name, clock in (("monotonic_ns", Monotonic(7000000)), ("monotonic", Seconds(7000000)),
                            ("ticks across their wrap", Ticks(Ticks.PERIOD - 50))):
            module = module_on(clock)
            start = clock.ns
            for kwargs, slept in (
                    ({"timeout": 1, "interval": 0.3}, [0.3, 0.3, 0.3, 0.1]),  # the last wait cut to the time left
                    ({"timeout": 0.1, "interval": 0.033}, [0.033] * 3 + [0.001]),  # 1 ms left is still a wait
                    ({"timeout": 3600, "interval": 900}, [900] * 4),  # no drift in an hour
                    ({"interval": 0.25, "count": 1}, [0.25] * 6)):  # no timeout: the event after 6 waits
                with self.subTest(clock=name, **kwargs):
                    clock.ns = start
                    clock.slept = []
                    reports = [NONE] * 6 + [EVENT] if "count" in kwargs else []
                    chip, i2c = chip_on(reports, module)
                    events = list(chip.keys(**kwargs))
                    self.assertEqual(clock.slept, slept)
                    self.assertEqual(events, [KEY] if reports else [])
                    # A read before each wait and one after the last.
                    self.assertEqual(len(i2c.reads), len(slept) + 1)

    def test_limits_are_checked(self):
        chip, i2c = chip_on()
        for kwargs, message in (({"timeout": 0}, "timeout 0: must be more than 0 (or None)"),
                                ({"count": 0}, "count 0: must be 1 or more (or None)"),
                                ({"interval": 0}, "interval 0: must be more than 0")):
            with self.subTest(kwargs=kwargs):
                with self.assertRaises(ValueError) as raised:
                    next(chip.keys(**kwargs))
                self.assertEqual(str(raised.exception), message)
        self.assertEqual(i2c.reads, [])


class InAsyncio(unittest.TestCase):
    def test_events_come_while_the_loop_goes_on(self):
        chip, i2c = chip_on([NONE, NONE, EVENT])
        ticks = []

        async def other():
            while True:
                ticks.append(1)
                await asyncio.sleep(0.005)

        async def watch():
            task = asyncio.create_task(other())
            events = await collect(chip.keys_async(timeout=5, count=1, interval=0.02))
            task.cancel()
            return events

        self.assertEqual(asyncio.run(watch()), [KEY])
        self.assertEqual(len(i2c.reads), 3)
        self.assertTrue(len(ticks) >= 3, len(ticks))  # the other task ran during the waits

    def test_timeout_without_events(self):
        chip, i2c = chip_on()

        async def watch():
            return await collect(chip.keys_async(timeout=0.05))

        self.assertEqual(asyncio.run(watch()), [])
        self.assertTrue(len(i2c.reads) >= 2, len(i2c.reads))

    def test_count_without_a_timeout(self):
        chip, i2c = chip_on([NONE, EVENT, EVENT, EVENT])

        async def watch():
            return await collect(chip.keys_async(count=2, interval=0.001))

        self.assertEqual(asyncio.run(watch()), [KEY, KEY])
        self.assertEqual(len(i2c.reads), 3)

    def test_limits_are_checked(self):
        chip, _ = chip_on()

        async def watch():
            return await collect(chip.keys_async(count=0))

        with self.assertRaises(ValueError):
            asyncio.run(watch())


class SoftPin(machine.Pin):
    """A pin of a port without hard interrupts: its irq() takes no hard."""

    def irq(self, handler=None, trigger=machine.Pin.IRQ_FALLING | machine.Pin.IRQ_RISING):
        machine.Pin.irq(self, handler, trigger)


class OnTheIntPin(held.HeldSchedule):
    def armed(self, reports):
        chip, i2c = chip_on(reports)
        pin = machine.Pin(6)
        got = []
        chip.on_key(got.append, pin)
        self.assertEqual((pin.trigger, pin.hard), (machine.Pin.IRQ_FALLING, True))
        return chip, i2c, pin, got

    def test_the_interrupt_only_schedules_the_read(self):
        chip, i2c, pin, got = self.armed([EVENT])
        tovix._schedule = self.hold
        # Under a locked heap: an allocation in the handler would fail, and the
        # read would not be scheduled.
        micropython.heap_lock()
        try:
            pin.fall()
        finally:
            micropython.heap_unlock()
        self.assertEqual((i2c.reads, i2c.log, got), ([], [], []))
        function, arg = self.scheduled
        self.assertTrue(function is not None, "nothing was scheduled")
        function(arg)
        self.assertEqual(got, [KEY])
        self.assertEqual(i2c.reads, [(0x24, 0, 4)])

    def test_the_scheduled_read_reaches_the_callback(self):
        chip, i2c, pin, got = self.armed([EVENT])
        pin.fall()
        for _ in range(200):
            if got:
                break
            time.sleep_ms(1)
        self.assertEqual(got, [KEY])

    def test_a_report_without_an_event_calls_nothing(self):
        chip, i2c, pin, got = self.armed([NONE])
        tovix._schedule = self.hold
        pin.fall()
        self.scheduled[0](self.scheduled[1])
        self.assertEqual((got, len(i2c.reads)), ([], 1))

    def test_a_callback_that_shows_waits_for_the_call_it_interrupts(self):
        chip, i2c, pin, _ = self.armed([EVENT])
        chip.on_key(lambda event: chip.text("77"), pin)
        tovix._schedule = self.hold

        def scheduler_runs(writes):
            # The scheduler runs the scheduled read after a call's first write.
            function, arg = self.scheduled
            if writes == 1 and function is not None:
                self.scheduled[0] = None
                function(arg)

        i2c.hook = scheduler_runs
        for name, show, writes in (
                ("text", lambda: chip.text("123"), [b"\x07\x20\x01", b"\x07\x21\x02", b"\x07\x22\x03"]),
                ("number", lambda: chip.number(123, width=3, pos=9),
                 [b"\x07\x29\x01", b"\x07\x2a\x02", b"\x07\x2b\x03"]),
                ("raw", lambda: chip.raw(0, b"\x01\x02"), [b"\x10\x01\x02"]),
                ("char", lambda: chip.char(5, "A"), [b"\x07\x25\x0a"]),
                ("digit", lambda: chip.digit(2, 7, dot=True), [b"\x07\x22\x87"]),
                ("clear", lambda: chip.clear(), [bytes((0x07, 0x20 + i, 0x1F)) for i in range(12)]),
                ("segment", lambda: chip.segment(1, 2, True), [b"\x07\x11\x12"]),
                ("cmd90", lambda: chip.cmd90(3), [b"\x07\x93"])):
            with self.subTest(show=name):
                i2c.log = []
                i2c.reads = []
                i2c.writes = 0
                i2c.reports = [EVENT]
                pin.fall()
                show()
                self.assertEqual(i2c.log, [(0x24, w) for w in writes])
                self.assertEqual(i2c.reads, [])
                # Put off until the call is done, then run in turn.
                function, arg = self.scheduled
                self.assertTrue(function is not None, "the read was dropped")
                function(arg)
                self.assertEqual(i2c.log[len(writes):], [(0x24, b"\x07\x20\x07"), (0x24, b"\x07\x21\x07")])

    def test_a_call_that_failed_on_the_bus_holds_no_callback_back(self):
        chip, i2c, pin, got = self.armed([EVENT])
        tovix._schedule = self.hold
        for name, show in (("text", lambda: chip.text("123")), ("number", lambda: chip.number(123)),
                           ("cmd90", lambda: chip.cmd90(3))):
            for errno in (None, 110):
                with self.subTest(show=name, errno=errno):
                    i2c.fail(1, errno)
                    with self.assertRaises(tovix.BusError):
                        show()
                    i2c.reports = [EVENT]
                    got.clear()
                    pin.fall()
                    function, arg = self.scheduled
                    self.scheduled[0] = None
                    function(arg)
                    self.assertEqual(len(got), 1, "the read was put off after the failed call")

    def test_a_raw_that_raised_before_its_write_holds_no_callback_back(self):
        # Items of a view that are no bytes fail as they are copied.
        chip, i2c, pin, got = self.armed([EVENT])
        tovix._schedule = self.hold
        with self.assertRaises(TypeError):
            chip.raw(0, memoryview(array.array("f", (1.5,))))
        self.assertEqual(i2c.log, [])
        pin.fall()
        function, arg = self.scheduled
        function(arg)
        self.assertEqual(got, [KEY], "the read was put off after the failed call")

    def test_a_port_without_hard_interrupts(self):
        chip, _ = chip_on([EVENT])
        pin = SoftPin(6)
        got = []
        chip.on_key(got.append, pin)
        self.assertEqual((pin.trigger, pin.hard), (machine.Pin.IRQ_FALLING, False))
        tovix._schedule = self.hold
        pin.fall()
        self.scheduled[0](self.scheduled[1])
        self.assertEqual(got, [KEY])

    def test_arming_another_pin_disarms_the_first(self):
        chip, i2c, first, got = self.armed([EVENT])
        second = machine.Pin(7)
        chip.on_key(got.append, second)
        self.assertIsNone(first.handler)
        self.assertEqual(second.trigger, machine.Pin.IRQ_FALLING)
        tovix._schedule = self.hold
        second.fall()
        self.scheduled[0](self.scheduled[1])
        self.assertEqual(got, [KEY])

    def test_without_a_callback_an_edge_reads_nothing(self):
        chip, i2c = chip_on([EVENT])
        pin = machine.Pin(6)
        chip.on_key(None, pin)
        tovix._schedule = self.hold
        pin.fall()
        self.scheduled[0](self.scheduled[1])
        self.assertEqual(i2c.reads, [])

    def test_leaving_a_with_block_closes_and_disarms(self):
        pin = machine.Pin(6)
        with tovix.Chip(machine.I2C(0), 0x24) as chip:
            chip.on_key(print, pin)
            self.assertTrue(pin.handler is not None)
        self.assertIsNone(pin.handler)
        # A closed chip arms no pin.
        other = machine.Pin(7)
        with self.assertRaises(ValueError) as raised:
            chip.on_key(print, other)
        self.assertEqual(str(raised.exception), "the chip is closed")
        self.assertIsNone(other.handler)

    def test_close_disarms_the_pin(self):
        chip, i2c, pin, got = self.armed([EVENT])
        tovix._schedule = self.hold
        pin.fall()  # an edge before close: its read is scheduled, but comes after
        chip.close()
        self.assertIsNone(pin.handler)
        self.scheduled[0](self.scheduled[1])
        self.assertEqual((got, i2c.reads), ([], []))


if __name__ == "__main__":
    unittest.main()

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The bus faults as MicroPython on the RP2040 gives them: each raises
# tovix.BusError (an OSError with the errno and the chip's address) and
# nothing is sent after it. Marks "! fault NAME ERRNO".
import tovix

TIMEOUT_US = 20000
i2c = I2C(0, sda=Pin(4), scl=Pin(5), timeout=TIMEOUT_US)
chip = tovix.Chip(i2c, address=0x24)
rec = tovix.Recorder()
dry = tovix.Chip(rec, address=0x24)


def fault(name, method, *args):
    """Calls chip.method(*args) on a faulty bus, after an "E" line of the first
    write the recording bus holds for it (a read's register write), which the
    bench's NACK cuts."""
    rec.writes.clear()
    rec.reads.clear()
    getattr(dry, method)(*args)
    first = bytes((rec.writes[0][0],)) + rec.writes[0][1] if rec.writes else bytes(rec.reads[:1])
    print("E", transfers(0x24, (first,))[0])
    start = time.ticks_us()
    try:
        getattr(chip, method)(*args)
    except tovix.BusError as e:
        took = time.ticks_diff(time.ticks_us(), start)
        if not isinstance(e, OSError) or e.address != 0x24:
            raise AssertionError("%s: %r, address %r" % (name, e, e.address))
        print(name, method, "raised", e, "after", took, "us")
        if name == "stuck" and not TIMEOUT_US <= took < 2 * TIMEOUT_US:
            raise AssertionError("stuck: %d us, the I2C timeout is %d us" % (took, TIMEOUT_US))
        sync("fault", name, e.errno)
        return
    raise AssertionError("%s: %s made no BusError" % (name, method))


# Each way to the bus: the character commands, one register write, the
# report's read.
sync("nack-addr")
fault("nack-addr", "text", "HELLo")
fault("nack-addr", "set_lit", (0, 1))
sync("nack-data", "2")
fault("nack-data", "number", 1234)
fault("nack-data", "flash_time", 200, 400)
sync("nack-data", "1")
fault("nack-data", "clear")
sync("nack-addr")
fault("nack-addr", "read_key")
sync("stuck")
fault("stuck", "text", "HELLo")
sync("answer")
chip = tovix.Chip(I2C(0, sda=Pin(4), scl=Pin(5)), address=0x24)
sync("reinit")
rec.writes.clear()
dry.char(0, "A")
for line in transfers(0x24, (bytes((reg,)) + data for reg, data in rec.writes)):
    print("E", line)
chip.char(0, "A")
sync("op", "char")

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The bus faults as MicroPython on the RP2040 gives them: each raises
# tovix.BusError (an OSError with the errno and the chip's address) and
# nothing is sent after it. Marks "! fault NAME ERRNO".
import tovix

TIMEOUT_US = 20000
i2c = I2C(0, sda=Pin(4), scl=Pin(5), timeout=TIMEOUT_US)
chip = tovix.Chip(i2c, address=0x24)


def fault(name, call):
    start = time.ticks_us()
    try:
        call()
    except tovix.BusError as e:
        took = time.ticks_diff(time.ticks_us(), start)
        if not isinstance(e, OSError) or e.address != 0x24:
            raise AssertionError("%s: %r, address %r" % (name, e, e.address))
        print(name, "raised", e, "after", took, "us")
        if name == "stuck" and not TIMEOUT_US <= took < 2 * TIMEOUT_US:
            raise AssertionError("stuck: %d us, the I2C timeout is %d us" % (took, TIMEOUT_US))
        sync("fault", name, e.errno)
        return
    raise AssertionError(name + ": no BusError")


sync("nack-addr")
fault("nack-addr", lambda: chip.text("HELLo"))
sync("nack-data", "2")
fault("nack-data", lambda: chip.number(1234))
sync("nack-data", "1")
fault("nack-data", lambda: chip.clear())
sync("stuck")
fault("stuck", lambda: chip.text("HELLo"))
sync("answer")
chip = tovix.Chip(I2C(0, sda=Pin(4), scl=Pin(5)), address=0x24)
sync("reinit")
rec = tovix.Recorder()
tovix.Chip(rec, address=0x24).char(0, "A")
for line in transfers(0x24, (bytes((reg,)) + data for reg, data in rec.writes)):
    print("E", line)
chip.char(0, "A")
sync("op", "char")

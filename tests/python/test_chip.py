# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""The Python package on its dry-run chip, held against tovixctl --dry-run:
the same request makes the same writes, and the same bad argument is refused
with the same message. TOVIXCTL names the tool."""
import asyncio
import importlib.metadata
import json
import os
import subprocess
import sys
import threading
from pathlib import Path
from typing import Any, Callable, List, Tuple

import pytest

import tovix

TOOL = os.environ["TOVIXCTL"]

Call = Callable[[tovix.Chip], Any]

# (a call on the chip, the same request to tovixctl)
REQUESTS: List[Tuple[str, Call, List[str]]] = [
    ("text", lambda c: c.text("12.34"), ["str", "0", "12.34"]),
    ("text at a position", lambda c: c.text("Ab", pos=10), ["str", "10", "Ab"]),
    ("text with a lone point", lambda c: c.text(".5"), ["str", "0", ".5"]),
    ("char", lambda c: c.char(5, "A", dot=True), ["char", "5", "A", "dp"]),
    ("char flashing", lambda c: c.char(11, "E", flash=True), ["char", "11", "E", "flash"]),
    ("digit", lambda c: c.digit(11, 9, dot=True, flash=True), ["digit", "11", "9", "dp", "flash"]),
    ("raw", lambda c: c.raw(3, b"\x3f\x06\xff"), ["raw", "3", "0x3f", "0x06", "0xff"]),
    ("raw, no bytes", lambda c: c.raw(5, b""), ["raw", "5"]),
    ("segment on", lambda c: c.segment(3, 6, True), ["seg", "3", "6", "on"]),
    ("segment off", lambda c: c.segment(0, 7, False), ["seg", "0", "7", "off"]),
    ("shift", lambda c: c.shift(0, 11, cyclic=True), ["shift", "0", "11", "cyclic"]),
    ("shift, direction 1", lambda c: c.shift(1, 3), ["shift", "1", "3"]),
    ("flash time", lambda c: c.flash_time(500, 300), ["flash-time", "500", "300"]),
    ("flash time off the steps", lambda c: c.flash_time(0, 65535), ["flash-time", "0", "65535"]),
    ("flashing", lambda c: c.set_flashing({0, 2, 11}), ["flash", "0x805"]),
    ("flashing none", lambda c: c.set_flashing(set()), ["flash", "0"]),
    ("lit", lambda c: c.set_lit(range(12)), ["display", "0xfff"]),
    ("reset", lambda c: c.reset(), ["reset"]),
    ("test", lambda c: c.test(), ["test"]),
    ("cmd90", lambda c: c.cmd90(12), ["cmd90", "12"]),
    # every parameter by its keyword
    ("char by keywords", lambda c: c.char(pos=5, ch="A", dot=True), ["char", "5", "A", "dp"]),
    ("digit by keywords", lambda c: c.digit(pos=1, n=7), ["digit", "1", "7"]),
    ("segment by keywords", lambda c: c.segment(pos=3, seg=1, on=True), ["seg", "3", "1", "on"]),
    ("raw by keywords", lambda c: c.raw(pos=11, data=b"\x80"), ["raw", "11", "0x80"]),
    ("flash time by keywords", lambda c: c.flash_time(on_ms=500, off_ms=500),
     ["flash-time", "500", "500"]),
    ("flashing by keyword", lambda c: c.set_flashing(positions=[1]), ["flash", "0x2"]),
    ("lit by keyword", lambda c: c.set_lit(positions=[11]), ["display", "0x800"]),
    ("cmd90 by keyword", lambda c: c.cmd90(n=3), ["cmd90", "3"]),
    # numbers: right-aligned to the last position, or in a width
    ("number", lambda c: c.number(1234), ["num", "0", "1234"]),
    ("number at a position", lambda c: c.number(7, pos=11), ["num", "11", "7"]),
    ("number, decimals of an int", lambda c: c.number(5, decimals=2, pos=6),
     ["num", "6", "5", "decimals", "2"]),
    ("number, a float rounded", lambda c: c.number(3.14159, decimals=2, pos=8),
     ["num", "8", "3.14159", "decimals", "2"]),
    ("number, a float at 0 decimals", lambda c: c.number(2.5, pos=10), ["num", "10", "2.5", "decimals", "0"]),
    ("number, width and zeros", lambda c: c.number(42, pos=2, width=5, zero_pad=True),
     ["num", "2", "42", "width", "5", "zero"]),
    ("number, the largest", lambda c: c.number(2147483647, pos=2), ["num", "2", "2147483647"]),
    ("clear", lambda c: c.clear(), ["clear"]),
    ("probe", lambda c: c.raw(0, b""), ["probe"]),
    ("a marquee", lambda c: c.marquee("HELLo", pos=9, delay=0), ["scroll", "9", "HELLo"]),
    ("a marquee's frame", lambda c: c.frame("123", 0, pos=10), ["num", "10", "12"]),
]

# (a bad call, the same request to tovixctl, the exception)
REFUSED: List[Tuple[str, Call, List[str], type]] = [
    ("text too long", lambda c: c.text("1234567890123"), ["str", "0", "1234567890123"], ValueError),
    ("text from a late position", lambda c: c.text("123", pos=10), ["str", "10", "123"], ValueError),
    ("char not shown", lambda c: c.char(0, "K"), ["char", "0", "K"], ValueError),
    ("char beyond ASCII", lambda c: c.char(0, "é"), ["char", "0", "é"], ValueError),
    ("text with a char not shown", lambda c: c.text("1x"), ["str", "0", "1x"], ValueError),
    ("two characters", lambda c: c.char(0, "AB"), ["char", "0", "AB"], ValueError),
    ("position", lambda c: c.digit(12, 1), ["digit", "12", "1"], ValueError),
    ("negative position", lambda c: c.text("1", pos=-1), ["str", "-1", "1"], ValueError),
    ("digit", lambda c: c.digit(0, 10), ["digit", "0", "10"], ValueError),
    ("segment", lambda c: c.segment(0, 8, True), ["seg", "0", "8", "on"], ValueError),
    ("raw too long", lambda c: c.raw(10, b"abc"), ["raw", "10", "1", "2", "3"], ValueError),
    ("direction", lambda c: c.shift(2, 1), ["shift", "2", "1"], ValueError),
    ("shift count", lambda c: c.shift(0, 12), ["shift", "0", "12"], ValueError),
    ("on time", lambda c: c.flash_time(65536, 0), ["flash-time", "65536", "0"], ValueError),
    ("cmd90 count", lambda c: c.cmd90(13), ["cmd90", "13"], ValueError),
    ("negative number", lambda c: c.number(-5), ["num", "0", "-5"], ValueError),
    ("negative float", lambda c: c.number(-0.5), ["num", "0", "-0.5"], ValueError),
    ("number too long", lambda c: c.number(12345, pos=9), ["num", "9", "12345"], ValueError),
    ("number past an int32", lambda c: c.number(2147483648), ["num", "0", "2147483648"], ValueError),
    ("number's decimals past an int32", lambda c: c.number(2147483647, decimals=1),
     ["num", "0", "2147483647", "decimals", "1"], ValueError),
    ("number in too narrow a width", lambda c: c.number(123, width=2), None, ValueError),
    ("number, a bool", lambda c: c.number(True), None, TypeError),
    ("number, a str", lambda c: c.number("12"), None, TypeError),
    ("number, NaN", lambda c: c.number(float("nan")), None, ValueError),
    ("marquee with a char not shown", lambda c: c.marquee("HELLO"), ["scroll", "0", "HELLO"], ValueError),
    ("frame past the last", lambda c: c.frame("123", 1), None, IndexError),
    ("flashing position", lambda c: c.set_flashing([12]), None, ValueError),
    ("a str for a number", lambda c: c.digit(0, "1"), None, TypeError),
    ("a float position", lambda c: c.text("1", pos=1.0), None, TypeError),
    ("raw from a str", lambda c: c.raw(0, "ab"), None, TypeError),
]


def tool(*args: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run([TOOL, "-n", *args], capture_output=True, text=True, check=False)


def tool_writes(args: List[str]) -> List[tovix.Write]:
    run = tool(*args)
    assert run.returncode == 0, run.stderr
    writes = []
    for line in run.stdout.splitlines():
        reg, _, data = line.removeprefix("write ").partition(":")
        writes.append(tovix.Write(int(reg, 16), bytes(int(b, 16) for b in data.split())))
    return writes


@pytest.fixture
def chip() -> Any:
    with tovix.Chip(dry_run=True) as c:
        yield c


@pytest.mark.parametrize("call,args", [r[1:] for r in REQUESTS], ids=[r[0] for r in REQUESTS])
def test_writes_equal_the_tools(chip: tovix.Chip, call: Call, args: List[str]) -> None:
    assert call(chip) == tool_writes(args)


@pytest.mark.parametrize("call,args,error", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_refused_with_the_tools_message(chip: tovix.Chip, call: Call, args: Any, error: type) -> None:
    with pytest.raises(error) as raised:
        call(chip)
    if args is not None:
        run = tool(*args)
        assert run.returncode == 2
        assert run.stderr == f"tovixctl: {raised.value}\n"


def test_json_writes_equal_the_writes(chip: tovix.Chip) -> None:
    run = tool("--json", "num", "8", "12.34")
    assert run.returncode == 0, run.stderr
    line = json.loads(run.stdout)
    assert line["command"] == "num" and line["dry_run"] is True
    assert [tovix.Write(w["reg"], bytes(w["data"])) for w in line["writes"]] == chip.number(12.34, 2, 8)


def test_marquee_in_asyncio(chip: tovix.Chip) -> None:
    assert asyncio.run(chip.marquee_async("12345", pos=9, delay=0)) == tool_writes(["scroll", "9", "12345"])
    assert tovix.frames("12345", 3) == 3 and tovix.frames("1", 3) == 1


def test_probe_on_a_dry_run_answers(chip: tovix.Chip) -> None:
    assert chip.probe() is True


def test_reprs_in_hex() -> None:
    assert repr(tovix.Write(7, b"\x20\x01")) == "Write(0x07, bytes.fromhex('20 01'))"
    assert eval(repr(tovix.Write(0x10, b"")), {"Write": tovix.Write}) == tovix.Write(0x10, b"")
    with tovix.Chip(dry_run=True) as dry:
        assert repr(dry) == "<tovix.Chip dry run, no address>"
        assert dry.address is None
    with tovix.Chip(dry_run=True, address=0x24) as dry:
        assert repr(dry) == "<tovix.Chip dry run, address=0x24>"


def test_version_is_the_tools_in_pythons_form() -> None:
    # tovixctl 2.0.0-dev.1 (semantic versioning) is Python's 2.0.0.dev1; a release is the same in both
    semver = tool("--version").stdout.removeprefix("tovixctl ").rstrip("\n")
    assert tovix.__version__ == semver.replace("-dev.", ".dev")
    assert importlib.metadata.version("tovix") == tovix.__version__


def test_a_key_report_comes_out_as_an_event(chip: tovix.Chip) -> None:
    assert list(chip.keys(timeout=0.05)) == []
    chip.feed_report(bytes([0x01, 13, 2, 0xCC]))
    assert list(chip.keys(timeout=1, count=1)) == [tovix.KeyEvent(13, 2, 0xCC, frozenset({0, 1, 4, 5}))]
    # A report without its event bit is no event.
    chip.feed_report(bytes([0x00, 13, 2, 0xCC]))
    assert chip.read_key() is None


def test_key_events_in_asyncio(chip: tovix.Chip) -> None:
    async def first() -> List[tovix.KeyEvent]:
        chip.feed_report(bytes([0x01, 7, 0, 0xFF]))
        return [e async for e in chip.keys_async(timeout=1, count=1)]

    assert asyncio.run(first()) == [tovix.KeyEvent(7, 0, 0xFF, frozenset())]


@pytest.mark.parametrize("kwargs", [{"timeout": 0}, {"count": 0}, {"interval": 0}])
def test_key_limits_are_checked(chip: tovix.Chip, kwargs: Any) -> None:
    with pytest.raises(ValueError):
        next(chip.keys(**kwargs))


def test_a_closed_chip_raises(chip: tovix.Chip) -> None:
    chip.close()
    chip.close()
    assert chip.closed
    for call in (lambda: chip.text("1"), chip.reset, chip.read_key, lambda: chip.feed_report(b"1234")):
        with pytest.raises(ValueError, match="the chip is closed"):
            call()


@pytest.mark.parametrize("bus,errno_,text", [
    (7, 2, "/dev/i2c-7, address 0x24: No such file or directory (no such bus: 'i2cdetect -l' lists "
           "the buses, and 'modprobe i2c-dev' adds them)"),
    ("/dev/null", 25, "/dev/null, address 0x24: Inappropriate ioctl for device (not an i2c-dev bus: "
                      "'i2cdetect -l' lists the buses)"),
    ("no such adapter", 2, "no such adapter, address 0x24: no such number, path or adapter name "
                           "('i2cdetect -l' lists the buses)"),
])
def test_bus_errors_are_oserrors_with_the_tools_hint(bus: Any, errno_: int, text: str) -> None:
    with pytest.raises(OSError) as raised:
        tovix.Chip(bus=bus, address=0x24)
    assert isinstance(raised.value, tovix.BusError)
    assert raised.value.errno == errno_
    assert raised.value.address == 0x24
    assert str(raised.value) == text
    if isinstance(bus, int):
        run = subprocess.run([TOOL, "-b", str(bus), "-a", "0x24", "reset"], capture_output=True, text=True)
        assert run.stderr == f"tovixctl: {text}\n"


@pytest.mark.parametrize("kwargs,message", [
    ({"bus": 1}, "give the bus and the chip's address"),
    ({"bus": 1, "address": 0x78}, "address 120: must be 0x08 to 0x77"),
    ({"bus": 1, "address": 0x24, "key_register": 256}, "key register 256: must be 0 to 0xff"),
    ({"bus": -1, "address": 0x24}, "bus -1: must not be negative"),
    ({"bus": "a\0b", "address": 0x24}, "embedded null character"),
])
def test_bad_chip_arguments_raise_before_the_bus(kwargs: Any, message: str) -> None:
    with pytest.raises((ValueError, TypeError), match=message):
        tovix.Chip(**kwargs)


def test_one_chip_from_two_threads(chip: tovix.Chip) -> None:
    results: List[List[tovix.Write]] = []

    def work() -> None:
        for _ in range(2000):
            results.append(chip.text("12.34"))

    threads = [threading.Thread(target=work) for _ in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(results) == 4000
    assert all(r == results[0] for r in results)


def test_help_shows_the_docstrings() -> None:
    for name in ("text", "char", "keys", "keys_async", "set_flashing"):
        assert getattr(tovix.Chip, name).__doc__
    assert "dry_run" in (tovix.Chip.__doc__ or "")


def test_the_scoreboard_example_runs_dry() -> None:
    example = Path(__file__).resolve().parents[2] / "tools" / "python" / "examples" / "scoreboard.py"
    run = subprocess.run([sys.executable, str(example), "--dry-run"], capture_output=True, text=True,
                         check=False)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert lines[0] == "Write(0x07, bytes.fromhex('20 1f'))"  # clear: a blank at position 0
    assert lines[-1] == "Write(0x07, bytes.fromhex('25 05'))"  # 99.5: its last digit

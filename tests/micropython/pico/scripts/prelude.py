# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# Run first on the board: what the other scripts share (the raw REPL keeps
# one set of globals). run_pico.py reads what they print.
import sys
import time
from machine import I2C, Pin


def sync(*words):
    """Marks a point in the bench's log ("! WORDS") and waits for the bench's
    answer: every transfer before it is in the log before the line, and none
    after it comes before the answer."""
    print("!", *words)
    sys.stdin.read(1)


def bus():
    return I2C(0, sda=Pin(4), scl=Pin(5))


def transfers(address, writes):
    """The bench's form of each write: "S 48 07 20 01 P"."""
    return ["S %02x %s P" % (address << 1, " ".join("%02x" % b for b in w)) for w in writes]

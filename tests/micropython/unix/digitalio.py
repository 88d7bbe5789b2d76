# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""A stand-in for CircuitPython's digitalio: a pin whose level a test sets,
each read of its value logged in ``events``; ``made`` holds each pin made."""

events = []
made = []


class Pull:
    UP = 1
    DOWN = 2


class Direction:
    INPUT = 0
    OUTPUT = 1


class DigitalInOut:
    def __init__(self, pin):
        self.pin = pin
        made.append(self)
        self.direction = Direction.OUTPUT
        self.pull = None
        self.level = True

    def switch_to_input(self, pull=None):
        self.direction = Direction.INPUT
        self.pull = pull

    @property
    def value(self):
        events.append("INT")
        return self.level

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The C driver's vectors of number() with a float, replayed through the module
# on the firmware's single-precision floats by tests/micropython/vectors'
# replay.py (run_pico.py puts it and the vectors on the RAM disk): the calls
# flagged as differing in single precision must give their single-precision
# outcome here, every other call the driver's. Marks "! replay BAD PRECISION".
import replay

sync("replay", replay.main(["/ram/vectors-float.jsonl"]), "single" if replay.SINGLE else "double")

# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Runs one mutant of the MicroPython module (the tovix on the path) against
its tests, on the kit's unix port, for verification/mutation/mutate_python.py:
the unittest modules named on the command line (tests/micropython/unix),
then the vectors of the C driver that mutation_selected.txt names (those that
call the mutated function) through tests/micropython/vectors/replay.py's
check(), from mutation_vectors (the vectors file as a module). Stops at the
first failure; exits 0 only when everything passed.

    micropython mutation_run.py test_chip test_keys ...
"""
import sys

import unittest

for name in sys.argv[1:]:
    result = unittest.main(name)
    if result.testsRun == 0 or not result.wasSuccessful():
        print("killed by", name)
        sys.exit(1)

import replay  # noqa: E402
import mutation_vectors  # noqa: E402

# mutation_selected.txt (in the folder it runs in): "all", or the ids of the
# vectors that call the mutated function, one a line.
with open("mutation_selected.txt") as f:
    chosen = f.read().split()
if chosen == ["all"]:
    chosen = None
else:
    chosen = set(int(i) for i in chosen)
run = 0
for vec in mutation_vectors.V:
    if chosen is not None and vec["id"] not in chosen:
        continue
    run += 1
    problem = replay.check(vec)
    if problem is not None:
        print("killed by vector %d: %s" % (vec["id"], problem))
        sys.exit(1)
print("survived: %d vectors" % run)

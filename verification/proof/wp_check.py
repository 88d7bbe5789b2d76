#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
"""Proves the driver against its contracts (tovix/tovix_contract.h) with
Frama-C's WP on each machine model, runtime-error guards included, and fails
on any goal left unproved or any operation without goals.

usage: verification/proof/wp_check.py [MODEL ...]     (default: every model below)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The project's folder: the nearest one above this file that holds tovix/tovix.h.
ROOT = str(next(p for p in Path(__file__).resolve().parents if (p / "tovix" / "tovix.h").is_file()))
OUT = os.path.join(ROOT, "build-wp")

MODELS = {
    "x86_64": "LP64, signed char",
    "x86_16": "16-bit int (as on AVR), signed char",
    "ilp32_uchar": "32-bit int, unsigned char (as on ARM, RISC-V)",
}
# Models Frama-C lacks: a script it compiles (next to its copy), and the
# built-in model whose C library headers fit.
MODEL_SCRIPTS = {"ilp32_uchar": ("verification/proof/uchar_machdep.ml", "X86_32")}

# Static helpers are proved inside each operation that calls them, but for
# those with contracts of their own (in tovix.c), proved once.
HELPERS = ["tovix_reg_write", "tovix_write1", "tovix_write2", "tovix_char_flags",
           "tovix_char_send", "tovix_mask_write", "tovix_flash_code"]
CONTRACTED = ["tovix_char_show", "tovix_key_int_handler"]
LEMMAS = ["tovix_code_unique", "tovix_code_dp", "tovix_code_no_flash"]
TIMEOUT_S = 300  # per run: the gate's budget

CPP_ARGS = "-Itovix -Itests/catalogue -include tovix/tovix_contract.h"
FRAMA_C = ["frama-c", "-wp", "-wp-model", "Typed+cast", "-wp-prover", "z3,cvc4", "-wp-par", "2"]
# Operations: every runtime-error guard is a goal. A call through a pointer is
# checked by its 'calls' clause rather than by \valid_function, which WP lacks.
# A goal the provers miss is split into cases (bit operations on constants)
# or has its shifts turned into products.
OPERATIONS = ["-wp-rte", "-rte-no-pointer-call", "-wp-timeout", "2",
              "-wp-auto", "wp:split,wp:bitshift", "-inline-calls", ",".join(HELPERS),
              "-wp-skip-fct", ",".join(HELPERS)]
# Lemmas on small ranges: proved value by value.
LEMMA_RUN = ["-wp-timeout", "1", "-wp-auto", "wp:range", "-wp-prop", ",".join(LEMMAS)]


def expected_functions():
    header = open(os.path.join(ROOT, "tovix", "tovix.h")).read()
    public = re.findall(r"^(?:TOVIX_API )?[a-z0-9_]+ \*?(tovix_\w+)\(", header, re.M)
    return [f for f in public if not f.startswith("tovix_plfm_")] + CONTRACTED


def run(model, kind, args):
    report = os.path.join(OUT, f"{model}-{kind}.json")
    log = os.path.join(OUT, f"{model}-{kind}.log")
    if os.path.exists(report):
        os.remove(report)
    cpp = CPP_ARGS
    cmd = FRAMA_C + ["-machdep", model] + args + ["-wp-report-json", report, "tovix/tovix.c"]
    if model in MODEL_SCRIPTS:  # each run compiles its own copy: runs go in parallel
        source, headers = MODEL_SCRIPTS[model]
        script = os.path.join(OUT, f"{model}_{kind}.ml")  # a module name
        shutil.copyfile(os.path.join(ROOT, source), script)
        cmd[1:1] = ["-load-script", script]
        cpp += f" -D__FC_MACHDEP_{headers}"
    cmd.append("-cpp-extra-args=" + cpp)
    with open(log, "w") as out:
        rc = subprocess.run(cmd, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT,
                            timeout=TIMEOUT_S).returncode
    if rc != 0 or not os.path.exists(report):
        sys.exit(f"FAILED: frama-c on {model} ({kind}) exited {rc}; see {log}")
    return json.load(open(report)), log


def counts(section):
    """(valid, total) per function or lemma of a report section."""
    result = {}
    for name, props in section.items():
        main = props.get("wp:section", {}).get("wp:main", {})
        result[name] = (main.get("valid", 0), main.get("total", 0))
    return result


def prove(model):
    start = time.monotonic()
    ops, ops_log = run(model, "operations", OPERATIONS)
    lemmas, _ = run(model, "lemmas", LEMMA_RUN)
    table = counts(ops.get("wp:functions", {}))
    for section in lemmas.get("wp:axiomatics", {}).values():
        for prop, status in section.items():
            if prop.startswith("lemma_"):
                main = status["wp:main"]
                table["lemma " + prop[len("lemma_"):]] = (main.get("valid", 0), main["total"])
    failed = [line for line in open(ops_log) if line.startswith("[wp] [Failed]")]
    return model, table, failed, time.monotonic() - start


def main():
    models = sys.argv[1:] or list(MODELS)
    unknown = [m for m in models if m not in MODELS]
    if unknown:
        sys.exit(f"unknown model(s): {' '.join(unknown)}; known: {' '.join(MODELS)}")
    os.makedirs(OUT, exist_ok=True)
    with ThreadPoolExecutor(max_workers=len(models)) as pool:
        results = list(pool.map(prove, models))

    rows = expected_functions() + ["lemma " + name for name in LEMMAS]
    width = max(len(r) for r in rows)
    print(f"{'goals proved':<{width}}  " + "  ".join(f"{m:>12}" for m in models))
    ok = True
    for row in rows:
        cells = []
        for _, table, _, _ in results:
            valid, total = table.get(row, (0, 0))
            cells.append(f"{valid:>5} / {total:<4}")
            ok &= total > 0 and valid == total
        print(f"{row:<{width}}  " + "  ".join(f"{c:>12}" for c in cells))
    for model, table, failed, seconds in results:
        valid = sum(v for v, _ in table.values())
        total = sum(t for _, t in table.values())
        extra = sorted(set(table) - set(rows))
        print(f"{model} ({MODELS[model]}): {valid} of {total} goals proved in {seconds:.0f} s")
        for line in failed:
            print("  " + line.rstrip())
        if extra:
            print(f"  FAILED: goals outside the expected operations: {' '.join(extra)}")
            ok = False
    if not ok:
        sys.exit("FAILED: a goal is not proved, or an operation has no goals")
    print("wp: every goal proved on every machine model")


if __name__ == "__main__":
    main()

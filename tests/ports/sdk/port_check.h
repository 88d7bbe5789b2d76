/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* What the SDK ports' host tests share: a failure count, and the register-level
 * checks of the conformance runner made through a port. The SDK double of
 * each test hands every complete register write it sees on the bus to
 * port_record(), into port_bus; the checks compare that with the reference. */
#ifndef PORT_CHECK_H
#define PORT_CHECK_H

#include "bus_log.h"
#include "tovix.h"

/** The register writes the SDK double saw, decoded from its transfers. */
extern bus_log_t port_bus;

/** Appends one register write to port_bus: the SDK doubles' fake_on_write. */
void port_record(uint8_t reg, const uint8_t *data, uint8_t len);

/**
 * Where the bus is watched from outside (a board or an emulator whose bench
 * records the transfers), each operation of port_conformance() is handed
 * here with its result, the reference's result and the writes the reference
 * expects, instead of being compared with port_bus. Null on the host.
 */
extern void (*port_on_bus)(const char *op, unsigned arg, int got, int want,
                           const bus_log_t *expected);

/** Failures so far. */
extern int port_failures;

/** Counts a failure, printing the row and what was expected, unless @p ok. */
void port_expect(int ok, const char *row, const char *what);

/**
 * Runs each display operation through the driver on an open record, over a
 * spread of arguments (every position, character, digit, flag, mask bit and
 * the longest write), and checks the writes that reached the double, and each
 * result, against the reference. Returns the number of operations checked.
 */
int port_conformance(tovix_dev_t *p_dev);

/**
 * The key path through the driver on an open record: registers a key
 * callback, then a report with its event bit must reach it with its bytes,
 * and one without must not. @p queue makes the SDK's double hold a report
 * for the next read, with the INT line low; @p poll is the port's poll of the
 * record's handle. Returns the number of checks.
 */
int port_keys(tovix_dev_t *p_dev, void (*queue)(const uint8_t report[TOVIX_KEY_REPORT_LEN]),
              int (*poll)(tovix_dev_t *p_dev));

/** Prints "N passed, N failed" for @p checks and returns the exit status. */
int port_summary(int checks);

#endif /* PORT_CHECK_H */

// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The Arduino layer on a scripted TwoWire: what each Wire result becomes, what
// goes on the bus, and what reaches the driver's handler.
#include <Arduino.h>
#include <Wire.h>
#include <gtest/gtest.h>

#include <tuple>

#include "tovix_arduino.h"

// SetUp puts a fresh FakePins here before each test, so a pin a test marks low (low_pin) never
// carries into the next test.
FakePins fake_pins;

namespace
{

// Counts the handler's calls; SetUp zeroes it, and its address is the argument handed to open.
int reports;
uint8_t report[TOVIX_KEY_REPORT_LEN];

// Checks that the layer passes back the argument it was opened with, counts the call and copies
// the whole report so tests can look at each byte.
void handler(void *p_arg, const uint8_t key_buf[])
{
    EXPECT_EQ(p_arg, &reports);
    reports++;
    for (unsigned i = 0; i < TOVIX_KEY_REPORT_LEN; i++) {
        report[i] = key_buf[i];
    }
}

class ArduinoLayer : public testing::Test
{
protected:
    TwoWire wire;
    tovix_arduino_t chip{};
    // Aggregate order: bus, address 0x24, report register 0x30, INT pin 7, clock 400 kHz. The
    // clock is not TOVIX_ARDUINO_BUS_AS_IS, so open calls begin() and setClock().
    tovix_arduino_cfg_t cfg{&wire, 0x24, 0x30, 7, 400000UL};

    void SetUp() override
    {
        fake_pins = FakePins();
        reports = 0;
        ASSERT_EQ(0, tovix_arduino_open(&chip, &cfg, handler, &reports));
    }
};

TEST_F(ArduinoLayer, open_sets_up_bus_and_pin)
{
    EXPECT_EQ(1, wire.begins);
    EXPECT_EQ(400000UL, wire.clock);
    EXPECT_EQ(TOVIX_ARDUINO_TIMEOUT_US, wire.timeout_us);
    // The fake has setWireTimeout, so the highest-ranked set_timeout overload is picked, and it
    // passes true for the reset.
    EXPECT_TRUE(wire.timeout_reset);
    EXPECT_EQ(7, fake_pins.mode_pin);
    EXPECT_EQ(INPUT_PULLUP, fake_pins.mode);
}

TEST_F(ArduinoLayer, open_refuses_a_bad_configuration)
{
    tovix_arduino_t other{};
    tovix_arduino_cfg_t bad = cfg;
    const uint8_t byte = 0;

    // A chip opened again with a bad configuration is closed.
    bad.wire = nullptr;
    // Open clears is_open before it checks the configuration, so a failed reopen leaves an open
    // chip closed.
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&chip, &bad, handler, &reports));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&chip, 0x07, &byte, 1));

    bad.wire = nullptr;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&other, &bad, handler, nullptr));
    // One below the lowest and one above the highest address; a closed handle returns before the
    // null buffer is ever read.
    for (uint8_t addr : {uint8_t(TOVIX_ADDR_MIN - 1U), uint8_t(TOVIX_ADDR_MAX + 1U)}) {
        bad = cfg;
        bad.addr = addr;
        EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&other, &bad, handler, nullptr));
        EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&other, 0x07, nullptr, 0));
    }
    // Both ends of the address range are accepted.
    for (uint8_t addr : {uint8_t(TOVIX_ADDR_MIN), uint8_t(TOVIX_ADDR_MAX)}) {
        bad = cfg;
        bad.addr = addr;
        EXPECT_EQ(0, tovix_arduino_open(&other, &bad, handler, nullptr));
    }
}

TEST_F(ArduinoLayer, write_is_one_transaction)
{
    const uint8_t bytes[] = {0x2A, 0x05};

    EXPECT_EQ(0, tovix_arduino_write(&chip, 0x07, bytes, 2));
    EXPECT_EQ(0x24, wire.tx_addr);
    // The register byte comes first, then the data, in a single transaction ended with STOP.
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x2A, 0x05}), wire.tx);
    EXPECT_EQ(1, wire.ends);
    EXPECT_TRUE(wire.last_stop);
    // A zero length sends the register byte alone.
    EXPECT_EQ(0, tovix_arduino_write(&chip, 0x10, bytes, 0));
    EXPECT_EQ((std::vector<uint8_t>{0x10}), wire.tx);
}

TEST_F(ArduinoLayer, write_longer_than_the_buffer_fails)
{
    const uint8_t bytes[TOVIX_WRITE_MAX] = {0};

    // With a room of 4 the fake takes the register and three data bytes, so write(p_buf, len)
    // comes back short of len even though len passed the TOVIX_WRITE_MAX check.
    wire.room = 4;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_LENGTH, tovix_arduino_write(&chip, 0x10, bytes, TOVIX_WRITE_MAX));
    EXPECT_EQ(1, wire.ends); // the transaction is ended all the same
}

// endTransmission's result, and the layer's code for it, on a write and on
// the report register's selection before a poll's read.
class WireResult : public ArduinoLayer, public testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(WireResult, write)
{
    const uint8_t byte = 0x30;

    // timeout_flag stays false, so took_too_long() is false and failure() maps the status.
    wire.end_status = uint8_t(std::get<0>(GetParam()));
    EXPECT_EQ(std::get<1>(GetParam()), tovix_arduino_write(&chip, 0x07, &byte, 1));
}

TEST_P(WireResult, poll_selects_the_report)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    wire.end_status = uint8_t(std::get<0>(GetParam()));
    wire.rx = {1, 2, 3, 4};
    int want = std::get<1>(GetParam());
    // On success poll reads the report and returns 1; on failure it returns the code before
    // requestFrom().
    EXPECT_EQ(want == 0 ? 1 : want, tovix_arduino_poll(&chip));
    EXPECT_FALSE(wire.last_stop); // a repeated START follows
    EXPECT_EQ(want == 0 ? 1 : 0, reports);
}

// Pairs of endTransmission status and expected code, as in the layer's default table; 6 falls
// through to the default branch, giving ERR_BUS.
INSTANTIATE_TEST_SUITE_P(codes, WireResult,
                         testing::Values(std::make_tuple(0, 0),
                                         std::make_tuple(1, TOVIX_ARDUINO_ERR_LENGTH),
                                         std::make_tuple(2, TOVIX_ARDUINO_ERR_ADDR_NACK),
                                         std::make_tuple(3, TOVIX_ARDUINO_ERR_DATA_NACK),
                                         std::make_tuple(4, TOVIX_ARDUINO_ERR_BUS),
                                         std::make_tuple(5, TOVIX_ARDUINO_ERR_TIMEOUT),
                                         std::make_tuple(6, TOVIX_ARDUINO_ERR_BUS)));

TEST_F(ArduinoLayer, poll_reads_nothing_while_int_is_high)
{
    // INT is not low, so poll returns 0 before beginTransmission and nothing reaches
    // endTransmission.
    fake_pins.low_pin = 8; // another pin
    EXPECT_EQ(0, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.ends);
    EXPECT_EQ(0, reports);
}

TEST_F(ArduinoLayer, poll_hands_the_report_on)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    // request_gives defaults to 4, matching these four bytes.
    wire.rx = {0x01, 13, 2, 0xCC};
    EXPECT_EQ(1, tovix_arduino_poll(&chip));
    EXPECT_EQ(0x24, wire.tx_addr);
    EXPECT_EQ((std::vector<uint8_t>{0x30}), wire.tx);
    EXPECT_EQ(0x24, wire.rq_addr);
    EXPECT_EQ(TOVIX_KEY_REPORT_LEN, wire.rq_len);
    ASSERT_EQ(1, reports);
    EXPECT_EQ(0x01, report[0]);
    EXPECT_EQ(13, report[1]);
    EXPECT_EQ(2, report[2]);
    EXPECT_EQ(0xCC, report[3]);
}

TEST_F(ArduinoLayer, poll_without_a_handler_reads_the_report)
{
    // Reopening with a null handler: poll still reads every byte but hands the report to nobody.
    ASSERT_EQ(0, tovix_arduino_open(&chip, &cfg, nullptr, nullptr));
    fake_pins.low_pin = 7;
    wire.rx = {0x01, 13, 2, 0xCC};
    EXPECT_EQ(1, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.available());
}

TEST_F(ArduinoLayer, short_read_is_an_error_and_drained)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    // requestFrom() gives fewer bytes than the report's length, so poll drains what is buffered;
    // with no timeout flag the result is ERR_SHORT_READ and the flag is left alone.
    wire.request_gives = 3;
    wire.rx = {1, 2, 3};
    EXPECT_EQ(TOVIX_ARDUINO_ERR_SHORT_READ, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.available());
    EXPECT_EQ(0, reports);
    EXPECT_FALSE(wire.flag_cleared);
}

TEST_F(ArduinoLayer, read_timeout_is_reported_and_cleared)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    // A short read with the flag set becomes ERR_TIMEOUT, and took_too_long() clears the flag.
    wire.request_gives = 0;
    wire.timeout_flag = true;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_TIMEOUT, tovix_arduino_poll(&chip));
    EXPECT_TRUE(wire.flag_cleared);
    EXPECT_EQ(0, reports);
}

TEST_F(ArduinoLayer, closed_chip_refuses_everything)
{
    const uint8_t byte = 0;

    // A second close finds is_open already 0; poll then checks is_open before reading the pin, so
    // no transaction starts.
    EXPECT_EQ(0, tovix_arduino_close(&chip));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_close(&chip));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&chip, 0x07, &byte, 1));
    fake_pins.low_pin = 7; // the chip holds INT low
    wire.rx = {1, 2, 3, 4};
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.ends);
    EXPECT_EQ(0, reports);
}

// Through the driver: the platform functions are the layer's.
TEST_F(ArduinoLayer, driver_reaches_the_layer)
{
    tovix_dev_t dev;

    // tovix_init passes this cfg through tovix_plfm_init to tovix_arduino_open. The reset write
    // (register 0x07, byte 0x30) gets status 3, and the layer's DATA_NACK comes back through the
    // driver unchanged.
    ASSERT_EQ(&dev, tovix_init(&dev, &cfg));
    wire.end_status = 3;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_DATA_NACK, tovix_digitron_disp_reset(&dev));
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x30}), wire.tx);
    EXPECT_EQ(0, tovix_deinit(&dev));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_deinit(&dev));
}

} // namespace

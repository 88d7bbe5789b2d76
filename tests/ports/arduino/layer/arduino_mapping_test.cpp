// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The Arduino layer on a scripted TwoWire with one core's timeout calls
// (ARDUINO_ARCH_*): what each Wire result becomes on that core, what goes on
// the bus, and what reaches the driver's handler; and the Tovix class on it.
#include <Arduino.h>
#include <Wire.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "tovix_arduino.h"

// Definitions of the globals the fake Arduino.h and Wire.h declare extern; the Tovix class's
// default bus is this Wire.
FakePins fake_pins;
TwoWire Wire;

namespace
{

// What the layer must make of this core's Wire: its timeout call, whether it
// keeps a timeout flag, and the codes of endTransmission()'s 2, 3 and 4.
struct Core {
    // The timeout call the fake TwoWire records as text. It stays empty on cores whose fake
    // declares no timeout call.
    const char *timeout_call;
    // Whether the core has a timeout flag the layer can read and clear: AVR and RP2040, as the
    // fake Wire declares them.
    bool has_flag;
    // The layer codes expected for endTransmission()'s results 2, 3 and 4.
    int on2, on3, on4;
};
// Short aliases so that each core's table row fits on one line.
#define kAddr TOVIX_ARDUINO_ERR_ADDR_NACK
#define kData TOVIX_ARDUINO_ERR_DATA_NACK
#define kNack TOVIX_ARDUINO_ERR_NACK
#define kBus  TOVIX_ARDUINO_ERR_BUS
#if defined(ARDUINO_ARCH_AVR)
constexpr Core core{"setWireTimeout(25000, true)", true, kAddr, kData, kBus};
#elif defined(ARDUINO_ARCH_SAMD)
constexpr Core core{"", false, kAddr, kData, kBus};
#elif defined(ARDUINO_ARCH_MEGAAVR) || defined(ARDUINO_ARCH_MBED)
// These cores give no separate codes for a NACK on the address and a NACK on data, so 2 and 3 both
// map to the generic NACK.
constexpr Core core{"", false, kNack, kNack, kBus};
#elif defined(ARDUINO_ARCH_RENESAS)
constexpr Core core{"setWireTimeout(25000, true)", false, kNack, kNack, kBus};
#elif defined(ARDUINO_ARCH_ESP32)
constexpr Core core{"setTimeOut(25)", false, kNack, kNack, kBus};
#elif defined(ARDUINO_ARCH_RP2040)
// On RP2040, 4 also means NACK, and is read as a timeout only when the flag is up.
constexpr Core core{"setTimeout(25, true)", true, kNack, kNack, kNack};
#else
#error "the test names no core"
#endif

// reports counts handler calls, and its address is the handler argument, so the handler can check
// that open passed the argument through.
int reports;
uint8_t report[TOVIX_KEY_REPORT_LEN];

// Copies the report out so that tests can check each of the TOVIX_KEY_REPORT_LEN bytes.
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
    // Wire, chip 0x24, report register 0x30, INT pin 7 and a 400 kHz clock, as the later checks on
    // address, register, pin and clock expect.
    tovix_arduino_cfg_t cfg{&wire, 0x24, 0x30, 7, 400000UL};

    // fake_pins and reports are globals shared by every test, so they are reset before each open.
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
    EXPECT_EQ(core.timeout_call, wire.timeout_call);
    // The layer must not call Stream's setTimeout, which sets no bus timeout.
    EXPECT_EQ(0UL, wire.stream_timeout); // Stream's setTimeout is not the bus's
    EXPECT_EQ(7, fake_pins.mode_pin);
    EXPECT_EQ(INPUT_PULLUP, fake_pins.mode);
    EXPECT_EQ(0, wire.transmissions);
}

// With TOVIX_ARDUINO_BUS_AS_IS the bus is neither begun nor clocked, though its timeout is still
// set. With TOVIX_ARDUINO_NO_PIN no pin is configured.
TEST_F(ArduinoLayer, open_leaves_a_running_bus_and_needs_no_int_pin)
{
    TwoWire running;
    tovix_arduino_t display{};
    const tovix_arduino_cfg_t as_is{&running, 0x25, 0, TOVIX_ARDUINO_NO_PIN,
                                    TOVIX_ARDUINO_BUS_AS_IS};

    fake_pins = FakePins();
    ASSERT_EQ(0, tovix_arduino_open(&display, &as_is, handler, &reports));
    EXPECT_EQ(0, running.begins);
    EXPECT_EQ(0UL, running.clock);
    EXPECT_EQ(core.timeout_call, running.timeout_call);
    EXPECT_EQ(-1, fake_pins.mode_pin);
    // Zeroed so that the check below counts only poll's pin reads; with no pin, poll returns 0
    // without reading the pin or the bus.
    fake_pins.reads = 0;
    EXPECT_EQ(0, tovix_arduino_poll(&display));
    EXPECT_EQ(0, fake_pins.reads);
    EXPECT_EQ(0, running.transmissions);
}

TEST_F(ArduinoLayer, open_refuses_a_bad_configuration)
{
    tovix_arduino_t other{};
    tovix_arduino_cfg_t bad = cfg;
    const uint8_t byte = 0;

    // A chip opened again with a bad configuration is closed.
    bad.wire = nullptr;
    // chip is already open from SetUp; a failed reopen leaves it closed, and the next write shows
    // that.
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&chip, &bad, handler, &reports));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&chip, 0x07, &byte, 1));

    bad.wire = nullptr;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&other, &bad, handler, nullptr));
    // One below TOVIX_ADDR_MIN and one above TOVIX_ADDR_MAX are each refused. The record stays
    // closed, so even a null, zero-length write gets TOVIX_ARDUINO_ERR_CLOSED.
    for (uint8_t addr : {uint8_t(TOVIX_ADDR_MIN - 1U), uint8_t(TOVIX_ADDR_MAX + 1U)}) {
        bad = cfg;
        bad.addr = addr;
        EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, tovix_arduino_open(&other, &bad, handler, nullptr));
        EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&other, 0x07, nullptr, 0));
    }
    // The two bounds themselves are accepted.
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
    // The register comes first, then the data, all in one transaction ended with a STOP.
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x2A, 0x05}), wire.tx);
    EXPECT_EQ(1, wire.ends);
    EXPECT_TRUE(wire.last_stop);
    // A zero-length write still sends the register byte on its own.
    EXPECT_EQ(0, tovix_arduino_write(&chip, 0x10, bytes, 0));
    EXPECT_EQ((std::vector<uint8_t>{0x10}), wire.tx);
}

TEST_F(ArduinoLayer, write_longer_than_one_write_sends_nothing)
{
    const uint8_t bytes[TOVIX_WRITE_MAX + 1U] = {0};

    // The length is checked before beginTransmission, so an oversize write puts nothing on the
    // bus.
    EXPECT_EQ(TOVIX_ARDUINO_ERR_LENGTH,
              tovix_arduino_write(&chip, 0x10, bytes, TOVIX_WRITE_MAX + 1U));
    EXPECT_EQ(0, wire.transmissions);
    EXPECT_EQ(0, wire.ends);
    EXPECT_EQ(0, tovix_arduino_write(&chip, 0x10, bytes, TOVIX_WRITE_MAX));
    EXPECT_EQ(1U + TOVIX_WRITE_MAX, wire.tx.size());
}

TEST_F(ArduinoLayer, write_longer_than_a_shrunk_buffer_fails)
{
    const uint8_t bytes[TOVIX_WRITE_MAX] = {0};

    // With a 4-byte buffer, only the register and 3 data bytes fit. The shortfall returns
    // TOVIX_ARDUINO_ERR_LENGTH, yet the transmission is still ended.
    wire.room = 4;
    EXPECT_EQ(TOVIX_ARDUINO_ERR_LENGTH, tovix_arduino_write(&chip, 0x10, bytes, TOVIX_WRITE_MAX));
    EXPECT_EQ(1, wire.ends); // ended all the same: some cores hold the bus until then
}

// endTransmission's result, and the layer's code for it, on a write and on
// the report register's selection before a poll's read.
class WireResult : public ArduinoLayer, public testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(WireResult, write)
{
    const uint8_t byte = 0x30;

    // Sets the scripted endTransmission() result and expects the layer's code for it.
    wire.end_status = uint8_t(std::get<0>(GetParam()));
    EXPECT_EQ(std::get<1>(GetParam()), tovix_arduino_write(&chip, 0x07, &byte, 1));
}

// Here the result is for the write that selects the report register. On success the poll goes on
// to read and returns 1 with one report. On failure it returns the code and nothing reaches the
// handler.
TEST_P(WireResult, poll_selects_the_report)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    wire.end_status = uint8_t(std::get<0>(GetParam()));
    wire.rx = {1, 2, 3, 4};
    int want = std::get<1>(GetParam());
    EXPECT_EQ(want == 0 ? 1 : want, tovix_arduino_poll(&chip));
    // The selection ends without a STOP, so the read follows as a repeated START.
    EXPECT_FALSE(wire.last_stop); // a repeated START follows
    EXPECT_EQ(want == 0 ? 1 : 0, reports);
}

// Pairs of endTransmission() result and layer code: 0 is success, 1 is length, 2 to 4 depend on
// the core, 5 is timeout and 6 is bus.
INSTANTIATE_TEST_SUITE_P(codes, WireResult,
                         testing::Values(std::make_tuple(0, 0),
                                         std::make_tuple(1, TOVIX_ARDUINO_ERR_LENGTH),
                                         std::make_tuple(2, core.on2), std::make_tuple(3, core.on3),
                                         std::make_tuple(4, core.on4),
                                         std::make_tuple(5, TOVIX_ARDUINO_ERR_TIMEOUT),
                                         std::make_tuple(6, TOVIX_ARDUINO_ERR_BUS)));

// A failure while the core's timeout flag is up is a timeout, whatever the
// code (arduino-pico gives 4 for it); the flag is cleared.
TEST_F(ArduinoLayer, failure_with_the_timeout_flag_is_a_timeout)
{
    const uint8_t byte = 0x30;

    // Result 4 with the flag up: cores with a flag report a timeout and clear it. Others give
    // their usual code for 4 and have no clear call, so flag_cleared stays false.
    wire.end_status = 4;
    wire.timeout_flag = true;
    EXPECT_EQ(core.has_flag ? TOVIX_ARDUINO_ERR_TIMEOUT : core.on4,
              tovix_arduino_write(&chip, 0x07, &byte, 1));
    EXPECT_EQ(core.has_flag, wire.flag_cleared);
}

TEST_F(ArduinoLayer, poll_reads_nothing_while_int_is_high)
{
    // Only pin 8 reads LOW, so INT pin 7 is high and the poll starts no transaction.
    fake_pins.low_pin = 8; // another pin
    EXPECT_EQ(0, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.ends);
    EXPECT_EQ(0, reports);
}

TEST_F(ArduinoLayer, poll_hands_the_report_on)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    wire.rx = {0x01, 13, 2, 0xCC};
    // The poll writes register 0x30 to 0x24, requests TOVIX_KEY_REPORT_LEN bytes from 0x24, then
    // hands the four bytes to the handler.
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
    // Reopened without a handler, a poll still reads and returns 1, and it consumes the bytes, so
    // none are left waiting in Wire.
    ASSERT_EQ(0, tovix_arduino_open(&chip, &cfg, nullptr, nullptr));
    fake_pins.low_pin = 7;
    wire.rx = {0x01, 13, 2, 0xCC};
    EXPECT_EQ(1, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.available());
}

TEST_F(ArduinoLayer, short_read_is_an_error_and_drained)
{
    fake_pins.low_pin = 7; // the chip holds INT low
    // requestFrom gives 3, fewer than the report length. That is a short read, and the 3 bytes are
    // drained. With the flag down, no clear call is made.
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
    // Nothing arrives and the flag is up: cores with a flag report a timeout and clear it.
    wire.request_gives = 0;
    wire.timeout_flag = true;
    // A core without the flag cannot tell a timeout from a short read.
    EXPECT_EQ(core.has_flag ? TOVIX_ARDUINO_ERR_TIMEOUT : TOVIX_ARDUINO_ERR_SHORT_READ,
              tovix_arduino_poll(&chip));
    EXPECT_EQ(core.has_flag, wire.flag_cleared);
    EXPECT_EQ(0, reports);
}

TEST_F(ArduinoLayer, closed_chip_refuses_everything)
{
    const uint8_t byte = 0;

    // The first close succeeds and a second one is refused.
    EXPECT_EQ(0, tovix_arduino_close(&chip));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_close(&chip));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_write(&chip, 0x07, &byte, 1));
    fake_pins.low_pin = 7; // the chip holds INT low
    wire.rx = {1, 2, 3, 4};
    // A closed record is refused before the bus is touched: no transaction ends, although INT is
    // low and bytes are waiting.
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_arduino_poll(&chip));
    EXPECT_EQ(0, wire.ends);
    EXPECT_EQ(0, reports);
}

// Through the driver: the platform functions are the layer's.
TEST_F(ArduinoLayer, driver_reaches_the_layer)
{
    tovix_dev_t dev;

    // The layer's configuration serves as the driver's init information.
    ASSERT_EQ(&dev, tovix_init(&dev, &cfg));
    wire.end_status = 3;
    // The layer's code passes through the driver unchanged; the reset still sent 0x30 to register
    // 0x07.
    EXPECT_EQ(core.on3, tovix_digitron_disp_reset(&dev));
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x30}), wire.tx);
    EXPECT_EQ(0, tovix_deinit(&dev));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, tovix_deinit(&dev));
}

// The class: what a sketch writes, and the bytes and codes it comes to.
int class_keys[3];
// The sketch-style key callback given to onKey; it keeps the last call's key, repeat and function
// keys.
void class_key(uint8_t key, uint8_t repeat, uint8_t funkeys)
{
    class_keys[0] = key;
    class_keys[1] = repeat;
    class_keys[2] = funkeys;
}

TEST(TovixClass, display_on_the_default_bus)
{
    Tovix display;

    Wire = TwoWire();
    fake_pins = FakePins();
    // By default begin probes the chip with one transaction: byte 0x10 to the address. It neither
    // begins the default bus nor sets a pin.
    ASSERT_TRUE(display.begin(0x24));
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0x24, 0x10}}), Wire.sent); // the chip answered
    EXPECT_EQ(0, Wire.begins); // the sketch started the bus
    EXPECT_EQ(-1, fake_pins.mode_pin);
    EXPECT_TRUE(display.dispNum(3, 7));
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x23, 0x07}), Wire.tx); // no point, no flash
    EXPECT_TRUE(display.dispChar(0, '5', true, true));
    // '5' becomes 0x05, plus 0x80 for the point and 0x40 for flashing: 0xC5.
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x20, 0xC5}), Wire.tx); // point and flash
    EXPECT_EQ(0x24, Wire.tx_addr);
    EXPECT_EQ(0, display.lastError());
    fake_pins.low_pin = TOVIX_ARDUINO_NO_PIN;
    EXPECT_EQ(0, display.poll()); // no INT pin: nothing read
    // Three transactions: the probe and the two writes.
    EXPECT_EQ(3, Wire.transmissions);
    // A TovixStatus is false on failure and carries the code; a digit past TOVIX_DIGIT_MAX is
    // TOVIX_ERR_PARAM.
    TovixStatus status = display.dispNum(3, TOVIX_DIGIT_MAX + 1);
    EXPECT_FALSE(status);
    EXPECT_EQ(TOVIX_ERR_PARAM, status.code());
    Wire.end_status = 3;
    status = display.dispReset();
    EXPECT_FALSE(status);
    EXPECT_EQ(core.on3, status.code());
    Wire.end_status = 0;
    status = display.dispTest();
    EXPECT_TRUE(status);
    EXPECT_EQ(0, status.code());
    EXPECT_TRUE(display.end());
    // A second end() is refused, and its status carries TOVIX_ARDUINO_ERR_CLOSED.
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, display.end().code());
}

TEST(TovixClass, keys_on_another_bus_with_its_clock)
{
    TwoWire wire1;
    Tovix keypad;

    fake_pins = FakePins();
    keypad.probeOnBegin(false);
    // With probing turned off, address 0x78 is still refused by the configuration check.
    EXPECT_FALSE(keypad.begin(0x78, 2, 0x30, wire1));
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CONFIG, keypad.lastError());
    // This form begins wire1 at the given clock and sets up INT pin 2.
    ASSERT_TRUE(keypad.begin(0x24, 2, 0x30, wire1, 400000UL));
    EXPECT_EQ(0, wire1.transmissions); // not checked: told not to
    EXPECT_EQ(1, wire1.begins);
    EXPECT_EQ(400000UL, wire1.clock);
    EXPECT_EQ(2, fake_pins.mode_pin);
    keypad.onKey(class_key);
    fake_pins.low_pin = 2;
    wire1.rx = {0x01, 13, 2, 0xCC};
    class_keys[0] = class_keys[1] = class_keys[2] = -1;
    EXPECT_EQ(1, keypad.poll());
    EXPECT_EQ((std::vector<uint8_t>{0x30}), wire1.tx);
    EXPECT_EQ(13, class_keys[0]);
    EXPECT_EQ(2, class_keys[1]);
    EXPECT_EQ(0xCC, class_keys[2]);
    wire1.request_gives = 3;
    wire1.rx = {1, 2, 3};
    EXPECT_EQ(TOVIX_ARDUINO_ERR_SHORT_READ, keypad.poll());
    // No pin reads LOW, so INT is high and the poll reads nothing.
    fake_pins.low_pin = -1;
    EXPECT_EQ(0, keypad.poll());
    EXPECT_EQ(0, keypad.lastError()); // begin() succeeded after its failure
    // The C API on the same record.
    EXPECT_EQ(0, tovix_digitron_disp_reset(&keypad.dev()));
    EXPECT_EQ((std::vector<uint8_t>{0x07, 0x30}), wire1.tx);
}

using Sent = std::vector<std::vector<uint8_t>>;

// A display open on the default bus, and what each call sends from then on.
class TovixText : public testing::Test
{
protected:
    Tovix display;

    // Each test starts from a fresh Wire and fresh pins, and the probe's transaction is cleared,
    // so only the test's own calls are recorded.
    void SetUp() override
    {
        Wire = TwoWire();
        fake_pins = FakePins();
        ASSERT_TRUE(display.begin(0x24));
        Wire.sent.clear();
    }
    // The transactions since the last call, each the address and the bytes.
    Sent sent()
    {
        Sent out = Wire.sent;
        Wire.sent.clear();
        return out;
    }
    // One expected character write: address 0x24, register 0x07, position 0x20 + pos, then the
    // code; chr(9, 0x83) is position 9 showing 3 with its point.
    static std::vector<uint8_t> chr(uint8_t pos, uint8_t code)
    {
        return {0x24, 0x07, uint8_t(0x20 + pos), code};
    }
};

TEST(TovixClass, begin_checks_that_the_chip_answers)
{
    Tovix display;

    Wire = TwoWire();
    // The probe gets result 2, so begin fails with that core's code and leaves the display closed.
    Wire.end_status = 2; // nothing answers the address
    EXPECT_FALSE(display.begin(0x25));
    EXPECT_EQ(core.on2, display.lastError());
    EXPECT_EQ((Sent{{0x25, 0x10}}), Wire.sent);
    EXPECT_EQ(TOVIX_ARDUINO_ERR_CLOSED, display.dispReset().code()); // closed again
    Wire.end_status = 0;
    EXPECT_TRUE(display.begin(0x24));
    EXPECT_EQ(0, display.lastError());
}

TEST_F(TovixText, print_shows_a_number_whole_at_the_cursor)
{
    // Print writes the 5 bytes of "12.34", but the point joins the 2 before it (0x82), so only
    // positions 0 to 3 are used and the cursor moves to 4.
    EXPECT_EQ(5U, display.print(12.34, 2));
    EXPECT_EQ((Sent{chr(0, 0x01), chr(1, 0x82), chr(2, 0x03), chr(3, 0x04)}), sent());
    EXPECT_EQ(4U, display.print(1234)); // on from the cursor
    EXPECT_EQ((Sent{chr(4, 0x01), chr(5, 0x02), chr(6, 0x03), chr(7, 0x04)}), sent());
    EXPECT_EQ(2U, display.print(12L));
    // "12" goes to positions 8 and 9, and HEX 12 is "C", shown as code 0x0C at position 10.
    EXPECT_EQ(1U, display.print(12, HEX)); // "C", as Print prints it
    EXPECT_EQ((Sent{chr(8, 0x01), chr(9, 0x02), chr(10, 0x0C)}), sent());
    EXPECT_EQ(0, display.getWriteError());
    EXPECT_EQ(1U, display.print('7'));
    EXPECT_EQ((Sent{chr(11, 0x07)}), sent());
    // Position 11 was the last; one more character is refused with TOVIX_TEXT_ERR_FIT and sends
    // nothing.
    EXPECT_EQ(0U, display.print('7')); // past the last position
    EXPECT_EQ(TOVIX_TEXT_ERR_FIT, display.getWriteError());
    display.clearWriteError();
    EXPECT_EQ(0U, display.print("")); // nothing to show, even past the last position
    EXPECT_EQ(0, display.getWriteError());
    // println writes "\r\n", 2 bytes, and puts the cursor back at position 0.
    EXPECT_EQ(2U, display.println());
    EXPECT_EQ(2U, display.print("1.")); // back at 0; Print counts the bytes
    EXPECT_EQ((Sent{chr(0, 0x81)}), sent());
}

// One refused call: its label, the call, and the write error it must leave.
struct Refused {
    const char *name;
    std::function<size_t(Tovix &)> call;
    int code;
};

TEST_F(TovixText, print_refuses_a_text_whole)
{
    // Each text is refused whole: the call returns 0, sets the write error and sends nothing,
    // rather than showing a part. "0123456789AbC" is 13 positions, and 2147483648 is one past the
    // int32_t range.
    const Refused cases[] = {
        {"a character the display lacks", [](Tovix &d) { return d.print("HELLO"); },
         TOVIX_TEXT_ERR_CHAR},
        {"a negative int", [](Tovix &d) { return d.print(-5); }, TOVIX_TEXT_ERR_NEGATIVE},
        {"a negative float", [](Tovix &d) { return d.print(-0.5, 1); }, TOVIX_TEXT_ERR_NEGATIVE},
        {"a float with no digits asked", [](Tovix &d) { return d.print(1.5, -1); },
         TOVIX_ERR_PARAM},
        {"too long", [](Tovix &d) { return d.print("0123456789AbC"); }, TOVIX_TEXT_ERR_FIT},
        {"past an int32_t", [](Tovix &d) { return d.print(2147483648.0, 0); }, TOVIX_TEXT_ERR_FIT},
        {"a NUL inside",
         [](Tovix &d) { return d.write(reinterpret_cast<const uint8_t *>("1\0"), 2); },
         TOVIX_TEXT_ERR_CHAR},
        {"more than a field holds", [](Tovix &d) { return d.print("1.2.3.4.5.6.7.8.9.0.1.2.3"); },
         TOVIX_TEXT_ERR_FIT},
    };
    for (const Refused &c : cases) {
        display.clearWriteError();
        EXPECT_EQ(0U, c.call(display)) << c.name;
        EXPECT_EQ(c.code, display.getWriteError()) << c.name;
        EXPECT_EQ(Sent{}, sent()) << c.name;
    }
    // From position 10 only two positions remain, so 123 is refused and 12 fits.
    display.setCursor(10);
    EXPECT_EQ(0U, display.print(123));
    EXPECT_EQ(Sent{}, sent());
    EXPECT_EQ(2U, display.print(12));
    EXPECT_EQ((Sent{chr(10, 0x01), chr(11, 0x02)}), sent());
}

TEST_F(TovixText, numbers_in_a_field)
{
    // Position 8, width 4, with leading zeros: 0, 0, 4, 2.
    EXPECT_TRUE(display.number(42, 8, 4, true));
    EXPECT_EQ((Sent{chr(8, 0x00), chr(9, 0x00), chr(10, 0x04), chr(11, 0x02)}), sent());
    // 2345 with 2 decimals, from position 8 to the last: 2, 3 with its point (0x83), 4, 5.
    EXPECT_TRUE(display.fixed(2345, 2, 8)); // to the last position
    EXPECT_EQ((Sent{chr(8, 0x02), chr(9, 0x83), chr(10, 0x04), chr(11, 0x05)}), sent());
    EXPECT_TRUE(display.number(7, 10));
    // 0x1F is the blank code, filling the field's unused lead.
    EXPECT_EQ((Sent{chr(10, 0x1F), chr(11, 0x07)}), sent());
    const struct {
        TovixStatus status;
        int code;
    } refused[] = {
        {display.number(-1), TOVIX_TEXT_ERR_NEGATIVE},
        {display.number(123, 10), TOVIX_TEXT_ERR_FIT},
        {display.fixed(5, 2, 10), TOVIX_TEXT_ERR_FIT}, // 0.05 needs three
        {display.number(1, 12), TOVIX_ERR_PARAM},
        {display.number(1, 9, 4), TOVIX_ERR_PARAM},
    };
    for (const auto &r : refused) {
        EXPECT_EQ(r.code, r.status.code());
    }
    EXPECT_EQ(Sent{}, sent());
}

TEST_F(TovixText, disp_str_refuses_a_text_whole)
{
    EXPECT_EQ(TOVIX_TEXT_ERR_CHAR, display.dispStr(0, "HELLO").code());
    EXPECT_EQ(TOVIX_TEXT_ERR_FIT, display.dispStr(0, "0123456789AbC").code());
    EXPECT_EQ(TOVIX_ERR_PARAM, display.dispStr(0, NULL).code());
    EXPECT_EQ(Sent{}, sent());
    EXPECT_TRUE(display.dispStr(10, "1.2"));
    // The point joins the 1 (0x81), so "1.2" takes positions 10 and 11.
    EXPECT_EQ((Sent{chr(10, 0x81), chr(11, 0x02)}), sent());
}

TEST_F(TovixText, clear_blanks_every_position_and_homes_the_cursor)
{
    display.setCursor(5);
    EXPECT_TRUE(display.clear());
    Sent blanks;
    for (uint8_t pos = 0; pos < TOVIX_DIGIT_NUM; pos++) {
        // Clearing writes the blank code to each of the TOVIX_DIGIT_NUM positions, and the next
        // print starts at position 0.
        blanks.push_back(chr(pos, 0x1F));
    }
    EXPECT_EQ(blanks, sent());
    EXPECT_EQ(1U, display.print(1));
    EXPECT_EQ((Sent{chr(0, 0x01)}), sent());
}

TEST_F(TovixText, marquee_moves_one_position_a_step)
{
    // A step before any marquee is set up is TOVIX_ERR_PARAM.
    EXPECT_EQ(TOVIX_ERR_PARAM, display.marqueeStep().code()); // none set up
    EXPECT_EQ(TOVIX_TEXT_ERR_CHAR, display.marquee("HELLO").code());
    EXPECT_EQ(TOVIX_ERR_PARAM, display.marquee("1", 12).code());
    // A window of 3 positions from position 10 would run past 11.
    EXPECT_EQ(TOVIX_ERR_PARAM, display.marquee("1", 10, 3).code());
    EXPECT_EQ(Sent{}, sent());
    ASSERT_TRUE(display.marquee("12345", 9));
    EXPECT_EQ(Sent{}, sent()); // nothing until a step
    // The window is positions 9 to 11 and shows 3 of the 5 digits, so there are 5 − 3 + 1 = 3
    // frames; the fourth step wraps back to the first.
    const uint8_t frames[][3] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {1, 2, 3}}; // then round again
    for (const auto &f : frames) {
        EXPECT_TRUE(display.marqueeStep());
        EXPECT_EQ((Sent{chr(9, f[0]), chr(10, f[1]), chr(11, f[2])}), sent());
    }
    ASSERT_TRUE(display.marquee("7", 11, 1)); // fits: one frame, shown again each step
    EXPECT_TRUE(display.marqueeStep());
    EXPECT_TRUE(display.marqueeStep());
    EXPECT_EQ((Sent{chr(11, 0x07), chr(11, 0x07)}), sent());
    Wire.end_status = 3;
    // A failed write during a step returns the core's code.
    EXPECT_EQ(core.on3, display.marqueeStep().code());
}

} // namespace

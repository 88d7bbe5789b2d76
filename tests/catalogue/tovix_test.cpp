// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// Byte-for-byte tests of the tovix driver against the mocked platform.
// Registration order is source order: keep the tests where they stand.
// clang-format off
#include <cstdint>
#include <tuple>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "gtest_ext.h"
#include "tovix.h"
#include "tovix_mock.h"

using testing::_;
using testing::Pointee;
using testing::Return;

// Same characters in the same order as the chip's character table.
static const char s_char_table[32] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'b', 'C', 'd', 'E', 'F',
    'G', 'H', 'i', 'J', 'L', 'o', 'p', 'q', 'r', 't', 'U', 'y', 'c', 'h', 'T', ' ',
};

/* ---- lifecycle and key events ---- */

TEST_F(CTOVIXTest, init_invalid_param) {
  // SetUp has already used its one expected tovix_plfm_init call, so these null arguments must be
  // refused before the platform is reached, and a null device pointer comes back.
  EXPECT_EQ(0, tovix_init(0, &m_dev_info));
  EXPECT_EQ(0, tovix_init(&m_dev, 0));
}

TEST_F(CTOVIXTest, key_cb_set_invalid_param) {
  // -2 is the driver's bad-argument code: a null device or a null callback is refused.
  EXPECT_EQ(-2, tovix_key_cb_set(0, tovix_key_cb, (void*)0x44));
  EXPECT_EQ(-2, tovix_key_cb_set(&m_dev, 0, (void*)0x44));
}

TEST_F(CTOVIXTest, key_val_check) {
  // Through the handler saved in SetUp, byte 1 reaches the callback as the key (0x0D, 13), byte 2
  // as the repeat count and byte 3 as the function keys, together with the 0x33 argument given to
  // tovix_key_cb_set.
  uint8_t cacheValue[4] = {0x01, 0x0D, 0x02, 0xCC};
  EXPECT_CALL(*g_mock, tovix_key_cb((void*)0x33, 13, 2, 0xCC)).Times(1);
  m_key_int_handler(m_key_int_arg, cacheValue);
}

TEST_F(CTOVIXTest, key_val_check_noval) {
  // This is the same report as above but with byte 0 zero, and it must reach no callback.
  uint8_t cacheValue[4] = {0x00, 0x0D, 0x02, 0xCC};
  EXPECT_CALL(*g_mock, tovix_key_cb(_, _, _, _)).Times(0);
  m_key_int_handler(m_key_int_arg, cacheValue);
}

TEST_F(CTOVIXTest, key_val_check_paramerr) {
  uint8_t cacheValue[4] = {0x01, 0x0D, 0x02, 0xCC};
  EXPECT_CALL(*g_mock, tovix_key_cb(_, _, _, _)).Times(0);
  // A null argument in place of the one init handed to the platform must not reach the callback
  // either.
  m_key_int_handler(nullptr, cacheValue);
}

/* ---- flash time, flash mask, display-control mask ---- */

typedef std::tuple<uint16_t, uint16_t, uint8_t> FlashTimeParam;

// Each parameter is an on time, an off time and the single byte expected at register 0x0B.
class CDigitronFlashTimeTest : public CTOVIXTest, public testing::WithParamInterface<FlashTimeParam> {};

INSTANTIATE_TEST_SUITE_P(normal_val, CDigitronFlashTimeTest,
                         testing::Values(FlashTimeParam(150, 500, 0x07),
                                         FlashTimeParam(500, 900, 0x7F),
                                         FlashTimeParam(900, 150, 0xF0)));

INSTANTIATE_TEST_SUITE_P(near_val, CDigitronFlashTimeTest,
                         testing::Values(FlashTimeParam(174, 175, 0x01),
                                         FlashTimeParam(875, 874, 0xFE)));

// Times past either end of the range still return 0 and write one byte: 100/149 expects 0x00 and
// 901/950 expects 0xFF.
INSTANTIATE_TEST_SUITE_P(over_val, CDigitronFlashTimeTest,
                         testing::Values(FlashTimeParam(100, 149, 0x00),
                                         FlashTimeParam(901, 950, 0xFF)));

TEST_P(CDigitronFlashTimeTest, flash_time) {
  FlashTimeParam param = GetParam();
  uint16_t on_time = std::get<0>(param);
  uint16_t off_time = std::get<1>(param);
  uint8_t hex_val = std::get<2>(param);
  // Here and in every write expectation below, the handle must be the 0x11 that SetUp's init
  // wrote.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0B, Pointee(hex_val), 1)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_flash_time_cfg(&m_dev, on_time, off_time));
}

TEST_F(CTOVIXTest, flash_time_paramerr) {
  EXPECT_EQ(-2, tovix_digitron_flash_time_cfg(0, 500, 500));
}

TEST_F(CTOVIXTest, flash_time_trans_err) {
  // The platform's failure code, -1, comes back from the driver unchanged; 500/500 is expected as
  // 0x77.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0B, Pointee(0x77), 0x01)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_flash_time_cfg(&m_dev, 500, 500));
}

TEST_F(CTOVIXTest, flash_ctrl) {
  // The 16-bit mask 0x3344 is expected as two bytes, 0x03 then 0x44: the high byte goes first with
  // its top four bits cleared.
  uint8_t cacheValue[2] = {0x03, 0x44};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0E,gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_flash_ctrl(&m_dev, 0x3344));
}

TEST_F(CTOVIXTest, flash_ctrl_paramerr) {
  EXPECT_EQ(-2, tovix_digitron_flash_ctrl(0, 0x3344));
}

TEST_F(CTOVIXTest, flash_ctrl_trans_err) {
  uint8_t cacheValue[2] = {0x03, 0x44};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0E, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_flash_ctrl(&m_dev, 0x3344));
}

TEST_F(CTOVIXTest, disp_ctrl) {
  // This uses the same two-byte layout as the flash mask but goes to register 0x0C, not 0x0E.
  uint8_t cacheValue[2] = {0x03, 0x44};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0C, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_ctrl(&m_dev, 0x3344));
}

TEST_F(CTOVIXTest, disp_ctrl_paramerr) {
  EXPECT_EQ(-2, tovix_digitron_disp_ctrl(0, 0x3344));
}

TEST_F(CTOVIXTest, disp_ctrl_trans_err) {
  uint8_t cacheValue[2] = {0x03, 0x44};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x0C, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_ctrl(&m_dev, 0x3344));
}

/* ---- characters and strings ---- */

typedef std::tuple<uint8_t, int, uint8_t, uint8_t> DispCharParam;

// Each parameter is a position, an index into s_char_table, the decimal-point flag and the flash
// flag.
class CDispCharTest : public CTOVIXTest, public testing::WithParamInterface<DispCharParam> {};

// Each suite pairs one position with all 32 table characters, so there are 96 cases in all; flags
// of 2 check that any non-zero value counts as set.
INSTANTIATE_TEST_SUITE_P(test1, CDispCharTest,
                         testing::Combine(testing::Values(0), testing::Range(0, 32),
                                          testing::Values(1), testing::Values(2)));

INSTANTIATE_TEST_SUITE_P(test2, CDispCharTest,
                         testing::Combine(testing::Values(5), testing::Range(0, 32),
                                          testing::Values(2), testing::Values(0)));

INSTANTIATE_TEST_SUITE_P(test3, CDispCharTest,
                         testing::Combine(testing::Values(11), testing::Range(0, 32),
                                          testing::Values(0), testing::Values(1)));

TEST_P(CDispCharTest, normal_test) {
  DispCharParam param = GetParam();
  uint8_t pos = std::get<0>(param);
  uint8_t index = (uint8_t)std::get<1>(param);
  // The character is taken from the table by index, so the low bits of the expected second byte
  // are its place in the table.
  char ch = s_char_table[index];
  uint8_t is_dp_disp = std::get<2>(param);
  uint8_t is_flash = std::get<3>(param);
  uint8_t cacheValue[2];
  // Position 5, for example, gives 0x25 and position 11 gives 0x2B.
  cacheValue[0] = pos | 0x20;
  // In test2, '7' (index 7, point 2, flash 0) expects 0x87; in test3, '5' with flash 1 expects
  // 0x45.
  cacheValue[1] = (is_dp_disp ? 0x80 : 0) | (is_flash ? 0x40 : 0) | index;
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_char(&m_dev, pos, ch, is_dp_disp, is_flash));
}

TEST_F(CTOVIXTest, dispchar_invalid_pos) {
  // Position 12 is past the last position, 11, and 'x' is not in the table; both are refused with
  // -2 before any write.
  EXPECT_EQ(-2, tovix_digitron_disp_char(&m_dev, 12, '5', 0, 0));
  EXPECT_EQ(-2, tovix_digitron_disp_char(&m_dev, 10, 'x', 0, 0));
  EXPECT_EQ(-2, tovix_digitron_disp_char(0, 10, '5', 0, 0));
}

TEST_F(CTOVIXTest, dispchar_trans_err) {
  // '5' at position 10 gives 0x2A then 0x05.
  uint8_t cacheValue[2] = {0x2A, 0x05};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_char(&m_dev, 10, '5', 0, 0));
}

TEST_F(CTOVIXTest, disp_str_start_with_dp) {
  // A dot with no character of its own takes a cell, so each of the four leading dots is expected
  // as 0x9F, the blank at index 31 with the 0x80 point bit; a digit followed by a dot carries the
  // point in its own byte, so 5. gives 0x85.
  char str[20] = "....0.5.0.79860.";
  uint8_t cacheValue[12][2] = {
      {0x20, 0x9F}, {0x21, 0x9F}, {0x22, 0x9F}, {0x23, 0x9F}, {0x24, 0x80}, {0x25, 0x85},
      {0x26, 0x80}, {0x27, 0x07}, {0x28, 0x09}, {0x29, 0x08}, {0x2A, 0x06}, {0x2B, 0x80},
  };
  // Twelve writes, one per cell, each to register 0x07 with the cell number in its first byte.
  for (int i = 0; i < 12; i++) {
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[i], 2), 2)).Times(1).WillOnce(Return(0));
  }
  EXPECT_EQ(0, tovix_digitron_disp_str(&m_dev, 0, str));
}

TEST_F(CTOVIXTest, disp_str_not_with_dp) {
  // After 4. and 6. the next two dots have no digit, so each fills a cell as a pointed blank
  // (0x9F); the eighteen characters make exactly twelve cells.
  char str[20] = "4.6...0.5.0.79860.";
  uint8_t cacheValue[12][2] = {
      {0x20, 0x84}, {0x21, 0x86}, {0x22, 0x9F}, {0x23, 0x9F}, {0x24, 0x80}, {0x25, 0x85},
      {0x26, 0x80}, {0x27, 0x07}, {0x28, 0x09}, {0x29, 0x08}, {0x2A, 0x06}, {0x2B, 0x80},
  };
  for (int i = 0; i < 12; i++) {
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[i], 2), 2)).Times(1).WillOnce(Return(0));
  }
  EXPECT_EQ(0, tovix_digitron_disp_str(&m_dev, 0, str));
}

TEST_F(CTOVIXTest, disp_str_pos_5) {
  char str[20] = "4.6...0.5.0.79860.";
  uint8_t cacheValue[12][2] = {
      {0x25, 0x84}, {0x26, 0x86}, {0x27, 0x9F}, {0x28, 0x9F}, {0x29, 0x80}, {0x2A, 0x85},
      {0x2B, 0x80},
  };
  // Starting at position 5 leaves room for seven cells, 5 to 11; the rest of the string is dropped
  // and the call still returns 0.
  for (int i = 0; i < 7; i++) {
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[i], 2), 2)).Times(1).WillOnce(Return(0));
  }
  EXPECT_EQ(0, tovix_digitron_disp_str(&m_dev, 5, str));
}

TEST_F(CTOVIXTest, disp_str_pos_11) {
  char str[20] = "4.6...0.5.0.79860.";
  // At position 11 only the first cell, 4., fits.
  uint8_t cacheValue[2] = {0x2B, 0x84};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_str(&m_dev, 11, str));
}

TEST_F(CTOVIXTest, disp_str_param_err) {
  char str[20] = "4.6...0.5.0.79860.";
  EXPECT_EQ(-2, tovix_digitron_disp_str(&m_dev, 12, str));
  // No write expectation is set in this test, so for the empty string only the result 0 is
  // checked.
  EXPECT_EQ(0, tovix_digitron_disp_str(&m_dev, 0, ""));
  EXPECT_EQ(-2, tovix_digitron_disp_str(&m_dev, 0, 0));
  EXPECT_EQ(-2, tovix_digitron_disp_str(0, 0, str));
}

TEST_F(CTOVIXTest, disp_str_invalid_char) {
  // '~' stands in the sixth cell: the five cells before it are expected to be written, and then
  // the call returns -2 without sending that cell or any later one, since such a write would match
  // no expectation and fail the test.
  char str[20] = "4.6...0.~.0.79860.";
  uint8_t cacheValue[12][2] = {
      {0x20, 0x84}, {0x21, 0x86}, {0x22, 0x9F}, {0x23, 0x9F}, {0x24, 0x80}, {0x25, 0x85},
      {0x26, 0x80}, {0x27, 0x07}, {0x28, 0x09}, {0x29, 0x08}, {0x2A, 0x06}, {0x2B, 0x80},
  };
  for (int i = 0; i < 5; i++) {
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[i], 2), 2)).Times(1).WillOnce(Return(0));
  }
  EXPECT_EQ(-2, tovix_digitron_disp_str(&m_dev, 0, str));
}

TEST_F(CTOVIXTest, disp_str_trans_err) {
  char str[20] = "4.6...0.5.0.79860.";
  uint8_t cacheValue[12][2] = {
      {0x20, 0x84}, {0x21, 0x86}, {0x22, 0x9F}, {0x23, 0x9F}, {0x24, 0x80}, {0x25, 0x85},
      {0x26, 0x80}, {0x27, 0x07}, {0x28, 0x09}, {0x29, 0x08}, {0x2A, 0x06}, {0x2B, 0x80},
  };
  for (int i = 0; i < 5; i++) {
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[i], 2), 2)).Times(1).WillOnce(Return(0));
  }
  // The sixth write, 5. at position 5, fails with -1; the driver stops there and returns that
  // code, so cells 6 to 11 are never sent.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue[5], 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_str(&m_dev, 0, str));
}

/* ---- digits and the display buffer ---- */

typedef std::tuple<uint8_t, uint8_t, uint8_t, uint8_t> DispNumParam;

class CDispNumTest : public CTOVIXTest, public testing::WithParamInterface<DispNumParam> {};

// These expect 0x20 and 0xC5, 0x25 and 0x89, and 0x2B and 0x40.
INSTANTIATE_TEST_SUITE_P(test1, CDispNumTest,
                         testing::Values(DispNumParam(0, 5, 1, 2),
                                         DispNumParam(5, 9, 2, 0),
                                         DispNumParam(11, 0, 0, 1)));

TEST_P(CDispNumTest, normal_test) {
  DispNumParam param = GetParam();
  uint8_t pos = std::get<0>(param);
  uint8_t num = std::get<1>(param);
  uint8_t is_dp_disp = std::get<2>(param);
  uint8_t is_flash = std::get<3>(param);
  uint8_t cacheValue[2];
  cacheValue[0] = 0x20 | pos;
  // A digit's code is the digit itself, the same as its index in s_char_table, with the point and
  // flash bits above it as in CDispCharTest.
  cacheValue[1] = num | (is_dp_disp ? 0x80 : 0) | (is_flash ? 0x40 : 0);
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_num(&m_dev, pos, num, is_dp_disp, is_flash));
}

TEST_F(CTOVIXTest, disp_num_prarm_err) {
  EXPECT_EQ(-2, tovix_digitron_disp_num(&m_dev, 12, 0, 0, 0));
  // 10 is not a single digit and is refused.
  EXPECT_EQ(-2, tovix_digitron_disp_num(&m_dev, 0, 10, 0, 0));
  EXPECT_EQ(-2, tovix_digitron_disp_num(0, 0, 0, 0, 0));
}

TEST_F(CTOVIXTest, disp_num_trans_err) {
  uint8_t cacheValue[2] = {0x20, 0x00};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_num(&m_dev, 0, 0, 0, 0));
}

class CDispDispbufTest : public CTOVIXTest, public testing::WithParamInterface<uint8_t> {};

INSTANTIATE_TEST_SUITE_P(test1, CDispDispbufTest, testing::Values(0, 5, 11));

TEST_P(CDispDispbufTest, normal_test) {
  uint8_t _index = GetParam();
  uint8_t cacheValue[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
  // The driver receives all 12 bytes but must send only 12 - index of them, compared with the
  // buffer's start, to register 0x10 + index: index 5 writes 7 bytes to 0x15, and index 11 writes
  // one byte to 0x1B.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x10 + _index, gtest_ext::MatchArrayEq(cacheValue, 12 - _index), 12 - _index)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_dispbuf_set(&m_dev, _index, cacheValue, 12));
}

TEST_F(CTOVIXTest, dispbuff_set_param_err) {
  uint8_t cacheValue[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
  // A start index of 12, a null buffer or a null device is refused with -2.
  EXPECT_EQ(-2, tovix_digitron_dispbuf_set(&m_dev, 12, cacheValue, 12));
  EXPECT_EQ(-2, tovix_digitron_dispbuf_set(&m_dev, 0, 0, 12));
  EXPECT_EQ(-2, tovix_digitron_dispbuf_set(0, 0, cacheValue, 12));
}

TEST_F(CTOVIXTest, dispbuff_set_trans_err) {
  uint8_t cacheValue[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x10, gtest_ext::MatchArrayEq(cacheValue, 12), 12)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_dispbuf_set(&m_dev, 0, cacheValue, 12));
}

/* ---- segments, shift, reset, display test ---- */

typedef std::tuple<uint8_t, uint8_t, uint8_t> SetCtrlParam;

class CSetCtrlTest : public CTOVIXTest, public testing::WithParamInterface<SetCtrlParam> {};

INSTANTIATE_TEST_SUITE_P(test1, CSetCtrlTest,
                         testing::Values(SetCtrlParam(0, 4, 2),
                                         SetCtrlParam(5, 7, 0),
                                         SetCtrlParam(11, 0, 1)));

TEST_P(CSetCtrlTest, normal_test) {
  SetCtrlParam param = GetParam();
  uint8_t pos = std::get<0>(param);
  uint8_t seg = std::get<1>(param);
  uint8_t is_on = std::get<2>(param);
  uint8_t cacheValue[2];
  cacheValue[0] = 0x10 | (is_on ? 1 : 0);
  // The cases expect 0x11 and 0x04, 0x10 and 0x57, and 0x11 and 0xB0: the position takes the high
  // four bits of the second byte and the segment the low four.
  cacheValue[1] = (pos << 4) | seg;
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_seg_ctrl(&m_dev, pos, seg, is_on));
}

TEST_F(CTOVIXTest, seg_ctrl_param_err) {
  EXPECT_EQ(-2, tovix_digitron_seg_ctrl(&m_dev, 12, 0, 0));
  // Segments run from 0 to 7, so 8 is refused.
  EXPECT_EQ(-2, tovix_digitron_seg_ctrl(&m_dev, 0, 8, 0));
  EXPECT_EQ(-2, tovix_digitron_seg_ctrl(0, 0, 0, 0));
}

TEST_F(CTOVIXTest, seg_ctrl_trans_err) {
  uint8_t cacheValue[2] = {0x10, 0x00};
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, gtest_ext::MatchArrayEq(cacheValue, 2), 2)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_seg_ctrl(&m_dev, 0, 0, 0));
}

typedef std::tuple<uint8_t, uint8_t, uint8_t> ShiftParam;

class CShiftTest : public CTOVIXTest, public testing::WithParamInterface<ShiftParam> {};

INSTANTIATE_TEST_SUITE_P(test1, CShiftTest,
                         testing::Values(ShiftParam(0, 1, 11),
                                         ShiftParam(1, 2, 0),
                                         ShiftParam(2, 0, 5)));

TEST_P(CShiftTest, normal_test) {
  ShiftParam param = GetParam();
  uint8_t dir = std::get<0>(param);
  uint8_t is_cyclic = std::get<1>(param);
  uint8_t num = std::get<2>(param);
  // A sum, not an OR: 0x70 + 0x10 carries into 0x80.
  uint8_t cacheValue = (dir ? 0x50 : 0x70) + (is_cyclic ? 0x10 : 0) + num;
  // The three cases give 0x8B, 0x60 and 0x55; a direction or cycle flag of 2 acts like 1.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(cacheValue), 1)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_shift(&m_dev, dir, is_cyclic, num));
}

TEST_F(CTOVIXTest, shift_param_err) {
  // A count of 12 is refused, while 11, the largest accepted, appears in the first normal case.
  EXPECT_EQ(-2, tovix_digitron_shift(&m_dev, 0, 0, 12));
  EXPECT_EQ(-2, tovix_digitron_shift(0, 0, 0, 0));
}

TEST_F(CTOVIXTest, shift_trans_err) {
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x70), 1)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_shift(&m_dev, 0, 0, 0));
}

TEST_F(CTOVIXTest, disp_reset_noral) {
  // Reset is one command byte, 0x30, written to the same register 0x07 as the character writes.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x30), 1)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_reset(&m_dev));
}

TEST_F(CTOVIXTest, disp_reset_param_err) {
  EXPECT_EQ(-2, tovix_digitron_disp_reset(0));
}

TEST_F(CTOVIXTest, disp_reset_trans_err) {
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x30), 1)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_reset(&m_dev));
}

TEST_F(CTOVIXTest, disp_test_noral) {
  // The display test is likewise the single byte 0x40 at register 0x07.
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x40), 1)).Times(1).WillOnce(Return(0));
  EXPECT_EQ(0, tovix_digitron_disp_test(&m_dev));
}

TEST_F(CTOVIXTest, disp_test_param_err) {
  EXPECT_EQ(-2, tovix_digitron_disp_test(0));
}

TEST_F(CTOVIXTest, disp_test_trans_err) {
  EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x40), 1)).Times(1).WillOnce(Return(-1));
  EXPECT_EQ(-1, tovix_digitron_disp_test(&m_dev));
}

/* ---- last: release and the function-key macro ---- */

TEST_F(CTOVIXTest, deinit_invalid_param) {
  // A null device is refused; TearDown then releases m_dev with its one expected platform deinit.
  EXPECT_EQ(-2, tovix_deinit(0));
}

TEST_F(CTOVIXTest, FUNKEY_CHECK) {
  // 0xB5 has bits 1, 3 and 6 clear, and exactly those are expected as 1: the macro gives 1 for a
  // clear bit and 0 for a set one.
  EXPECT_EQ(0, TOVIX_FUNKEY_CHECK(0xB5, 0));
  EXPECT_EQ(1, TOVIX_FUNKEY_CHECK(0xB5, 1));
  EXPECT_EQ(0, TOVIX_FUNKEY_CHECK(0xB5, 2));
  EXPECT_EQ(1, TOVIX_FUNKEY_CHECK(0xB5, 3));
  EXPECT_EQ(0, TOVIX_FUNKEY_CHECK(0xB5, 4));
  EXPECT_EQ(0, TOVIX_FUNKEY_CHECK(0xB5, 5));
  EXPECT_EQ(1, TOVIX_FUNKEY_CHECK(0xB5, 6));
  EXPECT_EQ(0, TOVIX_FUNKEY_CHECK(0xB5, 7));
}

int main(int argc, char **argv) {
  // InitGoogleMock also initialises googletest and removes the flags it knows, such as
  // --gmock_default_mock_behavior, from argv.
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

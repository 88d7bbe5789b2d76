// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// Driver behaviour the catalogue does not reach. Mocks are strict here: any
// platform call a test does not expect fails it.
#include <cstdint>
#include <cstring>
#include <tuple>

#include "tovix.h"
#include "tovix_mock.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using testing::_;
using testing::DoAll;
using testing::Eq;
using testing::Invoke;
using testing::Pointee;
using testing::Return;
using testing::SaveArg;
using testing::SetArgPointee;

namespace
{

const uint8_t kKeyReport[TOVIX_KEY_REPORT_LEN] = {0x01, 13, 2, 0xCC};

/* ---- on the shared fixture: device open, callback 0x33 registered ---- */

// n, byte sent
class CCmd90Test : public CTOVIXTest, public testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(CCmd90Test, clamps_count_to_12)
{
    const uint8_t n = static_cast<uint8_t>(std::get<0>(GetParam()));
    const int byte = std::get<1>(GetParam());
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(byte), 1))
        .WillOnce(Return(0));
    EXPECT_EQ(0, tovix_digitron_cmd90_send(&m_dev, n));
}

INSTANTIATE_TEST_SUITE_P(counts, CCmd90Test,
                         testing::Values(std::make_tuple(0, 0x90), std::make_tuple(5, 0x95),
                                         std::make_tuple(12, 0x9C), std::make_tuple(13, 0x9C),
                                         std::make_tuple(200, 0x9C)));

TEST_F(CTOVIXTest, cmd90_null_device_and_failed_write)
{
    EXPECT_EQ(-2, tovix_digitron_cmd90_send(nullptr, 5));
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(Pointee(0x11), 0x07, Pointee(0x95), 1))
        .WillOnce(Return(-7));
    EXPECT_EQ(-7, tovix_digitron_cmd90_send(&m_dev, 5));
}

// Only bit 0 of the status byte counts. status, callbacks expected
class CKeyStatusTest : public CTOVIXTest, public testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(CKeyStatusTest, only_bit0_counts)
{
    uint8_t report[TOVIX_KEY_REPORT_LEN] = {static_cast<uint8_t>(std::get<0>(GetParam())), 13, 2,
                                            0xCC};
    EXPECT_CALL(*g_mock, tovix_key_cb((void *)0x33, 13, 2, 0xCC)).Times(std::get<1>(GetParam()));
    m_key_int_handler(m_key_int_arg, report);
}

INSTANTIATE_TEST_SUITE_P(status, CKeyStatusTest,
                         testing::Values(std::make_tuple(0x03, 1), std::make_tuple(0xFF, 1),
                                         std::make_tuple(0xFE, 0), std::make_tuple(0x80, 0)));

// Not in the table: no write. '0' | 0x80 and ' ' | 0x80 catch a lookup that masks the top bit.
class CBadCharTest : public CTOVIXTest, public testing::WithParamInterface<int>
{
};

TEST_P(CBadCharTest, refused_without_write)
{
    const char ch = static_cast<char>(GetParam());
    EXPECT_EQ(-2, tovix_digitron_disp_char(&m_dev, 0, ch, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(chars, CBadCharTest, testing::Values(0x00, 0xB0, 0xA0, 0xFF, 'x', 'B'));

// pos, len, count sent: the clip works in full width, so 11 + 255 does not wrap.
class CDispbufLenTest : public CTOVIXTest,
                        public testing::WithParamInterface<std::tuple<int, int, int>>
{
};

TEST_P(CDispbufLenTest, sends_caller_buffer_clipped)
{
    const uint8_t pos = static_cast<uint8_t>(std::get<0>(GetParam()));
    const uint8_t len = static_cast<uint8_t>(std::get<1>(GetParam()));
    const uint8_t buf[12] = {0x11, 0x22, 0x33};
    EXPECT_CALL(*g_mock,
                tovix_plfm_i2c_write(Pointee(0x11), 0x10 + pos, Eq(buf), std::get<2>(GetParam())))
        .WillOnce(Return(0));
    EXPECT_EQ(0, tovix_digitron_dispbuf_set(&m_dev, pos, buf, len));
}

INSTANTIATE_TEST_SUITE_P(lengths, CDispbufLenTest,
                         testing::Values(std::make_tuple(3, 0, 0), std::make_tuple(11, 255, 1),
                                         std::make_tuple(1, 255, 11), std::make_tuple(0, 13, 12)));

/* ---- device records set up by the test itself ---- */

class CRecordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_mock = new CPlfmMock();
        std::memset(&m_dev, 0xA5, sizeof m_dev); // what an uninitialised record may hold
        std::memcpy(&m_garbage, &m_dev, sizeof m_dev);
    }
    void TearDown() override
    {
        delete g_mock;
        g_mock = nullptr;
    }
    bool untouched() const
    {
        return std::memcmp(&m_dev, &m_garbage, sizeof m_dev) == 0;
    }

    tovix_dev_t m_dev;
    tovix_dev_t m_garbage;
    tovix_plfm_init_info_t m_info = 0x22;
};

TEST_F(CRecordTest, init_refuses_null_arguments_untouched)
{
    EXPECT_EQ(nullptr, tovix_init(&m_dev, nullptr));
    EXPECT_TRUE(untouched());
    EXPECT_EQ(nullptr, tovix_init(nullptr, &m_info));
}

TEST_F(CRecordTest, init_fails_with_platform)
{
    EXPECT_CALL(*g_mock, tovix_plfm_init(&m_dev.plfm, &m_info, _, &m_dev)).WillOnce(Return(-1));
    EXPECT_EQ(nullptr, tovix_init(&m_dev, &m_info));
}

// A report delivered while the platform opens, before any callback is set,
// is dropped instead of calling through what the record held.
TEST_F(CRecordTest, report_before_callback_is_dropped)
{
    tovix_plfm_int_cb_t handler = nullptr;
    EXPECT_CALL(*g_mock, tovix_plfm_init(&m_dev.plfm, &m_info, _, &m_dev))
        .WillOnce(Invoke([&handler](tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *,
                                    tovix_plfm_int_cb_t cb, void *arg) {
            *p_plfm = 0x11;
            handler = cb;
            cb(arg, kKeyReport);
            return 0;
        }));
    ASSERT_EQ(&m_dev, tovix_init(&m_dev, &m_info));
    EXPECT_EQ(nullptr, m_dev.pfn_key_cb);
    EXPECT_EQ(nullptr, m_dev.p_key_arg);
    handler(&m_dev, kKeyReport);

    ASSERT_EQ(0, tovix_key_cb_set(&m_dev, tovix_key_cb, nullptr)); // a null argument is allowed
    EXPECT_CALL(*g_mock, tovix_key_cb(nullptr, 13, 2, 0xCC)).Times(1);
    handler(&m_dev, kKeyReport);
}

TEST_F(CRecordTest, deinit_returns_platform_result)
{
    EXPECT_CALL(*g_mock, tovix_plfm_deinit(&m_dev.plfm)).WillOnce(Return(-5));
    EXPECT_EQ(-5, tovix_deinit(&m_dev));
}

// Two chips on one bus: each record reaches the platform through its own
// handle and delivers its own key reports.
TEST_F(CRecordTest, two_records_side_by_side)
{
    tovix_dev_t dev_a;
    tovix_dev_t dev_b;
    tovix_plfm_int_cb_t handler_a = nullptr;
    tovix_plfm_int_cb_t handler_b = nullptr;
    EXPECT_CALL(*g_mock, tovix_plfm_init(&dev_a.plfm, &m_info, _, &dev_a))
        .WillOnce(DoAll(SetArgPointee<0>(0x11), SaveArg<2>(&handler_a), Return(0)));
    EXPECT_CALL(*g_mock, tovix_plfm_init(&dev_b.plfm, &m_info, _, &dev_b))
        .WillOnce(DoAll(SetArgPointee<0>(0x12), SaveArg<2>(&handler_b), Return(0)));
    ASSERT_EQ(&dev_a, tovix_init(&dev_a, &m_info));
    ASSERT_EQ(&dev_b, tovix_init(&dev_b, &m_info));
    ASSERT_EQ(0, tovix_key_cb_set(&dev_a, tovix_key_cb, (void *)0xA));
    ASSERT_EQ(0, tovix_key_cb_set(&dev_b, tovix_key_cb, (void *)0xB));

    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(&dev_a.plfm, 0x07, Pointee(0x30), 1))
        .WillOnce(Return(0));
    EXPECT_CALL(*g_mock, tovix_plfm_i2c_write(&dev_b.plfm, 0x07, Pointee(0x40), 1))
        .WillOnce(Return(-1));
    EXPECT_EQ(0, tovix_digitron_disp_reset(&dev_a));
    EXPECT_EQ(-1, tovix_digitron_disp_test(&dev_b));
    EXPECT_EQ(0x11, dev_a.plfm);
    EXPECT_EQ(0x12, dev_b.plfm);

    EXPECT_CALL(*g_mock, tovix_key_cb((void *)0xB, 13, 2, 0xCC)).Times(1);
    handler_b(&dev_b, kKeyReport);
    testing::Mock::VerifyAndClearExpectations(g_mock);
    EXPECT_CALL(*g_mock, tovix_key_cb((void *)0xA, 13, 2, 0xCC)).Times(1);
    handler_a(&dev_a, kKeyReport);

    EXPECT_CALL(*g_mock, tovix_plfm_deinit(&dev_a.plfm)).WillOnce(Return(0));
    EXPECT_CALL(*g_mock, tovix_plfm_deinit(&dev_b.plfm)).WillOnce(Return(0));
    EXPECT_EQ(0, tovix_deinit(&dev_a));
    EXPECT_EQ(0, tovix_deinit(&dev_b));
}

} // namespace

int main(int argc, char **argv)
{
    GMOCK_FLAG_SET(default_mock_behavior, 2); // strict: an unexpected platform call fails
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

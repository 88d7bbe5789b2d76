// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
#include "tovix_mock.h"

using testing::DoAll;
using testing::NotNull;
using testing::Pointee;
using testing::Return;
using testing::SaveArg;
using testing::SetArgPointee;

// The forwarding functions below use it without a check, so driver calls are valid only between
// SetUpTestCase and TearDownTestCase.
CPlfmMock *g_mock = nullptr;

// The driver calls these in place of a port, and each one returns whatever the mock's action for
// the call gives.
int tovix_plfm_init(tovix_plfm_t *p_plfm, const tovix_plfm_init_info_t *p_info,
                    tovix_plfm_int_cb_t pfn_int_cb, void *p_arg)
{
    return g_mock->tovix_plfm_init(p_plfm, p_info, pfn_int_cb, p_arg);
}

int tovix_plfm_i2c_write(tovix_plfm_t *p_plfm, uint8_t reg, const uint8_t *p_buf, uint8_t len)
{
    return g_mock->tovix_plfm_i2c_write(p_plfm, reg, p_buf, len);
}

int tovix_plfm_deinit(tovix_plfm_t *p_plfm)
{
    return g_mock->tovix_plfm_deinit(p_plfm);
}

// SetUp registers this with the driver, so tests state their key-event expectations on
// g_mock->tovix_key_cb.
void tovix_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    g_mock->tovix_key_cb(p_arg, key_val, repeat_cnt, funkey_val);
}

// Plain new: an uninteresting call warns and returns 0 (unless the
// --gmock_default_mock_behavior flag says otherwise).
void CTOVIXTest::SetUpTestCase()
{
    g_mock = new CPlfmMock();
}

void CTOVIXTest::TearDownTestCase()
{
    // Reset to null, so the pointer never refers to the deleted mock.
    delete g_mock;
    g_mock = nullptr;
}

// Failure reports quote these expectation and assertion texts as written.
// clang-format off
void CTOVIXTest::SetUp()
{
    // The test platform's init information is a plain int, and SetUp's expectation matches it
    // through Pointee(0x22).
    m_dev_info = 0x22;
    // The action writes 0x11 into the platform handle, which every later write expectation matches
    // with Pointee(0x11), and it keeps the driver's key handler and argument so that tests can
    // call the handler directly with a report.
    EXPECT_CALL(*g_mock, tovix_plfm_init(NotNull(), Pointee(0x22), NotNull(), NotNull()))
        .Times(1)
        .WillOnce(DoAll(SetArgPointee<0>(0x11), SaveArg<2>(&m_key_int_handler),
                        SaveArg<3>(&m_key_int_arg), Return(0)));
    // tovix_init returns the device pointer on success; ASSERT ends SetUp at the first failure.
    ASSERT_EQ(&m_dev, tovix_init(&m_dev, &m_dev_info));
    ASSERT_EQ(0, tovix_key_cb_set(&m_dev, tovix_key_cb, (void*)0x33));
}

void CTOVIXTest::TearDown()
{
    // The release must reach the platform exactly once, with the handle that init filled in.
    EXPECT_CALL(*g_mock, tovix_plfm_deinit(Pointee(0x11))).Times(1).WillOnce(Return(0));
    ASSERT_EQ(0, tovix_deinit(&m_dev));
    // Checks this test's expectations now and clears them, so that none carries over to the next
    // test on the shared mock.
    testing::Mock::VerifyAndClearExpectations(g_mock);
}
// clang-format on

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
// The mocked platform layer and the fixture every driver test runs on.
#ifndef TOVIX_TEST_TOVIX_MOCK_H
#define TOVIX_TEST_TOVIX_MOCK_H

#include <cstdint>

#include "tovix.h"
#include "gmock/gmock.h"

// One mocked method per platform function, plus the key callback the fixture
// registers. A plain class: the free functions below forward to it.
class CPlfmMock
{
public:
    MOCK_METHOD4(tovix_plfm_init,
                 int(tovix_plfm_t *, const tovix_plfm_init_info_t *, tovix_plfm_int_cb_t, void *));
    MOCK_METHOD4(tovix_plfm_i2c_write, int(tovix_plfm_t *, uint8_t, const uint8_t *, uint8_t));
    MOCK_METHOD1(tovix_plfm_deinit, int(tovix_plfm_t *));
    MOCK_METHOD4(tovix_key_cb, void(void *, uint8_t, uint8_t, uint8_t));
};

// Lives for one test suite: created by SetUpTestCase, deleted by TearDownTestCase.
extern CPlfmMock *g_mock;

// The key callback the fixture registers with the driver; forwards to g_mock.
void tovix_key_cb(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val);

// Opens m_dev through the mock (handle 0x11, callback tovix_key_cb with
// argument 0x33) before each test, and releases it and verifies the mock after.
class CTOVIXTest : public testing::Test
{
public:
    static void SetUpTestCase();
    static void TearDownTestCase();

protected:
    void SetUp() override;
    void TearDown() override;

    tovix_dev_t m_dev;
    tovix_plfm_init_info_t m_dev_info;
    tovix_plfm_int_cb_t m_key_int_handler;
    void *m_key_int_arg;
};

#endif // TOVIX_TEST_TOVIX_MOCK_H

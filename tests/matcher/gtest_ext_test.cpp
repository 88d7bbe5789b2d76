// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The array matcher's own behaviour: its texts, what it reads, and one
// failure report seen through a mock.
#include <sstream>
#include <string>
#include <vector>

#include "gtest_ext.h"
#include "gmock/gmock.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

namespace
{

using Bytes = std::vector<unsigned char>;
using gtest_ext::MatchArrayEq;
using namespace std::string_literals;

// Renders the matcher's positive or negated description into a string, so each case can compare
// the whole text with EXPECT_EQ.
std::string Describe(const testing::Matcher<const unsigned char *> &m, bool negation)
{
    std::ostringstream os;
    if (negation) {
        m.DescribeNegationTo(&os);
    } else {
        m.DescribeTo(&os);
    }
    return os.str();
}

// One description case: the pointer and length handed to MatchArrayEq, and the texts expected from
// DescribeTo and DescribeNegationTo.
struct DescribeCase {
    unsigned char *expected;
    int length;
    std::string is;
    std::string isnt;
};

unsigned char kAB[] = {'A', 'B'};
unsigned char kCtl[] = {0x00, 0x1F};

TEST(ArrayMatcherDescribe, texts)
{
    // A null array, length 0 and length -1 all describe themselves with the same fixed text in
    // both forms. The control-byte row needs the s suffix: a plain literal would end the
    // std::string at its embedded NUL.
    const DescribeCase cases[] = {
        {kAB, 2, "is values(A, B)", "isn't values(A, B)"},
        {kAB, 1, "is values(A)", "isn't values(A)"},
        {kCtl, 2, "is values(\0, \x1F)"s, "isn't values(\0, \x1F)"s}, // bytes as characters
        {nullptr, 2, "please check the exception", "please check the exception"},
        {kAB, 0, "please check the exception", "please check the exception"},
        {kAB, -1, "please check the exception", "please check the exception"},
    };
    for (const DescribeCase &c : cases) {
        const testing::Matcher<const unsigned char *> m = MatchArrayEq(c.expected, c.length);
        EXPECT_EQ(c.is, Describe(m, false)) << "length " << c.length;
        EXPECT_EQ(c.isnt, Describe(m, true)) << "length " << c.length;
    }
}

// One explanation case: the expected bytes, the actual pointer, the length both are read with, and
// the match result and listener text wanted.
struct ExplainCase {
    const char *what;
    Bytes expected; // empty: a null expected array
    const unsigned char *actual;
    int length;
    bool matches;
    std::string explanation;
};

const unsigned char kActual129[] = {1, 2, 9};
const unsigned char kActualAC[] = {'A', 'C'};
const unsigned char kActualAB[] = {'A', 'B'};

TEST(ArrayMatcherExplain, results_and_texts)
{
    // Only the first length bytes are compared and listed, so trailing bytes past it never matter.
    // A null actual is reported before a bad length, as the length-0 null row shows.
    const ExplainCase cases[] = {
        {"equal", {'A', 'B'}, kActualAB, 2, true, "values(A, B)"},
        {"last byte differs", {'A', 'B'}, kActualAC, 2, false, "values(A, C)"},
        {"first byte differs, all listed", {'B', 'B'}, kActualAC, 2, false, "values(A, C)"},
        {"bytes past length ignored", {1, 2, 7}, kActual129, 2, true, "values(\x1, \x2)"},
        {"length 0", {'A'}, kActualAB, 0, false, "lenth is 0"},
        {"length -1", {'A'}, kActualAB, -1, false, "lenth is -1"},
        {"null actual", {'A'}, nullptr, 1, false, "is NULL"},
        {"null actual before length", {'A'}, nullptr, 0, false, "is NULL"},
        {"null expected", {}, kActualAB, 2, false, "please check the exception"},
    };
    for (const ExplainCase &c : cases) {
        // A copy made per case keeps the expected bytes alive while the matcher holds their
        // address; an empty vector stands for a null pointer.
        Bytes expected = c.expected;
        unsigned char *p_expected = expected.empty() ? nullptr : expected.data();
        const testing::Matcher<const unsigned char *> m = MatchArrayEq(p_expected, c.length);
        testing::StringMatchResultListener listener;
        // ExplainMatchResult returns the match result and writes the explanation into the
        // listener, so one call checks both.
        EXPECT_EQ(c.matches, testing::ExplainMatchResult(m, c.actual, &listener)) << c.what;
        EXPECT_EQ(c.explanation, listener.str()) << c.what;
    }
}

// The matcher keeps the caller's pointer: what matches follows the array.
TEST(ArrayMatcherExplain, reads_expected_bytes_at_match_time)
{
    unsigned char expected[2] = {'A', 'B'};
    const testing::Matcher<const unsigned char *> m = MatchArrayEq(expected, 2);
    EXPECT_TRUE(m.Matches(kActualAB));
    // Changing the caller's array after the matcher is built changes both what it accepts and how
    // it describes itself.
    expected[1] = 'C';
    EXPECT_FALSE(m.Matches(kActualAB));
    EXPECT_TRUE(m.Matches(kActualAC));
    EXPECT_EQ("is values(A, C)", Describe(m, false));
}

// A mock with one two-argument write, so the matcher is used as a gmock argument matcher.
class CBusMock
{
public:
    MOCK_METHOD2(write, int(const unsigned char *, int));
};

// A write of A, C where A, B was expected: the report carries both texts.
TEST(ArrayMatcherReport, mismatch_through_mock)
{
    testing::TestPartResultArray failures;
    {
        // The fake reporter collects this thread's failures instead of failing this test. The
        // inner block ends before the checks, so the mock is destroyed while the reporter is still
        // active.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        CBusMock bus;
        unsigned char expected[2] = {'A', 'B'};
        EXPECT_CALL(bus, write(MatchArrayEq(expected, 2), 2)).Times(testing::AnyNumber());
        bus.write(kActualAC, 2);
    }
    // ASSERT stops the test on any other count, so reading result 0 below is only reached when
    // exactly one failure was recorded.
    ASSERT_EQ(1, failures.size());
    const std::string report = failures.GetTestPartResult(0).message();
    EXPECT_THAT(report, testing::HasSubstr("Expected arg #0: is values(A, B)"));
    EXPECT_THAT(report, testing::HasSubstr(", values(A, C)"));
}

} // namespace

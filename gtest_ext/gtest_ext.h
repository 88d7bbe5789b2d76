/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
// Google Mock matcher for a byte buffer passed by pointer.
//
//   EXPECT_CALL(mock, write(_, gtest_ext::MatchArrayEq(expected, 2), 2));
//
// matches when the first `length` bytes behind the argument equal those of
// `expected`. The expected bytes are read through the pointer each time the
// matcher matches or describes itself, never copied: the array must outlive
// the expectation. Bytes are printed as characters, the way an ostream
// inserts an unsigned char.
#ifndef GTEST_EXT_GTEST_EXT_H
#define GTEST_EXT_GTEST_EXT_H

#include <ostream>

#include "gmock/gmock.h"

namespace gtest_ext
{

template <typename T>
class ArrayMatcher
{
public:
    ArrayMatcher(T array, int length) : array_(array), length_(length) {}

    // Implicit, so that the factory's result stands in an expectation's argument list.
    template <typename U>
    operator testing::Matcher<U>() const
    {
        return testing::Matcher<U>(new Impl<U>(array_, length_));
    }

private:
    template <typename U>
    class Impl : public testing::MatcherInterface<U>
    {
    public:
        Impl(T array, int length) : array_(array), length_(length) {}

        void DescribeTo(std::ostream *os) const override
        {
            Describe(os, "is values(");
        }

        void DescribeNegationTo(std::ostream *os) const override
        {
            Describe(os, "isn't values(");
        }

        bool MatchAndExplain(U actual, testing::MatchResultListener *listener) const override
        {
            if (actual == nullptr) {
                *listener << "is NULL";
                return false;
            }
            if (length_ <= 0) {
                *listener << "lenth is " << length_;
                return false;
            }
            if (array_ == nullptr) { // nothing to compare with: fail rather than dereference
                *listener << "please check the exception";
                return false;
            }
            bool equal = true;
            for (int i = 0; i < length_ && equal; ++i) {
                equal = array_[i] == actual[i];
            }
            PrintValues(*listener, "values(", actual);
            return equal;
        }

    private:
        void Describe(std::ostream *os, const char *prefix) const
        {
            if (array_ == nullptr || length_ <= 0) {
                *os << "please check the exception";
                return;
            }
            PrintValues(*os, prefix, array_);
        }

        // Stream is std::ostream or testing::MatchResultListener.
        template <typename Stream, typename P>
        void PrintValues(Stream &out, const char *prefix, P bytes) const
        {
            out << prefix << bytes[0];
            for (int i = 1; i < length_; ++i) {
                out << ", " << bytes[i];
            }
            out << ")";
        }

        const T array_;
        const int length_;
    };

    T array_;
    int length_;
};

// `array` must stay alive and unchanged while the expectation can match.
inline ArrayMatcher<unsigned char *> MatchArrayEq(unsigned char *array, int length)
{
    return ArrayMatcher<unsigned char *>(array, length);
}

} // namespace gtest_ext

#endif // GTEST_EXT_GTEST_EXT_H

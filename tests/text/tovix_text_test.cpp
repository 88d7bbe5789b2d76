// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The text helpers against the driver they make texts for: what the check
// says of a text is what tovix_digitron_disp_str() does with it on the
// recording layer, and every text made here is shown whole by it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bus_log.h"
#include "tovix.h"
#include "tovix_text.h"
#include "gtest/gtest.h"

namespace
{

// What one disp_str call did, as seen on the recording layer.
struct Shown {
    int ret;
    unsigned writes;
    std::string text; // the characters written, a '.' after each with its point
};

// disp_str(pos, str) on the recording layer: its result and what it showed.
Shown show(uint8_t pos, const char *str)
{
    bus_log_t log;
    tovix_plfm_init_info_t info = {&log, 0x24};
    tovix_dev_t dev;
    Shown out{0, 0U, ""};

    bus_log_reset(&log, 0U, 0);
    EXPECT_EQ(&dev, tovix_init(&dev, &info));
    out.ret = tovix_digitron_disp_str(&dev, pos, str);
    (void)tovix_deinit(&dev);
    out.writes = log.count;
    for (unsigned i = 0; i < log.count; i++) {
        // Each write goes to one position's register, 0x20 plus the position, in order: at pos 3
        // the second write goes to 0x24.
        EXPECT_EQ(0x20U + pos + i, log.w[i].buf[0]) << "write " << i << " of \"" << str << "\"";
        // The low five bits of the data byte index this 32-character table, and bit 7 is the
        // decimal point.
        const int code = log.w[i].buf[1] & 0x1F;
        out.text += "0123456789AbCdEFGHiJLopqrtUychT "[code];
        if ((log.w[i].buf[1] & 0x80) != 0) {
            out.text += '.';
        }
    }
    return out;
}

// The positions disp_str makes of str: each a character with its point.
std::string positions(const char *str)
{
    std::string out;
    for (const char *p = str; *p != '\0'; p++) {
        if (*p == '.') {
            out += " .";
        } else {
            out += *p;
            if (p[1] == '.') {
                out += '.';
                p++;
            }
        }
    }
    return out;
}

std::vector<std::string> check_texts()
{
    std::vector<std::string> texts = {
        "",
        ".",
        "..",
        "1.",
        ".1",
        "1..2",
        "1.2.3.",
        "...1",
        "12.34",
        "HELLo",
        "HELLO",
        "0123456789Ab",  // 12
        "0123456789AbC", // 13
        "0.1.2.3.4.5.6.7.8.9.A.b.",
        "0.1.2.3.4.5.6.7.8.9.A.b.C",
        "............",
        ".............",
        "0123456789AbCdEFGHiJLopqrtUychT ",
        "0123456789AbCdEFGHiJLopqrtUychT x",
        "0123456789AbX",
        "0123456789AbCX",
        "ab",
    };
    // Every byte except 0, which would end the string, is tried alone and with a point.
    for (int c = 1; c < 256; c++) { // every character, alone and with a point
        texts.push_back(std::string(1, static_cast<char>(c)));
        texts.push_back(std::string(1, static_cast<char>(c)) + ".");
    }
    return texts;
}

// Each text from each start position: the check's verdict, and where it points,
// against what disp_str shows.
TEST(TextCheck, agrees_with_disp_str_on_every_text_and_position)
{
    for (const std::string &t : check_texts()) {
        const char *str = t.c_str();
        const size_t len = tovix_text_len(str);
        for (uint8_t pos = 0; pos < TOVIX_DIGIT_NUM; pos++) {
            SCOPED_TRACE("\"" + t + "\" at " + std::to_string(pos));
            // A sentinel value: a text that passes the check must leave at untouched.
            size_t at = 9999;
            const int verdict = tovix_text_check(pos, str, &at);
            const Shown s = show(pos, str);
            // Positions from pos to the end of the display.
            const unsigned room = TOVIX_DIGIT_NUM - pos;
            if (verdict == 0) {
                EXPECT_EQ(9999U, at);
                EXPECT_EQ(0, s.ret);
                EXPECT_EQ(len, s.writes);
                EXPECT_EQ(positions(str), s.text);
            } else if (verdict == TOVIX_TEXT_ERR_FIT) {
                // Shown as far as the last position: every byte before at.
                EXPECT_EQ(0, s.ret);
                EXPECT_EQ(room, s.writes);
                // A text that does not fit is shown up to the last position, and at is the byte
                // offset where the text runs out of room.
                EXPECT_EQ(positions(t.substr(0, at).c_str()), s.text);
                EXPECT_GT(len, room);
            } else {
                ASSERT_EQ(TOVIX_TEXT_ERR_CHAR, verdict);
                ASSERT_LT(at, t.size());
                EXPECT_NE('.', str[at]);
                EXPECT_EQ(TOVIX_CHAR_NONE, tovix_char_code(str[at]));
                for (size_t i = 0; i < at; i++) {
                    EXPECT_TRUE(str[i] == '.' || tovix_char_code(str[i]) != TOVIX_CHAR_NONE);
                }
                // disp_str stops at it (-2) with the positions before it shown,
                // unless it lies past the last position.
                const size_t before = tovix_text_len(t.substr(0, at).c_str());
                // For example, "HELLO" at position 0 stops at byte 4, 'O', after 4 writes with
                // TOVIX_ERR_PARAM; the same character past the last position is never reached, so
                // disp_str fills the field and returns 0.
                if (before < room) {
                    EXPECT_EQ(TOVIX_ERR_PARAM, s.ret);
                    EXPECT_EQ(before, s.writes);
                } else {
                    EXPECT_EQ(0, s.ret);
                    EXPECT_EQ(room, s.writes);
                }
            }
        }
    }
}

TEST(TextCheck, names_the_fault)
{
    struct {
        uint8_t pos;
        const char *str;
        int verdict;
        size_t at;
    } const cases[] = {
        {0, "HELLO", TOVIX_TEXT_ERR_CHAR, 4},
        {0, "0123456789AbCO", TOVIX_TEXT_ERR_CHAR, 13}, // past the field: still refused
        {0, "0123456789AbC", TOVIX_TEXT_ERR_FIT, 12},
        {0, "0.1.2.3.4.5.6.7.8.9.A.b.C", TOVIX_TEXT_ERR_FIT, 24},
        {11, "12", TOVIX_TEXT_ERR_FIT, 1},
        {11, "1.", 0, 0},
        {10, "...", TOVIX_TEXT_ERR_FIT, 2},
        {3, "123456789", 0, 0},
        {3, "1234567890", TOVIX_TEXT_ERR_FIT, 9},
    };
    for (const auto &c : cases) {
        size_t at = 0;
        EXPECT_EQ(c.verdict, tovix_text_check(c.pos, c.str, &at)) << c.str;
        EXPECT_EQ(c.at, at) << c.str;
    }
    // at may be nullptr; the verdict is still given.
    EXPECT_EQ(TOVIX_TEXT_ERR_CHAR, tovix_text_check(0, "O", nullptr));
    EXPECT_EQ(TOVIX_TEXT_ERR_FIT, tovix_text_check(11, "11", nullptr));
    size_t at = 7;
    // A parameter error, such as a start position past the display or a NULL text, leaves at
    // untouched, so it keeps 7.
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_check(12, "1", &at));
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_check(0, nullptr, &at));
    EXPECT_EQ(7U, at);
    EXPECT_EQ(0U, tovix_text_len(nullptr));
}

// ---- numbers

// What a text means: the reference is the C library's formatting.
std::string reference(int32_t value, unsigned decimals, unsigned width, bool zero_pad)
{
    // Zeros are added in front until there is a digit before the point, so 5 with 2 decimals
    // becomes "005", then "0.05"; padding is measured in digits, because the point takes no
    // position.
    std::string digits = std::to_string(value);
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    std::string text = digits;
    if (decimals > 0) {
        text.insert(digits.size() - decimals, ".");
    }
    if (digits.size() < width) {
        text.insert(0, width - digits.size(), zero_pad ? '0' : ' ');
    }
    return text;
}

int32_t largest(unsigned digits)
{
    int64_t v = 1;
    // The loop stops once v passes INT32_MAX, so the result is 10^digits - 1 capped at INT32_MAX:
    // 3 gives 999, and 10 or more gives INT32_MAX.
    for (unsigned i = 0; i < digits && v <= INT32_MAX; i++) {
        v *= 10;
    }
    return v - 1 > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v - 1);
}

// Every width and decimal count, padded both ways: the largest value that fits
// and the smallest, a few between, and one past the largest refused.
TEST(TextNumber, every_width_and_decimal_count)
{
    for (unsigned width = 0; width <= TOVIX_DIGIT_NUM; width++) {
        for (unsigned decimals = 0; decimals < TOVIX_DIGIT_NUM; decimals++) {
            for (int pad = 0; pad <= 1; pad++) {
                // Width 0 means no padding, and the whole display is the room.
                const unsigned room = width == 0 ? TOVIX_DIGIT_NUM : width;
                SCOPED_TRACE("width " + std::to_string(width) + ", " + std::to_string(decimals) +
                             " decimals, pad " + std::to_string(pad));
                char buf[TOVIX_TEXT_SIZE];
                // At least one digit must come before the point, so 3 decimals need a field of 4
                // or more; the value does not matter, so 0 is used.
                if (decimals + 1 > room) {
                    EXPECT_EQ(TOVIX_TEXT_ERR_FIT, tovix_text_fixed(buf, width, 0, decimals, pad));
                    continue;
                }
                const int32_t top = largest(room);
                for (int32_t v : {0, 1, 7, 10, 99, 105, 12345, top / 2, top - 1, top}) {
                    // Values above top, such as 12345 in a 3-digit field, are skipped.
                    if (v < 0 || v > top) {
                        continue;
                    }
                    ASSERT_EQ(0, tovix_text_fixed(buf, width, v, decimals, pad)) << v;
                    const std::string want = reference(v, decimals, width, pad);
                    EXPECT_EQ(want, buf) << v;
                    // The field is filled exactly, and disp_str shows it whole.
                    EXPECT_EQ(width == 0 ? std::max<size_t>(want.size() - (decimals > 0), 1)
                                         : width,
                              tovix_text_len(buf));
                    // The text is checked right-aligned, starting at the field's first position.
                    EXPECT_EQ(0, tovix_text_check(static_cast<uint8_t>(TOVIX_DIGIT_NUM - room), buf,
                                                  nullptr));
                }
                // At INT32_MAX there is no larger int32 value to try.
                if (top < INT32_MAX) {
                    std::memset(buf, '#', sizeof buf);
                    EXPECT_EQ(TOVIX_TEXT_ERR_FIT,
                              tovix_text_fixed(buf, width, top + 1, decimals, pad));
                    EXPECT_EQ('#', buf[0]); // refused: nothing written
                }
            }
        }
    }
}

// A number, how to format it, and the result and text expected (none: refused).
template <typename T>
struct NumberCase {
    // An expected text of nullptr means a refusal, which must leave the buffer untouched.
    T value;
    uint8_t decimals;
    uint8_t width;
    uint8_t zero_pad;
    int ret;
    const char *text;
};

// One case through a formatter, into a buffer filled with '#': the text it
// made, or on a refusal the buffer untouched. Returns the whole buffer.
template <typename T>
std::string made(const NumberCase<T> &c, int (*format)(char *, uint8_t, T, uint8_t, uint8_t))
{
    char buf[TOVIX_TEXT_SIZE];
    // The '#' fill shows whether anything past the terminator, or anything at all on a refusal,
    // was written.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(c.ret, format(buf, c.width, c.value, c.decimals, c.zero_pad)) << c.value;
    if (c.text != nullptr) {
        EXPECT_STREQ(c.text, buf) << c.value;
    } else {
        EXPECT_EQ('#', buf[0]) << c.value;
    }
    return std::string(buf, sizeof buf);
}

TEST(TextNumber, fixed_and_integer_cases)
{
    const NumberCase<int32_t> cases[] = {
        {1234, 0, 0, 0, 0, "1234"},
        {1234, 2, 0, 0, 0, "12.34"},
        {1234, 2, 7, 0, 0, "   12.34"}, // the point takes no position
        {1234, 2, 7, 1, 0, "00012.34"},
        {5, 2, 0, 0, 0, "0.05"},
        {5, 2, 5, 0, 0, "  0.05"},
        {0, 0, 0, 0, 0, "0"},
        {0, 0, 3, 0, 0, "  0"},
        {0, 0, 3, 1, 0, "000"},
        {INT32_MAX, 0, 0, 0, 0, "2147483647"},
        {INT32_MAX, 0, 12, 1, 0, "002147483647"},
        {INT32_MAX, 11, 0, 0, 0, "0.02147483647"},
        {INT32_MAX, 0, 9, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {1234, 0, 3, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {1, 12, 0, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {1, 255, 0, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {-1, 0, 0, 0, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {INT32_MIN, 2, 12, 1, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {1, 0, 13, 0, TOVIX_ERR_PARAM, nullptr},
    };
    for (const auto &c : cases) {
        const std::string buf = made(c, tovix_text_fixed);
        // With no decimals, tovix_text_int must give the same result and the same whole buffer as
        // tovix_text_fixed, bytes past the text included.
        if (c.decimals == 0) {
            char again[TOVIX_TEXT_SIZE];
            std::memset(again, '#', sizeof again);
            EXPECT_EQ(c.ret, tovix_text_int(again, c.width, c.value, c.zero_pad));
            EXPECT_EQ(buf, std::string(again, sizeof again));
        }
    }
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_fixed(nullptr, 0, 1, 0, 0));
}

TEST(TextNumber, double_rounds_then_formats)
{
    // Halves round away from zero: 0.125 gives 0.13 and 2.5 gives 3. A negative that rounds to
    // zero, such as -0.4 or -0.004 at 2 decimals, is taken as 0. NaN is a parameter error, +inf
    // does not fit and -inf is negative. 2147483647.5 rounds past INT32_MAX, and 99.99 at 1
    // decimal rounds to 100.0, which needs 4 positions.
    const NumberCase<double> cases[] = {
        {12.34, 2, 0, 0, 0, "12.34"},
        {12.34, 2, 6, 1, 0, "0012.34"},
        {0.125, 2, 0, 0, 0, "0.13"},
        {2.5, 0, 0, 0, 0, "3"},
        {0.5, 0, 0, 0, 0, "1"},
        {0.4, 0, 0, 0, 0, "0"},
        {-0.4, 0, 0, 0, 0, "0"},
        {-0.5, 0, 0, 0, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {0.0, 3, 0, 0, 0, "0.000"},
        {-0.004, 2, 0, 0, 0, "0.00"},
        {-0.005, 2, 0, 0, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {-1.0, 0, 0, 0, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {2147483647.0, 0, 0, 0, 0, "2147483647"},
        {2147483647.5, 0, 0, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {21474836.47, 2, 0, 0, 0, "21474836.47"},
        {1e300, 2, 0, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {1.0 / 0.0, 0, 0, 0, TOVIX_TEXT_ERR_FIT, nullptr},
        {-1.0 / 0.0, 0, 0, 0, TOVIX_TEXT_ERR_NEGATIVE, nullptr},
        {0.0 / 0.0, 0, 0, 0, TOVIX_ERR_PARAM, nullptr},
        {99.99, 1, 3, 0, TOVIX_TEXT_ERR_FIT, nullptr}, // 100.0 needs 4
        {1.0, 0, 13, 0, TOVIX_ERR_PARAM, nullptr},
    };
    for (const auto &c : cases) {
        (void)made(c, tovix_text_double);
    }
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_double(nullptr, 0, 1.0, 0, 0));
}

// ---- marquee

// The bytes of each position of str, as disp_str takes them.
std::vector<std::string> split(const char *str)
{
    // A '.' joins the character before it unless that is itself a '.', so a leading or repeated
    // point stands alone: "..1" gives ".", ".", "1".
    std::vector<std::string> out;
    for (const char *p = str; *p != '\0'; p++) {
        out.emplace_back(1, *p);
        if (*p != '.' && p[1] == '.') {
            out.back() += '.';
            p++;
        }
    }
    return out;
}

std::vector<std::string> frames(const char *str, uint8_t width)
{
    std::vector<std::string> out;
    // Every frame from 0 to the count must be made without error.
    const size_t n = tovix_text_frames(str, width);
    for (size_t i = 0; i < n; i++) {
        char buf[TOVIX_TEXT_SIZE];
        EXPECT_EQ(0, tovix_text_frame(buf, str, width, i)) << str << " frame " << i;
        out.emplace_back(buf);
    }
    return out;
}

TEST(TextMarquee, frames_by_text_length)
{
    using V = std::vector<std::string>;
    // An empty or short text still gives one frame, padded with blanks to the width.
    EXPECT_EQ(V{"            "}, frames("", 12));
    EXPECT_EQ(V{"1           "}, frames("1", 12));
    EXPECT_EQ(V{"0123456789Ab"}, frames("0123456789Ab", 12));
    EXPECT_EQ((V{"0123456789Ab", "123456789AbC"}), frames("0123456789AbC", 12));
    // "1.2.3.." has four positions, "1.", "2.", "3." and a lone ".", so a width of 2 gives 3
    // frames.
    EXPECT_EQ((V{"1.2.", "2.3.", "3.."}), frames("1.2.3..", 2)); // points ride with their digit
    EXPECT_EQ((V{"  ", " H", "HE", "EL", "LL", "Lo", "o ", "  "}), frames("  HELLo  ", 2));

    // 40 characters in a field of 5: 36 frames, each the next five positions.
    const std::string forty = "0123456789AbCdEFGHiJLopqrtUych 0123456 T";
    // 40 positions in a field of 5 give 40 - 5 + 1 = 36 frames.
    ASSERT_EQ(40U, forty.size());
    const V got = frames(forty.c_str(), 5);
    ASSERT_EQ(36U, got.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(forty.substr(i, 5), got[i]);
    }
}

// Each frame fills its field exactly, and disp_str shows it whole.
TEST(TextMarquee, every_frame_fits_its_field)
{
    for (const char *str : {"", "1", "0123456789Ab", "0123456789AbC", "1.2.3.4.5.6.7.8.9.0.1.2.3.",
                            "..1..2", "0123456789AbCdEFGHiJLopqrtUych 0123456 T"}) {
        for (uint8_t width = 1; width <= TOVIX_DIGIT_NUM; width++) {
            const size_t len = tovix_text_len(str);
            // The count is length - width + 1 when the text is longer than the field, and 1
            // otherwise.
            EXPECT_EQ(len > width ? len - width + 1 : 1U, tovix_text_frames(str, width));
            const std::vector<std::string> pos = split(str);
            const std::vector<std::string> got = frames(str, width);
            for (size_t i = 0; i < got.size(); i++) {
                const std::string &f = got[i];
                EXPECT_EQ(width, tovix_text_len(f.c_str())) << f;
                // Shown right-aligned, so the frame ends at the last position.
                const Shown s = show(static_cast<uint8_t>(TOVIX_DIGIT_NUM - width), f.c_str());
                EXPECT_EQ(0, s.ret);
                EXPECT_EQ(width, s.writes);
                // Frame i is positions i onwards of the text, then blanks.
                std::string want;
                for (size_t k = i; k < i + width; k++) {
                    // Positions past the end of the text are blanks.
                    want += k < pos.size() ? pos[k] : " ";
                }
                EXPECT_EQ(want, f);
            }
        }
    }
}

TEST(TextMarquee, refusals_write_nothing)
{
    char buf[TOVIX_TEXT_SIZE];
    std::memset(buf, '#', sizeof buf);
    // A text holding bytes with no character code is refused whole, even when they fall outside
    // the first frame.
    EXPECT_EQ(TOVIX_TEXT_ERR_CHAR, tovix_text_frame(buf, "HELLO WORLD", 4, 0));
    // "12345" in a field of 4 has frames 0 and 1 only, so index 2 is refused.
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_frame(buf, "12345", 4, 2));
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_frame(buf, "12345", 0, 0));
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_frame(buf, "12345", 13, 0));
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_frame(buf, nullptr, 4, 0));
    // After every refusal above, the buffer is still untouched.
    EXPECT_EQ('#', buf[0]);
    EXPECT_EQ(TOVIX_ERR_PARAM, tovix_text_frame(nullptr, "12345", 4, 0));
    // The widths and the NULL text that tovix_text_frame refuses give a frame count of 0.
    EXPECT_EQ(0U, tovix_text_frames("12345", 0));
    EXPECT_EQ(0U, tovix_text_frames("12345", 13));
    EXPECT_EQ(0U, tovix_text_frames(nullptr, 4));
}

} // namespace

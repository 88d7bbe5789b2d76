/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The Tovix class's methods that are more than one call: the chip's check in
 * begin(), texts and numbers checked whole before anything is sent, Print's
 * writes at the cursor, and the marquee. */
#include <Arduino.h>
#include <Wire.h>
#include <string.h>

#include "tovix_arduino.h"

bool Tovix::begin(uint8_t addr, uint8_t intPin, uint8_t keyReg, TwoWire &wire, uint32_t clockHz)
{
    const tovix_arduino_cfg_t cfg = {&wire, addr, keyReg, intPin, clockHz};

    if (tovix_init(&dev_, &cfg) == NULL) {
        err_ = TOVIX_ARDUINO_ERR_CONFIG; /* the one failure of the layer's open */
        return false;
    }
    if (probe_) {
        /* The address and one register byte, no data: answered by a chip that is there. */
        const int ret = tovix_digitron_dispbuf_set(&dev_, 0U, &cursor_, 0U);

        if (ret != 0) {
            (void)tovix_deinit(&dev_);
            err_ = ret;
            return false;
        }
    }
    err_ = 0;
    cursor_ = 0U;
    return true;
}

TovixStatus Tovix::dispStr(uint8_t pos, const char *str)
{
    const int ret = tovix_text_check(pos, str, NULL);

    return TovixStatus(ret != 0 ? ret : tovix_digitron_disp_str(&dev_, pos, str));
}

TovixStatus Tovix::fixed(long value, uint8_t decimals, uint8_t pos, uint8_t width, bool zeroPad)
{
    char text[TOVIX_TEXT_SIZE];
    const uint8_t n = field(pos, width);
    int ret;

    if (n == 0U) {
        return TovixStatus(TOVIX_ERR_PARAM);
    }
    if (value > INT32_MAX) { /* where long is wider than the helper's int32_t */
        return TovixStatus(TOVIX_TEXT_ERR_FIT);
    }
    ret =
        tovix_text_fixed(text, n, value < 0 ? -1 : static_cast<int32_t>(value), decimals, zeroPad);
    return TovixStatus(ret != 0 ? ret : tovix_digitron_disp_str(&dev_, pos, text));
}

TovixStatus Tovix::clear()
{
    static const char blanks[TOVIX_DIGIT_NUM + 1U] = "            ";

    cursor_ = 0U;
    return TovixStatus(tovix_digitron_disp_str(&dev_, 0U, blanks));
}

TovixStatus Tovix::marquee(const char *text, uint8_t pos, uint8_t width)
{
    const uint8_t n = field(pos, width);
    int ret;

    if (n == 0U) {
        return TovixStatus(TOVIX_ERR_PARAM);
    }
    ret = tovix_text_check(0U, text, NULL);
    if (ret != 0 && ret != TOVIX_TEXT_ERR_FIT) { /* longer than the field is what it is for */
        return TovixStatus(ret);
    }
    marquee_ = text;
    marqueeFrame_ = 0U;
    marqueePos_ = pos;
    marqueeWidth_ = n;
    return TovixStatus(0);
}

TovixStatus Tovix::marqueeStep()
{
    char frame[TOVIX_TEXT_SIZE];
    int ret = tovix_text_frame(frame, marquee_, marqueeWidth_, marqueeFrame_);

    if (ret != 0) {
        return TovixStatus(ret); /* none set up */
    }
    if (++marqueeFrame_ >= tovix_text_frames(marquee_, marqueeWidth_)) {
        marqueeFrame_ = 0U;
    }
    return TovixStatus(tovix_digitron_disp_str(&dev_, marqueePos_, frame));
}

size_t Tovix::show(const char *text)
{
    int ret =
        cursor_ < TOVIX_DIGIT_NUM ? tovix_text_check(cursor_, text, NULL) : TOVIX_TEXT_ERR_FIT;

    if (ret == 0) {
        ret = tovix_digitron_disp_str(&dev_, cursor_, text);
    }
    if (ret != 0) {
        setWriteError(ret);
        return 0U;
    }
    cursor_ = static_cast<uint8_t>(cursor_ + tovix_text_len(text));
    return strlen(text);
}

size_t Tovix::write(const uint8_t *buf, size_t size)
{
    char text[TOVIX_TEXT_SIZE];
    size_t i;

    if (size == 0U) {
        return 0U; /* nothing to show, nothing refused */
    }
    for (i = 0U; i < size && (buf[i] == '\r' || buf[i] == '\n'); i++) {
    }
    if (i == size) { /* println()'s line end */
        cursor_ = 0U;
        return size;
    }
    if (size >= sizeof text || memchr(buf, '\0', size) != NULL) {
        setWriteError(size >= sizeof text ? TOVIX_TEXT_ERR_FIT : TOVIX_TEXT_ERR_CHAR);
        return 0U;
    }
    memcpy(text, buf, size);
    text[size] = '\0';
    return show(text);
}

size_t Tovix::print(long n, int base)
{
    char text[TOVIX_TEXT_SIZE];
    int ret;

    if (base != DEC) {
        return Print::print(n, base);
    }
    ret = n > INT32_MAX ? TOVIX_TEXT_ERR_FIT
                        : tovix_text_int(text, 0U, n < 0 ? -1 : static_cast<int32_t>(n), 0U);
    if (ret != 0) {
        setWriteError(ret);
        return 0U;
    }
    return show(text);
}

size_t Tovix::print(double n, int digits)
{
    char text[TOVIX_TEXT_SIZE];
    const int ret = digits < 0 ? TOVIX_ERR_PARAM
                               : tovix_text_double(text, 0U, n, static_cast<uint8_t>(digits), 0U);

    if (ret != 0) {
        setWriteError(ret);
        return 0U;
    }
    return show(text);
}

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/**
 * @file tovix_arduino.h
 * @brief The chip on an Arduino Wire bus: the Tovix class for sketches, and the C API beneath it.
 *
 * A register write is one Wire transaction: START, address+W, register, the
 * data bytes, STOP. Polling from loop() reads the key report when the chip
 * holds its INT pin low: the register, a repeated START and four bytes.
 * Nothing touches the bus from an interrupt.
 *
 * This header brings in <Wire.h>: a sketch needs no other include.
 *
 * Every failure is a negative code of its own, none of them 0 or -2 (the
 * driver's "bad argument"); the driver hands them back unchanged. Each core
 * reports Wire's failures its own way: the README's table says which of
 * these codes each core can give.
 */
#ifndef TOVIX_ARDUINO_H
#define TOVIX_ARDUINO_H

#include "tovix.h"
#include "tovix_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @name Error codes
 * @{
 */
#define TOVIX_ARDUINO_ERR_LENGTH     (-10) /**< more bytes than one write takes (nothing sent) */
#define TOVIX_ARDUINO_ERR_ADDR_NACK  (-11) /**< no chip answered its address */
#define TOVIX_ARDUINO_ERR_DATA_NACK  (-12) /**< the chip refused a byte */
#define TOVIX_ARDUINO_ERR_BUS        (-13) /**< other bus error, such as lost arbitration */
#define TOVIX_ARDUINO_ERR_TIMEOUT    (-14) /**< the bus hung past the Wire timeout */
#define TOVIX_ARDUINO_ERR_SHORT_READ (-15) /**< the key report came back short */
#define TOVIX_ARDUINO_ERR_CONFIG     (-16) /**< open: no bus, or an address out of range */
#define TOVIX_ARDUINO_ERR_CLOSED     (-17) /**< the chip is not open */
/** refused: the address or a byte not acknowledged, on a core whose Wire cannot tell which */
#define TOVIX_ARDUINO_ERR_NACK (-18)
/** @} */

/** @brief Wire's timeout, set at open where the core has one: a stuck bus gives
 * #TOVIX_ARDUINO_ERR_TIMEOUT. */
#define TOVIX_ARDUINO_TIMEOUT_MS 25U
/** @brief The same timeout in microseconds, as AVR's setWireTimeout() takes it. */
#define TOVIX_ARDUINO_TIMEOUT_US (TOVIX_ARDUINO_TIMEOUT_MS * 1000UL)

/** @brief The INT pin of a display without keys: polling reads nothing. */
#define TOVIX_ARDUINO_NO_PIN 0xFFU

/** @brief The clock of a bus the sketch has started: open leaves it as it is. */
#define TOVIX_ARDUINO_BUS_AS_IS 0UL

/**
 * @brief Opens one chip on its bus (tovix_init() calls it).
 *
 * Sets the core's Wire timeout where the core has one. Starts the bus and sets
 * its clock only when @c cfg->clock_hz asks for it: a bus that is already
 * running keeps its clock. Makes the INT pin, if there is one, an input with
 * its pull-up. No bus traffic.
 *
 * @param p_chip  handle to fill in
 * @param cfg     bus, address (#TOVIX_ADDR_MIN to #TOVIX_ADDR_MAX), report register, INT pin, clock
 * @param handler key-report handler, called by tovix_arduino_poll(); may be null
 * @param p_arg   its argument
 * @return 0, or #TOVIX_ARDUINO_ERR_CONFIG (the handle stays closed)
 */
int tovix_arduino_open(tovix_arduino_t *p_chip, const tovix_arduino_cfg_t *cfg,
                       void (*handler)(void *p_arg, const uint8_t key_buf[]), void *p_arg);

/**
 * @brief Writes @p len bytes to registers @p reg onwards, as one Wire transaction.
 *
 * More than #TOVIX_WRITE_MAX bytes are refused before anything goes on the bus.
 *
 * @param p_chip the chip's handle
 * @param reg    the first register
 * @param p_buf  the bytes, read only during the call
 * @param len    how many, 0 to #TOVIX_WRITE_MAX
 * @return 0, #TOVIX_ARDUINO_ERR_CLOSED, #TOVIX_ARDUINO_ERR_LENGTH, or the code Wire's result maps
 * to
 */
int tovix_arduino_write(tovix_arduino_t *p_chip, uint8_t reg, const uint8_t *p_buf, uint8_t len);

/**
 * @brief Reads the chip's key report if its INT pin is low. Call it from loop().
 *
 * The report goes to the driver's handler, which calls the key callback (on
 * this context, before this function returns) when it holds a key event.
 *
 * @param p_chip the chip's handle, @c &dev.plfm
 * @return 0 when INT is high or there is no INT pin (no bus traffic), 1 when a
 *         report was read and handed on, else a negative error code
 */
int tovix_arduino_poll(tovix_arduino_t *p_chip);

/**
 * @brief Closes the chip; the bus stays up for the other chips on it.
 * @param p_chip the chip's handle
 * @return 0, or #TOVIX_ARDUINO_ERR_CLOSED
 */
int tovix_arduino_close(tovix_arduino_t *p_chip);

#ifdef __cplusplus
}

/**
 * @brief What a Tovix method returns: true when it succeeded, and its code.
 *
 * It tests as a bool, as a method returning bool would, and carries the
 * driver's or the layer's code for when it did not: no more than the C
 * API's int, so the class costs nothing per call.
 */
class TovixStatus
{
public:
    /** @brief From the C API's result. */
    explicit TovixStatus(int code) : code_(code) {}
    /** @brief True when the call succeeded. */
    operator bool() const
    {
        return code_ == 0;
    }
    /** @brief 0, or the call's negative code: -2 a bad argument; -3, -4, -5 a text or a
     * number refused whole (TOVIX_TEXT_ERR_*: a character the display lacks, too long,
     * negative); else the layer's (TOVIX_ARDUINO_ERR_*). */
    int code() const
    {
        return code_;
    }

private:
    int code_;
};

/**
 * @brief One chip on a Wire bus, for sketches.
 *
 * Each method is the driver operation of the same purpose and returns a
 * TovixStatus: true when it succeeded, with code() for the reason when it did
 * not. begin() returns bool, and lastError() keeps its code. The C record
 * stays reachable through dev(), for the C API.
 *
 * It is a Print, too: print() shows text and numbers from the cursor on, each
 * whole or not at all (a character the display lacks, a negative number or
 * one past the last position sends nothing, and getWriteError() holds the
 * code).
 *
 * @code
 * Tovix display;
 * void setup() {
 *     Wire.begin();
 *     display.begin(0x24);
 *     display.print(12.34, 2);
 * }
 * @endcode
 */
class Tovix : public Print
{
public:
    /** @brief A key event: key value, repeat count, function-key bits (see #TOVIX_FUNKEY_CHECK). */
    typedef void (*KeyHandler)(uint8_t key, uint8_t repeat, uint8_t funkeys);

    /**
     * @brief Opens a display without keys, and checks that the chip answers.
     * @param addr    the chip's 7-bit address
     * @param wire    its bus
     * @param clockHz #TOVIX_ARDUINO_BUS_AS_IS when the sketch has started the bus (Wire.begin()),
     *                else the clock that begin() starts it with
     * @return true when the chip is open and answered; else lastError() says why
     */
    bool begin(uint8_t addr, TwoWire &wire = Wire, uint32_t clockHz = TOVIX_ARDUINO_BUS_AS_IS)
    {
        return begin(addr, TOVIX_ARDUINO_NO_PIN, 0U, wire, clockHz);
    }

    /**
     * @brief Opens a chip whose keys are read when it pulls @p intPin low.
     *
     * Unless probeOnBegin(false) said otherwise, the chip must then answer a write
     * of no data bytes (its address and register 0x10, see
     * tovix_digitron_dispbuf_set()); when it does not, the chip is closed again.
     *
     * @param addr    the chip's 7-bit address
     * @param intPin  the pin its INT line is wired to
     * @param keyReg  the register its key report is read from (datasheet)
     * @param wire    its bus
     * @param clockHz as above
     * @return true when the chip is open (and answered); else lastError() says why
     */
    bool begin(uint8_t addr, uint8_t intPin, uint8_t keyReg, TwoWire &wire = Wire,
               uint32_t clockHz = TOVIX_ARDUINO_BUS_AS_IS);

    /** @brief Whether begin() checks that the chip answers (it does unless told
     * otherwise); for a chip that is powered later than the board. */
    void probeOnBegin(bool on)
    {
        probe_ = on;
    }

    /** @brief Closes the chip (the bus stays up). */
    TovixStatus end()
    {
        return TovixStatus(tovix_deinit(&dev_));
    }

    /** @brief Shows @p ch at @p pos, see tovix_digitron_disp_char(). */
    TovixStatus dispChar(uint8_t pos, char ch, bool dp = false, bool flash = false)
    {
        return TovixStatus(tovix_digitron_disp_char(&dev_, pos, ch, dp, flash));
    }
    /** @brief Shows @p str from @p pos on, whole: a character the display lacks
     * (#TOVIX_TEXT_ERR_CHAR), or more than the positions left (#TOVIX_TEXT_ERR_FIT),
     * sends nothing. See tovix_text_check() and tovix_digitron_disp_str(). */
    TovixStatus dispStr(uint8_t pos, const char *str);
    /** @brief Shows the digit @p num at @p pos, see tovix_digitron_disp_num(). */
    TovixStatus dispNum(uint8_t pos, uint8_t num, bool dp = false, bool flash = false)
    {
        return TovixStatus(tovix_digitron_disp_num(&dev_, pos, num, dp, flash));
    }
    /** @brief Writes segment bytes from @p pos on, see tovix_digitron_dispbuf_set(). */
    TovixStatus dispBuf(uint8_t pos, const uint8_t *buf, uint8_t len)
    {
        return TovixStatus(tovix_digitron_dispbuf_set(&dev_, pos, buf, len));
    }
    /** @brief Sets the flash on and off times in ms, see tovix_digitron_flash_time_cfg(). */
    TovixStatus flashTime(uint16_t onMs, uint16_t offMs)
    {
        return TovixStatus(tovix_digitron_flash_time_cfg(&dev_, onMs, offMs));
    }
    /** @brief Sends the flash-control mask (bit i is position i; what a set bit
     * does is the chip's), see tovix_digitron_flash_ctrl(). */
    TovixStatus flashCtrl(uint16_t mask)
    {
        return TovixStatus(tovix_digitron_flash_ctrl(&dev_, mask));
    }
    /** @brief Sends the display-control mask, see tovix_digitron_disp_ctrl(). */
    TovixStatus dispCtrl(uint16_t mask)
    {
        return TovixStatus(tovix_digitron_disp_ctrl(&dev_, mask));
    }
    /** @brief Switches one segment, see tovix_digitron_seg_ctrl(). */
    TovixStatus segCtrl(uint8_t pos, uint8_t seg, bool on = true)
    {
        return TovixStatus(tovix_digitron_seg_ctrl(&dev_, pos, seg, on));
    }
    /** @brief Shifts the display by @p num positions, see tovix_digitron_shift(). */
    TovixStatus shift(uint8_t dir, bool cyclic = false, uint8_t num = 1U)
    {
        return TovixStatus(tovix_digitron_shift(&dev_, dir, cyclic, num));
    }
    /** @brief Sends the reset command (0x30), see tovix_digitron_disp_reset(). */
    TovixStatus dispReset()
    {
        return TovixStatus(tovix_digitron_disp_reset(&dev_));
    }
    /** @brief Sends the display-test command (0x40), see tovix_digitron_disp_test(). */
    TovixStatus dispTest()
    {
        return TovixStatus(tovix_digitron_disp_test(&dev_));
    }
    /** @brief Sends command 0x90 with @p n, see tovix_digitron_cmd90_send(). */
    TovixStatus cmd90(uint8_t n)
    {
        return TovixStatus(tovix_digitron_cmd90_send(&dev_, n));
    }

    /**
     * @brief Shows the integer @p value right-aligned in @p width positions from @p pos on.
     * @param value   0 or more: the display has no minus
     * @param pos     the field's first position, 0 to 11
     * @param width   its positions; 0 for all from @p pos to the last
     * @param zeroPad pads with 0 instead of blanks
     * @return as fixed()
     */
    TovixStatus number(long value, uint8_t pos = 0U, uint8_t width = 0U, bool zeroPad = false)
    {
        return fixed(value, 0U, pos, width, zeroPad);
    }
    /**
     * @brief Shows the fixed-point number @p value / 10^@p decimals, right-aligned:
     *        fixed(2345, 2) is "23.45". No floating point.
     * @return true, or the code: #TOVIX_TEXT_ERR_NEGATIVE, #TOVIX_TEXT_ERR_FIT (nothing
     *         is sent, nothing is cut), -2 for a field past the last position, or the
     *         layer's
     */
    TovixStatus fixed(long value, uint8_t decimals, uint8_t pos = 0U, uint8_t width = 0U,
                      bool zeroPad = false);

    /** @brief Where print() shows its next text: position @p pos, 0 to 11. */
    void setCursor(uint8_t pos)
    {
        cursor_ = pos;
    }
    /** @brief Shows a blank in every position, and puts the cursor at 0. */
    TovixStatus clear();

    /**
     * @brief Sets up a marquee: @p text moves through @p width positions from @p pos
     *        on, one position per marqueeStep(). Nothing is sent yet.
     *
     * The text is not copied: it must stay as it is while the marquee runs. Blanks
     * around it make it come in from the right and leave to the left.
     *
     * @return true, #TOVIX_TEXT_ERR_CHAR for a character the display lacks, or -2 for
     *         a field past the last position
     */
    TovixStatus marquee(const char *text, uint8_t pos = 0U, uint8_t width = 0U);
    /** @brief Shows the marquee's next frame (after its last, its first again);
     * call it from loop() at the pace the text should move. Never waits. */
    TovixStatus marqueeStep();

    /** @brief Print's one character, see write(const uint8_t *, size_t). */
    size_t write(uint8_t ch) override
    {
        return write(&ch, 1U);
    }
    /**
     * @brief Print's text: shown from the cursor on, whole or not at all, and the
     *        cursor moved past it. A text of line ends alone (println()) puts the
     *        cursor back at 0.
     * @return @p size, or 0 when refused (getWriteError() holds the code)
     */
    size_t write(const uint8_t *buf, size_t size) override;
    using Print::write;

    using Print::print;
    /** @brief A decimal integer at the cursor, whole; another base as Print prints it. */
    size_t print(long n, int base = DEC);
    /** @brief As print(long, int). */
    size_t print(int n, int base = DEC)
    {
        return print(static_cast<long>(n), base);
    }
    /** @brief @p n rounded to @p digits decimals at the cursor, whole: print(12.34, 2)
     * is one write a position, the point with its digit. */
    size_t print(double n, int digits = 2);

    /**
     * @brief Reads the key report if the chip asks for it; call it from loop().
     * @return as tovix_arduino_poll(): 0 nothing, 1 a report read, or a negative code
     */
    int poll()
    {
        return tovix_arduino_poll(&dev_.plfm);
    }

    /** @brief Calls @p handler for each key event, from poll(); null for none. */
    void onKey(KeyHandler handler)
    {
        handler_ = handler;
        (void)tovix_key_cb_set(&dev_, handler != NULL ? key_event : NULL, this);
    }
    /** @brief Calls the C callback @p cb with @p arg for each key event, from poll(). */
    void onKey(tovix_key_cb_t cb, void *arg)
    {
        (void)tovix_key_cb_set(&dev_, cb, arg);
    }

    /** @brief Why the last begin() failed: 0 after one that succeeded;
     * #TOVIX_ARDUINO_ERR_CONFIG, or what the chip's check gave (such as
     * #TOVIX_ARDUINO_ERR_ADDR_NACK: nothing answered). */
    int lastError() const
    {
        return err_;
    }

    /** @brief The C record, for the C API. */
    tovix_dev_t &dev()
    {
        return dev_;
    }

private:
    tovix_dev_t dev_ = {};
    int err_ = 0;
    KeyHandler handler_ = NULL;
    const char *marquee_ = NULL;
    size_t marqueeFrame_ = 0U;
    uint8_t marqueePos_ = 0U;
    uint8_t marqueeWidth_ = 0U;
    uint8_t cursor_ = 0U;
    bool probe_ = true;

    /* text from the cursor on, whole: its length, or 0 with the code kept. */
    size_t show(const char *text);
    /* The field's width: width, or pos to the last position; 0 for a field
     * that does not lie within the 12 positions. */
    static uint8_t field(uint8_t pos, uint8_t width)
    {
        if (pos >= TOVIX_DIGIT_NUM || width > TOVIX_DIGIT_NUM - pos) {
            return 0U;
        }
        return width != 0U ? width : static_cast<uint8_t>(TOVIX_DIGIT_NUM - pos);
    }

    static void key_event(void *arg, uint8_t key, uint8_t repeat, uint8_t funkeys)
    {
        static_cast<Tovix *>(arg)->handler_(key, repeat, funkeys);
    }
};

#endif /* __cplusplus */

#endif /* TOVIX_ARDUINO_H */

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* The Arduino API's Print on the host: its virtual writes, its non-virtual
 * print() overloads, and its write error; numbers printed as the cores print
 * them (a '-' on its own, then the digits; a float in pieces). */
#ifndef FAKE_PRINT_H
#define FAKE_PRINT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* Bases for print(); printNumber divides by them. */
#define DEC 10
#define HEX 16

class Print
{
    int write_error = 0;
    /* Fills buf from its end, least significant digit first, so the finished string starts at str.
       The buffer holds one digit per bit of a long, plus the NUL. For 12 in HEX: 12 % 16 = 12,
       which becomes 'C', and 12 / 16 = 0 ends the loop. */
    size_t printNumber(unsigned long n, int base)
    {
        char buf[8 * sizeof(long) + 1];
        char *str = &buf[sizeof(buf) - 1];

        *str = '\0';
        do {
            const char c = char(n % unsigned(base));
            n /= unsigned(base);
            *--str = c < 10 ? char(c + '0') : char(c + 'A' - 10);
        } while (n != 0);
        return write(str);
    }

protected:
    void setWriteError(int err = 1)
    {
        write_error = err;
    }

public:
    int getWriteError()
    {
        return write_error;
    }
    void clearWriteError()
    {
        setWriteError(0);
    }
    virtual size_t write(uint8_t) = 0;
    size_t write(const char *str)
    {
        return str == NULL ? 0 : write(reinterpret_cast<const uint8_t *>(str), strlen(str));
    }
    virtual size_t write(const uint8_t *buffer, size_t size)
    {
        size_t n = 0;
        /* Stops at the first byte whose write does not return 1, so the count is the bytes
           accepted before the first refusal. */
        while (size-- != 0 && write(*buffer++) == 1) {
            n++;
        }
        return n;
    }
    size_t print(const char s[])
    {
        return write(s);
    }
    size_t print(char c)
    {
        return write(uint8_t(c));
    }
    size_t print(unsigned long n, int base = DEC)
    {
        return printNumber(n, base);
    }
    size_t print(long n, int base = DEC)
    {
        /* Only decimal gets a sign; in other bases a negative long prints as its unsigned long
           value. */
        if (base == DEC && n < 0) {
            const size_t t = print('-');
            return t + printNumber((unsigned long)-n, DEC);
        }
        return printNumber((unsigned long)n, base);
    }
    size_t print(int n, int base = DEC)
    {
        return print(long(n), base);
    }
    /* Adds half of the last shown digit's place, then prints the integer part, a point, and the
       decimals one at a time. For 12.34 with 2 digits: 0.5 / 100 = 0.005, giving 12.345, which
       prints as "12", ".", "3", "4": 5 bytes. */
    size_t print(double number, int digits = 2)
    {
        size_t n = 0;
        if (number < 0.0) {
            n += print('-');
            number = -number;
        }
        double rounding = 0.5;
        for (int i = 0; i < digits; ++i) {
            rounding /= 10.0;
        }
        number += rounding;
        const unsigned long int_part = (unsigned long)number;
        double remainder = number - double(int_part);
        n += print(int_part);
        /* With 0 or fewer digits, no point and no decimals are printed. */
        if (digits > 0) {
            n += print('.');
        }
        while (digits-- > 0) {
            remainder *= 10.0;
            const unsigned int to_print = unsigned(remainder);
            n += print((unsigned long)to_print);
            remainder -= to_print;
        }
        return n;
    }
    size_t println()
    {
        /* The line end is two bytes, so println() returns 2 when both are written. */
        return write("\r\n");
    }
    template <typename T>
    size_t println(T value)
    {
        const size_t n = print(value);
        return n + println();
    }
};

#endif

/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A TwoWire on the host that answers as a script says and records what it was
 * asked, with the Arduino API's names and results. Its timeout calls are the
 * ones of the core named by ARDUINO_ARCH_*, as that core declares them, so
 * that the layer picks each core's own. */
#ifndef FAKE_WIRE_H
#define FAKE_WIRE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Print.h"

/* Every core's Wire is a Stream, whose setTimeout(ms) is not the bus's timeout. */
struct FakeStream {
    unsigned long stream_timeout = 0;
    void setTimeout(unsigned long ms)
    {
        stream_timeout = ms;
    }
};

struct TwoWire : FakeStream {
    /* The script */
    uint8_t end_status = 0;    /* what endTransmission() returns */
    size_t room = 32;          /* bytes the transmit buffer takes */
    uint8_t request_gives = 4; /* what requestFrom() returns */
    bool timeout_flag = false; /* what the core's timeout flag says */
    std::vector<uint8_t> rx;   /* bytes available after requestFrom() */

    /* The record */
    int begins = 0;
    uint32_t clock = 0;
    std::string timeout_call; /* the timeout call made, as written */
    bool flag_cleared = false;
    int transmissions = 0;
    uint8_t tx_addr = 0;
    std::vector<uint8_t> tx;
    int ends = 0;
    bool last_stop = true;
    uint8_t rq_addr = 0;
    size_t rq_len = 0;

    void begin()
    {
        begins++;
    }
    void setClock(uint32_t hz)
    {
        clock = hz;
    }
#if defined(ARDUINO_ARCH_AVR) || defined(ARDUINO_ARCH_RENESAS)
    void setWireTimeout(uint32_t us = 25000, bool reset = false)
    {
        timeout_call = "setWireTimeout(" + std::to_string(us) + (reset ? ", true)" : ", false)");
    }
#endif
#if defined(ARDUINO_ARCH_AVR)
    bool getWireTimeoutFlag()
    {
        return timeout_flag;
    }
    void clearWireTimeoutFlag()
    {
        timeout_flag = false;
        flag_cleared = true;
    }
#endif
#if defined(ARDUINO_ARCH_ESP32)
    void setTimeOut(uint16_t ms)
    {
        timeout_call = "setTimeOut(" + std::to_string(ms) + ")";
    }
#endif
#if defined(ARDUINO_ARCH_RP2040)
    void setTimeout(uint32_t ms = 25, bool reset = false)
    {
        timeout_call = "setTimeout(" + std::to_string(ms) + (reset ? ", true)" : ", false)");
    }
    bool getTimeoutFlag()
    {
        return timeout_flag;
    }
    void clearTimeoutFlag()
    {
        timeout_flag = false;
        flag_cleared = true;
    }
#endif
    void beginTransmission(uint8_t addr)
    {
        transmissions++;
        tx_addr = addr;
        tx.clear();
    }
    size_t write(uint8_t b)
    {
        if (tx.size() >= room) {
            return 0;
        }
        tx.push_back(b);
        return 1;
    }
    size_t write(const uint8_t *p, size_t n)
    {
        size_t i = 0;
        while (i < n && write(p[i]) == 1) {
            i++;
        }
        return i;
    }
    std::vector<std::vector<uint8_t>> sent; /* every transaction ended: address, then its bytes */

    uint8_t endTransmission(bool stop = true)
    {
        std::vector<uint8_t> t{tx_addr};
        t.insert(t.end(), tx.begin(), tx.end());
        sent.push_back(t);
        ends++;
        last_stop = stop;
        return end_status;
    }
#if defined(ARDUINO_ARCH_AVR)
    /* AVR's overloads, which a (uint8_t, size_t) call must resolve among */
    uint8_t requestFrom(uint8_t addr, uint8_t n)
    {
        return request(addr, n);
    }
    uint8_t requestFrom(int addr, int n)
    {
        return request(uint8_t(addr), size_t(n));
    }
#else
    size_t requestFrom(uint8_t addr, size_t n)
    {
        return request(addr, n);
    }
#endif
    int available()
    {
        return (int)rx.size();
    }
    int read()
    {
        if (rx.empty()) {
            return -1;
        }
        int b = rx.front();
        rx.erase(rx.begin());
        return b;
    }

private:
    uint8_t request(uint8_t addr, size_t n)
    {
        rq_addr = addr;
        rq_len = n;
        return request_gives;
    }
};

extern TwoWire Wire;

#endif

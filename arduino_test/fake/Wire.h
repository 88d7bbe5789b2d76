/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* A TwoWire on the host that answers as a script says and records what it was
 * asked, with the Arduino API's names and results. */
#ifndef FAKE_WIRE_H
#define FAKE_WIRE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

/* A struct, as the layer's types header declares it (clang checks that the two agree). */
struct TwoWire {
    /* The script */
    uint8_t end_status = 0;    /* what endTransmission() returns */
    size_t room = 32;          /* bytes the transmit buffer takes */
    uint8_t request_gives = 4; /* what requestFrom() returns */
    bool timeout_flag = false; /* what getWireTimeoutFlag() says */
    std::vector<uint8_t> rx;   /* bytes available after requestFrom() */

    /* The record */
    int begins = 0;
    uint32_t clock = 0;
    uint32_t timeout_us = 0;
    bool timeout_reset = false;
    bool flag_cleared = false;
    uint8_t tx_addr = 0;
    std::vector<uint8_t> tx;
    int ends = 0;
    bool last_stop = true;
    uint8_t rq_addr = 0;
    uint8_t rq_len = 0;

    void begin()
    {
        begins++;
    }
    void setClock(uint32_t hz)
    {
        clock = hz;
    }
    void setWireTimeout(uint32_t us, bool reset)
    {
        timeout_us = us;
        timeout_reset = reset;
    }
    bool getWireTimeoutFlag()
    {
        return timeout_flag;
    }
    void clearWireTimeoutFlag()
    {
        timeout_flag = false;
        flag_cleared = true;
    }
    void beginTransmission(uint8_t addr)
    {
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
    uint8_t endTransmission(bool stop = true)
    {
        ends++;
        last_stop = stop;
        return end_status;
    }
    uint8_t requestFrom(uint8_t addr, uint8_t n)
    {
        rq_addr = addr;
        rq_len = n;
        return request_gives;
    }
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
};

#endif

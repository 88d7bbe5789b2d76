// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The RP2040 bench: a firmware ELF of the real Pico SDK run on rp2040js, with
// a model of the chip at 0x24 on I2C0 and its INT line on GP6.
//   node rp2040_bench.mjs --bootrom BOOTROM.bin --elf FIRMWARE.elf [--max-ms 2000]
//                         [--run-ms N] [--report-at MS B0 B1 B2 B3]
// Prints, in the order things happened:
//   "U <line>"          each line the firmware wrote on UART0;
//   "S 48 07 .. P"      each transfer: S a START, Sr a repeated START, the
//                       address byte (with R/W), each byte; '-' after a byte
//                       the chip refused (NACK), '?' after one it never
//                       answered; P the STOP, or "reset N ms after the
//                       START" when the firmware reset a block stuck
//                       mid-transfer;
//   "INT low|high"      the chip's INT line;
//   "ended after N ms"  at "done" from the firmware, in emulated time; or
//   "ran N ms"          with --run-ms, for a program that never ends (an example).
// The firmware steers the chip by UART lines "! COMMAND": "nack-addr",
// "nack-data N" (refuse the Nth byte after the address), "stuck" (never
// answer the address), "answer" (back to normal), "report B0 B1 B2 B3"
// (queue a key report and pull INT low until it has been read);
// --report-at does the same at a given emulated time, for a program that
// sends no commands.
//
// Where this bench stands in for the RP2040 (gaps of rp2040js 1.4.1):
// - An abort (a NACK) flushes the TX FIFO, which the RP2040 then reports as
//   TX_EMPTY; rp2040js raises only TX_ABRT, so the bench raises TX_EMPTY.
// - RESETS does not reset the I2C block in rp2040js; the bench puts the
//   block back to its reset state when the firmware sets its reset bit.
// - Pulls are not modelled: the bench drives INT high or low itself.
// - A byte takes no emulated time and the bench answers each one at once,
//   so bus timing and clock stretching are not checked here.
import { readFileSync } from 'node:fs';
import { I2CMode, Simulator } from 'rp2040js';

const CHIP = 0x24;
const INT_PIN = 6;
const I2C0_RESET_BIT = 1 << 3;
const R_TX_EMPTY = 1 << 4;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    if (fallback === undefined) {
      console.error(`usage: rp2040_bench.mjs --bootrom FILE --elf FILE [--max-ms N] (no ${name})`);
      process.exit(2);
    }
    return fallback;
  }
  return process.argv[i + 1];
}

const hex = (v) => v.toString(16).padStart(2, '0');

// The ELF's loadable segments, by their load (physical) address, into flash.
function loadElf(mcu, path) {
  const elf = readFileSync(path);
  const view = new DataView(elf.buffer, elf.byteOffset, elf.byteLength);
  if (view.getUint32(0, false) !== 0x7f454c46 || elf[4] !== 1 || elf[5] !== 1) {
    throw new Error(`${path}: not a 32-bit little-endian ELF`);
  }
  const phoff = view.getUint32(28, true);
  const phentsize = view.getUint16(42, true);
  const phnum = view.getUint16(44, true);
  for (let i = 0; i < phnum; i++) {
    const ph = phoff + i * phentsize;
    const type = view.getUint32(ph, true);
    const offset = view.getUint32(ph + 4, true);
    const paddr = view.getUint32(ph + 12, true);
    const filesz = view.getUint32(ph + 16, true);
    if (type === 1 && filesz > 0) {
      if (paddr < 0x10000000 || paddr + filesz > 0x10000000 + mcu.flash.length) {
        throw new Error(`${path}: a segment at 0x${paddr.toString(16)} is not in flash`);
      }
      mcu.flash.set(elf.subarray(offset, offset + filesz), paddr - 0x10000000);
    }
  }
}

const sim = new Simulator();
const mcu = sim.rp2040;
const { clock } = sim;
mcu.logger = { debug() {}, info() {}, warn() {}, error: (c, m) => console.error(`${c}: ${m}`) };
const rom = readFileSync(option('--bootrom'));
mcu.loadBootrom(new Uint32Array(rom.buffer, rom.byteOffset, rom.byteLength / 4));
loadElf(mcu, option('--elf'));
mcu.core.PC = 0x10000000; // the SDK's boot2, which goes on to the vector table
const runMs = option('--run-ms', '');
const maxNanos = Number(runMs || option('--max-ms', '2000')) * 1e6;
const reportAt = process.argv.indexOf('--report-at');
let reportTimer = null; // [nanos, bytes] of a report the bench queues by itself
if (reportAt >= 0) {
  const [ms, ...bytes] = process.argv.slice(reportAt + 1, reportAt + 6);
  reportTimer = [Number(ms) * 1e6, bytes.map((w) => parseInt(w, 16))];
}

const out = [];
const emit = (line) => out.push(line);

// The chip.
const i2c = mcu.i2c[0];
let behaviour = { kind: 'answer' };
let transfer = null; // the transfer on the bus: its words so far
let startNanos = 0; // when it began
let byteNumber = 0; // bytes written since the address
let report = null; // the key report waiting for a read
let readIndex = 0;

function setInt(low) {
  mcu.gpio[INT_PIN].setInputValue(!low);
  emit(`INT ${low ? 'low' : 'high'}`);
}
setInt(false);

function aborted() {
  i2c.setInterrupts(R_TX_EMPTY); // stands in for the RP2040: the flush empties the FIFO
}

i2c.onStart = (repeated) => {
  if (transfer === null || !repeated) {
    transfer = ['S'];
    startNanos = clock.nanos;
  } else {
    transfer.push('Sr');
  }
  i2c.completeStart();
};
i2c.onConnect = (address, mode) => {
  const read = mode === I2CMode.Read;
  const word = hex((address << 1) | (read ? 1 : 0));
  if (behaviour.kind === 'stuck') {
    transfer.push(`${word}?`); // never answered: the firmware's timeout must end it
    return;
  }
  if (address !== CHIP || behaviour.kind === 'nack-addr') {
    transfer.push(`${word}-`);
    i2c.completeConnect(false);
    aborted();
    return;
  }
  transfer.push(word);
  byteNumber = 0;
  readIndex = 0;
  i2c.completeConnect(true);
};
i2c.onWriteByte = (value) => {
  byteNumber++;
  if (behaviour.kind === 'nack-data' && behaviour.n === byteNumber) {
    transfer.push(`${hex(value)}-`);
    i2c.completeWrite(false);
    aborted();
    return;
  }
  transfer.push(hex(value));
  i2c.completeWrite(true);
};
i2c.onReadByte = () => {
  const value = report !== null && readIndex < report.length ? report[readIndex] : 0;
  readIndex++;
  transfer.push(`r${hex(value)}`);
  i2c.completeRead(value);
  if (report !== null && readIndex === report.length) {
    report = null;
    setInt(false); // read: the chip lets INT go
  }
};
i2c.onStop = () => {
  transfer.push('P');
  emit(transfer.join(' '));
  transfer = null;
  i2c.completeStop();
};

// RESETS: setting I2C0's bit puts the block back to its reset state.
const resets = mcu.peripherals[0x4000c];
const resetsWrite = resets.writeUint32.bind(resets);
resets.writeUint32 = (offset, value) => {
  if (offset === 0 && value & I2C0_RESET_BIT && !(resets.reset & I2C0_RESET_BIT)) {
    if (transfer !== null) {
      transfer.push(`reset ${((clock.nanos - startNanos) / 1e6).toFixed(1)} ms after the START`);
      emit(transfer.join(' '));
      transfer = null;
    }
    Object.assign(i2c, { state: 0, busy: false, stop: false, pendingRestart: false, firstByte: false,
                         enable: 0, intRaw: 0, intEnable: 0, abortSource: 0 });
    i2c.txFIFO.reset();
    i2c.rxFIFO.reset();
  }
  resetsWrite(offset, value);
};

// UART0: the firmware's lines, and its commands to the chip.
let line = '';
let done = false;
mcu.uart[0].onByte = (value) => {
  if (value === 0x0d) return;
  if (value !== 0x0a) {
    line += String.fromCharCode(value);
    return;
  }
  emit(`U ${line}`);
  const words = line.split(' ');
  if (words[0] === '!') {
    const [, kind, ...args] = words;
    if (kind === 'report') {
      report = args.map((w) => parseInt(w, 16));
      setInt(true);
    } else {
      behaviour = { kind, n: Number(args[0]) };
    }
  } else if (line === 'done') {
    done = true;
  }
  line = '';
};

// Run: instructions at 125 MHz, skipping to the next alarm while the core sleeps.
const cycleNanos = 1e9 / 125e6;
while (!done && clock.nanos < maxNanos) {
  if (reportTimer !== null && clock.nanos >= reportTimer[0]) {
    report = reportTimer[1];
    reportTimer = null;
    setInt(true);
  }
  if (mcu.core.waiting) {
    const next = clock.nanosToNextAlarm;
    clock.tick(next > 0 ? next : cycleNanos);
  } else {
    clock.tick(mcu.core.executeInstruction() * cycleNanos);
  }
}
if (transfer !== null) emit(`${transfer.join(' ')} (open)`);
if (runMs) {
  emit(`ran ${runMs} ms`);
} else {
  emit(done ? `ended after ${Math.round(clock.nanos / 1e6)} ms` : `no "done" after ${option('--max-ms', '2000')} ms`);
}
process.stdout.write(`${out.join('\n')}\n`);
process.exit(done || runMs ? 0 : 1);

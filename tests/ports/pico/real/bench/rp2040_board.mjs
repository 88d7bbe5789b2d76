// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The emulated board that the RP2040 benches share: rp2040js running a
// firmware ELF from the bootrom, and a model of the chip at 0x24 on I2C0 with
// its INT line on GP6.
//
// The chip model logs, through the emit function it is given:
//   "S 48 07 .. P"      each transfer: S a START, Sr a repeated START, the
//                       address byte (with R/W), each byte; '-' after a byte
//                       the chip refused (NACK), '?' after one it never
//                       answered; P the STOP, or "reset N ms after the
//                       START" when the firmware reset a block stuck
//                       mid-transfer;
//   "INT low|high"      the chip's INT line.
// It is steered by commands (the words of a line): "nack-addr", "nack-data N"
// (refuse the Nth byte after the address), "stuck" (never answer the
// address), "answer" (back to normal), "report B0 B1 B2 B3" (queue a key
// report and pull INT low until it has been read).
//
// Where this board stands in for the RP2040 (gaps of rp2040js 1.4.1):
// - An abort (a NACK) flushes the TX FIFO, which the RP2040 then reports as
//   TX_EMPTY; rp2040js raises only TX_ABRT, so the board raises TX_EMPTY.
// - RESETS does not reset the I2C block in rp2040js; the board puts the
//   block back to its reset state when the firmware sets its reset bit.
// - Pulls are not modelled: the board drives INT high or low itself.
// - A byte takes no emulated time and the chip answers each one at once,
//   so bus timing and clock stretching are not checked here.
import { readFileSync } from 'node:fs';
import { I2CMode, Simulator } from 'rp2040js';

export const CHIP = 0x24;
export const INT_PIN = 6;
const I2C0_RESET_BIT = 1 << 3;
const R_TX_EMPTY = 1 << 4;
const CYCLE_NANOS = 1e9 / 125e6; // clk_sys at 125 MHz

export const hex = (v) => v.toString(16).padStart(2, '0');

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

// A board with the bootrom and the firmware in place, about to run boot2.
export function boot(bootromPath, elfPath) {
  const sim = new Simulator();
  const mcu = sim.rp2040;
  mcu.logger = { debug() {}, info() {}, warn() {}, error: (c, m) => console.error(`${c}: ${m}`) };
  const rom = readFileSync(bootromPath);
  mcu.loadBootrom(new Uint32Array(rom.buffer, rom.byteOffset, rom.byteLength / 4));
  loadElf(mcu, elfPath);
  mcu.core.PC = 0x10000000; // the SDK's boot2, which goes on to the vector table
  return { mcu, clock: sim.clock };
}

// Runs until stop() says so or the emulated time reaches maxNanos:
// instructions at clk_sys, skipping to the next alarm while the core sleeps.
export function run({ mcu, clock }, maxNanos, stop) {
  while (!stop() && clock.nanos < maxNanos) {
    if (mcu.core.waiting) {
      const next = clock.nanosToNextAlarm;
      clock.tick(next > 0 ? next : CYCLE_NANOS);
    } else {
      clock.tick(mcu.core.executeInstruction() * CYCLE_NANOS);
    }
  }
}

// The chip on I2C0, INT on GP6 (high until a report is queued).
export class Chip {
  constructor({ mcu, clock }, emit) {
    this.mcu = mcu;
    this.clock = clock;
    this.emit = emit;
    this.i2c = mcu.i2c[0];
    this.behaviour = { kind: 'answer' };
    this.transfer = null; // the transfer on the bus: its words so far
    this.startNanos = 0; // when it began
    this.byteNumber = 0; // bytes written since the address
    this.report = null; // the key report waiting for a read
    this.readIndex = 0;
    this.setInt(false);
    this.attachBus();
    this.attachResets();
  }

  setInt(low) {
    this.mcu.gpio[INT_PIN].setInputValue(!low);
    this.emit(`INT ${low ? 'low' : 'high'}`);
  }

  // Steers the chip by a command's words (see above).
  command([kind, ...args]) {
    if (kind === 'report') {
      this.queueReport(args.map((w) => parseInt(w, 16)));
    } else {
      this.behaviour = { kind, n: Number(args[0]) };
    }
  }

  queueReport(bytes) {
    this.report = bytes;
    this.setInt(true);
  }

  // The transfer still open when a run ends, if any.
  close() {
    if (this.transfer !== null) this.emit(`${this.transfer.join(' ')} (open)`);
  }

  aborted() {
    this.i2c.setInterrupts(R_TX_EMPTY); // stands in for the RP2040: the flush empties the FIFO
  }

  attachBus() {
    const { i2c } = this;
    i2c.onStart = (repeated) => {
      if (this.transfer === null || !repeated) {
        this.transfer = ['S'];
        this.startNanos = this.clock.nanos;
      } else {
        this.transfer.push('Sr');
      }
      i2c.completeStart();
    };
    i2c.onConnect = (address, mode) => {
      const read = mode === I2CMode.Read;
      const word = hex((address << 1) | (read ? 1 : 0));
      if (this.behaviour.kind === 'stuck') {
        this.transfer.push(`${word}?`); // never answered: the firmware's timeout must end it
        return;
      }
      if (address !== CHIP || this.behaviour.kind === 'nack-addr') {
        this.transfer.push(`${word}-`);
        i2c.completeConnect(false);
        this.aborted();
        return;
      }
      this.transfer.push(word);
      this.byteNumber = 0;
      this.readIndex = 0;
      i2c.completeConnect(true);
    };
    i2c.onWriteByte = (value) => {
      this.byteNumber++;
      if (this.behaviour.kind === 'nack-data' && this.behaviour.n === this.byteNumber) {
        this.transfer.push(`${hex(value)}-`);
        i2c.completeWrite(false);
        this.aborted();
        return;
      }
      this.transfer.push(hex(value));
      i2c.completeWrite(true);
    };
    i2c.onReadByte = () => {
      const { report } = this;
      const value = report !== null && this.readIndex < report.length ? report[this.readIndex] : 0;
      this.readIndex++;
      this.transfer.push(`r${hex(value)}`);
      i2c.completeRead(value);
      if (report !== null && this.readIndex === report.length) {
        this.report = null;
        this.setInt(false); // read: the chip lets INT go
      }
    };
    i2c.onStop = () => {
      this.transfer.push('P');
      this.emit(this.transfer.join(' '));
      this.transfer = null;
      i2c.completeStop();
    };
  }

  // RESETS: setting I2C0's bit puts the block back to its reset state.
  attachResets() {
    const { i2c } = this;
    const resets = this.mcu.peripherals[0x4000c];
    const resetsWrite = resets.writeUint32.bind(resets);
    resets.writeUint32 = (offset, value) => {
      if (offset === 0 && value & I2C0_RESET_BIT && !(resets.reset & I2C0_RESET_BIT)) {
        if (this.transfer !== null) {
          const ms = ((this.clock.nanos - this.startNanos) / 1e6).toFixed(1);
          this.transfer.push(`reset ${ms} ms after the START`);
          this.emit(this.transfer.join(' '));
          this.transfer = null;
        }
        Object.assign(i2c, { state: 0, busy: false, stop: false, pendingRestart: false, firstByte: false,
                             enable: 0, intRaw: 0, intEnable: 0, abortSource: 0 });
        i2c.txFIFO.reset();
        i2c.rxFIFO.reset();
      }
      resetsWrite(offset, value);
    };
  }
}

// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// The RP2040 bench: a firmware ELF of the real Pico SDK run on rp2040js, with
// a model of the chip at 0x24 on I2C0 and its INT line on GP6.
//   node rp2040_bench.mjs --bootrom BOOTROM.bin --elf FIRMWARE.elf [--max-ms 2000]
//                         [--run-ms N] [--report-at MS B0 B1 B2 B3]
// Prints, in the order things happened:
//   "U <line>"          each line the firmware wrote on UART0;
//   the chip's transfers and INT line, as rp2040_board.mjs says;
//   "ended after N ms"  at "done" from the firmware, in emulated time; or
//   "ran N ms"          with --run-ms, for a program that never ends (an example).
// The firmware steers the chip by UART lines "! COMMAND" (rp2040_board.mjs
// has the commands); --report-at queues a report at a given emulated time,
// for a program that sends no commands. rp2040_board.mjs also says where
// the board stands in for the RP2040.
import { boot, Chip, run } from './rp2040_board.mjs';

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

const board = boot(option('--bootrom'), option('--elf'));
const { clock } = board;
const runMs = option('--run-ms', '');
const maxNanos = Number(runMs || option('--max-ms', '2000')) * 1e6;
const reportAt = process.argv.indexOf('--report-at');
let reportTimer = null; // [nanos, bytes] of a report the bench queues by itself
if (reportAt >= 0) {
  const [ms, ...bytes] = process.argv.slice(reportAt + 1, reportAt + 6);
  reportTimer = [Number(ms) * 1e6, bytes.map((w) => parseInt(w, 16))];
}

const out = [];
const chip = new Chip(board, (line) => out.push(line));

// UART0: the firmware's lines, and its commands to the chip.
let line = '';
let done = false;
board.mcu.uart[0].onByte = (value) => {
  if (value === 0x0d) return;
  if (value !== 0x0a) {
    line += String.fromCharCode(value);
    return;
  }
  out.push(`U ${line}`);
  const words = line.split(' ');
  if (words[0] === '!') {
    chip.command(words.slice(1));
  } else if (line === 'done') {
    done = true;
  }
  line = '';
};

run(board, maxNanos, () => {
  if (reportTimer !== null && clock.nanos >= reportTimer[0]) {
    chip.queueReport(reportTimer[1]);
    reportTimer = null;
  }
  return done;
});
chip.close();
if (runMs) {
  out.push(`ran ${runMs} ms`);
} else {
  out.push(done ? `ended after ${Math.round(clock.nanos / 1e6)} ms` : `no "done" after ${option('--max-ms', '2000')} ms`);
}
process.stdout.write(`${out.join('\n')}\n`);
process.exit(done || runMs ? 0 : 1);

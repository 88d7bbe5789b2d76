// SPDX-FileCopyrightText: 2026 The tovix authors
// SPDX-License-Identifier: MIT
// MicroPython's own RP2040 firmware on the emulated board of
// rp2040_board.mjs (the chip at 0x24 on I2C0, INT on GP6), driven as a host
// drives it: its raw REPL over USB CDC.
//   node mp_bench.mjs --bootrom BOOTROM.bin --elf FIRMWARE.elf [--max-ms 60000]
//                     [--put NAME FILE]... SCRIPT...
// Makes a RAM disk (LittleFS on a bytearray, at /ram, first on sys.path),
// writes each FILE there as NAME, then runs each SCRIPT in the raw REPL, in
// one boot. Prints, in the order things happened:
//   "# SCRIPT"          a script starts;
//   "P <line>"          each line a script printed;
//   "X <line>"          each line of an exception that ended a script;
//   the chip's transfers and INT line, as rp2040_board.mjs says;
//   "ended after N ms"  after the last script, in emulated time.
// A script line "! WORDS" waits for the bench: the bench logs it, steers the
// chip when WORDS is one of its commands, and answers with one byte that the
// script reads from stdin. The device's output reaches the host only when
// USB polls, after the script has gone on; a script that waits so marks a
// point in the log: every transfer before it came before the line, none after
// it came before the answer.
//
// Where this bench stands in for the host (gaps of rp2040js 1.4.1): its USB
// host drops input past 512 queued bytes and answers an empty read at once,
// so the bench keeps the input itself and answers each read of the CDC port
// when it has input for it. rp2040_board.mjs says where the board stands in
// for the RP2040 and the chip. Two things seen of the firmware here: a write
// of no bytes (scan(), a probe by an empty buffer) is bit-banged on the pins,
// which rp2040js does not model, so no chip answers it; and after its
// ETIMEDOUT for a chip that never answers, the firmware leaves the transfer
// open (the bench logs it when a new I2C() resets the block).
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { USBCDC } from 'rp2040js';
import { boot, Chip, run } from './rp2040_board.mjs';

const CHIP_COMMANDS = new Set(['nack-addr', 'nack-data', 'stuck', 'answer', 'report']);
const RAW_PROMPT = 'raw REPL; CTRL-B to exit\r\n>';
const ANSWER = 'k'; // not Ctrl-C, the firmware's interrupt character

const args = process.argv.slice(2);
const opts = { '--max-ms': '60000' };
const puts = [];
const scripts = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--put') {
    puts.push([args[i + 1], args[i + 2]]);
    i += 2;
  } else if (args[i].startsWith('--')) {
    opts[args[i]] = args[i + 1];
    i++;
  } else {
    scripts.push(args[i]);
  }
}
if (!opts['--bootrom'] || !opts['--elf'] || scripts.length === 0) {
  console.error('usage: mp_bench.mjs --bootrom FILE --elf FILE [--max-ms N] [--put NAME FILE]... SCRIPT...');
  process.exit(2);
}

// The RAM disk, then each file by chunks of base64 (the raw REPL holds a
// whole script in RAM before it runs it).
const files = puts.map(([name, path]) => [name, readFileSync(path)]);
const bytes = files.reduce((n, [, data]) => n + data.length, 0);
// The disk is heap: its files' size, a quarter more for LittleFS's own
// blocks and its copies on write, and the rest for the scripts.
const blocks = Math.max(64, Math.ceil((1.25 * bytes) / 512) + 4 * files.length + 16);
const tasks = [['(RAM disk)', `import sys, vfs
class RAMDisk:
    def __init__(self, blocks):
        self.data = bytearray(blocks * 512)
    def readblocks(self, n, buf, off=0):
        a = n * 512 + off
        buf[:] = memoryview(self.data)[a:a + len(buf)]
    def writeblocks(self, n, buf, off=0):
        a = n * 512 + off
        self.data[a:a + len(buf)] = buf
    def ioctl(self, op, arg):
        return ${blocks} if op == 4 else 512 if op == 5 else 0 if op == 6 else None
disk = RAMDisk(${blocks})
vfs.VfsLfs2.mkfs(disk)
vfs.mount(vfs.VfsLfs2(disk), "/ram")
sys.path.insert(0, "/ram")
del disk, RAMDisk
`]];
for (const [name, data] of files) {
  for (let at = 0; at < data.length || at === 0; at += 3072) {
    const chunk = data.subarray(at, at + 3072).toString('base64');
    tasks.push([`(${name} ${at})`, `import binascii\nwith open("/ram/${name}", "${at ? 'ab' : 'wb'}") as f:\n` +
                                   `    f.write(binascii.a2b_base64("${chunk}"))\n`]);
  }
}
const setupTasks = tasks.length;
tasks.push(...scripts.map((path) => [basename(path), readFileSync(path, 'utf8')]));

const board = boot(opts['--bootrom'], opts['--elf']);
const { mcu, clock } = board;
const out = [];
const chip = new Chip(board, (line) => out.push(line));

// The host's side of the CDC port: input kept here, a read of the port
// answered when there is input for it.
const cdc = new USBCDC(mcu.usbCtrl);
const usb = mcu.usbCtrl;
let input = [];
let pendingRead = 0; // the size of a read of the port waiting for input
const cdcRead = usb.onEndpointRead;
usb.onEndpointRead = (endpoint, size) => {
  if (endpoint !== cdc.outEndpoint) {
    cdcRead(endpoint, size);
    return;
  }
  pendingRead = size;
  feed();
};
function feed() {
  if (pendingRead && input.length) {
    const n = Math.min(pendingRead, input.length);
    usb.endpointReadDone(cdc.outEndpoint, Uint8Array.from(input.slice(0, n)));
    input = input.slice(n);
    pendingRead = 0;
  }
}
function send(text) {
  input.push(...Buffer.from(text, 'latin1'));
  feed();
}

// The REPL, step by step: the raw prompt, then each task's "OK", its output
// up to Ctrl-D, its exception up to Ctrl-D, and the prompt again.
let state = 'connect';
let task = -1;
let rx = ''; // output not yet taken
let failed = null;
let setupOutput = [];
cdc.onDeviceConnected = () => {
  state = 'raw';
  send('\r\x03\x03\x01');
};
function next() {
  task++;
  if (task === tasks.length) {
    state = 'done';
    return;
  }
  if (task >= setupTasks) out.push(`# ${tasks[task][0]}`);
  state = 'ok';
  send(`${tasks[task][1]}\x04`);
}
function line(kind, text) {
  if (task < setupTasks) {
    setupOutput.push(`${kind} ${text}`);
    if (kind === 'X') failed = `${tasks[task][0]} failed: ${text}`;
    return;
  }
  out.push(`${kind} ${text}`);
  if (kind === 'P' && text.startsWith('! ')) {
    const words = text.slice(2).split(' ');
    if (CHIP_COMMANDS.has(words[0])) chip.command(words);
    send(ANSWER);
  }
}
cdc.onSerialData = (buffer) => {
  rx += Buffer.from(buffer).toString('latin1');
  for (;;) {
    if (state === 'raw') {
      const at = rx.indexOf(RAW_PROMPT);
      if (at < 0) return;
      rx = rx.slice(at + RAW_PROMPT.length);
      next();
    } else if (state === 'ok') {
      if (rx.length < 2) return;
      if (!rx.startsWith('OK')) {
        failed = `${tasks[task][0]}: the raw REPL answered ${JSON.stringify(rx)}`;
        return;
      }
      rx = rx.slice(2);
      state = 'out';
    } else if (state === 'out' || state === 'err') {
      const end = rx.indexOf('\x04');
      const nl = rx.indexOf('\n');
      if (nl >= 0 && (end < 0 || nl < end)) {
        line(state === 'out' ? 'P' : 'X', rx.slice(0, nl).replace(/\r$/, ''));
        rx = rx.slice(nl + 1);
      } else if (end >= 0) {
        if (end > 0) line(state === 'out' ? 'P' : 'X', rx.slice(0, end));
        rx = rx.slice(end + 1);
        state = state === 'out' ? 'err' : 'prompt';
      } else {
        return;
      }
    } else if (state === 'prompt') {
      if (!rx.length) return;
      if (rx[0] !== '>') {
        failed = `${tasks[task][0]}: no prompt after it, but ${JSON.stringify(rx)}`;
        return;
      }
      rx = rx.slice(1);
      next();
    } else {
      return;
    }
  }
};

const maxMs = Number(opts['--max-ms']);
run(board, maxMs * 1e6, () => state === 'done' || failed !== null);
chip.close();
if (rx.length && state !== 'done') out.push(`P ${rx} (no end of line)`);
if (failed) {
  out.push(...setupOutput, `FAILED: ${failed}`);
} else if (state !== 'done') {
  out.push(`FAILED: ${state === 'connect' ? 'no USB CDC port' : `stuck in ${tasks[task]?.[0] ?? 'the REPL'}`} ` +
           `after ${maxMs} ms`);
} else {
  out.push(`ended after ${Math.round(clock.nanos / 1e6)} ms`);
}
process.stdout.write(`${out.join('\n')}\n`);
process.exit(state === 'done' && !failed ? 0 : 1);

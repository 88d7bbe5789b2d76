# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# After the page's example (same globals): its number's writes are those of
# the recording bus; then a key report with INT low reaches its callback,
# which reads the report once and shows the key's last digit at position 0.
rec = tovix.Recorder()
tovix.Chip(rec, 0x24).number(12.34, 2)
for line in transfers(0x24, [bytes((r,)) + d for r, d in rec.writes]):
    print("E", line)
sync("op", "page.number")
sync("report", "01", "15", "03", "7f")
start = time.ticks_ms()
while time.ticks_diff(time.ticks_ms(), start) < 200:
    time.sleep_ms(1)
print("E S 48 00 Sr 49 r01 r15 r03 r7f P")
print("E S 48 07 20 01 P")
sync("op", "page.on_key")

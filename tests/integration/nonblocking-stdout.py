#!/usr/bin/env python3
"""Standard output that the parent made non-blocking (as Node hands its
pipes to a child), read slowly: the programs wait for the pipe instead of
giving up, and write exactly what they write to a file.
Usage: nonblocking-stdout.py ORDALINT ORDALINT_EACH"""
import atexit
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

ordalint, each = sys.argv[1], sys.argv[2]
failures = []
passes = 0

# Far more than a pipe holds (64 KiB): an unknown key is one line each.
folder = tempfile.mkdtemp()
atexit.register(shutil.rmtree, folder)
plist = os.path.join(folder, "many.plist")
with open(plist, "w", encoding="utf-8") as file:
    file.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n')
    for i in range(4000):
        file.write(f"\t<key>Unknown{i}</key>\n\t<string>x</string>\n")
    file.write("</dict>\n</plist>\n")


def to_file(command):
    with tempfile.TemporaryFile() as out:
        done = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, check=False)
        out.seek(0)
        return out.read(), done.stderr, done.returncode


def to_slow_pipe(command):
    read_end, write_end = os.pipe()
    flags = fcntl.fcntl(write_end, fcntl.F_GETFL)
    fcntl.fcntl(write_end, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    child = subprocess.Popen(command, stdout=write_end, stderr=subprocess.PIPE)
    os.close(write_end)
    time.sleep(0.2)  # the pipe fills, and a write finds it full
    got = []
    while True:
        piece = os.read(read_end, 4096)
        if not piece:
            break
        got.append(piece)
        time.sleep(0.001)
    os.close(read_end)
    err = child.stderr.read()
    return b"".join(got), err, child.wait()


cases = [
    [ordalint, plist],
    [each, "-j", "1", "--no-config", plist],
    [each, "-j", "3", "--no-config", plist, plist, plist, plist],
    [each, "-j", "1", "--no-config", "--format", "json", plist],
]
for command in cases:
    want = to_file(command)
    got = to_slow_pipe(command)
    name = " ".join(os.path.basename(c) for c in command)
    if len(want[0]) <= 65536:
        failures.append(f"{name}: only {len(want[0])} bytes, not enough to fill a pipe")
    elif got != want:
        failures.append(f"{name}: {len(got[0])} bytes, exit {got[2]}, {got[1]!r} on a non-blocking pipe; "
                        f"{len(want[0])} bytes, exit {want[2]} to a file")
    else:
        passes += 1

for failure in failures:
    print("FAIL " + failure)
print(f"{passes} passed, {len(failures)} failed")
sys.exit(bool(failures))

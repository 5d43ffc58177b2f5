#!/usr/bin/env python3
"""Writes configuration-shaped files for comparing two builds of ordalint.

Half are built from scratch in the shape the fixtures show (which keys go in
which dictionary, which elements they take), with values of random and often
wrong types, unknown and repeated keys; half are fixtures
mutated: flipped, inserted or deleted bytes, non-UTF-8 bytes, dropped or
doubled lines, swapped element names, truncation.

Usage: gen_cases.py OUT_DIR COUNT SEED FIXTURE...
The same seed always writes the same files.
"""
import random
import re
import sys

out_dir, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
fixtures = [open(p, "rb").read() for p in sys.argv[4:]]
rng = random.Random(seed)

keys = sorted({k for f in fixtures for k in re.findall(rb"<key>([^<]{1,60})</key>", f)})


def learn_schema():
    """Which keys the fixtures put in which dictionary (arrays as "[]") and the
    elements they give each key: the shape the generated files follow."""
    children, kinds = {}, {}
    token = re.compile(rb"<(/?)([A-Za-z]+)(/?)>([^<]*)")
    for f in fixtures:
        stack, key = [], None  # (path, is an array) of the open dicts and arrays
        for closing, name, empty, text in token.findall(f):
            path, in_array = stack[-1] if stack else (b"", False)
            if closing:
                if name in (b"dict", b"array") and stack:
                    stack.pop()
                continue
            if name == b"key":
                key = text
                continue
            if in_array:
                child = path  # an element
            elif key is not None:
                child = path + b"/" + key
                children.setdefault(path, set()).add(key)
                kinds.setdefault(child, set()).add(name)
            else:
                child = path
            key = None
            if not empty:
                if name == b"dict":
                    stack.append((child, False))
                elif name == b"array":
                    stack.append((child + b"[]", True))
    return {k: sorted(v) for k, v in children.items()}, {k: sorted(v) for k, v in kinds.items()}


children, kinds = learn_schema()
words = [b"Detect", b"No", b"Yes", b"true", b"false", b"Always", b"Dark", b"DDR3", b"NVidia",
         b"0x1A", b"-5", b"4294967296", b"0x", b"AAEC", b"_SB.PCI0", b"#comment", b""]
odd_bytes = [b"\xff", b"\xc3", b"\xe2\x82", b"\xf0\x9f\x98", b"\x80", b"\xc0\xaf", b"\x00", b"\xed\xa0\x80"]
elements = [b"dict", b"array", b"string", b"integer", b"data", b"key", b"real", b"date", b"true", b"false", b"plist"]


def text():
    t = rng.choice(words)
    if rng.random() < 0.2:
        t += rng.choice(odd_bytes)
    if rng.random() < 0.1:
        t = t * rng.randint(2, 40)
    return t


def key():
    k = rng.choice(keys) if keys and rng.random() < 0.9 else text()
    if rng.random() < 0.15:
        k = k.swapcase()
    return b"<key>" + k + b"</key>"


def value(depth):
    r = rng.random()
    if depth < 6 and r < 0.25:
        return dict_(depth + 1)
    if depth < 6 and r < 0.35:
        return b"<array>" + b"".join(value(depth + 1) for _ in range(rng.randint(0, 4))) + b"</array>"
    if r < 0.45:
        return rng.choice([b"<true/>", b"<false/>", b"<array/>", b"<dict/>", b"<string/>", b"<data/>"])
    name = rng.choice(elements)
    return b"<" + name + b">" + text() + b"</" + name + b">"


def dict_(depth):
    entries = []
    for _ in range(rng.randint(0, 8)):
        entry = key() + value(depth)
        entries.append(entry)
        if rng.random() < 0.15:
            entries.append(entry)  # a repeated key
    return b"<dict>" + b"\n".join(entries) + b"</dict>"


def shaped_value(path, depth):
    """A value for path: mostly of an element the fixtures give it, else any."""
    if rng.random() < 0.2 or depth > 8:
        return value(6)
    if path + b"[]" in children or (path + b"[]/") in kinds or rng.random() < 0.05:
        items = [shaped_dict(path + b"[]", depth + 1) if path + b"[]" in children else value(6)
                 for _ in range(rng.randint(0, 3))]
        if kinds.get(path) and b"array" not in kinds[path]:
            return value(6)
        return b"<array>" + b"".join(items) + b"</array>"
    if path in children:
        return shaped_dict(path, depth + 1)
    name = rng.choice(kinds.get(path, [b"string"]))
    if name in (b"true", b"false"):
        return rng.choice([b"<true/>", b"<false/>", b"<string>" + text() + b"</string>"])
    if name in (b"dict", b"array"):
        return value(6)
    return b"<" + name + b">" + text() + b"</" + name + b">"


def shaped_dict(path, depth):
    known = children.get(path, [])
    entries = []
    for _ in range(rng.randint(0, min(12, len(known) + 2))):
        k = rng.choice(known) if known and rng.random() < 0.9 else text()
        shown = k.swapcase() if rng.random() < 0.05 else k
        entry = b"<key>" + shown + b"</key>" + shaped_value(path + b"/" + k, depth)
        entries.append(entry)
        if rng.random() < 0.08:
            entries.append(entry)  # a repeated key
    return b"<dict>" + b"\n".join(entries) + b"</dict>"


def generated():
    body = shaped_dict(b"", 0) if rng.random() < 0.8 else b"<dict>" + b"".join(
        b"<key>" + rng.choice(keys) + b"</key>" + dict_(1) for _ in range(rng.randint(1, 6))) + b"</dict>"
    head = rng.choice([b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n', b"", b"<?xml?>"])
    tail = rng.choice([b"\n</plist>\n", b"", b"</plist>trailing"])
    return head + body + tail


def mutated():
    data = bytearray(rng.choice(fixtures))
    for _ in range(rng.randint(1, 6)):
        if not data:
            break
        op = rng.randrange(7)
        at = rng.randrange(len(data))
        if op == 0:
            data[at] = rng.randrange(256)
        elif op == 1:
            data[at:at] = rng.choice(odd_bytes)
        elif op == 2:
            del data[at:at + rng.randint(1, 16)]
        elif op == 3:
            lines = data.split(b"\n")
            i = rng.randrange(len(lines))
            if rng.random() < 0.5:
                del lines[i]
            else:
                lines.insert(i, lines[i])
            data = bytearray(b"\n".join(lines))
        elif op == 4:
            a, b = rng.sample(elements, 2)
            data = bytearray(data.replace(b"<" + a + b">", b"<" + b + b">", 1))
        elif op == 5:
            del data[at:]
        else:
            data[at:at] = key() + value(1)
    return bytes(data)


for i in range(count):
    with open("%s/case%05d.plist" % (out_dir, i), "wb") as f:
        f.write(generated() if i % 2 == 0 else mutated())

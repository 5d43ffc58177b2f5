#!/usr/bin/env python3
"""Writes a configuration with the same meaning and another look: the entries
of every dictionary in another order, the schema's keys in another letter
case (free keys, which are data, as they are), other indentation.

Usage: shuffle_keys.py SCHEMA_JSON IN OUT SEED
SCHEMA_JSON is what ordalint-each --schema prints. Exits with 3 when IN
holds a key twice in one dictionary (its order then matters) or is no XML
that xml.etree reads.
"""
import json
import random
import sys
import xml.etree.ElementTree as ET

schema = json.load(open(sys.argv[1]))["root"]
rng = random.Random(int(sys.argv[4]))


def alternative(node, tag):
    """The union's alternative that reads an element of tag (dict or array)."""
    for alt in node.get("alternatives", []):
        if alt["kind"] == tag or (tag == "dict" and alt["kind"] == "freeKeyDict"):
            return alt
    return None


def recase(key):
    return "".join(c.swapcase() if rng.random() < 0.5 else c for c in key)


def walk(element, node):
    if node is not None and node["kind"] == "union":
        node = alternative(node, element.tag)
    if element.tag == "array":
        item = node.get("element") if node else None
        for child in element:
            walk(child, item)
        return
    if element.tag != "dict":
        return
    children = list(element)
    pairs = [(children[i], children[i + 1]) for i in range(0, len(children) - 1, 2)]
    seen = set()
    for key, value in pairs:
        if key.tag != "key":
            raise SystemExit(3)
        name = key.text or ""
        # A key under its old name is the same key.
        canonical = name.lower()
        child = None
        if node is not None and node["kind"] == "dict":
            for k in node.get("keys", []):
                names = [k["name"]] + ([k["oldName"]] if "oldName" in k else [])
                if name.lower() in (n.lower() for n in names):
                    child = k["value"]
                    canonical = k["name"].lower()
                    key.text = recase(name)
        elif node is not None and node["kind"] == "freeKeyDict":
            # The entry is key + value: the value is its second member.
            child = node["entry"]["members"][1]
        if canonical in seen:
            raise SystemExit(3)
        seen.add(canonical)
        walk(value, child)
    rng.shuffle(pairs)
    for c in children:
        element.remove(c)
    for key, value in pairs:
        element.append(key)
        element.append(value)


def write(element, depth, indent, out):
    """The element with its text as the file wrote it (entities as text)."""
    pad = "\n" + indent * depth
    out.append("<" + element.tag + ">" if len(element) or element.text else "<" + element.tag)
    if len(element):
        for child in element:
            out.append(pad + indent)
            write(child, depth + 1, indent, out)
        out.append(pad + "</" + element.tag + ">")
    elif element.text is not None or element.tag in ("string", "key", "data", "integer"):
        if not element.text:
            out.append(">")
        out.append((element.text or "") + "</" + element.tag + ">")
    else:
        out.append("/>")


# Entities stay text: the reader keeps them as they are written.
raw = open(sys.argv[2], "rb").read().replace(b"&", b"&amp;")
try:
    root = ET.fromstring(raw)
except ET.ParseError:
    raise SystemExit(3)
for top in root:
    walk(top, schema)
indent = rng.choice(["\t", " ", "  ", "   "])
out = ['<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n']
for top in root:
    write(top, 0, indent, out)
out.append("\n</plist>\n")
open(sys.argv[3], "wb").write("".join(out).encode("utf-8"))

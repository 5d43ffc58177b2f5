#!/usr/bin/env python3
"""Writes configurations made of long lists, for comparing two builds of
ordalint where lists are read element by element: arrays of dictionaries in
every array-of-dictionaries key, string arrays, and free-key dictionaries,
with elements that pass, fail, warn, repeat keys, have the wrong type or
break the markup, in random order.

Usage: gen_lists.py OUT_DIR COUNT SEED
The same seed always writes the same files.
"""
import random
import sys

out_dir, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)

ARRAYS_OF_DICTS = [
    ("ACPI", "DropTables"), ("ACPI", "DSDT/Patches"), ("Devices", "Arbitrary"), ("Devices", "AddProperties"),
    ("GUI", "Custom/Entries"), ("GUI", "Custom/Legacy"), ("GUI", "Custom/Tool"), ("Graphics", "PatchVBiosBytes"),
    ("Graphics", "ATI"), ("Graphics", "NVIDIA"), ("KernelAndKextPatches", "KextsToPatch"),
    ("KernelAndKextPatches", "KernelToPatch"), ("KernelAndKextPatches", "BootPatches"), ("Quirks", "MmioWhitelist"),
    ("RtVariables", "Block"), ("SMBIOS", "Memory/Modules"), ("SMBIOS", "Slots"),
]
STRING_ARRAYS = [("", "DisableDrivers"), ("ACPI", "SortedOrder"), ("ACPI", "DisabledAML"), ("Boot", "WhiteList"),
                 ("GUI", "Hide"), ("KernelAndKextPatches", "ForceKextsToLoad")]
FREE_KEY = [("ACPI", "RenameDevices"), ("Devices", "Properties/PciRoot(0x0)/Pci(0x2,0x0)")]
KEYS = ["Find", "Replace", "Name", "Comment", "Disabled", "Enabled", "Address", "Type", "Size", "Vendor", "Device",
        "Signature", "TableId", "Length", "Title", "Volume", "Path", "Hidden", "SubEntries", "MatchOS", "Key",
        "Value", "Count", "Skip", "Tgt", "TgtBridge", "Slot", "ID", "Frequency", "Guid", "Flags", "Nope", "find"]


def value():
    r = rng.randrange(12)
    if r == 0: return "<data>%s</data>" % rng.choice(["", "AAEC", "QUFBQQ==", "#$%", "AA"])
    if r == 1: return "<string>%s</string>" % rng.choice(["", "x", "DDR4", "DDR9", "Always", "yes", "maybe", "\xff"])
    if r == 2: return "<integer>%s</integer>" % rng.choice(["0", "1", "-5", "300", "99999999999", "0x10", "a"])
    if r == 3: return rng.choice(["<true/>", "<false/>"])
    if r == 4: return "<array>%s</array>" % "".join(element() for _ in range(rng.randrange(3)))
    if r == 5: return "<dict/>"
    if r == 6: return "<string/>" if rng.randrange(10) == 0 else "<string>%d</string>" % rng.randrange(3)
    return "<data>%s</data>" % rng.choice(["AAEC", "BBBB"])


def element():
    r = rng.randrange(10)
    if r == 0: return "<dict/>"
    if r == 1: return value()
    body = ""
    for _ in range(rng.randrange(5)):
        body += "<key>%s</key>%s" % (rng.choice(KEYS), value())
    return "<dict>%s</dict>" % body


def place(section, path, inner):
    parts = path.split("/")
    text = "".join("<key>%s</key><dict>" % p for p in parts[:-1])
    text += "<key>%s</key>%s" % (parts[-1], inner)
    text += "</dict>" * (len(parts) - 1)
    if section:
        text = "<key>%s</key><dict>%s</dict>" % (section, text)
    return text


for n in range(count):
    pieces = []
    for _ in range(rng.randrange(1, 4)):
        kind = rng.randrange(3)
        size = rng.choice([1, 2, 3, 5, 20, 200])
        if kind == 0:
            section, path = rng.choice(ARRAYS_OF_DICTS)
            inner = "<array>%s</array>" % "\n".join(element() for _ in range(size))
        elif kind == 1:
            section, path = rng.choice(STRING_ARRAYS)
            inner = "<array>%s</array>" % "".join(rng.choice(["<string></string>", "<string>a</string>", "<string>b</string>",
                                                              "<integer>1</integer>", "<dict/>"]) for _ in range(size))
        else:
            section, path = rng.choice(FREE_KEY)
            inner = "<dict>%s</dict>" % "".join("<key>%s</key>%s" % (rng.choice(["", "k", "#c", "k2", "\xfe"]), value())
                                                for _ in range(size))
        pieces.append(place(section, path, inner))
    text = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n%s\n</dict>\n</plist>\n' % "\n".join(pieces)
    data = text.encode("latin-1")
    if rng.randrange(20) == 0:  # broken markup somewhere
        i = rng.randrange(len(data))
        data = data[:i] + bytes([rng.choice(b"<>/x\x00")]) + data[i + 1:]
    with open("%s/list-%05d.plist" % (out_dir, n), "wb") as f:
        f.write(data)

#!/usr/bin/env python3
"""Makes the font the font-installation tests install: Liberation Mono (fonts-liberation) with
its names changed to the family "Nudge Probeschrift", as the font's licence asks of changed
copies (no reference to the LIBERATION trademark in its names or its file name). The licence
goes beside it.

    make_font_fixture.py OUT_DIR    writes OUT_DIR/NEU.TTF and OUT_DIR/LICENSE.txt

The font file is rewritten table by table (only the 'name' table changes), with the table
checksums and the whole-file checksum adjustment of the 'head' table computed anew.
"""
import os
import shutil
import struct
import sys

SOURCE = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"
LICENCE = "/usr/share/doc/fonts-liberation/copyright"
FAMILY = "Nudge Probeschrift"
STYLE = "Regular"
POSTSCRIPT = "NudgeProbeschrift-Regular"


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def read_tables(font):
    _, count = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    return struct.unpack(">I", font[:4])[0], tables


def old_names(name_table):
    """The Windows (platform 3, encoding 1) names of the font, by name id."""
    _, count, strings = struct.unpack(">HHH", name_table[:6])
    names = {}
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">6H", name_table[6 + 12 * i:18 + 12 * i])
        if platform == 3 and encoding == 1 and language == 0x409:
            names[name_id] = name_table[strings + offset:strings + offset + length].decode("utf-16-be")
    return names


def name_table(names):
    records, strings = [], b""
    for name_id in sorted(names):
        text = names[name_id].encode("utf-16-be")
        records.append(struct.pack(">6H", 3, 1, 0x409, name_id, len(text), len(strings)))
        strings += text
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def build(version, tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", version, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    # head.checkSumAdjustment (offset 8 in 'head') makes the whole file sum to 0xB1B0AFBA.
    head_offset = 12 + 16 * count + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_offset + 8:head_offset + 12] = struct.pack(">I", adjustment)
    return bytes(font)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(SOURCE, "rb") as f:
        version, tables = read_tables(f.read())
    old = old_names(tables[b"name"])
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)
    names = {
        1: FAMILY,
        2: STYLE,
        3: FAMILY + " " + STYLE + " (nudge test fixture)",
        4: FAMILY,
        5: old.get(5, "Version 1.0"),
        6: POSTSCRIPT,
    }
    # The copyright notice and the licence description stay as the original has them.
    for kept in (0, 13, 14):
        if kept in old:
            names[kept] = old[kept]
    tables[b"name"] = name_table(names)
    with open(os.path.join(out, "NEU.TTF"), "wb") as f:
        f.write(build(version, tables))
    shutil.copyfile(LICENCE, os.path.join(out, "LICENSE.txt"))


if __name__ == "__main__":
    main()

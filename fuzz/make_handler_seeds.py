#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_handlers: one file per server-to-client message
class of src/messages/*.sproto, named after the class. A file is the class's
protocol id (two bytes, little-endian) and then its unpacked sproto body, with
every integer 1, every string "a" and every list one such row, so each seed
reaches its handler with a record that has all its fields.

Run from the repository root: fuzz/make_handler_seeds.py
With --extremes DIR it writes instead, under DIR/<class>/, one body per integer field
(list rows included) holding -1, 0, 2^31-1 or -2^31 with every other field as above:
a sweep of the ends of the range for a replay run.
"""
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCHEMAS = ROOT / "src" / "messages"
OUT = ROOT / "fuzz" / "corpus" / "handlers"

FIELD = re.compile(r"^\s*(\w+)\s+(\d+)\s*:\s*(\*?)(\w+)")
ROW = re.compile(r"^\s*\.(\w+)\s*\{")
MESSAGE = re.compile(r"^\s*(\w+)\s+(\d+)\s*\{")


def parse(text):
    rows, messages = {}, []
    current = None
    for line in text.splitlines():
        line = line.split("#", 1)[0]
        if m := ROW.match(line):
            current = rows.setdefault(m.group(1), [])
            continue
        if m := MESSAGE.match(line):
            fields = []
            messages.append((m.group(1), int(m.group(2)), fields))
            current = fields
            continue
        if current is not None and (m := FIELD.match(line)):
            current.append((int(m.group(2)), bool(m.group(3)), m.group(4)))
    return rows, messages


def integer(value):
    if 0 <= value <= 0x7FFE:
        return (value + 1) * 2, b""
    return 0, struct.pack("<I", 4) + struct.pack("<i", value)


def encode(fields, rows, special=None, path=()):
    """`special` is (field path, value): the one integer that is not 1."""
    words, data = [], b""
    last = -1
    for tag, is_list, kind in sorted(fields):
        if tag - last > 1:
            words.append((tag - last - 2) * 2 + 1)
        last = tag
        here = path + (tag,)
        if is_list:
            row = encode(rows[kind], rows, special, here)
            element = struct.pack("<I", len(row)) + row
            words.append(0)
            data += struct.pack("<I", len(element)) + element
        elif kind == "string":
            words.append(0)
            data += struct.pack("<I", 1) + b"a"
        else:
            value = special[1] if special and special[0] == here else 1
            word, extra = integer(value)
            words.append(word)
            data += extra
    return struct.pack("<H", len(words)) + b"".join(struct.pack("<H", w) for w in words) + data


def integer_paths(fields, rows, path=()):
    for tag, is_list, kind in sorted(fields):
        if is_list:
            yield from integer_paths(rows[kind], rows, path + (tag,))
        elif kind == "integer":
            yield path + (tag,)


def main():
    rows, messages = {}, []
    for schema in sorted(SCHEMAS.glob("*.sproto")):
        r, m = parse(schema.read_text())
        rows.update(r)
        messages += m
    servers = [(n, p, f) for n, p, f in messages if "_SC_" in n]
    if len(sys.argv) == 3 and sys.argv[1] == "--extremes":
        root = pathlib.Path(sys.argv[2])
        for name, pid, fields in servers:
            folder = root / name
            folder.mkdir(parents=True, exist_ok=True)
            for path in integer_paths(fields, rows):
                for value in (-1, 0, 2**31 - 1, -(2**31)):
                    body = encode(fields, rows, (path, value))
                    label = "_".join(map(str, path)) + f"_{value}"
                    (folder / label).write_bytes(struct.pack("<H", pid) + body)
        return
    OUT.mkdir(parents=True, exist_ok=True)
    for name, pid, fields in servers:
        (OUT / name).write_bytes(struct.pack("<H", pid) + encode(fields, rows))


if __name__ == "__main__":
    main()

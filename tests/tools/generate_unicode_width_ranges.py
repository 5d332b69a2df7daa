#!/usr/bin/env python3
"""Writes terminal/output/unicode_width_ranges.h, the columns of the Unicode
characters that do not take one, from the WIDTH section of the C library's
UTF-8 charmap (Debian's locales package):

    tests/tools/generate_unicode_width_ranges.py [charmap]

The section lists the East Asian Wide and Fullwidth characters (2 columns)
and the non-spacing and format characters (0 columns) of the Unicode version
it names; every other character takes one. Neighbouring ranges of the same
width are joined. The file is rewritten and then formatted with clang-format.
"""

import gzip
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "terminal", "output", "unicode_width_ranges.h")
CHARMAP = "/usr/share/i18n/charmaps/UTF-8.gz"

ENTRY = re.compile(r"^<U([0-9A-F]+)>(?:\.\.\.<U([0-9A-F]+)>)?\s+([02])$")
VERSION = re.compile(r"^% Character width according to Unicode ([0-9.]+)\.")


def read_ranges(path):
    """The (first, last, columns) ranges of the WIDTH section, and the Unicode version."""
    ranges = []
    version = None
    inside = False
    with gzip.open(path, "rt", encoding="ascii") as charmap:
        for line in charmap:
            line = line.rstrip("\n")
            named = VERSION.match(line)
            if named:
                version = named.group(1)
            if line == "WIDTH":
                inside = True
                continue
            if line == "END WIDTH":
                break
            if not inside or not line or line.startswith("%"):
                continue
            entry = ENTRY.match(line)
            if not entry:
                sys.exit(f"{path}: a WIDTH line not understood: {line}")
            first = int(entry.group(1), 16)
            last = int(entry.group(2), 16) if entry.group(2) else first
            ranges.append((first, last, int(entry.group(3))))
    if not ranges:
        sys.exit(f"{path}: no WIDTH section")
    return sorted(ranges), version


def joined(ranges):
    """Neighbouring ranges of one width as one."""
    out = []
    for first, last, columns in ranges:
        if out and out[-1][2] == columns and out[-1][1] + 1 == first:
            out[-1] = (out[-1][0], last, columns)
        elif out and first <= out[-1][1]:
            sys.exit(f"ranges overlap at U+{first:04X}")
        else:
            out.append((first, last, columns))
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else CHARMAP
    ranges, version = read_ranges(path)
    ranges = joined(ranges)
    rows = "\n".join(f"    {{0x{first:04X}, 0x{last:04X}, {columns}}}," for first, last, columns in ranges)
    text = f"""#pragma once
// The Unicode characters that do not take one column: East Asian Wide and
// Fullwidth ones take two, combining marks and format characters none
// (Unicode {version or "of the charmap"}). In code point order, for a binary search.
// Written by tests/tools/generate_unicode_width_ranges.py from the WIDTH
// section of the C library's UTF-8 charmap; run it again rather than edit this file.

#include <cstdint>

struct UnicodeWidthRange {{
  char32_t first;
  char32_t last;
  std::uint8_t columns;
}};

inline constexpr UnicodeWidthRange kUnicodeWidthRanges[] = {{
{rows}
}};
"""
    with open(TABLE, "w", encoding="utf-8") as table:
        table.write(text)
    subprocess.run(["clang-format", "-i", TABLE], check=True)
    print(f"{TABLE}: {len(ranges)} ranges")


if __name__ == "__main__":
    main()

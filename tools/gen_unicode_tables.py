#!/usr/bin/env python3
"""Writes src/text/unicode_tables.cpp from the Unicode Character Database.

The tables hold what the program needs of Unicode and nothing more:
  - the full lower-case mapping: the simple mappings of UnicodeData.txt, with
    the unconditional lower mappings of SpecialCasing.txt taking precedence
    (U+0130 becomes two code points);
  - the printable characters: assigned, and not a control, format, surrogate,
    private-use or separator character (the plain space excepted);
  - the grapheme extenders (Grapheme_Extend of DerivedCoreProperties.txt):
    the marks that attach to the character before them.

Regenerate after the unicode-data package changes (tools/setup.sh installs it):

    python3 tools/gen_unicode_tables.py

A host test runs this script into a temporary file and compares the result
with the committed file, so a stale table is noticed.
"""

import argparse
import os
import re
import sys

UCD = "/usr/share/unicode"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(ROOT, "src", "text", "unicode_tables.cpp")

# Categories that have no visible form of their own. The plain space stays
# printable; every other separator would be invisible or misleading in a name.
NOT_PRINTABLE = {"Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp", "Zs"}
MAX_CODE = 0x10FFFF


def data_lines(path):
    """The fields of each data line, comments and blank lines dropped."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def read_unicode_data(ucd):
    """General category of every assigned code point and the simple lower mappings."""
    category = {}
    lower = {}
    range_start = None
    for fields in data_lines(os.path.join(ucd, "UnicodeData.txt")):
        code = int(fields[0], 16)
        name, cat = fields[1], fields[2]
        if name.endswith(", First>"):
            range_start = code
            continue
        if name.endswith(", Last>"):
            for c in range(range_start, code + 1):
                category[c] = cat
            range_start = None
            continue
        category[code] = cat
        if fields[13]:
            lower[code] = [int(fields[13], 16)]
    return category, lower


def read_special_lower(ucd):
    """Unconditional lower mappings (no condition field) of SpecialCasing.txt."""
    special = {}
    for fields in data_lines(os.path.join(ucd, "SpecialCasing.txt")):
        # code; lower; title; upper; [condition;] -- a trailing ';' leaves an empty field
        conditions = fields[4] if len(fields) > 4 else ""
        if conditions:
            continue
        special[int(fields[0], 16)] = [int(c, 16) for c in fields[1].split()]
    return special


def read_property(ucd, file_name, prop):
    """Sorted, merged [first, last] ranges of a binary property."""
    codes = []
    for fields in data_lines(os.path.join(ucd, file_name)):
        if fields[1] != prop:
            continue
        if ".." in fields[0]:
            first, last = (int(x, 16) for x in fields[0].split(".."))
        else:
            first = last = int(fields[0], 16)
        codes.append((first, last))
    return merge_ranges(sorted(codes))


def merge_ranges(ranges):
    merged = []
    for first, last in ranges:
        if merged and first <= merged[-1][1] + 1:
            merged[-1] = (merged[-1][0], max(last, merged[-1][1]))
        else:
            merged.append((first, last))
    return merged


def ranges_of(predicate):
    ranges = []
    start = None
    for c in range(MAX_CODE + 2):
        inside = c <= MAX_CODE and predicate(c)
        if inside and start is None:
            start = c
        elif not inside and start is not None:
            ranges.append((start, c - 1))
            start = None
    return ranges


def lower_runs(single):
    """Runs of code points, evenly spaced by 1 or 2, that all map by one delta."""
    runs = []  # [first, count, stride, delta]
    for code in sorted(single):
        delta = single[code] - code
        if runs:
            run = runs[-1]
            last = run[0] + (run[1] - 1) * run[2]
            if run[3] == delta:
                if run[1] == 1 and code - last in (1, 2):
                    run[2] = code - last
                    run[1] += 1
                    continue
                if run[1] > 1 and code - last == run[2]:
                    run[1] += 1
                    continue
        runs.append([code, 1, 1, delta])
    return runs


def version_of(ucd):
    with open(os.path.join(ucd, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        match = re.search(r"DerivedCoreProperties-(\d+\.\d+\.\d+)\.txt", f.readline())
    return match.group(1) if match else "unknown"


def rows(items, per_line):
    lines = []
    for i in range(0, len(items), per_line):
        lines.append("    " + " ".join(items[i:i + per_line]))
    return "\n".join(lines)


def generate(ucd):
    category, simple_lower = read_unicode_data(ucd)
    special_lower = read_special_lower(ucd)

    single = {c: m[0] for c, m in simple_lower.items()}
    multi = {}
    for code, mapping in special_lower.items():
        if mapping == [code]:
            single.pop(code, None)
        elif len(mapping) == 1:
            single[code] = mapping[0]
        else:
            single.pop(code, None)
            multi[code] = mapping
    if any(len(m) > 3 for m in multi.values()):
        sys.exit("a lower mapping longer than three code points does not fit the table")

    runs = lower_runs(single)
    printable = ranges_of(lambda c: c == 0x20 or category.get(c, "Cn") not in NOT_PRINTABLE)
    extend = read_property(ucd, "DerivedCoreProperties.txt", "Grapheme_Extend")

    run_items = ["{0x%x, %d, %d, %d}," % tuple(r) for r in runs]
    multi_items = [
        "{0x%x, {%s}}," % (code, ", ".join("0x%x" % c for c in (m + [0, 0, 0])[:3]))
        for code, m in sorted(multi.items())
    ]
    printable_items = ["{0x%x, 0x%x}," % r for r in printable]
    extend_items = ["{0x%x, 0x%x}," % r for r in extend]

    return f"""\
// generated by tools/gen_unicode_tables.py, do not edit
// Unicode {version_of(ucd)}: UnicodeData.txt, SpecialCasing.txt, DerivedCoreProperties.txt
#include "text/unicode_tables.hpp"

namespace varnelo::text::tables {{

// {{first, count, stride, delta}}: first + k * stride maps to itself + delta.
const LowerRun LOWER_RUNS[] = {{
{rows(run_items, 3)}
}};

// Code points whose lower case is more than one code point.
const LowerMulti LOWER_MULTI[] = {{
{rows(multi_items, 2)}
}};

const CodeRange PRINTABLE[] = {{
{rows(printable_items, 4)}
}};

const CodeRange GRAPHEME_EXTEND[] = {{
{rows(extend_items, 4)}
}};

const std::span<const LowerRun> lower_runs{{LOWER_RUNS}};
const std::span<const LowerMulti> lower_multi{{LOWER_MULTI}};
const std::span<const CodeRange> printable{{PRINTABLE}};
const std::span<const CodeRange> grapheme_extend{{GRAPHEME_EXTEND}};

}}  // namespace varnelo::text::tables
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default=UCD, help="folder of the Unicode data files")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="file to write")
    args = parser.parse_args()
    text = generate(args.ucd)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()

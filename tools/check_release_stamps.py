#!/usr/bin/env python3
"""Fails when the release carries anything of the build that made it rather
than of its sources: a time stamp in an exe's PE header, a path of the build
machine in an exe, or a zip entry with a time, attributes or extra fields of
its own, or out of order. Two builds of one commit then differ only if their
compilers do.

    check_release_stamps.py --zip ZIP --entries NAME,NAME,... \\
        --exe EXE [--exe EXE ...] --path FOLDER [--path FOLDER ...]
"""
import argparse
import struct
import sys
import zipfile

# 1980-01-01 00:00:00, the earliest time a zip entry can hold.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
DOS_TIME, DOS_DATE = 0, (0 << 9) | (1 << 5) | 1
FILE_ATTRIBUTE_ARCHIVE = 0x20
LOCAL_HEADER = struct.Struct("<IHHHHHIIIHH")
LOCAL_SIGNATURE = 0x04034B50


def pe_time_stamp(data):
    """The TimeDateStamp of the COFF header, or None when it is no PE image."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if pe + 12 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<I", data, pe + 8)[0]


def path_forms(folder):
    """A folder as it could be written into a binary: as given, with
    backslashes, and each of those in UTF-16 too."""
    folder = folder.rstrip("/")
    texts = {folder, folder.replace("/", "\\")}
    return [form for text in texts for form in (text.encode(), text.encode("utf-16-le"))]


def check_exe(path, folders, problems):
    with open(path, "rb") as f:
        data = f.read()
    stamp = pe_time_stamp(data)
    if stamp is None:
        problems.append(f"{path}: no PE header")
    elif stamp != 0:
        problems.append(f"{path}: PE time stamp {stamp}, not 0")
    for folder in folders:
        if any(form in data for form in path_forms(folder)):
            problems.append(f"{path}: holds the build machine's path {folder}")


def check_zip(path, entries, problems):
    with zipfile.ZipFile(path) as archive, open(path, "rb") as raw:
        infos = archive.infolist()
        names = [info.filename for info in infos]
        if names != entries:
            problems.append(f"{path}: entries {names}, not {entries}")
        if archive.comment:
            problems.append(f"{path}: has a comment")
        for info in infos:
            what = f"{path}: {info.filename}:"
            if info.date_time != FIXED_TIME:
                problems.append(f"{what} time {info.date_time}, not {FIXED_TIME}")
            if info.extra:
                problems.append(f"{what} extra fields in the central directory {info.extra!r}")
            if info.create_system != 0 or info.external_attr != FILE_ATTRIBUTE_ARCHIVE:
                problems.append(f"{what} made on system {info.create_system}, attributes "
                                f"{info.external_attr:#x}, not MS-DOS and the archive bit only")
            # The local header has a time and extra fields of its own.
            raw.seek(info.header_offset)
            fields = LOCAL_HEADER.unpack(raw.read(LOCAL_HEADER.size))
            signature, time, date, extra_len = fields[0], fields[4], fields[5], fields[10]
            if signature != LOCAL_SIGNATURE:
                problems.append(f"{what} no local header at {info.header_offset}")
            elif (time, date) != (DOS_TIME, DOS_DATE) or extra_len != 0:
                problems.append(f"{what} local header time {date:#x} {time:#x}, "
                                f"{extra_len} bytes of extra fields")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--entries", required=True)
    parser.add_argument("--exe", action="append", required=True)
    parser.add_argument("--path", action="append", required=True)
    args = parser.parse_args()
    problems = []
    for exe in args.exe:
        check_exe(exe, args.path, problems)
    check_zip(args.zip, args.entries.split(","), problems)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"no build time or path in {', '.join(args.exe)}; "
          f"{args.zip}: entries in order, each of {FIXED_TIME}, "
          f"with the archive bit alone and no extra fields")
    return 0


if __name__ == "__main__":
    sys.exit(main())

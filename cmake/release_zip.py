#!/usr/bin/env python3
"""Packs the release zip so that its bytes depend only on the files' names,
order and contents: every entry carries the same fixed time and attributes,
and no Unix owner, mode or access and change times, in the order given.

    release_zip.py ZIP FOLDER NAME...
"""
import os
import sys
import zipfile

# The earliest time a zip entry can hold (MS-DOS dates start in 1980).
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
FILE_ATTRIBUTE_ARCHIVE = 0x20


def main(argv):
    if len(argv) < 4:
        sys.exit("usage: release_zip.py ZIP FOLDER NAME...")
    zip_path, folder, names = argv[1], argv[2], argv[3:]
    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, FIXED_TIME)
            entry.compress_type = zipfile.ZIP_DEFLATED
            # Made for Windows: attributes in the MS-DOS form, the archive
            # bit alone, which marks a plain file.
            entry.create_system = 0
            entry.external_attr = FILE_ATTRIBUTE_ARCHIVE
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    # A zip cut short by a failed run never takes the release's name.
    os.replace(partial, zip_path)


if __name__ == "__main__":
    main(sys.argv)

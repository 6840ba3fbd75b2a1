#!/usr/bin/env python3
"""Rewrites a .zip with its entries in name order, each kept as it was (name, time, mode, data).

CPack adds files in the order the file system lists a folder, which differs between file systems
and so between machines; in name order the same files give the same .zip everywhere.
"""
import os
import sys
import zipfile


def sort_zip(path):
    sorted_path = path + ".sorting"
    with zipfile.ZipFile(path) as old, zipfile.ZipFile(sorted_path, "w") as new:
        for info in sorted(old.infolist(), key=lambda entry: entry.filename):
            new.writestr(info, old.read(info), compress_type=info.compress_type)
    os.replace(sorted_path, path)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: sort-zip.py ZIP...")
    for argument in sys.argv[1:]:
        sort_zip(argument)

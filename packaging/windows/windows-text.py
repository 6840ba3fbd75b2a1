#!/usr/bin/env python3
"""Copies a text file for Windows: CR LF line ends and a UTF-8 byte order mark, so that Notepad
on every Windows 10 shows its lines and its letters.
  windows-text.py SOURCE DESTINATION"""
import pathlib
import sys

source, destination = (pathlib.Path(p) for p in sys.argv[1:3])
text = source.read_bytes().decode("utf-8").removeprefix("\ufeff")
text = text.replace("\r\n", "\n").replace("\n", "\r\n")
destination.parent.mkdir(parents=True, exist_ok=True)
destination.write_bytes(b"\xef\xbb\xbf" + text.encode("utf-8"))

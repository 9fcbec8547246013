#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII (digits, figures,
Latin texts) and every other character in the sources and assets given, which
hold all of the game's texts (Hangul included). The page's font is cut down to these.

usage: font_glyphs.py FOLDER_OR_FILE...
"""
import pathlib
import sys

TEXT_FILES = {".cpp", ".h", ".json"}


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for given in paths:
        root = pathlib.Path(given)
        files = [root] if root.is_file() else sorted(root.rglob("*"))
        for path in files:
            if path.suffix in TEXT_FILES and path.is_file():
                found.update(c for c in path.read_text(encoding="utf-8", errors="ignore")
                             if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(found))


if __name__ == "__main__":
    sys.stdout.write(characters(sys.argv[1:]))

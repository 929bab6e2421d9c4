#!/usr/bin/env python3
"""Writes assets.txt, the art the package must hold, from the asset list (sections 1 to 3).

usage: extract_assets.py ASSETS.md > assets.txt

Each output line is one of
  file <path>                       an image file (PNG or JPEG)
  sheet <plist>                     a sprite sheet or frame list the engine loads
  charmap <path> <w> <h> <first>    a character-map atlas and its glyph size
  font <path>                       a text .fnt bitmap font
  frame <name>                      a sprite frame
  sequence <prefix>                 a numbered frame sequence (prefix1.png, prefix2.png, ...)
Only concrete names are listed; patterns whose range the list leaves open are checked by the test.
"""
import re
import sys

ART_KINDS = ("image", "sprite sheet", "sheet plist", "character-map", "bitmap font")
NAME = re.compile(r"`([^`]+)`")


def cells(row):
    """Splits a table row on the bars that are outside backticks."""
    out, cur, quoted = [], "", False
    for ch in row.strip().strip("|"):
        if ch == "`":
            quoted = not quoted
        if ch == "|" and not quoted:
            out.append(cur.strip())
            cur = ""
        else:
            cur += ch
    out.append(cur.strip())
    return out


def concrete(cell):
    return [n for n in NAME.findall(cell) if '"' not in n and "+" not in n and " " not in n]


def tables(lines):
    """Yields (section number, header cells, row cells) for every table row."""
    section, header = 0, None
    for line in lines:
        m = re.match(r"^##\s+(\d+)\.", line)
        if m:
            section = int(m.group(1))
        if not line.startswith("|"):
            header = None
            continue
        row = cells(line)
        if header is None:
            header = row
        elif not set(line.replace("|", "").strip()) <= set("-: "):
            yield section, header, row


def column(header, row, title):
    for i, h in enumerate(header):
        if h.startswith(title) and i < len(row):
            return row[i]
    return ""


def extract(lines):
    seen, out = set(), []

    def add(entry):
        if entry not in seen:
            seen.add(entry)
            out.append(entry)

    for section, header, row in tables(lines):
        if section == 1:
            kind = column(header, row, "Kind")
            if not any(k in kind for k in ART_KINDS):
                continue
            names = concrete(row[0]) + concrete(column(header, row, "Ids"))
            if "character-map" in kind:
                glyphs = column(header, row, "Glyphs")
                size = re.search(r"(\d+)\s*[×x]\s*(\d+)", glyphs)
                first = NAME.findall(glyphs)
                for n in names:
                    add(f"charmap {n} {size.group(1)} {size.group(2)} {first[0]}")
                continue
            for n in names:
                if n.endswith(".plist"):
                    add(f"sheet {n}")
                elif n.endswith(".fnt"):
                    add(f"font {n}")
                elif n.endswith((".png", ".jpg")):
                    add(f"file {n}")
        elif section == 2:
            for n in concrete(row[0]):
                add(f"frame {n}")
        elif section == 3:
            for cell in (row[0], column(header, row, "Use")):
                for n in concrete(cell):
                    if re.fullmatch(r"[A-Za-z][A-Za-z0-9_]{2,}", n):
                        add(f"sequence {n}")
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        for entry in extract(f.read().splitlines()):
            print(entry)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Fills a vendor's article template (.xlsx) as a vendor would: one row per
article from row 8 on, the description as text and the price as a number.

Usage: vorlage_fuellen.py DATEI "Beschreibung|Preis" ...
"""
import sys
import zipfile
from xml.sax.saxutils import escape

BLATT = "xl/worksheets/sheet1.xml"


def zeilen(artikel):
    teile = []
    for i, eintrag in enumerate(artikel):
        beschreibung, preis = eintrag.split("|")
        r = 8 + i
        teile.append(
            f'<row r="{r}"><c r="A{r}" t="inlineStr"><is><t>{escape(beschreibung)}</t></is></c>'
            f'<c r="B{r}"><v>{float(preis)}</v></c></row>')
    return "".join(teile)


def main():
    datei, artikel = sys.argv[1], sys.argv[2:]
    with zipfile.ZipFile(datei) as alt:
        teile = [(info, alt.read(info.filename)) for info in alt.infolist()]
    with zipfile.ZipFile(datei, "w", zipfile.ZIP_DEFLATED) as neu:
        for info, inhalt in teile:
            if info.filename == BLATT:
                text = inhalt.decode("utf-8")
                text = text.replace("</sheetData>", zeilen(artikel) + "</sheetData>", 1)
                inhalt = text.encode("utf-8")
            neu.writestr(info.filename, inhalt)


if __name__ == "__main__":
    main()

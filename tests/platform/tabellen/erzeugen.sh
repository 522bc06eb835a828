#!/bin/sh
# erzeugen.sh <tst_Tabellendatei program>
# Makes the spreadsheet files of this folder once; the tests only read them.
# Needs LibreOffice (soffice) and python3. The template comes from the
# program's own writer (the test, with VEK_DOKUMENTE), is filled in here
# and saved by LibreOffice Calc as .xlsx, .ods, .csv (UTF-8, ';') and .txt
# (Unicode text: UTF-16 with tabs). Also: a CSV as Excel saves it
# (Windows-1252, ';', amounts as shown, written here byte by byte, as no
# Excel is at hand), a list with its columns in another order saved by
# Calc as .xlsx and .ods, and both workbooks saved with the password
# "geheim" through a Basic macro of Calc.
set -eu
programm=$(realpath "$1")
hier=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
profil="-env:UserInstallation=file://$tmp/profil"
export LANG=de_DE.UTF-8 # Calc's language: amounts as 2,50 in the CSV

calc() { soffice --headless "$profil" "$@" >"$tmp/calc.log" 2>&1 || { cat "$tmp/calc.log"; exit 1; }; }

VEK_DOKUMENTE="$tmp/vorlage" "$programm" vorlage >/dev/null

# The vendor's entries, typed into rows 8 to 16 of the template: texts with
# separators, quotes and a line break, a formula for each column (with the
# result Excel would store), a price as text, one without description, a
# negative one.
python3 - "$tmp/vorlage/Anbieter 012 MK.xlsx" "$tmp/ausgefuellt/Anbieter 012 MK.xlsx" <<'PY'
import os, sys, zipfile
from xml.sax.saxutils import escape
quelle, ziel = sys.argv[1:]
def text(bezug, t):
    return f'<c r="{bezug}" t="inlineStr"><is><t xml:space="preserve">{escape(t)}</t></is></c>'
def zahl(bezug, z, formel=None):
    f = f'<f>{escape(formel)}</f>' if formel else ''
    return f'<c r="{bezug}" s="2">{f}<v>{z}</v></c>'
zeilen = [
    (text('A8', 'Hose blau Gr. 116'), zahl('B8', 2.5)),
    (text('A9', 'Jacke „Winter“; rot'), zahl('B9', 12)),
    (text('A10', 'Mütze, Größe 2'), zahl('B10', 0.1)),
    (text('A11', 'Puzzle "100" Teile'), zahl('B11', 99999.9)),
    (text('A12', 'Zwei\nZeilen'), zahl('B12', 3.3)),
    ('<c r="A13" t="str"><f>A8&amp;" gross"</f><v>Hose blau Gr. 116 gross</v></c>',
     zahl('B13', 5, 'B8*2')),
    (text('A14', 'Buch'), text('B14', 'gratis')),
    (zahl('B15', 3),),
    (text('A16', 'Roller'), zahl('B16', -1)),
]
os.makedirs(os.path.dirname(ziel))
with zipfile.ZipFile(quelle) as ein, zipfile.ZipFile(ziel, 'w', zipfile.ZIP_DEFLATED) as aus:
    for eintrag in ein.infolist():
        daten = ein.read(eintrag)
        if eintrag.filename == 'xl/worksheets/sheet1.xml':
            neu = ''.join(f'<row r="{8 + i}">{"".join(z)}</row>' for i, z in enumerate(zeilen))
            daten = (daten.decode().replace('</sheetData>', neu + '</sheetData>')
                     .replace('<dimension ref="A1:B7"/>', '<dimension ref="A1:B16"/>').encode())
        aus.writestr(eintrag, daten)
PY

cd "$tmp/ausgefuellt"
calc --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir "$hier" 'Anbieter 012 MK.xlsx'
calc --convert-to ods --outdir "$hier" 'Anbieter 012 MK.xlsx'
calc --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir "$hier" 'Anbieter 012 MK.xlsx'
calc --convert-to 'txt:Text - txt - csv (StarCalc):9,34,65535,1' --outdir "$hier" 'Anbieter 012 MK.xlsx'

# Columns in another order and one the import does not know, typed in
# German Calc.
printf 'Preis;Bemerkung;Beschreibung\n4,5;neu;Bagger gelb\n0,5;;Malbuch\n' >"$tmp/Spalten.csv"
calc --infilter='CSV:59,34,76,1,,1031' --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir "$hier" "$tmp/Spalten.csv"
calc --infilter='CSV:59,34,76,1,,1031' --convert-to ods --outdir "$hier" "$tmp/Spalten.csv"

python3 - "$hier/Excel.csv" <<'PY'
import sys
zeilen = ['Beschreibung;Preis', 'Kleid „Sommer“;2,50 €', 'Schuhe Größe 25 – Leder;12,00 €',
          '"Spiel; ""Mühle""";1.234,50 €']
open(sys.argv[1], 'wb').write(('\r\n'.join(zeilen) + '\r\n').encode('cp1252'))
PY

# Saved with a password: the .ods by Calc (a Basic macro in the throwaway
# profile), the .xlsx by verschluesseln.py as Excel does it (Calc 7.4
# fails to store an encrypted .xlsx headless).
basic="$tmp/profil/user/basic/Standard/Module1.xba"
[ -f "$basic" ]
cat >"$basic" <<'XBA'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Verschluesseln(quelle As String, ziel As String)
  Dim laden(0) As New com.sun.star.beans.PropertyValue
  laden(0).Name = &quot;Hidden&quot;
  laden(0).Value = True
  doc = StarDesktop.loadComponentFromURL(ConvertToURL(quelle), &quot;_blank&quot;, 0, laden())
  Dim speichern(1) As New com.sun.star.beans.PropertyValue
  speichern(0).Name = &quot;FilterName&quot;
  speichern(0).Value = &quot;calc8&quot;
  speichern(1).Name = &quot;Password&quot;
  speichern(1).Value = &quot;geheim&quot;
  doc.storeToURL(ConvertToURL(ziel), speichern())
  doc.close(True)
End Sub
</script:module>
XBA
calc "macro:///Standard.Module1.Verschluesseln(\"$hier/Spalten.ods\",\"$hier/Passwort.ods\")"
python3 "$hier/verschluesseln.py" "$hier/Spalten.xlsx" "$hier/Passwort.xlsx" geheim
ls -l "$hier"

#!/usr/bin/env bash
# The whole program as an organiser and a cashier use it: the real vek binary
# on an X server, driven with xdotool. Open the information, password and
# settings windows from the menu and print the control codes. Log in, start
# a bazaar, enter two vendors and three articles, print their labels on the
# default printer (a cups-pdf queue), read the barcodes back from the printed
# PDF, scan them into a sale, close it, print the receipt, end the bazaar
# (with a look at the closing report's preview) and print the closing report,
# then print it again from "Frühere Börsen..."; quit and start again in
# between; then check the tables and the printed pages.
#
# Usage: tst_Programm.sh <path to vek>. Needs DISPLAY (an X server, e.g. Xvfb)
# and CUPS with a cups-pdf default printer (scripts/drucker.sh). Screenshots
# go to $VEK_BILDER when set. Exit 77 = skipped (no X server or no printer).
set -u
VEK=${1:?Pfad zu vek}
BILDER=${VEK_BILDER:-}
. "$(dirname "$0")/programmtest.sh"

[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || uebersprungen "kein X-Server (DISPLAY)"
command -v xdotool >/dev/null || uebersprungen "xdotool fehlt"
lpstat -d 2>/dev/null | grep -q "VEK_PDF" || uebersprungen "kein cups-pdf-Standarddrucker VEK_PDF"

ARBEIT=$(mktemp -d)
PDF_ORDNER=/var/spool/cups-pdf/$(id -un)
VEK_PID=
aufraeumen() {
    [ -n "$VEK_PID" ] && kill "$VEK_PID" 2>/dev/null
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

mkdir -p "$ARBEIT/config/vek" "$ARBEIT/daten"
printf '[General]\nDatenordner=%s\nInitialesPasswort=135790\n' "$ARBEIT/daten" \
    >"$ARBEIT/config/vek/vek.conf"

# Waits for a window with exactly this title and gives it the keyboard focus.
# (Called as X=$(fenster ...), it fails only its subshell: add "|| exit 1".)
fenster() { fenster_von "" "$1"; }
tabelle() { sqlite3 "$ARBEIT/daten/$1.db" "$2"; }
# Opens the menu n places right of "Datei" (by keys from the open "Datei")
# and presses the keys given in it.
menue() {
    local n=$1 x y
    shift
    read -r x y < <(xdotool getwindowgeometry --shell "$HAUPT" | awk -F= '/^X=|^Y=/{printf "%s ", $2}')
    xdotool mousemove $((x + 20)) $((y + 10)) click 1; sleep 0.5
    for _ in $(seq "$n"); do taste Right; done
    taste "$@"
}

# The newest PDF cups-pdf writes for a job title after a given moment.
gedruckt() {
    local titel=$1 seit=$2 datei=""
    for _ in $(seq 150); do
        datei=$(find "$PDF_ORDNER" -maxdepth 1 -name "*${titel}*.pdf" -newer "$seit" 2>/dev/null |
            sort | tail -n 1)
        [ -n "$datei" ] && [ -s "$datei" ] && sleep 0.5 && break
        sleep 0.2
    done
    [ -n "$datei" ] || fehler "kein gedrucktes PDF für $titel"
    echo "$datei"
}
# The barcodes of a label PDF in place order: each page cut into its 3 x 8
# label places (row by row), each place decoded on its own.
strichcodes() {
    pdftoppm -q -r 300 -gray -png "$1" "$ARBEIT/seite"
    for s in "$ARBEIT"/seite*.png; do
        convert "$s" -crop 3x8@ +repage "$ARBEIT/platz_%02d.png"
        for p in "$ARBEIT"/platz_*.png; do
            zbarimg --quiet --raw --nodbus "$p" 2>/dev/null
        done
        rm -f "$ARBEIT"/platz_*.png
    done
    rm -f "$ARBEIT"/seite*.png
}

# Start: no bazaar yet.
XDG_CONFIG_HOME="$ARBEIT/config" "$VEK" >"$ARBEIT/vek.log" 2>&1 &
VEK_PID=$!
HAUPT=$(fenster Vekaria) || exit 1

# A second copy on the same data folder is refused with a message and ends;
# the first one goes on.
XDG_CONFIG_HOME="$ARBEIT/config" "$VEK" >>"$ARBEIT/vek.log" 2>&1 &
ZWEITES=$!
fenster Fehler >/dev/null
bild zweites_programm
taste Return
for _ in $(seq 50); do ps -o stat= -p "$ZWEITES" 2>/dev/null | grep -qv Z || break; sleep 0.2; done
wait "$ZWEITES"; [ $? -eq 1 ] || fehler "zweites Programm nicht abgewiesen"
kill -0 "$VEK_PID" 2>/dev/null || fehler "erstes Programm nach dem zweiten Start beendet"
xdotool windowfocus "$HAUPT"; sleep 0.3

# The windows the checkout window opens from its menu: "?" > "Info", and
# after the login "Passwort ändern..." (cancelled) and "Einstellungen...",
# whose button prints the control-code sheet at once.
menue 5 Return
fenster Info >/dev/null
taste Escape
xdotool windowfocus "$HAUPT"; sleep 0.3
# The administrator's check of every page of the table files.
menue 4 Up Return
PRUEFUNG=$(meldungstext "$(fenster Information)") || exit 1
echo "$PRUEFUNG" | grep -q "sind in Ordnung" || fehler "Dateien prüfen: $PRUEFUNG"
xdotool windowfocus "$HAUPT"; sleep 0.3
menue 4 Up Up Up Up Up Return
fenster "Administrator Login" >/dev/null
tippen 135790; taste Return
fenster "Passwort ändern" >/dev/null
taste Escape
xdotool windowfocus "$HAUPT"; sleep 0.3
MARKE0="$ARBEIT/marke0"; touch "$MARKE0"; sleep 1
menue 4 Up Up Up Up Return
fenster "Administrator Login" >/dev/null
tippen 135790; taste Return
fenster Einstellungen >/dev/null
taste Tab Tab Tab Tab space # past the label place and the region: "Steuercodes drucken"
gedruckt VEK-Steuercodes "$MARKE0" >/dev/null || fehler "keine Steuercodes gedruckt"
fenster Einstellungen >/dev/null
taste Escape
xdotool windowfocus "$HAUPT"; sleep 0.3

# Start a bazaar: 10 % levy, 2.00 per vendor.
taste F4
fenster "Administrator Login" >/dev/null
tippen 135790; taste Return
fenster "Börse starten" >/dev/null
tippen "Frühlingsbörse"
taste alt+b Tab ctrl+a; tippen 10
taste alt+g Tab ctrl+a; tippen 2
taste Return
[ "$(tabelle BoersenInfo 'SELECT Titel, AbgabeProzent, AbgabeBetrag, BoerseActive FROM BoersenInfo')" = "Frühlingsbörse|10.0|2.0|1" ] ||
    fehler "Börse nicht gestartet: $(tabelle BoersenInfo 'SELECT * FROM BoersenInfo')"

# Two vendors, the second with "Weitere erfassen".
xdotool windowfocus "$HAUPT"; sleep 0.3
taste F2
fenster "Anbieter erfassen" >/dev/null
tippen AB; taste Tab; tippen Anna; taste Tab; tippen Abt; taste Tab; tippen "Weg 1"
taste Tab; tippen 3000; taste Tab; tippen Bern
taste alt+w
fenster "Anbieter erfassen" >/dev/null
tippen CD; taste Tab; tippen Carla; taste Tab; tippen Christ
taste Return
fenster "Anbieter Übersicht" >/dev/null
bild anbieteruebersicht
taste Escape
[ "$(tabelle Personen 'SELECT PersonenNummer, Initialen FROM Personen ORDER BY 1' | tr '\n' ' ')" = "1|AB 2|CD " ] ||
    fehler "Anbieter falsch: $(tabelle Personen 'SELECT * FROM Personen')"

# Articles: two for AB, one for CD; labels on a new sheet after each series.
xdotool windowfocus "$HAUPT"; sleep 0.3
MARKE="$ARBEIT/marke"; touch "$MARKE"; sleep 1
taste F3
UEBERSICHT=$(fenster "Artikelübersicht") || exit 1
taste Home space            # the vendor list (it has the focus): AB
taste alt+e
fenster "Artikel erfassen" >/dev/null
tippen "Regenjacke"; taste Tab; tippen 12.50; taste Return
fenster "Artikel erfassen" >/dev/null
tippen "Holzpuzzle"; taste Tab; tippen 7; taste Return
fenster "Artikel erfassen" >/dev/null
taste Escape
fenster "Bestätigung" >/dev/null
taste Return                # labels: Ja
fenster "Etiketten drucken" >/dev/null
taste Return                # new sheet
# cups-pdf writes every job of a title to the same file: keep this one.
cp "$(gedruckt VEK-Etiketten "$MARKE")" "$ARBEIT/etiketten1.pdf" || fehler "keine Etiketten gedruckt"
ETIKETTEN1="$ARBEIT/etiketten1.pdf"
xdotool windowfocus "$UEBERSICHT"; sleep 0.3
bild artikeluebersicht
taste Escape               # opened again, the vendor list has no selection
xdotool windowfocus "$HAUPT"; sleep 0.3
taste F3
fenster "Artikelübersicht" >/dev/null
taste Home Down            # the vendor list, second row: CD
bild zweiter_anbieter
taste alt+e
fenster "Artikel erfassen" >/dev/null
tippen "Kinderwagen"; taste Tab; tippen 22.5; taste Return
fenster "Artikel erfassen" >/dev/null
taste Escape
MARKE2="$ARBEIT/marke2"; touch "$MARKE2"; sleep 1
fenster "Bestätigung" >/dev/null
taste Return                # labels: Ja
fenster "Etiketten drucken" >/dev/null
taste Return
cp "$(gedruckt VEK-Etiketten "$MARKE2")" "$ARBEIT/etiketten2.pdf" || fehler "keine Etiketten gedruckt"
ETIKETTEN2="$ARBEIT/etiketten2.pdf"
fenster "Artikelübersicht" >/dev/null
taste Escape

[ "$(tabelle Artikel 'SELECT ArtikelNummer, Beschreibung, Preis, Verkauft FROM Artikel ORDER BY 1' | tr '\n' ' ')" = "1|Regenjacke|12.5|0 2|Holzpuzzle|7.0|0 3|Kinderwagen|22.5|0 " ] ||
    fehler "Artikel falsch: $(tabelle Artikel 'SELECT * FROM Artikel')"
[ "$(tabelle Anbieter 'SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid' | tr '\n' ' ')" = "1|1 2|1 3|2 " ] ||
    fehler "Verknüpfungen falsch: $(tabelle Anbieter 'SELECT * FROM Anbieter')"

# The printed labels carry the article codes.
CODES="$(strichcodes "$ETIKETTEN1" | tr '\n' ' ')$(strichcodes "$ETIKETTEN2" | tr '\n' ' ')"
[ "$CODES" = "000001 000002 000003 " ] || fehler "Strichcodes der Etiketten: \"$CODES\""

# The cashier scans the codes read from the labels and closes the sale.
xdotool windowfocus "$HAUPT"; sleep 0.3
for code in $CODES; do scannen "$code"; done
bild kasse_verkauf
[ "$(tabelle Artikel 'SELECT count(*) FROM Artikel WHERE Verkauft = 1')" = "0" ] ||
    fehler "verkaufte Artikel vor dem Abschluss gespeichert"
taste space
[ "$(tabelle Artikel 'SELECT group_concat(ArtikelNummer) FROM Artikel WHERE Verkauft = 1')" = "1,2,3" ] ||
    fehler "Verkauf nicht gespeichert"
MARKE3="$ARBEIT/marke3"; touch "$MARKE3"; sleep 1
taste F1
QUITTUNG=$(gedruckt VEK-Quittung "$MARKE3") || fehler "keine Quittung gedruckt"
pdfinfo "$QUITTUNG" | grep -q "Pages: *1" || fehler "Quittung hat nicht eine Seite"
pdfinfo "$QUITTUNG" | grep -Eq "Page size: *595(\.[0-9]+)? x 842" || fehler "Quittung nicht A4"

# Quit through the menu "Datei" > "Beenden" and start again: the running
# bazaar is announced before any window shows, and the sale is still there.
read -r X Y < <(xdotool getwindowgeometry --shell "$HAUPT" | awk -F= '/^X=|^Y=/{printf "%s ", $2}')
xdotool mousemove $((X + 20)) $((Y + 10)) click 1; sleep 0.5
xdotool mousemove $((X + 50)) $((Y + 29)) click 1
fenster "Bestätigung" >/dev/null
taste Return                # "Wollen Sie das Programm verlassen?": Ja
# (An ended child stays a zombie until waited for: kill -0 still finds it.)
laeuft() { ps -o stat= -p "$VEK_PID" 2>/dev/null | grep -qv Z; }
for _ in $(seq 50); do laeuft || break; sleep 0.2; done
laeuft && fehler "Programm nach \"Beenden\" nicht beendet"
wait "$VEK_PID" || fehler "Programm mit Fehlercode beendet"
XDG_CONFIG_HOME="$ARBEIT/config" "$VEK" >>"$ARBEIT/vek.log" 2>&1 &
VEK_PID=$!
fenster Information >/dev/null
bild neustart
xdotool search --onlyvisible --name "^Vekaria\$" >/dev/null &&
    fehler "Hauptfenster vor der Meldung der laufenden Börse sichtbar"
taste Return
HAUPT=$(fenster Vekaria) || exit 1
scannen 000001
fenster Fehler >/dev/null   # "Artikel wurde bereits verkauft"
taste Return
xdotool windowfocus "$HAUPT"; sleep 0.3

# End the bazaar and print the closing report.
taste F5
fenster "Administrator Login" >/dev/null
tippen 135790; taste Return
fenster "Börsenabschluss" >/dev/null
bild schlussabrechnung
taste alt+v                 # the closing report in the preview, then back
fenster "Vorschau – VEK-Schlussabrechnung" >/dev/null
taste Escape
fenster "Börsenabschluss" >/dev/null
MARKE4="$ARBEIT/marke4"; touch "$MARKE4"; sleep 1
taste Return                # Börse abschliessen
fenster "Bestätigung" >/dev/null
taste alt+j                 # really end: Ja (Enter would say Nein)
sleep 0.5
fenster "Bestätigung" >/dev/null
taste Return                # print: Ja
ABSCHLUSS=$(gedruckt VEK-Schlussabrechnung "$MARKE4") || fehler "keine Schlussabrechnung gedruckt"
pdfinfo "$ABSCHLUSS" | grep -q "Pages: *3" || fehler "Schlussabrechnung: nicht 3 Seiten"
[ "$(tabelle BoersenInfo 'SELECT BoerseActive FROM BoersenInfo')" = "0" ] || fehler "Börse nicht beendet"

# The ended bazaar's closing report once more, from "Administrator" >
# "Frühere Börsen...": the same pages but for the time of the print.
xdotool windowfocus "$HAUPT"; sleep 0.3
menue 4 Up Up Up Return
fenster "Administrator Login" >/dev/null
tippen 135790; taste Return
fenster "Frühere Börsen" >/dev/null
bild fruehere_boersen
MARKE5="$ARBEIT/marke5"; touch "$MARKE5"; sleep 1
taste alt+d                 # Börsendaten Drucken
NACHDRUCK=$(gedruckt VEK-Schlussabrechnung "$MARKE5") || fehler "keine frühere Schlussabrechnung gedruckt"
ohneDruckzeit() { pdftotext -layout "$1" - | grep -v "[0-9]:[0-9][0-9]:[0-9][0-9]"; }
diff <(ohneDruckzeit "$ABSCHLUSS") <(ohneDruckzeit "$NACHDRUCK") ||
    fehler "die frühere Schlussabrechnung weicht von der beim Abschluss gedruckten ab"
fenster "Frühere Börsen" >/dev/null
taste Escape

grep -v "XDG_RUNTIME_DIR\|propagateSizeHints" "$ARBEIT/vek.log" | grep . && echo "(Ausgaben des Programms oben)"
echo "OK: Etiketten $CODES, Quittung und Schlussabrechnung gedruckt"
exit 0

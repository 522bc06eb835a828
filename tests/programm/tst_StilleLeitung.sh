#!/usr/bin/env bash
# A till whose network goes silent: the real vek program on an X server,
# connected to the test database server through a forwarder
# (stiller_proxy.py) that the test stops with SIGSTOP, so that every socket
# stays open and no packet comes back, as when a Wi-Fi drops or a switch is
# unplugged. Checked from outside:
# - the status bar says "Keine Verbindung zum Server" within 5 s (the
#   program logs each change of that text with its time), and its clock keeps
#   running meanwhile (two pictures of the status bar a second apart differ);
# - a label scanned during the outage gets its message within 6 s;
# - once the link returns, the till says "Verbunden" again and sells;
# - a close whose COMMIT reached the server but whose answer was lost is
#   reported within 6 s, the sale stays open, and closing it again after the
#   link returned books it once;
# - nothing is booked twice.
#
# Usage: tst_StilleLeitung.sh <path to vek>. Needs DISPLAY, xdotool, xclip,
# psql, python3, ImageMagick's import and the test database server named by
# VEK_TESTSERVER. Pictures go to $VEK_BILDER when set. Exit 77 = skipped
# (something missing), except in CI.
set -u
VEK=${1:?Pfad zu vek}
HIER=$(cd "$(dirname "$0")" && pwd)
BILDER=${VEK_BILDER:-}
fehler() { echo "FEHLER: $*" >&2; exit 1; }
uebersprungen() {
    if [ "${CI:-}" = "true" ]; then fehler "$* (in CI muss das gehen)"; fi
    echo "ÜBERSPRUNGEN: $*"; exit 77
}

[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || uebersprungen "kein X-Server (DISPLAY)"
for p in xdotool xclip psql python3 import; do
    command -v "$p" >/dev/null || uebersprungen "$p fehlt"
done
[ -r "${VEK_TESTSERVER:-}" ] || uebersprungen "kein Testdatenbankserver (VEK_TESTSERVER)"
wert() { sed -n "s/^$1=//p" "$VEK_TESTSERVER"; }
HOST=$(wert host); PORT=$(wert port); BENUTZER=$(wert benutzer)
DB=vek_still_$$
psql_() { psql -h "$HOST" -p "$PORT" -U "$BENUTZER" -X -A -t -q -v ON_ERROR_STOP=1 "$@"; }
psql_ -d postgres -c "CREATE DATABASE $DB TEMPLATE vek_vorlage" ||
    uebersprungen "Testdatenbankserver $HOST:$PORT antwortet nicht"

ARBEIT=$(mktemp -d)
VEK_PID=
PROXY_PID=
aufraeumen() {
    local rc=$?
    [ -n "$PROXY_PID" ] && kill -CONT "$PROXY_PID" 2>/dev/null
    if [ "$rc" -ne 0 ]; then
        bild fehler
        for t in Kassen Verkaeufe Artikel; do
            echo "$t:"; psql_ -d "$DB" -c "SELECT * FROM $t"
        done >&2
        cat "$ARBEIT"/*.log >&2
    fi
    for p in $VEK_PID $PROXY_PID; do kill "$p" 2>/dev/null; done
    psql_ -d postgres -c "DROP DATABASE IF EXISTS $DB WITH (FORCE)"
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

sql() { psql_ -d "$DB" -c "$1"; }
warten_auf() {
    local sql=$1 erwartet=$2 ist=
    for _ in $(seq 50); do
        ist=$(sql "$sql" | tr '\n' ' ')
        [ "$ist" = "$erwartet" ] && return 0
        sleep 0.2
    done
    fehler "\"$sql\" ergibt \"$ist\" statt \"$erwartet\""
}
jetzt() { date +%s%3N; }
bild() { [ -n "$BILDER" ] && mkdir -p "$BILDER" && import -window root "$BILDER/$1.png"; }

# fenster <title>: waits for the program's window with this title and
# gives it the keyboard focus; prints its id.
fenster() {
    local id=
    for _ in $(seq 75); do
        id=$(xdotool search --all --onlyvisible --pid "$VEK_PID" --name "^$1\$" 2>/dev/null |
            tail -n 1)
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || fehler "Fenster \"$1\" erscheint nicht"
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3
    echo "$id"
}
taste() { for t in "$@"; do xdotool key "$t"; sleep 0.3; done; }
# A scanner: six digits within about 50 ms, then Enter.
scannen() { xdotool type --delay 8 "$1"; xdotool key Return; }
# The same without the Enter: while the window waits for the server the
# Enter would stay queued and answer the message box the moment it opens.
scannen_ohne_enter() { xdotool type --delay 8 "$1"; }
# meldung [picture]: the text of the message box "Fehler", which is then closed.
meldung() {
    local id x y leer
    id=$(fenster Fehler) || exit 1
    [ -n "${1:-}" ] && bild "$1"
    read -r x y < <(xdotool getwindowgeometry --shell "$id" | awk -F= '/^X=|^Y=/{printf "%s ", $2}')
    xclip -quiet -selection clipboard </dev/null >/dev/null 2>&1 &
    leer=$!
    sleep 0.2
    xdotool mousemove $((x + 90)) $((y + 20)) click 1 key ctrl+a ctrl+c; sleep 0.3
    xclip -o -selection clipboard
    kill "$leer" 2>/dev/null
    xdotool windowfocus "$id"; taste Return
}
# Waits up to $2 ms from $3 (ms since the epoch) for the message box
# "Fehler"; fails naming $1 when it takes longer.
meldung_binnen() {
    local was=$1 frist=$2 seit=$3
    while [ -z "$(xdotool search --all --onlyvisible --pid "$VEK_PID" --name '^Fehler$' 2>/dev/null)" ]; do
        [ $(($(jetzt) - seit)) -le "$frist" ] || fehler "$was: keine Meldung nach $frist ms"
        sleep 0.1
    done
    echo "$was: Meldung nach $(($(jetzt) - seit)) ms"
}
# Waits up to $2 ms from $3 for the program to log the link state $1
# ("Verbunden" or "Keine Verbindung zum Server") as its n-th ($4) such line.
zustand_binnen() {
    local zustand=$1 frist=$2 seit=$3 n=$4
    until [ "$(grep -c ": $zustand\$" "$ARBEIT/vek.log")" -ge "$n" ]; do
        [ $(($(jetzt) - seit)) -le "$frist" ] ||
            fehler "Statuszeile zeigt nach $frist ms nicht \"$zustand\""
        sleep 0.1
    done
    echo "$zustand nach $(($(jetzt) - seit)) ms"
}
# The status bar of the main window as raw pixels in $1.
statuszeile() {
    local x y b h
    read -r x y b h < <(xdotool getwindowgeometry --shell "$HAUPT" |
        awk -F= '/^X=|^Y=|^WIDTH=|^HEIGHT=/{printf "%s ", $2}')
    import -window root -crop "${b}x24+${x}+$((y + h - 24))" -depth 8 "rgb:$1"
}

# The forwarder, and the till on it with an active bazaar of three articles.
coproc PROXY { exec python3 "$HIER/stiller_proxy.py" "$HOST" "$PORT"; }
PROXY_PID=$PROXY_PID
read -r -t 10 BEREIT PROXY_PORT <&"${PROXY[0]}" || fehler "Weiterleitung startet nicht"
[ "$BEREIT" = bereit ] || fehler "Weiterleitung: $BEREIT"
mkdir -p "$ARBEIT/config/vek" "$ARBEIT/daten"
printf '[General]\nDatenordner=%s\nInitialesPasswort=135790\n' "$ARBEIT/daten" \
    >"$ARBEIT/config/vek/vek.conf"
printf '[Server]\nHost=127.0.0.1\nPort=%s\nDatenbank=%s\nBenutzer=%s\n[Kasse]\nName=Kasse A\n' \
    "$PROXY_PORT" "$DB" "$BENUTZER" >>"$ARBEIT/config/vek/vek.conf"
XDG_CONFIG_HOME="$ARBEIT/config" "$VEK" >"$ARBEIT/vek.log" 2>&1 &
VEK_PID=$!
HAUPT=$(fenster Vekaria) || exit 1
zustand_binnen Verbunden 10000 "$(jetzt)" 1
sql "INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum,
         BoersenAbschlussDatum, BoerseActive) VALUES ('Herbst', 0, 10, '2026-10-10', '1899-12-30', 1);
     INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB');
     INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft)
         VALUES ('Jacke', 1, 12.5, 0), ('Buch', 1, 3, 0), ('Puzzle', 1, 7, 0);
     INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) SELECT ArtikelNummer, 1 FROM Artikel;
     SELECT pg_notify('vek', 'boerse:Test')"
sleep 1
fenster Vekaria >/dev/null || exit 1
scannen 000001; sleep 0.8; taste space
warten_auf "SELECT Artikel FROM Verkaeufe" "1 "

# 1. The link goes silent. A label scanned at that moment waits for the
# server no longer than the deadline; the status bar tells within 5 s, its
# clock keeps running, and the next scan is refused at once.
kill -STOP "$PROXY_PID"
STILL=$(jetzt)
scannen_ohne_enter 000002
meldung_binnen "Scan beim Verstummen" 6000 "$STILL"
zustand_binnen "Keine Verbindung zum Server" 5000 "$STILL" 1
TEXT=$(meldung scan_still) || exit 1
[[ "$TEXT" == *"antwortet nicht"* ]] || fehler "Meldung beim Scan: \"$TEXT\""
bild still
statuszeile "$ARBEIT/zeile1"; sleep 1.2; statuszeile "$ARBEIT/zeile2"
cmp -s "$ARBEIT/zeile1" "$ARBEIT/zeile2" && fehler "die Uhr der Statuszeile steht still"
fenster Vekaria >/dev/null || exit 1
SCAN=$(jetzt)
scannen_ohne_enter 000002
meldung_binnen "Scan ohne Verbindung" 2000 "$SCAN"
TEXT=$(meldung) || exit 1
[[ "$TEXT" == *"antwortet nicht"* ]] || fehler "Meldung beim zweiten Scan: \"$TEXT\""

# 2. The link returns: the till says so and sells the article it refused.
kill -CONT "$PROXY_PID"
zustand_binnen Verbunden 8000 "$(jetzt)" 2
fenster Vekaria >/dev/null || exit 1
scannen 000002; sleep 0.8; taste space
warten_auf "SELECT Artikel FROM Verkaeufe ORDER BY Zeit" "1 2 "

# 3. The answer to a close's COMMIT is lost: reported in time, the sale
# stays open; closed again once the link is back, it is booked once.
scannen 000003; sleep 0.8
kill -USR1 "$PROXY_PID"
ZU=$(jetzt)
taste space
meldung_binnen "Abschluss ohne Antwort" 6000 "$ZU"
TEXT=$(meldung commit_verloren) || exit 1
[[ "$TEXT" == *"Der Verkauf ist weiter offen"* ]] || fehler "Meldung beim Abschluss: \"$TEXT\""
warten_auf "SELECT Artikel FROM Verkaeufe ORDER BY Zeit" "1 2 3 "
kill -USR2 "$PROXY_PID"
N=$(grep -c ": Verbunden\$" "$ARBEIT/vek.log")
zustand_binnen Verbunden 10000 "$(jetzt)" $((N + 1))
fenster Vekaria >/dev/null || exit 1
taste space
sleep 1
[ -z "$(xdotool search --all --onlyvisible --pid "$VEK_PID" --name '^Fehler$' 2>/dev/null)" ] ||
    fehler "erneuter Abschluss: $(meldung)"
warten_auf "SELECT Artikel FROM Verkaeufe ORDER BY Zeit" "1 2 3 "
warten_auf "SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1 ORDER BY 1" "1 2 3 "
warten_auf "SELECT VerkaufOffen FROM Kassen WHERE Name = 'Kasse A'" "0 "
bild wieder_verbunden

grep -v "XDG_RUNTIME_DIR\|propagateSizeHints" "$ARBEIT/vek.log"
echo "OK: stille Leitung erkannt, Meldungen in der Frist, nichts doppelt gebucht"
exit 0

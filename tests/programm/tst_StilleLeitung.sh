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
. "$HIER/programmtest.sh"

[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || uebersprungen "kein X-Server (DISPLAY)"
for p in xdotool xclip python3 import; do
    command -v "$p" >/dev/null || uebersprungen "$p fehlt"
done
testdatenbank vek_still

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

jetzt() { date +%s%3N; }
fenster() { fenster_von "$VEK_PID" "$1"; }
# scannen without the Enter: while the window waits for the server the Enter
# would stay queued and answer the message box the moment it opens.
scannen_ohne_enter() { xdotool type --delay 8 "$1"; }
# meldung [picture]: the text of the message box "Fehler", which is then closed.
meldung() {
    local id
    id=$(fenster Fehler) || exit 1
    meldungstext "$id" "${1:-}"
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
warten_auf "SELECT Name FROM Kassen" "Kasse A "
sql "INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum,
         BoersenAbschlussDatum, BoerseActive) VALUES ('Herbst', 0, 10, '2026-10-10', '1899-12-30', 1);
     INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB');
     INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft)
         VALUES ('Jacke', 1, 12.5, 0), ('Buch', 1, 3, 0), ('Puzzle', 1, 7, 0);
     INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) SELECT ArtikelNummer, 1 FROM Artikel;
     SELECT pg_notify('vek', 'boerse:Test')"
sleep 1
fenster Vekaria >/dev/null || exit 1
scannen 000001; taste space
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
scannen 000002; taste space
warten_auf "SELECT Artikel FROM Verkaeufe ORDER BY Zeit" "1 2 "

# 3. The answer to a close's COMMIT is lost: reported in time, the sale
# stays open; closed again once the link is back, it is booked once.
scannen 000003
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

#!/usr/bin/env bash
# Two tills on one PostgreSQL server: two real vek programs ("Kasse A" and
# "Kasse B", each with its own vek.conf and data folder) on an X server,
# driven with xdotool, on one fresh database. A starts a bazaar and B, started
# later, shows it; articles registered at A after B's start sell at B's next
# scan, and B's open article overview shows A's new vendor and article (B's
# choice in it stays); the same label scanned at both tills is sold once (the second close
# names the first till); A cannot end the bazaar while B has a sale open, and
# when A ends it, B has no bazaar any more; a sale B closes while A's
# settlement is shown makes A's end be refused. The tables are checked on the
# server after each step.
#
# Usage: tst_MehrereKassen.sh <path to vek>. Needs DISPLAY (an X server, e.g.
# Xvfb), xdotool, xclip, psql and the test database server named by
# VEK_TESTSERVER (scripts/postgres.sh). Screenshots go to $VEK_BILDER when
# set. Exit 77 = skipped (something missing), except in CI.
set -u
VEK=${1:?Pfad zu vek}
BILDER=${VEK_BILDER:-}
. "$(dirname "$0")/programmtest.sh"

[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || uebersprungen "kein X-Server (DISPLAY)"
command -v xdotool >/dev/null || uebersprungen "xdotool fehlt"
command -v xclip >/dev/null || uebersprungen "xclip fehlt"
testdatenbank vek_kassen

ARBEIT=$(mktemp -d)
declare -A PID=()
aufraeumen() {
    local rc=$?
    if [ "$rc" -ne 0 ]; then
        bild fehler
        for t in Kassen Verkaeufe Artikel BoersenInfo; do
            echo "$t:"; psql_ -d "$DB" -c "SELECT * FROM $t"
        done >&2
        cat "$ARBEIT"/*.log >&2
    fi
    for p in "${PID[@]}"; do kill "$p" 2>/dev/null; done
    psql_ -d postgres -c "DROP DATABASE IF EXISTS $DB WITH (FORCE)"
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

# starten <till>: the program of "Kasse <till>" with its own configuration.
starten() {
    local k=$1
    mkdir -p "$ARBEIT/$k/config/vek" "$ARBEIT/$k/daten"
    printf '[General]\nDatenordner=%s\nInitialesPasswort=135790\n' "$ARBEIT/$k/daten" \
        >"$ARBEIT/$k/config/vek/vek.conf"
    printf '[Server]\nHost=%s\nPort=%s\nDatenbank=%s\nBenutzer=%s\n[Kasse]\nName=Kasse %s\n' \
        "$HOST" "$PORT" "$DB" "$BENUTZER" "$k" >>"$ARBEIT/$k/config/vek/vek.conf"
    XDG_CONFIG_HOME="$ARBEIT/$k/config" "$VEK" >"$ARBEIT/$k.log" 2>&1 &
    PID[$k]=$!
}

# fenster <till> <title>: waits for that program's window with exactly this
# title, raises it and gives it the keyboard focus. Both main windows cover
# the screen: the one worked at is raised.
# (Called as X=$(fenster ...), it fails only its subshell: add "|| exit 1".)
fenster() { fenster_von "${PID[$1]}" "$2"; }
# The main window of a till, raised and focused.
kasse() { fenster "$1" Vekaria >/dev/null || exit 1; }
# meldung <till> <title> [picture]: the text of that till's message box,
# which is then closed.
meldung() {
    local id
    id=$(fenster "$1" "$2") || exit 1
    meldungstext "$id" "${3:-}"
}

# feldtext <till> <title>: the text of the focused field of that till's
# dialog (copied with Ctrl+A and Ctrl+C).
feldtext() {
    local leer
    fenster "$1" "$2" >/dev/null || exit 1
    xclip -quiet -selection clipboard </dev/null >/dev/null 2>&1 &
    leer=$!
    sleep 0.2
    xdotool key ctrl+a ctrl+c; sleep 0.3
    xclip -o -selection clipboard
    kill "$leer" 2>/dev/null || true # gone once the program took the clipboard
}

# erfassen <till> <initials> <first name> <name> <key to the vendor's row>
# "<description> <price>"...: a vendor and its articles entered at that
# till, without labels.
erfassen() {
    local k=$1 initialen=$2 vorname=$3 name=$4 zeile=$5
    shift 5
    kasse "$k"
    taste F2
    fenster "$k" "Anbieter erfassen" >/dev/null || exit 1
    tippen "$initialen"; taste Tab; tippen "$vorname"; taste Tab; tippen "$name"; taste Return
    fenster "$k" "Anbieter Übersicht" >/dev/null || exit 1
    taste Escape
    kasse "$k"
    taste F3
    fenster "$k" "Artikelübersicht" >/dev/null || exit 1
    taste "$zeile" space        # the vendor in the list
    taste alt+e
    for a in "$@"; do
        fenster "$k" "Artikel erfassen" >/dev/null || exit 1
        tippen "${a% *}"; taste Tab; tippen "${a##* }"; taste Return
    done
    fenster "$k" "Artikel erfassen" >/dev/null || exit 1
    taste Escape
    fenster "$k" "Bestätigung" >/dev/null || exit 1
    taste Escape                # labels: Nein
    fenster "$k" "Artikelübersicht" >/dev/null || exit 1
    taste Escape
}

# 1. A creates the tables and starts a bazaar; B, started afterwards, loads it.
starten A
kasse A
warten_auf "SELECT Name FROM Kassen" "Kasse A "
taste F4
fenster A "Administrator Login" >/dev/null || exit 1
tippen 135790; taste Return
fenster A "Börse starten" >/dev/null || exit 1
tippen "Herbstbörse"; taste Return
warten_auf "SELECT Titel, BoerseActive FROM BoersenInfo" "Herbstbörse|1 "
starten B
TEXT=$(meldung B Information) || exit 1
[[ "$TEXT" == *'Die Börse „Herbstbörse“'*"wird geladen"* ]] || fehler "Meldung an Kasse B: \"$TEXT\""
kasse B
warten_auf "SELECT Name FROM Kassen ORDER BY 1" "Kasse A Kasse B "

# 2. A registers a vendor with three articles (no labels); B, which never
# loaded them, sells the first at its next scan.
erfassen A AB Anna Abt Home "Regenjacke 12.50" "Holzpuzzle 7" "Kinderwagen 22.5"
warten_auf "SELECT ArtikelNummer, Beschreibung, Verkauft FROM Artikel ORDER BY 1" \
    "1|Regenjacke|0 2|Holzpuzzle|0 3|Kinderwagen|0 "
kasse B
scannen 000001
taste space
warten_auf "SELECT Kasse, Artikel, Summe FROM Verkaeufe" "Kasse B|1|12.5 "
warten_auf "SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1" "1 "

# 3. B has the article overview open, on A's vendor and its last article,
# while A registers another vendor with an article: B's lists show them at
# once, and B's choice stays where it was.
kasse B
taste F3
fenster B "Artikelübersicht" >/dev/null || exit 1
taste Home space Tab End    # vendor AB, its last article
erfassen A CD Clara Cramer End "Schneeanzug 15"
warten_auf "SELECT Beschreibung FROM Artikel WHERE ArtikelNummer = 4" "Schneeanzug "
sleep 1.5                   # the news reaches B within about a second
fenster B "Artikelübersicht" >/dev/null || exit 1
bild kasse_b_uebersicht
taste alt+b
TEXT=$(feldtext B "Artikel bearbeiten") || exit 1
[ "$TEXT" = "Kinderwagen" ] || fehler "Kasse B bearbeitet \"$TEXT\" statt \"Kinderwagen\""
taste Escape
fenster B "Artikelübersicht" >/dev/null || exit 1
taste shift+Tab End Tab Home space # vendor CD, its first article
taste alt+b
TEXT=$(feldtext B "Artikel bearbeiten") || exit 1
[ "$TEXT" = "Schneeanzug" ] || fehler "Kasse B bearbeitet \"$TEXT\" statt \"Schneeanzug\""
taste Escape
fenster B "Artikelübersicht" >/dev/null || exit 1
taste Escape

# 4. The same label in the open sales of both tills: A closes first, B's
# close is refused naming A, and the article leaves B's sale.
kasse A
scannen 000002
kasse B
scannen 000002
warten_auf "SELECT Name, VerkaufOffen FROM Kassen ORDER BY 1" "Kasse A|1 Kasse B|1 "
kasse A
taste space
warten_auf "SELECT Kasse FROM Verkaeufe WHERE Artikel = '2'" "Kasse A "
kasse B
taste space
TEXT=$(meldung B Fehler kasse_b_doppelt) || exit 1
[[ "$TEXT" == *"Artikel 000002 wurde inzwischen an Kasse A verkauft"* ]] ||
    fehler "Meldung an Kasse B: \"$TEXT\""
warten_auf "SELECT count(*), sum(Verkauft) FROM Artikel WHERE ArtikelNummer = 2" "1|1 "
warten_auf "SELECT Kasse FROM Verkaeufe WHERE ' ' || Artikel || ' ' LIKE '% 2 %' ORDER BY 1" \
    "Kasse A "
warten_auf "SELECT Name, VerkaufOffen FROM Kassen ORDER BY 1" "Kasse A|0 Kasse B|0 "

# 5. While B has a sale open, A cannot end the bazaar; once B took the
# article out again, A's settlement is shown, B sells it meanwhile and the
# end is refused; ended again, it counts B's sale, and B has no bazaar any
# more.
kasse B
scannen 000003
warten_auf "SELECT VerkaufOffen FROM Kassen WHERE Name = 'Kasse B'" "1 "
kasse A
taste F5
fenster A "Administrator Login" >/dev/null || exit 1
tippen 135790; taste Return
TEXT=$(meldung A Fehler kasse_a_abgewiesen) || exit 1
[[ "$TEXT" == *"solange an Kasse B ein Verkauf offen ist"* ]] ||
    fehler "Meldung an Kasse A: \"$TEXT\""
warten_auf "SELECT BoerseActive FROM BoersenInfo" "1 "
kasse B
taste Delete
warten_auf "SELECT VerkaufOffen FROM Kassen WHERE Name = 'Kasse B'" "0 "
# beenden: A ends the bazaar from the settlement dialog on.
beenden() {
    kasse A
    taste F5
    fenster A "Administrator Login" >/dev/null || exit 1
    tippen 135790; taste Return
    fenster A "Börsenabschluss" >/dev/null || exit 1
    [ -n "${1:-}" ] && "$1"
    fenster A "Börsenabschluss" >/dev/null || exit 1
    taste Return                # Börse abschliessen
    fenster A "Bestätigung" >/dev/null || exit 1
    taste alt+j                 # really end: Ja (Enter would say Nein)
    sleep 0.5
    fenster A "Bestätigung" >/dev/null || exit 1
    taste alt+n                 # print: Nein
}
# While A's settlement dialog shows the figures, B sells article 3: the end
# written afterwards would settle without it, and is refused.
b_verkauft() {
    kasse B
    scannen 000003
    taste space
    warten_auf "SELECT Artikel FROM Verkaeufe WHERE Kasse = 'Kasse B' ORDER BY Zeit DESC LIMIT 1" "3 "
    warten_auf "SELECT VerkaufOffen FROM Kassen WHERE Name = 'Kasse B'" "0 "
}
beenden b_verkauft
TEXT=$(meldung A Fehler kasse_a_abrechnung_veraltet) || exit 1
[[ "$TEXT" == *"Seit der Abrechnung wurden weitere Verkäufe abgeschlossen"* ]] ||
    fehler "Meldung an Kasse A: \"$TEXT\""
warten_auf "SELECT BoerseActive FROM BoersenInfo" "1 "
beenden
warten_auf "SELECT BoerseActive FROM BoersenInfo" "0 "
sleep 1.5                   # the news reaches B within about a second
kasse B
bild kasse_b
taste 0                     # a scanner's other keys would close the message at once
TEXT=$(meldung B Fehler) || exit 1
[ "$TEXT" = "Es wurde keine Börse gestartet!" ] || fehler "Meldung an Kasse B: \"$TEXT\""
warten_auf "SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1 ORDER BY 1" "1 2 3 "
kasse A
bild kasse_a

for k in A B; do
    grep -v "XDG_RUNTIME_DIR\|propagateSizeHints" "$ARBEIT/$k.log" | grep . &&
        echo "(Ausgaben von Kasse $k oben)"
done
echo "OK: an B verkauft, was A erfasst hat; ein Etikett an zwei Kassen einmal verkauft; Börsenende an A erreicht B"
exit 0

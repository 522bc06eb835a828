# Helpers of the program tests (tst_*.sh), sourced by them: the real vek on
# an X server, driven with xdotool. The sourcing script sets BILDER (where
# pictures go, may be empty) and, for fenster_von with a till, the array PID.

fehler() { echo "FEHLER: $*" >&2; exit 1; }
# Something the test needs is missing: skipped (exit 77), except in CI.
uebersprungen() {
    if [ "${CI:-}" = "true" ]; then fehler "$* (in CI muss das gehen)"; fi
    echo "ÜBERSPRUNGEN: $*"; exit 77
}

# fenster_von <pid or empty> <title>: waits for that program's window with
# exactly this title, raises it and gives it the keyboard focus; prints its
# id. (Called as X=$(fenster_von ...), it fails only its subshell: add
# "|| exit 1".)
fenster_von() {
    local pid=$1 titel=$2 id=
    # Searched again and again rather than with --sync: a window closing
    # while xdotool walks the tree makes that search give up (BadWindow).
    for _ in $(seq 75); do
        id=$(xdotool search --all --onlyvisible ${pid:+--pid "$pid"} --name "^$titel\$" \
            2>/dev/null | tail -n 1)
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || fehler "Fenster \"$titel\" erscheint nicht"
    xdotool windowraise "$id"
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3
    echo "$id"
}

# One key at a time: access keys click a moment later, and the next key must
# find the field they enabled.
taste() { for t in "$@"; do xdotool key "$t"; sleep 0.3; done; }
tippen() { xdotool type --delay 40 "$1"; sleep 0.2; }
# A scanner: six digits within about 50 ms, then Enter.
scannen() { xdotool type --delay 8 "$1"; xdotool key Return; sleep 0.8; }
bild() { [ -n "$BILDER" ] && mkdir -p "$BILDER" && import -window root "$BILDER/$1.png"; }

# meldungstext <window id> [picture]: the text of that message box (selected
# and copied with a click into its text, Ctrl+A and Ctrl+C), which is then
# closed with Enter.
meldungstext() {
    local id=$1 x y leer text="" versuch
    [ -n "${2:-}" ] && bild "$2"
    read -r x y < <(xdotool getwindowgeometry --shell "$id" | awk -F= '/^X=|^Y=/{printf "%s ", $2}')
    # A loaded machine may take the copy later than the pause: again, longer.
    for versuch in 1 2 3; do
        # An empty clipboard first, held until the program takes it over.
        xclip -quiet -selection clipboard </dev/null >/dev/null 2>&1 &
        leer=$!
        sleep 0.2
        xdotool mousemove $((x + 90)) $((y + 20)) click 1 key ctrl+a ctrl+c
        sleep "0.$((3 * versuch))"
        text=$(xclip -o -selection clipboard) || text=""
        kill "$leer" 2>/dev/null
        [ -n "$text" ] && break
    done
    printf '%s\n' "$text"
    xdotool windowfocus "$id"; taste Return
}

# testdatenbank <prefix>: a fresh database of the test server (named by
# VEK_TESTSERVER, scripts/postgres.sh) from its template, as $DB on $HOST
# $PORT for $BENUTZER; skipped when the server is not there.
testdatenbank() {
    command -v psql >/dev/null || uebersprungen "psql fehlt"
    [ -r "${VEK_TESTSERVER:-}" ] || uebersprungen "kein Testdatenbankserver (VEK_TESTSERVER)"
    HOST=$(sed -n 's/^host=//p' "$VEK_TESTSERVER")
    PORT=$(sed -n 's/^port=//p' "$VEK_TESTSERVER")
    BENUTZER=$(sed -n 's/^benutzer=//p' "$VEK_TESTSERVER")
    DB=$1_$$
    psql_ -d postgres -c "CREATE DATABASE $DB TEMPLATE vek_vorlage" ||
        uebersprungen "Testdatenbankserver $HOST:$PORT antwortet nicht"
}
psql_() { psql -h "$HOST" -p "$PORT" -U "$BENUTZER" -X -A -t -q -v ON_ERROR_STOP=1 "$@"; }
sql() { psql_ -d "$DB" -c "$1"; }
# Waits up to 10 s for a query to give the expected answer (rows joined by
# blanks, each followed by one).
warten_auf() {
    local sql=$1 erwartet=$2 ist=
    for _ in $(seq 50); do
        ist=$(sql "$sql" | tr '\n' ' ')
        [ "$ist" = "$erwartet" ] && return 0
        sleep 0.2
    done
    fehler "\"$sql\" ergibt \"$ist\" statt \"$erwartet\""
}

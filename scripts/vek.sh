#!/usr/bin/env bash
# Set-up of VEK on Debian 12: installs what is missing, builds, then starts the
# program (start), runs the whole test suite (test) or the benchmarks (bench).
# Works as root and as a user with sudo rights (also when called through sudo:
# packages are installed as root, the build and the program run as the user).
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="$ROOT/build"

PAKETE=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
        libqt6sql6-psql libpq-dev
        qt6-svg-dev qt6-translations-l10n libzint-dev libsodium-dev libsqlite3-dev sqlite3
        libminizip-dev libxlsxwriter-dev fonts-liberation2)
TESTPAKETE=(xvfb xauth xdotool xclip x11-utils x11-apps libxcb1-dev imagemagick cups cups-client
            cups-bsd printer-driver-cups-pdf zbar-tools poppler-utils e2fsprogs util-linux procps
            postgresql libqt6sql6-psql python3 libreoffice-calc-nogui libx11-dev libxtst-dev)
BENCHPAKETE=(glabels postgresql libqt6sql6-psql xvfb xauth x11-utils libx11-dev libxtst-dev)

als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Called through sudo: build and run as the calling user, so the build tree
# and the data folder belong to that user.
als_benutzer() {
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        sudo -u "$SUDO_USER" -H --preserve-env=DISPLAY,XAUTHORITY,CI,QT_QPA_PLATFORM "$@"
    else
        "$@"
    fi
}

installieren() {
    local fehlend=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            fehlend+=("$p")
    done
    [ ${#fehlend[@]} -eq 0 ] && return 0
    echo "Installiere: ${fehlend[*]}"
    als_root apt-get update
    als_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${fehlend[@]}"
}

# bauen <build type> [targets...]: only the targets named, or everything.
bauen() {
    local typ=$1
    shift
    als_benutzer cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="$typ"
    als_benutzer cmake --build "$BUILD" -j"$(nproc)" ${1:+--target "$@"}
}

# An X server for what shows windows: the one in DISPLAY, else Xvfb on :97.
xserver() {
    if [ -z "${DISPLAY:-}" ]; then
        export DISPLAY=:97
        if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
            Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/tmp/vek-xvfb.log 2>&1 &
            for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
        fi
    fi
}

# The tests that print need a print spooler with a PDF queue as the default
# printer; the tests that drive the real program need an X server.
testumgebung() {
    xserver
    "$ROOT/scripts/drucker.sh" || echo "Hinweis: kein Druckdienst; Drucktests werden übersprungen."
}

case "${1:-}" in
start)
    installieren "${PAKETE[@]}"
    bauen RelWithDebInfo vek
    als_benutzer "$BUILD/src/vek"
    ;;
test)
    installieren "${PAKETE[@]}" "${TESTPAKETE[@]}"
    bauen RelWithDebInfo
    testumgebung
    cd "$BUILD"
    als_benutzer ctest --output-on-failure --timeout 600
    ;;
bench)
    installieren "${PAKETE[@]}" "${BENCHPAKETE[@]}"
    BUILD="$ROOT/build-release"
    bauen Release bench_daten bench_kasse bench_berichte bench_server bench_uebersicht bench_import \
        bench_statistik bench_verkaeufe bench_start
    xserver # bench_start watches the whole program's windows
    for b in "$BUILD"/bench/bench_*; do
        case "$b" in *_boden) continue ;; esac # started by bench_start
        if [ -f "$b" ] && [ -x "$b" ]; then als_benutzer "$b"; fi
    done
    ;;
*)
    echo "Aufruf: $0 start|test|bench" >&2
    exit 2
    ;;
esac

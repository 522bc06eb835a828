#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, in a folder of its own.
#
#   postgres.sh start <folder>     creates and starts the server, writes
#                                  <folder>/verbindung (host, port, socket,
#                                  benutzer) and an empty template database
#                                  vek_vorlage
#   postgres.sh neustart <folder>  stops and starts it again (same port)
#   postgres.sh stop <folder>      stops it at once and removes the folder
#
# The server listens on 127.0.0.1, on the first free port from 55432 upwards
# (so two checkouts can test at once), with its socket in the folder. It
# writes without fsync: the data are thrown away anyway. As root it runs as
# the user postgres, otherwise as the calling user.
set -euo pipefail

ERSTER_PORT=55432
LETZTER_PORT=55531

fehler() {
    echo "postgres.sh: $*" >&2
    exit 1
}

[ $# -eq 2 ] || fehler "Aufruf: $0 start|neustart|stop <Ordner>"
AKTION=$1
ORDNER=$(realpath -m "$2")

PGBIN=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/pg_ctl" ]; then
    fehler "PostgreSQL ist nicht installiert (Paket postgresql fehlt)."
fi

if [ "$(id -u)" -eq 0 ]; then
    BENUTZER=postgres
    als_server() { runuser -u postgres -- "$@"; }
else
    BENUTZER=$(id -un)
    als_server() { "$@"; }
fi

# The server's files: the folder itself, unless the server's user cannot
# reach it (a checkout below /root) or the socket path would be too long for
# a Unix socket; then a folder in /tmp, named in <folder>/serverordner.
serverordner() {
    if [ -f "$ORDNER/serverordner" ]; then cat "$ORDNER/serverordner"; else echo "$ORDNER"; fi
}

server_laeuft() {
    local s
    s=$(serverordner)
    [ -f "$s/data/postmaster.pid" ] && als_server "$PGBIN/pg_ctl" -D "$s/data" status >/dev/null 2>&1
}

stoppen() {
    local s
    s=$(serverordner)
    if [ -d "$s/data" ]; then
        als_server "$PGBIN/pg_ctl" -D "$s/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    [ "$s" = "$ORDNER" ] || rm -rf "$s"
    rm -rf "$ORDNER"
}

port_belegt() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

ordner_anlegen() {
    if ! mkdir -p "$ORDNER" 2>/dev/null || ! chmod 700 "$ORDNER"; then
        fehler "Der Ordner $ORDNER für den Testdatenbankserver lässt sich nicht anlegen."
    fi
    local s=$ORDNER
    if [ ${#s} -gt 80 ] ||
        { [ "$BENUTZER" = postgres ] && ! (chown postgres: "$s" && runuser -u postgres -- test -w "$s"); }; then
        s=$(mktemp -d /tmp/vek-pg.XXXXXX)
        echo "$s" >"$ORDNER/serverordner"
    fi
    [ "$BENUTZER" != postgres ] || chown postgres: "$s"
    echo "$s"
}

# Tries the ports in turn: another server may take a port between the check
# and the start.
server_starten() {
    local s=$1 port
    for port in $(seq "$ERSTER_PORT" "$LETZTER_PORT"); do
        port_belegt "$port" && continue
        rm -f "$s/server.log"
        cat >"$s/data/postgresql.auto.conf" <<EOF
port = $port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$s'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
EOF
        if als_server "$PGBIN/pg_ctl" -D "$s/data" -l "$s/server.log" -w -t 30 start >/dev/null 2>&1; then
            echo "$port"
            return 0
        fi
        grep -q "could not bind\|Address already in use\|bereits verwendet" "$s/server.log" || return 1
    done
    return 1
}

starten() {
    if server_laeuft; then stoppen; fi # left over from an interrupted run
    rm -rf "$ORDNER"
    local s port
    s=$(ordner_anlegen) || exit 1
    if ! als_server "$PGBIN/initdb" -D "$s/data" -U "$BENUTZER" -A trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$s/initdb.log" 2>&1; then
        tail -n 5 "$s/initdb.log" >&2
        fehler "Der Testdatenbankserver konnte nicht eingerichtet werden (initdb, siehe oben)."
    fi
    if ! port=$(server_starten "$s"); then
        tail -n 5 "$s/server.log" >&2 2>/dev/null || true
        fehler "Der Testdatenbankserver startet nicht (Port $ERSTER_PORT-$LETZTER_PORT; Protokoll: $s/server.log)."
    fi
    if ! als_server "$PGBIN/psql" -h "$s" -p "$port" -U "$BENUTZER" -d postgres -v ON_ERROR_STOP=1 -q \
        -c "CREATE DATABASE vek_vorlage IS_TEMPLATE true" >/dev/null; then
        fehler "Die Vorlagendatenbank vek_vorlage konnte nicht angelegt werden."
    fi
    printf 'host=127.0.0.1\nport=%s\nsocket=%s\nbenutzer=%s\n' "$port" "$s" "$BENUTZER" \
        >"$ORDNER/verbindung"
    echo "Testdatenbankserver läuft auf 127.0.0.1:$port ($s)."
}

neustarten() {
    local s
    s=$(serverordner)
    [ -d "$s/data" ] || fehler "In $ORDNER läuft kein Testdatenbankserver."
    als_server "$PGBIN/pg_ctl" -D "$s/data" -l "$s/server.log" -m fast -w -t 30 restart >/dev/null ||
        fehler "Der Testdatenbankserver startet nicht wieder (Protokoll: $s/server.log)."
}

case "$AKTION" in
start) starten ;;
neustart) neustarten ;;
stop) stoppen ;;
*) fehler "Aufruf: $0 start|neustart|stop <Ordner>" ;;
esac

#!/bin/sh
# ohne_funktionen.sh <Qt Test program> <function>...
# Runs the program with all its test functions except the ones named, which
# run as a test of their own. A named function the program does not have is
# an error, so that a renamed one is not run here unnoticed.
programm=$1
shift
alle=$("$programm" -functions) || exit 1
ausser=" $* "
for f in "$@"; do
    case " $(echo $alle | sed 's/()//g') " in
    *" $f "*) ;;
    *)
        echo "$programm hat keine Testfunktion $f" >&2
        exit 1
        ;;
    esac
done
set --
for f in $alle; do
    f=${f%"()"}
    case $ausser in
    *" $f "*) ;;
    *) set -- "$@" "$f" ;;
    esac
done
[ $# -gt 0 ] || {
    echo "$programm hat keine weiteren Testfunktionen" >&2
    exit 1
}
exec "$programm" "$@"

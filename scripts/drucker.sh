#!/usr/bin/env bash
# Starts the CUPS print spooler when it is not running and makes a cups-pdf
# queue the default printer (used by the tests that print for real).
set -u
QUEUE=VEK_PDF
als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
command -v cupsd >/dev/null 2>&1 || exit 1
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    als_root cupsd || exit 1
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF*.ppd 2>/dev/null | head -n 1)
    als_root lpadmin -p "$QUEUE" -v cups-pdf:/ ${ppd:+-P "$ppd"} -E || exit 1
fi
als_root lpadmin -d "$QUEUE" >/dev/null 2>&1 || true
lpoptions -d "$QUEUE" >/dev/null 2>&1 || true
lpstat -r | grep -q "is running"

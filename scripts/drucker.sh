#!/usr/bin/env bash
# Starts the CUPS print spooler when it is not running and makes a cups-pdf
# queue (VEK_PDF) the default printer; the PDFs it prints land in
# /var/spool/cups-pdf/<user>/. Two more queues serve the tests of a printer
# that does not print: VEK_ANGEHALTEN is kept stopped, VEK_ABWEISEND refuses
# jobs. Each run restores these states.
set -u
QUEUE=VEK_PDF
STOPPED=VEK_ANGEHALTEN
REJECTING=VEK_ABWEISEND
als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
command -v cupsd >/dev/null 2>&1 || exit 1
conf=/etc/cups/cups-pdf.conf
if [ -f "$conf" ]; then
    als_root sed -i -e 's|^#\?Out .*|Out /var/spool/cups-pdf/${USER}|' \
        -e 's|^#\?UserUMask .*|UserUMask 0022|' "$conf"
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    als_root cupsd || exit 1
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF*.ppd 2>/dev/null | head -n 1)
if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    als_root lpadmin -p "$QUEUE" -v cups-pdf:/ ${ppd:+-P "$ppd"} -E || exit 1
fi
for q in "$STOPPED" "$REJECTING"; do
    lpstat -p "$q" >/dev/null 2>&1 || als_root lpadmin -p "$q" -v cups-pdf:/ ${ppd:+-P "$ppd"} -E
done
als_root cupsenable "$QUEUE" "$REJECTING" && als_root cupsaccept "$QUEUE" "$STOPPED"
als_root cupsdisable "$STOPPED" && als_root cupsreject "$REJECTING"
als_root lpadmin -d "$QUEUE" >/dev/null 2>&1 || true
lpoptions -d "$QUEUE" >/dev/null 2>&1 || true
lpstat -r | grep -q "is running"

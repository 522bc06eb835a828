#!/usr/bin/env python3
"""verschluesseln.py <workbook.xlsx> <target.xlsx> <password>

Saves an .xlsx workbook with a password as Excel does: ECMA-376 standard
encryption (AES-128, SHA-1), the streams EncryptionInfo and EncryptedPackage
in an OLE compound file. LibreOffice 7.4 headless fails to store an
encrypted .xlsx, so the fixture is made here. Needs python3-cryptography.
"""
import hashlib
import os
import struct
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def schluessel(passwort, salz):
    h = hashlib.sha1(salz + passwort.encode('utf-16-le')).digest()
    for i in range(50000):
        h = hashlib.sha1(struct.pack('<I', i) + h).digest()
    h = hashlib.sha1(h + struct.pack('<I', 0)).digest()
    x1 = hashlib.sha1(bytes(b ^ 0x36 for b in h.ljust(64, b'\0'))).digest()
    x2 = hashlib.sha1(bytes(b ^ 0x5C for b in h.ljust(64, b'\0'))).digest()
    return (x1 + x2)[:16]


def aes(key, daten):
    daten = daten + b'\0' * (-len(daten) % 16)
    e = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return e.update(daten) + e.finalize()


def verschluesselt(paket, passwort):
    salz = os.urandom(16)
    key = schluessel(passwort, salz)
    pruef = os.urandom(16)
    csp = 'Microsoft Enhanced RSA and AES Cryptographic Provider\0'.encode('utf-16-le')
    kopf = struct.pack('<8I', 0x24, 0, 0x660E, 0x8004, 128, 0x18, 0, 0) + csp
    info = (struct.pack('<HHI', 4, 2, 0x24) + struct.pack('<I', len(kopf)) + kopf +
            struct.pack('<I', 16) + salz + aes(key, pruef) + struct.pack('<I', 20) +
            aes(key, hashlib.sha1(pruef).digest()))
    return info, struct.pack('<Q', len(paket)) + aes(key, paket)


ENDE, FREI, FAT, KETTE = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFE


def eintrag(name, typ, farbe, links, rechts, kind, start, groesse):
    n = (name + '\0').encode('utf-16-le')
    return (n.ljust(64, b'\0') + struct.pack('<HBB3I', len(n), typ, farbe, links, rechts, kind) +
            b'\0' * 36 + struct.pack('<IQ', start, groesse))


def ole(stroeme):
    """A compound file of 512-byte sectors; streams under 4096 bytes in the
    mini stream of the root entry, as the format demands."""
    sektoren, fat = [], []

    def kette(daten):
        start = len(sektoren)
        teile = [daten[i:i + 512].ljust(512, b'\0') for i in range(0, len(daten), 512)] or []
        for k, t in enumerate(teile):
            sektoren.append(t)
            fat.append(start + k + 1 if k + 1 < len(teile) else ENDE)
        return start if teile else ENDE

    mini, minifat, eintraege = b'', [], []
    for name, daten in stroeme:
        if len(daten) < 4096:
            start = len(mini) // 64
            anzahl = (len(daten) + 63) // 64
            minifat += [start + k + 1 if k + 1 < anzahl else ENDE for k in range(anzahl)]
            mini += daten.ljust(anzahl * 64, b'\0')
            eintraege.append((name, start, len(daten)))
        else:
            eintraege.append((name, kette(daten), len(daten)))
    mini_start = kette(mini)
    minifat_start = kette(b''.join(struct.pack('<I', x) for x in minifat).ljust(512, b'\xff'))
    # Directory: root, then the streams as a right-leaning chain (names
    # ordered by length, then case-insensitively, as the format compares).
    geordnet = sorted(range(len(eintraege)),
                      key=lambda i: (len(eintraege[i][0]), eintraege[i][0].upper()))
    rechts = {geordnet[k]: geordnet[k + 1] + 1 for k in range(len(geordnet) - 1)}
    verz = eintrag('Root Entry', 5, 1, FREI, FREI, geordnet[0] + 1, mini_start, len(mini))
    for i, (name, start, groesse) in enumerate(eintraege):
        verz += eintrag(name, 2, 1, FREI, rechts.get(i, FREI), FREI, start, groesse)
    while len(verz) % 512:
        verz += eintrag('', 0, 0, FREI, FREI, FREI, 0, 0)
    verz_start = kette(verz)
    fat_sektor = len(sektoren)
    fat.append(FAT)
    sektoren.append(b''.join(struct.pack('<I', x) for x in fat).ljust(512, b'\xff'))
    assert len(fat) <= 128
    kopf = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 +
            struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6 +
            struct.pack('<IIIIIIIII', 0, 1, verz_start, 0, 4096, minifat_start, 1, ENDE, 0) +
            struct.pack('<I', fat_sektor) + b'\xff' * (109 * 4 - 4))
    return kopf + b''.join(sektoren)


if __name__ == '__main__':
    quelle, ziel, passwort = sys.argv[1:]
    info, paket = verschluesselt(open(quelle, 'rb').read(), passwort)
    open(ziel, 'wb').write(ole([('EncryptionInfo', info), ('EncryptedPackage', paket)]))

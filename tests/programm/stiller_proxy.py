#!/usr/bin/env python3
"""A TCP forwarder between a till and the database server, for the tests of
a network that goes silent. It forwards both ways until told otherwise:

- SIGSTOP / SIGCONT (sent by the test): the whole process stops; every
  socket stays open, nothing is closed or reset: the link goes silent.
- SIGUSR1: each connection forwards its next COMMIT to the server and from
  then on drops the server's answers: the sale is stored, but the till
  never hears so.
- SIGUSR2: connections made from now on forward everything again.

Usage: stiller_proxy.py <server host> <server port>
Listens on a free port of 127.0.0.1 and prints "bereit <port>".
"""
import signal
import socket
import sys
import threading

scharf = threading.Event()  # SIGUSR1 given: drop answers after the next COMMIT


def schliessen(*sockets):
    for s in sockets:
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def verbinden(kasse, server):
    verwerfen = threading.Event()  # this connection drops the server's answers

    def anfragen():
        try:
            while daten := kasse.recv(65536):
                # Set before the COMMIT leaves: its answer comes back at once.
                if scharf.is_set() and b"COMMIT" in daten:
                    verwerfen.set()
                server.sendall(daten)
        except OSError:
            pass
        schliessen(kasse, server)

    def antworten():
        try:
            while daten := server.recv(65536):
                if not verwerfen.is_set():
                    kasse.sendall(daten)
        except OSError:
            pass
        schliessen(kasse, server)

    threading.Thread(target=anfragen, daemon=True).start()
    threading.Thread(target=antworten, daemon=True).start()


def main():
    ziel = (sys.argv[1], int(sys.argv[2]))
    signal.signal(signal.SIGUSR1, lambda *_: scharf.set())
    signal.signal(signal.SIGUSR2, lambda *_: scharf.clear())
    lauscher = socket.socket()
    lauscher.bind(("127.0.0.1", 0))
    lauscher.listen(64)
    print("bereit", lauscher.getsockname()[1], flush=True)
    while True:
        kasse, _ = lauscher.accept()
        try:
            server = socket.create_connection(ziel)
        except OSError:
            kasse.close()
            continue
        verbinden(kasse, server)


if __name__ == "__main__":
    main()

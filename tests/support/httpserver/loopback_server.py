#!/usr/bin/env python3
"""HTTP and HTTPS test server on 127.0.0.1, ephemeral ports.

Usage: loopback_server.py WORKDIR. Makes a self-signed certificate in WORKDIR, records every
request in WORKDIR/requests.log and prints "PORTS <http> <https>" once it listens.

Paths: /status/N (status N, body "status N"), /echo (the request body back), /headers (duplicate
and mixed-case headers), /empty, /hold (nothing at all until the client leaves), /stall (headers,
then nothing), /short (promises 100 bytes, sends 10), /huge/N (N bytes), /endless (chunks until the client
leaves), /redirect/N (N hops, then "done"), /goto?url (one redirect to url), /body/...?b=TEXT
(TEXT as the body), /file/...?f=PATH (the file at PATH, 404 when there is none), /scheme ("https"
or "http": how the request came); the rest of
their paths is free, so an address can end as a test needs.
"""
import http.server
import os
import ssl
import subprocess
import sys
import threading
import urllib.parse

WORKDIR = sys.argv[1]
LOG = os.path.join(WORKDIR, "requests.log")
log_lock = threading.Lock()


def record(method, target, headers, body):
    parts = [method.encode(), target.encode(), headers.encode("latin-1"), body]
    with log_lock, open(LOG, "ab") as out:
        out.write(("REQ %d %d %d %d\n" % tuple(len(p) for p in parts)).encode())
        for p in parts:
            out.write(p)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _handle(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        record(self.command, self.path, str(self.headers), body)
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        name = parts[0]
        arg = parts[1] if len(parts) > 1 else ""
        if name == "status":
            self._reply(int(arg), ("status " + arg).encode())
        elif name == "echo":
            self._reply(200, body)
        elif name == "headers":
            self._reply(200, b"h", [("X-Dup", "first"), ("X-Dup", "second"), ("X-Case", "Value")])
        elif name == "empty":
            self._reply(200)
        elif name == "hold":
            self.rfile.read(1)  # no answer: the client leaves first
            self.close_connection = True
        elif name == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.flush()
            self.rfile.read(1)  # until the client leaves
            self.close_connection = True
        elif name == "short":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif name == "huge":
            self._reply(200, b"x" * int(arg))
        elif name == "endless":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"%x\r\n%s\r\n" % (65536, b"y" * 65536)
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                self.close_connection = True
        elif name == "redirect":
            hops = int(arg)
            if hops > 0:
                self._reply(302, b"", [("Location", "/redirect/%d" % (hops - 1))])
            else:
                self._reply(200, b"done")
        elif name == "goto":
            self._reply(302, b"", [("Location", urllib.parse.unquote(url.query))])
        elif name == "scheme":
            self._reply(200, b"https" if isinstance(self.connection, ssl.SSLSocket) else b"http")
        elif name == "body":
            self._reply(200, urllib.parse.parse_qs(url.query).get("b", [""])[0].encode())
        elif name == "file":
            try:
                with open(urllib.parse.parse_qs(url.query).get("f", [""])[0], "rb") as source:
                    self._reply(200, source.read())
            except OSError:
                self._reply(404, b"not found")
        else:
            self._reply(404, b"not found")

    do_GET = _handle
    do_POST = _handle


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128  # many parallel clients connect at once

    def handle_error(self, request, client_address):
        pass  # clients that leave early are part of the tests


def main():
    cert = os.path.join(WORKDIR, "cert.pem")
    key = os.path.join(WORKDIR, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=loopback.test",
                    "-addext", "subjectAltName=DNS:loopback.test,DNS:localhost,IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %d %d" % (plain.server_address[1], secure.server_address[1]), flush=True)
    sys.stdin.read()  # until the test closes the pipe


main()

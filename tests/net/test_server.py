#!/usr/bin/env python3
"""A small HTTP(S) server for the network tests.

--routes is a JSON object: path -> {"status": 200, "body": "...", "bytes": N, "delay": S,
"location": "/other"}. "bytes" sends N bytes of "x" instead of "body"; "delay" waits before the
reply; "location" adds that header, for redirects. A path that is
not listed gets 404 with an empty body. Every POST body is appended as one line to --record.
The chosen port is written to --port-file once the server listens.
"""
import argparse
import json
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--routes", default="{}")
    ap.add_argument("--record")
    ap.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = ap.parse_args()
    routes = json.loads(args.routes)
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def reply(self):
            route = routes.get(self.path, {"status": 404, "body": ""})
            if route.get("delay"):
                time.sleep(route["delay"])
            if "bytes" in route:
                body = b"x" * route["bytes"]
            else:
                body = route.get("body", "").encode()
            self.send_response(route.get("status", 200))
            self.send_header("Content-Type", route.get("contentType", "application/json"))
            self.send_header("Content-Length", str(len(body)))
            if "location" in route:
                self.send_header("Location", route["location"])
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def do_GET(self):
            self.reply()

        def do_POST(self):
            n = int(self.headers.get("Content-Length", "0"))
            data = self.rfile.read(n).decode()
            if args.record:
                with lock, open(args.record, "a") as f:
                    f.write(json.dumps({"path": self.path, "body": data}) + "\n")
            self.reply()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    import os
    os.replace(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Loopback stream server for the player's tests, benchmark and demo.

Serves every catalogue address, directly (Host header) or as an HTTP proxy
(absolute request URI), so a client with http_proxy pointing here reaches the
catalogue's exact addresses. `.ram` addresses answer with a metafile naming the
`.rm` file beside it; `.rm` files are made on first use by ffmpeg, with a tone
of its own for each entry (300 Hz + 15 Hz per list position), odd list
positions in AC-3 and even ones in RealAudio 14.4.

Fault modes live under /fault/ on any served host (see FAULTS below).

On start it prints "PORT <n>" and "REFUSED <n>" (a port that refuses every
connection) on stdout, then one line per event: "REQUEST <conn> <path>",
"DONE <conn> <bytes>", "DISCONNECT <conn>".
"""

import argparse
import http.server
import os
import random
import select
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

METAFILE_TYPE = "audio/x-pn-realaudio"
MEDIA_TYPE = "application/vnd.rn-realmedia"
METAFILE_LIMIT_FOR_OVERSIZE = 2 * 1024 * 1024
HOLD_SECONDS = 120  # longest a hanging or stalled reply keeps its connection

FAULTS = """
/fault/404/<n>.rm            404 Not Found
/fault/500/<n>.rm            500 Internal Server Error
/fault/hang/<n>.rm           reads the request, never answers
/fault/stall/<n>.rm?after=B  sends B bytes of entry n's stream, then nothing
/fault/paced/<n>.rm          entry n's stream at its own bitrate
/fault/truncated/<n>.rm      a complete reply holding only the first 100 bytes
/fault/random/<n>.rm         random bytes
/fault/garbage/<n>.rm        valid headers, then random bytes
/fault/lpcj/<n>.rm           entry n's tone in 14.4 with the codec tag ffmpeg writes
/fault/typed/<n>             entry n's metafile, typed but without the .ram suffix
/fault/redirect/<k>/<n>.ram  k redirects, the last to entry n's catalogue address
/fault/playlist/<a>,<b>.ram  a metafile listing entries a and b in order
/fault/badschemes.ram        a metafile of refused schemes only
/fault/pnm.ram               a metafile with a pnm:// address on the refusing port
/fault/oversized.ram         a metafile far over any sane size
Any stream path takes ?seconds=S for a shorter or longer tone.
"""


def emit(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


class Catalogue:
    def __init__(self, path):
        self.entries = {}  # list position -> (url, title)
        self.by_address = {}  # (host, path) -> (position, is_metafile)
        self.hosts = set()
        with open(path, encoding="utf-8") as f:
            for line in f:
                position, url, title = line.rstrip("\n").split("\t")
                position = int(position)
                parts = urllib.parse.urlsplit(url)
                self.entries[position] = (url, title)
                self.hosts.add(parts.hostname)
                is_metafile = parts.path.endswith(".ram")
                self.by_address[(parts.hostname, parts.path)] = (position, is_metafile)
                if is_metafile:
                    self.by_address[(parts.hostname, parts.path[:-4] + ".rm")] = (position, False)

    @staticmethod
    def tone(position):
        return 300 + 15 * (position - 1)

    @staticmethod
    def codec(position):
        return "ac3" if position % 2 else "real_144"


def fix_real_144(data, keep_tag):
    """ffmpeg writes every 14.4 packet with timestamp 0 and no duration; each
    packet holds one 20 ms frame, so number them, and name the codec as
    GStreamer's demuxer knows it unless asked to keep ffmpeg's tag."""
    data = bytearray(data)
    start = data.find(b"DATA")
    count = struct.unpack(">I", data[start + 10:start + 14])[0]
    offset = start + 18
    for index in range(count):
        length = struct.unpack(">H", data[offset + 2:offset + 4])[0]
        struct.pack_into(">I", data, offset + 6, index * 20)
        offset += length
    duration = count * 20
    prop = data.find(b"PROP")
    struct.pack_into(">I", data, prop + 10 + 20, duration)
    mdpr = data.find(b"MDPR")
    struct.pack_into(">I", data, mdpr + 10 + 26, duration)
    if not keep_tag:
        data = data.replace(b"\x04lpcJ", b"\x0414_4", 1)
    return bytes(data)


class MediaStore:
    def __init__(self, directory, catalogue, default_seconds):
        self.directory = directory
        self.catalogue = catalogue
        self.default_seconds = default_seconds
        self.locks = {}
        self.guard = threading.Lock()
        os.makedirs(directory, exist_ok=True)

    def get(self, position, seconds=None, codec=None, keep_tag=False):
        seconds = seconds or self.default_seconds
        codec = codec or self.catalogue.codec(position)
        name = "%02d-%s-%gs%s.rm" % (position, codec, seconds, "-lpcJ" if keep_tag else "")
        path = os.path.join(self.directory, name)
        with self.guard:
            lock = self.locks.setdefault(name, threading.Lock())
        with lock:
            if not os.path.exists(path):
                self._make(path, position, seconds, codec, keep_tag)
        with open(path, "rb") as f:
            return f.read()

    def _make(self, path, position, seconds, codec, keep_tag):
        rate = 48000 if codec == "ac3" else 8000
        title = self.catalogue.entries[position][1]
        command = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                   "-f", "lavfi", "-i",
                   "sine=frequency=%d:sample_rate=%d:duration=%g,volume=3" % (self.catalogue.tone(position), rate, seconds),
                   "-ac", "1", "-c:a", codec]
        if codec == "ac3":
            command += ["-b:a", "64k"]
        handle, temporary = tempfile.mkstemp(dir=self.directory, suffix=".part")
        os.close(handle)
        try:
            # To a file, not a pipe: the muxer fills in its headers' counts
            # and sizes only when it can seek back.
            command += ["-metadata", "title=" + title, "-f", "rm", "-y", temporary]
            subprocess.run(command, check=True)
            with open(temporary, "rb") as f:
                data = f.read()
            if codec == "real_144":
                data = fix_real_144(data, keep_tag)
            with open(temporary, "wb") as f:
                f.write(data)
            os.replace(temporary, path)  # servers sharing the folder see whole files only
        finally:
            if os.path.exists(temporary):
                os.unlink(temporary)


def header_length(media):
    """Bytes up to the first packet of the DATA chunk."""
    return media.find(b"DATA") + 18


def bytes_per_second(media):
    """The rate at which the stream plays: its length over its duration."""
    duration_ms = struct.unpack(">I", media[media.find(b"PROP") + 30:][:4])[0]
    return len(media) * 1000.0 / duration_ms


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "NavorethFixture/1.0"
    connections = 0
    counter_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        with Handler.counter_lock:
            Handler.connections += 1
            self.connection_id = Handler.connections

    def finish(self):
        try:
            super().finish()
        finally:
            emit("DISCONNECT %d" % self.connection_id)

    # -- request routing ---------------------------------------------------

    def do_GET(self):
        target = urllib.parse.urlsplit(self.path)
        if target.scheme:  # proxy form
            host, authority = target.hostname, target.netloc
        else:
            authority = self.headers.get("Host") or ""
            host = authority.split(":")[0]
        path = target.path
        query = urllib.parse.parse_qs(target.query)
        emit("REQUEST %d %s" % (self.connection_id, path))
        served = self.server.catalogue.hosts | {"127.0.0.1", "localhost"}
        if host not in served:
            return self.reply_status(502, "Bad Gateway")
        seconds = float(query["seconds"][0]) if "seconds" in query else None
        if path.startswith("/fault/"):
            return self.fault(authority, path[len("/fault/"):], query, seconds)
        found = self.server.catalogue.by_address.get((host, path))
        if not found:
            return self.reply_status(404, "Not Found")
        position, is_metafile = found
        if is_metafile:
            return self.reply_metafile(self.metafile_for(host, path[:-4] + ".rm"))
        return self.reply_media(self.server.media.get(position, seconds))

    def fault(self, authority, rest, query, seconds):
        """`authority` is the host (and port) the client asked for, so that
        addresses made here lead back the same way."""
        parts = rest.split("/")
        mode = parts[0]
        media = self.server.media

        def position_of(name):
            return int(name.split(".")[0])

        if mode in ("404", "500"):
            return self.reply_status(int(mode), "Not Found" if mode == "404" else "Internal Server Error")
        if mode == "hang":
            return self.hold()
        if mode == "badschemes.ram":
            return self.reply_metafile("file:///etc/passwd\nftp://127.0.0.1/x.rm\njavascript:alert(1)\n"
                                       "smb://127.0.0.1/share/x.rm\n")
        if mode == "pnm.ram":
            return self.reply_metafile("pnm://127.0.0.1:%d/stream/1.rm?title=one&end=10\n" % self.server.refused_port)
        if mode == "oversized.ram":
            line = b"http://127.0.0.1/fault/404/1.rm\n"
            return self.reply_bytes(line * (METAFILE_LIMIT_FOR_OVERSIZE // len(line)), METAFILE_TYPE)
        if mode == "redirect":
            hops, name = int(parts[1]), parts[2]
            if hops > 0:
                location = "http://%s/fault/redirect/%d/%s" % (authority, hops - 1, name)
            else:
                # The last hop leads to the catalogue's own address, on another host.
                location = self.server.catalogue.entries[position_of(name)][0]
            return self.reply_redirect(location)
        if mode == "playlist":
            positions = [int(p) for p in parts[1][:-4].split(",")]
            suffix = "?seconds=%g" % seconds if seconds else ""
            lines = ["http://%s/fault/stream/%d.rm%s" % (authority, p, suffix) for p in positions]
            return self.reply_metafile("\n".join(lines) + "\n")
        if mode == "typed":
            position = position_of(parts[1])
            entry_host, entry_path = self.catalogue_path(position)
            return self.reply_metafile(self.metafile_for(entry_host, entry_path[:-4] + ".rm"))
        position = position_of(parts[1])
        if mode == "stream":
            return self.reply_media(media.get(position, seconds))
        if mode == "lpcj":
            return self.reply_media(media.get(position, seconds, codec="real_144", keep_tag=True))
        data = media.get(position, seconds)
        if mode == "paced":
            return self.reply_media(data, bytes_per_second=bytes_per_second(data))
        if mode == "stall":
            after = int(query.get("after", [header_length(data) + 2000])[0])
            return self.reply_media(data, stall_after=after)
        if mode == "truncated":
            return self.reply_bytes(data[:100], MEDIA_TYPE)
        rng = random.Random(position)
        if mode == "random":
            return self.reply_bytes(bytes(rng.getrandbits(8) for _ in range(20000)), MEDIA_TYPE)
        if mode == "garbage":
            head = data[:header_length(data)]
            return self.reply_bytes(head + bytes(rng.getrandbits(8) for _ in range(len(data) - len(head))),
                                    MEDIA_TYPE)
        return self.reply_status(404, "Not Found")

    def catalogue_path(self, position):
        parts = urllib.parse.urlsplit(self.server.catalogue.entries[position][0])
        return parts.hostname, parts.path

    @staticmethod
    def metafile_for(host, media_path):
        # Comments, blank lines and a stop marker, as metafiles in the wild carry.
        return "# stream list\n\nhttp://%s%s\n--stop--\nhttp://%s/fault/404/1.rm\n" % (host, media_path, host)

    # -- replies ------------------------------------------------------------

    def reply_status(self, code, reason):
        body = ("%d %s\n" % (code, reason)).encode()
        self.send_response(code, reason)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        emit("DONE %d %d" % (self.connection_id, len(body)))

    def reply_redirect(self, location):
        self.send_response(302, "Found")
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()
        emit("DONE %d 0" % self.connection_id)

    def reply_metafile(self, text):
        self.reply_bytes(text.encode("utf-8"), METAFILE_TYPE)

    def reply_bytes(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.send_body(body)

    def reply_media(self, data, bytes_per_second=None, stall_after=None):
        start, end = 0, len(data)
        requested = self.headers.get("Range", "")
        if requested.startswith("bytes="):
            first, _, last = requested[len("bytes="):].partition("-")
            start = int(first or 0)
            end = min(end, int(last) + 1) if last else end
        if start >= len(data):
            return self.reply_status(416, "Range Not Satisfiable")
        self.send_response(206 if requested else 200)
        self.send_header("Content-Type", MEDIA_TYPE)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(end - start))
        if requested:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end - 1, len(data)))
        self.end_headers()
        body = data[start:end]
        if stall_after is not None:
            self.send_body(body[:stall_after])
            return self.hold()
        self.send_body(body, bytes_per_second)

    def send_body(self, body, bytes_per_second=None):
        sent = 0
        try:
            if bytes_per_second is None:
                self.wfile.write(body)
                sent = len(body)
            else:
                step = max(1, int(bytes_per_second / 20))  # every 50 ms
                began = time.monotonic()
                while sent < len(body):
                    self.wfile.write(body[sent:sent + step])
                    self.wfile.flush()
                    sent += len(body[sent:sent + step])
                    delay = began + sent / bytes_per_second - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
        emit("DONE %d %d" % (self.connection_id, sent))

    def hold(self):
        """Keeps the connection open, answering nothing, until the client
        leaves or the hold time is up."""
        try:
            self.wfile.flush()
            deadline = time.monotonic() + HOLD_SECONDS
            while time.monotonic() < deadline:
                readable, _, _ = select.select([self.connection], [], [], 0.2)
                if readable and not self.connection.recv(4096):
                    break
        except OSError:
            pass
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def handle_error(self, request, client_address):
        # Players drop connections whenever they stop: not worth a traceback.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__ + FAULTS,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--catalogue", required=True, help="catalogue listing (position, address, title)")
    parser.add_argument("--media", required=True, help="folder for the generated streams (shared, cached)")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free port)")
    parser.add_argument("--port-file", help="also write the port number into this file")
    parser.add_argument("--seconds", type=float, default=30, help="length of each entry's tone")
    parser.add_argument("--prepare", action="store_true", help="make every entry's stream before serving")
    args = parser.parse_args()

    catalogue = Catalogue(args.catalogue)
    server = Server(("127.0.0.1", args.port), Handler)
    server.catalogue = catalogue
    server.media = MediaStore(args.media, catalogue, args.seconds)
    # A bound socket that never listens: connections to it are refused, and
    # no other program can take the port while the server runs.
    refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refusing.bind(("127.0.0.1", 0))
    server.refused_port = refusing.getsockname()[1]
    if args.prepare:
        for position in catalogue.entries:
            server.media.get(position)
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".part", "w") as f:
            f.write("%d\n" % port)
        os.replace(args.port_file + ".part", args.port_file)
    emit("PORT %d" % port)
    emit("REFUSED %d" % server.refused_port)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

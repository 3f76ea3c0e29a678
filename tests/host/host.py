#!/usr/bin/python3
"""Test host for Beamora Display: the laser program's side of the WebSocket connection.

A WebSocket server on 127.0.0.1:25642 (--port; 0 picks a free port) that
- answers ["requestUpdatePreferences"] with ["updatePreferences", PREFERENCES] and
  ["requestOfxFeatures"] with ["ofxFeatures", FEATURES] (--preferences, --features: JSON objects);
- streams binary frame messages (a 4-byte header holding the point count, then per point five
  little-endian float32 x, y, r, g, b; positions 0..1 with y down, colours 0..1) at --rate frames per
  second, from --frames:
      demo         a moving, colourful pattern (the default)
      ilda:PATH    the frames of an ILDA file, over and over
      points:JSON  one frame from a JSON list of [x, y, r, g, b] points, over and over
      none         no frames
- records everything the display sends (--record FILE: one JSON object per line, with the upgrade
  request's path and headers, every text with the number of frames it came in, and closes) and logs
  connections on standard error;
- misbehaves on request, per connection: --text TEXT (send this raw text; repeatable), --garbage
  (malformed texts and random binary messages), --nested-json DEPTH (an array nested DEPTH deep),
  --huge-frame BYTES (one frame message of that size), all sent once before streaming starts;
  --fragment (send every text in several fragments), --flood (frames as fast as possible),
  --close-after-frames N / --close-after-seconds S (close the connection), --quit-after-frames N /
  --quit-after-seconds S (stop the whole server); seconds count from the connection's open.
  --await-requests holds all sending back until both requests have been answered.
- fails the display's connection attempts on request: --silent (accept the TCP connection and never
  answer the upgrade request), --reject STATUS (answer the upgrade request with this HTTP status).
- --demo: demo preferences (fps 60) and features (syphon and ndi off) and the demo pattern, forever;
  what scripts/run starts.

Once it listens it prints "listening on HOST:PORT" on standard output. In-process use:
    host = Host(parse_args(["--port", "0", "--frames", "none"])); host.start()
    ... host.port, host.wait_for("text", count=2), host.records ...
    host.stop()
"""

import argparse
import asyncio
import collections
import colorsys
import http
import json
import math
import os
import random
import struct
import sys
import threading
import time

from websockets.exceptions import ConnectionClosed
from websockets.legacy.server import WebSocketServerProtocol, serve

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ilda  # noqa: E402

DEFAULT_PORT = 25642
DEMO_PREFERENCES = {"fps": 60, "simulationLineWidth": 3, "simulationAfterglow": 4}
DEMO_FEATURES = {"syphon": False, "ndi": False}
REQUEST_PREFERENCES = '["requestUpdatePreferences"]'
REQUEST_FEATURES = '["requestOfxFeatures"]'
POINT = struct.Struct("<5f")


# ---- frames ----

def encode_frame(points):
    """One frame message: the point count as the header, then the points."""
    return struct.pack("<I", len(points)) + b"".join(POINT.pack(*p) for p in points)


def _hue(h, value=1.0):
    return colorsys.hsv_to_rgb(h % 1.0, 1.0, value)


def demo_points(t):
    """A rotating star and a drifting Lissajous curve in cycling colours, joined by blank moves."""
    points = []
    spin = 0.6 * t
    star = [(0.5 + (0.3 if i % 2 == 0 else 0.12) * math.cos(spin + i * math.pi / 5),
             0.5 + (0.3 if i % 2 == 0 else 0.12) * math.sin(spin + i * math.pi / 5)) for i in range(11)]
    points.append(star[0] + (0.0, 0.0, 0.0))
    points += [(x, y) + _hue(0.1 * i + 0.2 * t) for i, (x, y) in enumerate(star)]
    curve = [(0.5 + 0.42 * math.sin(3 * u + t), 0.5 + 0.42 * math.sin(2 * u))
             for u in (2 * math.pi * k / 240 for k in range(241))]
    points.append(curve[0] + (0.0, 0.0, 0.0))
    points += [(x, y) + _hue(k / 240 + 0.1 * t) for k, (x, y) in enumerate(curve)]
    return points


def frame_source(spec):
    """A function from (frame number, seconds since start) to the points of the next frame, or None."""
    if spec == "none":
        return None
    if spec == "demo":
        return lambda n, t: demo_points(t)
    if spec.startswith("ilda:"):
        frames = ilda.read_frames(spec[len("ilda:"):])
        if not frames:
            raise ValueError("no frames in " + spec)
        return lambda n, t: frames[n % len(frames)]
    if spec.startswith("points:"):
        points = [tuple(float(v) for v in p) for p in json.loads(spec[len("points:"):])]
        return lambda n, t: points
    raise ValueError("unknown frame source: " + spec)


def huge_frame(size):
    """A frame message of exactly `size` bytes: demo points repeated, then zero padding."""
    pattern = b"".join(POINT.pack(*p) for p in demo_points(0.0))
    count = max(0, (size - 4) // POINT.size)
    body = (pattern * (count * POINT.size // len(pattern) + 1))[:count * POINT.size]
    message = struct.pack("<I", count) + body
    return (message + bytes(max(0, size - len(message))))[:size]


def garbage_messages(seed=1):
    """Texts outside the message formats, and random binary messages."""
    texts = ["", "not json", "{", "[]", "{}", "42", "null", '"updatePreferences"', "[1, 2]",
             '["updatePreferences"]', '["updatePreferences", 5]', '["updatePreferences", {"fps": "fast"}]',
             '["updatePreferences", {"fps": 1e300}]', '["UpdatePreferences", {"fps": 1}]',
             '["ofxFeatures", [true]]', '["ofxFeatures", {"syphon": "yes", "ndi": 1}]', "\u00e9\u0000\ufffd"]
    rng = random.Random(seed)
    binaries = [bytes(rng.getrandbits(8) for _ in range(n)) for n in (0, 1, 3, 4, 23, 24, 43, 97, 1000)]
    return texts, binaries


# ---- the server ----

class _FrameCountingProtocol(WebSocketServerProtocol):
    """Notes the FIN bit of every data frame received, so that each message's frame count is known."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.fins = collections.deque()

    async def read_data_frame(self, max_size):
        frame = await super().read_data_frame(max_size)
        if frame is not None:
            self.fins.append(frame.fin)
        return frame

    def frames_of_next_message(self):
        count = 0
        while self.fins:
            count += 1
            if self.fins.popleft():
                break
        return count


class Host:
    def __init__(self, options):
        self.options = options
        self.port = None
        self.records = []
        self._changed = threading.Condition()
        self._source = frame_source(options.frames)
        self._connections = 0
        self._thread = None
        self._loop = None
        self._stop = None
        self._ready = threading.Event()

    # -- recording --

    def record(self, event, **fields):
        entry = {"time": time.time(), "event": event, **fields}
        with self._changed:
            self.records.append(entry)
            self._changed.notify_all()
        if self.options.record:
            with open(self.options.record, "a") as f:
                f.write(json.dumps(entry) + "\n")

    def wait_for(self, event, count=1, timeout=10.0):
        """Waits until `count` records of `event` exist; returns them all, or raises TimeoutError."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                found = [r for r in self.records if r["event"] == event]
                if len(found) >= count:
                    return found
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError("waited for %d %r records, have %d" % (count, event, len(found)))
                self._changed.wait(left)

    @staticmethod
    def log(text):
        print("host: " + text, file=sys.stderr, flush=True)

    # -- one connection --

    async def _send_text(self, ws, text):
        if self.options.fragment and len(text) > 1:
            step = max(1, len(text) // 3)
            await ws.send([text[i:i + step] for i in range(0, len(text), step)])
        else:
            await ws.send(text)

    async def _receive(self, ws, answered):
        o = self.options
        async for message in ws:
            frames = ws.frames_of_next_message()
            if isinstance(message, bytes):
                self.record("binary", length=len(message), frames=frames)
                continue
            self.record("text", text=message, frames=frames)
            if message == REQUEST_PREFERENCES:
                await self._send_text(ws, json.dumps(["updatePreferences", o.preferences]))
                answered.add(message)
            elif message == REQUEST_FEATURES:
                await self._send_text(ws, json.dumps(["ofxFeatures", o.features]))
                answered.add(message)

    async def _send(self, ws, answered, opened):
        o = self.options
        while o.await_requests and len(answered) < 2:
            await asyncio.sleep(0.01)
        for text in o.text:
            await self._send_text(ws, text)
        if o.garbage:
            texts, binaries = garbage_messages()
            for text in texts:
                await self._send_text(ws, text)
            for data in binaries:
                await ws.send(data)
        if o.nested_json:
            await ws.send("[" * o.nested_json + "]" * o.nested_json)
        if o.huge_frame is not None:
            await ws.send(huge_frame(o.huge_frame))

        sent = 0
        while self._source is not None:
            for limit, action in ((o.close_after_frames, "close"), (o.quit_after_frames, "quit")):
                if limit is not None and sent >= limit:
                    return action
            await ws.send(encode_frame(self._source(sent, time.monotonic() - opened)))
            sent += 1
            if o.flood:
                await asyncio.sleep(0)
            else:
                await asyncio.sleep(max(0.0, opened + sent / o.rate - time.monotonic()))
        if o.close_after_frames is not None:
            return "close"
        if o.quit_after_frames is not None:
            return "quit"
        await asyncio.Future()  # nothing more to send: wait until cancelled

    async def _timer(self, seconds, action):
        await asyncio.sleep(seconds)
        return action

    async def _serve(self, ws):
        o = self.options
        self._connections += 1
        number = self._connections
        opened = time.monotonic()
        self.log("connection %d from %s:%d, path %s" % ((number,) + ws.remote_address[:2] + (ws.path,)))
        self.record("open", connection=number, path=ws.path, headers=dict(ws.request_headers.raw_items()))
        answered = set()
        tasks = [asyncio.ensure_future(self._receive(ws, answered)),
                 asyncio.ensure_future(self._send(ws, answered, opened))]
        if o.close_after_seconds is not None:
            tasks.append(asyncio.ensure_future(self._timer(o.close_after_seconds, "close")))
        if o.quit_after_seconds is not None:
            tasks.append(asyncio.ensure_future(self._timer(o.quit_after_seconds, "quit")))
        action = None
        try:
            done, _ = await asyncio.wait(tasks, return_when=asyncio.FIRST_COMPLETED)
            for task in done:
                error = None if task.cancelled() else task.exception()
                if error is None and not task.cancelled():
                    action = action or task.result()
                elif error is not None and not isinstance(error, ConnectionClosed):
                    self.log("connection %d failed: %r" % (number, error))
        finally:
            for task in tasks:
                task.cancel()
            await asyncio.gather(*tasks, return_exceptions=True)
        if action == "quit":
            self.log("quitting")
            self._stop.set()
        await ws.close()
        self.log("connection %d closed (code %s)" % (number, ws.close_code))
        self.record("close", connection=number, code=ws.close_code)

    # -- failed attempts --

    async def _stay_silent(self, reader, writer):
        """Takes the TCP connection and never answers; reads until the display gives up."""
        self.log("connection from %s:%d, staying silent" % writer.get_extra_info("peername")[:2])
        await reader.read()
        writer.close()
        self.log("silent connection closed")

    async def _reject(self, path, headers):
        self.log("rejecting the upgrade request for %s with %d" % (path, self.options.reject))
        return http.HTTPStatus(self.options.reject), [], b""

    async def _main(self):
        o = self.options
        self._stop = asyncio.Event()
        if o.silent:
            server = await asyncio.start_server(self._stay_silent, o.bind, o.port)
        else:
            server = await serve(self._serve, o.bind, o.port, create_protocol=_FrameCountingProtocol,
                                 process_request=self._reject if o.reject else None,
                                 compression=None, max_size=None, ping_interval=None)
        async with server:
            self.port = server.sockets[0].getsockname()[1]
            print("listening on %s:%d" % (self.options.bind, self.port), flush=True)
            self._ready.set()
            await self._stop.wait()

    def run(self):
        """Serves until the host quits (--quit-after-...) or stop() is called."""
        self._loop = asyncio.new_event_loop()
        try:
            self._loop.run_until_complete(self._main())
        finally:
            self._ready.set()
            self._loop.close()

    def start(self):
        """Serves on a thread of its own; returns once it listens."""
        self._thread = threading.Thread(target=self.run, daemon=True)
        self._thread.start()
        self._ready.wait()
        if self.port is None:
            raise RuntimeError("the host could not start")
        return self

    def stop(self):
        if self._loop is not None and self._stop is not None and not self._loop.is_closed():
            self._loop.call_soon_threadsafe(self._stop.set)
        if self._thread is not None:
            self._thread.join()


# ---- command line ----

def _json_object(text):
    value = json.loads(text)
    if not isinstance(value, dict):
        raise argparse.ArgumentTypeError("expected a JSON object")
    return value


def build_parser():
    p = argparse.ArgumentParser(description="Test host for Beamora Display.")
    p.add_argument("--bind", default="127.0.0.1", help="address to listen on")
    p.add_argument("--port", type=int, default=DEFAULT_PORT, help="port to listen on; 0 picks a free one")
    p.add_argument("--demo", action="store_true", help="demo payloads and pattern, forever")
    p.add_argument("--preferences", type=_json_object, default=dict(DEMO_PREFERENCES))
    p.add_argument("--features", type=_json_object, default=dict(DEMO_FEATURES))
    p.add_argument("--frames", default="demo", help="demo, ilda:PATH, points:JSON or none")
    p.add_argument("--rate", type=float, default=30.0, help="frames per second")
    p.add_argument("--record", help="append what the display sends to this file, as JSON lines")
    p.add_argument("--await-requests", action="store_true", help="send nothing before both requests are answered")
    p.add_argument("--text", action="append", default=[], help="send this raw text once (repeatable)")
    p.add_argument("--garbage", action="store_true", help="send malformed texts and random binary once")
    p.add_argument("--nested-json", type=int, metavar="DEPTH", help="send an array nested this deep once")
    p.add_argument("--huge-frame", type=int, metavar="BYTES", help="send one frame message of this size")
    p.add_argument("--fragment", action="store_true", help="send every text in several fragments")
    p.add_argument("--flood", action="store_true", help="send frames as fast as possible")
    p.add_argument("--close-after-frames", type=int, metavar="N")
    p.add_argument("--close-after-seconds", type=float, metavar="S")
    p.add_argument("--quit-after-frames", type=int, metavar="N")
    p.add_argument("--quit-after-seconds", type=float, metavar="S")
    p.add_argument("--silent", action="store_true", help="accept connections, never answer the upgrade request")
    p.add_argument("--reject", type=int, metavar="STATUS", help="answer every upgrade request with this HTTP status")
    return p


def parse_args(argv=None):
    options = build_parser().parse_args(argv)
    if options.demo:
        options.preferences, options.features, options.frames = dict(DEMO_PREFERENCES), dict(DEMO_FEATURES), "demo"
    if options.rate <= 0:
        raise SystemExit("--rate must be positive")
    return options


def main(argv=None):
    host = Host(parse_args(argv))
    try:
        host.run()
    except KeyboardInterrupt:
        pass
    except OSError as error:
        print("host: cannot listen: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Shared helpers of the end-to-end tests: the display program under test, its window on the X
display, screenshots, and binary frames. The tests run under xvfb-run with no window manager, so
the helpers talk to the X server directly (python3-xlib): they find the window, read the screen
under it, resize it and ask it to close."""

import asyncio
import json
import os
import socket
import subprocess
import sys
import threading
import time
import unittest

from PIL import Image
from Xlib import X, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.join(os.environ.get("BEAMORA_SOURCE", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tests", "host"))
import host as testhost  # noqa: E402

PROGRAM = os.environ["BEAMORA_DISPLAY"]
PORT = 25642
REQUESTS = ['["requestUpdatePreferences"]', '["requestOfxFeatures"]']
FEATURES = {"syphon": False, "ndi": False}
TITLE = "Beamora Display"
CLOSED_LINE = "websocket is closed"
CONNECTION_ERROR = "[error] [ofxLibwebsockets] Connection error"


def wait_until(predicate, timeout=5.0, step=0.02):
    """Polls predicate until it returns a true value, which is returned; None on time-out."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value or None
        time.sleep(step)


def frame(points):
    """A binary frame message; each point is (x, y, r, g, b)."""
    return testhost.encode_frame(points)


def preferences(fps=60, width=6, afterglow=1):
    return {"fps": fps, "simulationLineWidth": width, "simulationAfterglow": afterglow}


class Host(testhost.Host):
    """The test host, sending no frames of its own, plus two things these tests need: sending a
    message to the connected display at any moment, and holding back the answer to the features
    request."""

    def __init__(self, prefs, features=FEATURES, withhold_features=False, extra=()):
        super().__init__(testhost.parse_args(
            ["--port", str(PORT), "--frames", "none", "--preferences", json.dumps(prefs),
             "--features", json.dumps(features), *extra]))
        self.withhold_features = withhold_features
        self.connection = None

    async def _serve(self, ws):
        self.connection = ws
        await super()._serve(ws)

    async def _send_text(self, ws, text):
        if not (self.withhold_features and text.startswith('["ofxFeatures"')):
            await super()._send_text(ws, text)

    def send(self, message):
        """Sends a text (str) or binary (bytes) message to the display and waits until it is out."""
        assert wait_until(lambda: self.connection is not None), "the display did not connect"
        asyncio.run_coroutine_threadsafe(self.connection.send(message), self._loop).result(5)


def connection_attempted(seconds):
    """Listens on the host's port for that long; True when anything connects."""
    with socket.socket() as listener:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", PORT))
        listener.listen()
        listener.settimeout(seconds)
        try:
            listener.accept()[0].close()
            return True
        except socket.timeout:
            return False


class Display:
    """The display program, started with its standard output captured line by line."""

    def __init__(self):
        self.lines = []
        self.errors = []  # standard error, where the log and the sanitizers write
        self._lock = threading.Lock()
        self.process = subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        self._readers = [threading.Thread(target=self._read, args=(self.process.stdout, True)),
                         threading.Thread(target=self._read, args=(self.process.stderr, False))]
        for reader in self._readers:
            reader.start()
        self.x = xdisplay.Display()
        self.window = None

    def _read(self, stream, is_output):
        """Collects the lines of standard output (is_output) or standard error."""
        into = self.lines if is_output else self.errors
        for line in stream:
            with self._lock:
                into.append(line.rstrip("\n"))

    def output(self):
        with self._lock:
            return list(self.lines)

    def closed_lines(self):
        return self.output().count(CLOSED_LINE)

    def logged(self, line):
        """How often this line was written to standard error."""
        with self._lock:
            return self.errors.count(line)

    def running(self):
        return self.process.poll() is None

    def find_window(self, timeout=10.0):
        """Waits until the window with the display's title is on the screen."""
        def mapped():
            for child in self.x.screen().root.query_tree().children:
                try:
                    if (child.get_wm_name() == TITLE and
                            child.get_attributes().map_state == X.IsViewable):
                        return child
                except Exception:  # a window that went away meanwhile
                    pass
            return None
        self.window = wait_until(mapped, timeout)
        assert self.window is not None, "the display window did not appear"
        return self.window

    def geometry(self):
        """(x, y, width, height) of the window's inside, in root coordinates."""
        g = self.window.get_geometry()
        origin = self.window.translate_coords(self.x.screen().root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    def screenshot(self):
        """What the window shows on the screen, as an RGB image of its size."""
        x, y, w, h = self.geometry()
        raw = self.x.screen().root.get_image(x, y, w, h, X.ZPixmap, 0xffffffff)
        return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")

    def resize(self, width, height):
        self.window.configure(width=width, height=height)
        self.x.sync()

    def close_window(self, timeout=10.0):
        """Asks the window to close, as a window manager does when its close button is pressed, and
        asks again every half second until the program exits, as a person would: with no window
        manager, GLFW now and then misses a request. Returns the exit status, or None when the
        program still runs after timeout seconds."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=self.window, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        deadline = time.monotonic() + timeout
        while True:
            # A request sent as the program exits finds its window gone.
            self.window.send_event(message, onerror=xerror.CatchError(xerror.BadWindow))
            self.x.sync()
            code = self.wait_exit(max(0.0, min(0.5, deadline - time.monotonic())))
            if code is not None or time.monotonic() >= deadline:
                return code

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the program if a test left it running, and releases the helpers."""
        if self.running():
            self.process.kill()
        self.process.wait()
        for reader in self._readers:
            reader.join()
        self.process.stdout.close()
        self.process.stderr.close()
        self.x.close()


WHITE = (255, 255, 255)


def brightness_levels(display, point, seconds):
    """The red channel at point, sampled for that long, as the successive levels it took."""
    levels = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        level = display.screenshot().getpixel(point)[0]
        if not levels or level != levels[-1]:
            levels.append(level)
        time.sleep(0.005)
    return levels


def is_black(image):
    """True when no pixel of the image is lit."""
    return max(value for band in image.getextrema() for value in band) == 0


def near(pixel, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, expected))


class DisplayTest(unittest.TestCase):
    """Starts the host and the display for one test and ends both after it, the display first."""

    def start_host(self, *args, **kwargs):
        host = Host(*args, **kwargs).start()
        self.addCleanup(host.stop)
        return host

    def start_display(self):
        display = Display()
        self.addCleanup(self._end, display)
        display.find_window()
        return display

    def _end(self, display):
        """Ends the display and fails the test if it crashed or, in a sanitizer build, the address or
        undefined-behaviour sanitizer reported a fault. (ThreadSanitizer is left to the unit tests:
        in the whole program it reports the uninstrumented GL driver's own threads.)"""
        code = display.process.poll()
        display.stop()
        faults = [line for line in display.errors if any(
            mark in line for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"))]
        self.assertIn(code, (None, 0), "the display ended with code %s:\n%s" % (
            code, "\n".join(display.errors[-30:])))
        self.assertEqual(faults, [])

    def wait_for_picture(self, display, predicate, what, timeout=5.0):
        """Takes screenshots until predicate holds for one, which is returned."""
        def matching_shot():
            shot = display.screenshot()
            return shot if predicate(shot) else None
        image = wait_until(matching_shot, timeout)
        self.assertIsNotNone(image, "the window never showed " + what)
        return image

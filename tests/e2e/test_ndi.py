"""The NDI source, seen by a stand-in for the NDI runtime (tests/ndi_double) that the program loads
in place of the real one: it records the sender's settings, every frame's fields and the latest
frame's pixels."""

import json
import os
import shutil
import tempfile
import time
import unittest

from PIL import Image

import e2e

BUILD = os.environ["BEAMORA_BUILD"]
ERROR_LINE = "[error] NDI Sender failed to initialize"
NDI_ON = {"syphon": False, "ndi": True}
NDI_OFF = {"syphon": False, "ndi": False}
RED_LINE = [(0.25, 0.5, 1, 0, 0), (0.75, 0.5, 1, 0, 0)]
GREEN_LINE = [(0.5, 0.05, 0, 1, 0), (0.5, 0.2, 0, 1, 0)]  # near the top
BLANK = [(0.5, 0.5, 0, 0, 0)]
PICTURE = e2e.frame(RED_LINE + BLANK + GREEN_LINE)


def parse_call(line):
    """'name key=value key="quoted value" ...' as (name, {key: value})."""
    name, _, rest = line.partition(" ")
    fields = {}
    while rest:
        key, _, rest = rest.partition("=")
        if rest.startswith('"'):
            value, _, rest = rest[1:].partition('"')
            rest = rest.lstrip(" ")
        else:
            value, _, rest = rest.partition(" ")
        fields[key] = value
    return name, fields


class NdiTest(e2e.DisplayTest):
    def setUp(self):
        self.record_dir = tempfile.mkdtemp(prefix="ndi-double-")
        self.addCleanup(shutil.rmtree, self.record_dir, True)
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        os.environ["BEAMORA_NDI_DOUBLE_DIR"] = self.record_dir

    def use_runtime(self):
        """Lets the program find the stand-in runtime under the runtime's own name."""
        path = os.path.join(BUILD, "tests", "ndi_double")
        self.assertTrue(os.path.exists(os.path.join(path, "libndi.so.6")), path)
        os.environ["LD_LIBRARY_PATH"] = path + os.pathsep + os.environ.get("LD_LIBRARY_PATH", "")

    def start_logged_display(self):
        display = e2e.Display()
        self.addCleanup(display.stop)
        display.find_window()
        return display

    def calls(self):
        try:
            with open(os.path.join(self.record_dir, "calls.log")) as f:
                return [parse_call(line.rstrip("\n")) for line in f]
        except FileNotFoundError:
            return []

    def names(self):
        return [name for name, _ in self.calls()]

    def frames(self):
        return [fields for name, fields in self.calls() if name == "frame"]

    def wait_for_frames(self, count, timeout=10.0):
        found = e2e.wait_until(lambda: len(self.frames()) >= count, timeout)
        self.assertTrue(found, "fewer than %d NDI frames: %r" % (count, self.names()[-5:]))

    def latest_frame(self):
        """The pixels of the latest frame the runtime read, as an RGB image."""
        with open(os.path.join(self.record_dir, "latest-frame.bgra"), "rb") as f:
            width, height, stride = (int(v) for v in f.readline().split())
            data = f.read()
        return Image.frombytes("RGB", (width, height), data, "raw", "BGRX", stride)

    def test_frames_carry_the_fields_and_show_the_window(self):
        self.use_runtime()
        host = self.start_host(e2e.preferences(width=6), features=NDI_ON)
        display = self.start_logged_display()
        host.send(PICTURE)
        screen = self.wait_for_picture(display, lambda i: i.getpixel((174, 174))[0] > 200, "the red line")
        self.wait_for_frames(10)

        name, create = self.calls()[1]
        self.assertEqual(self.names()[:2], ["initialize", "send_create"])
        self.assertEqual(create, {"name": "Beamora Display", "name_null": "0", "groups": "", "groups_null": "0",
                                  "clock_video": "0", "clock_audio": "0", "result": "ok"})
        w, h = display.geometry()[2:]
        for frame in self.frames():
            self.assertEqual(frame["async"], "1")
            self.assertEqual((frame["xres"], frame["yres"]), (str(w), str(h)))
            self.assertEqual(frame["fourcc"], "BGRA")
            self.assertEqual(frame["stride"], str(4 * w))
            self.assertEqual(frame["rate"], "30000/1001")
            self.assertEqual(float(frame["aspect"]), w / h)
            self.assertEqual(frame["format"], "1")
            self.assertEqual(frame["timecode"], "9223372036854775807")
            self.assertEqual((frame["metadata_null"], frame["metadata_length"]), ("0", "0"))
            self.assertEqual(frame["changed_in_flight"], "0")

        # The same frame is drawn over and over, so the picture settles and both must show it, with
        # the window's top row first.
        sent = self.latest_frame()
        self.assertEqual(sent.size, screen.size)
        self.assertTrue(e2e.near(sent.getpixel((174, 40)), (0, 255, 0)), sent.getpixel((174, 40)))
        self.assertEqual(sent.getpixel((174, 308)), (0, 0, 0))
        screen = display.screenshot()
        sent = self.latest_frame()
        differing = sum(1 for a, b in zip(sent.getdata(), screen.getdata()) if not e2e.near(a, b, 8))
        self.assertLess(differing, w * h // 1000, "NDI frame and window differ")

    def test_switched_off_sends_nothing(self):
        self.use_runtime()
        host = self.start_host(e2e.preferences(), features=NDI_OFF)
        display = self.start_logged_display()
        host.send(PICTURE)
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174))[0] > 200, "the red line")
        time.sleep(0.5)
        self.assertEqual(self.names(), [])

    def test_two_switches_on_make_one_sender_that_sends_every_frame(self):
        self.use_runtime()
        host = self.start_host(e2e.preferences(), features=NDI_ON)
        display = self.start_logged_display()
        host.send(PICTURE)
        self.wait_for_frames(5)
        host.send(json.dumps(["ofxFeatures", NDI_ON]))
        count = len(self.frames())
        self.wait_for_frames(count + 10)
        self.assertEqual(self.names().count("send_create"), 1)
        self.assertEqual(self.names().count("initialize"), 1)
        self.assertEqual(display.logged(ERROR_LINE), 0)

        # Switched off, the source stays but sends no more.
        host.send(json.dumps(["ofxFeatures", NDI_OFF]))
        time.sleep(0.3)
        count = len(self.frames())
        time.sleep(0.5)
        self.assertLessEqual(len(self.frames()), count + 1)  # the one held by the runtime
        self.assertNotIn("send_destroy", self.names())

    def test_nothing_is_sent_while_draw_returns_early(self):
        self.use_runtime()
        host = self.start_host(e2e.preferences(), features=NDI_ON)
        self.start_logged_display()
        host.send(PICTURE)
        self.wait_for_frames(5)
        host.send(json.dumps(["updatePreferences", {}]))
        time.sleep(0.3)
        count = len(self.frames())
        time.sleep(0.5)
        self.assertLessEqual(len(self.frames()), count + 1)
        host.send(json.dumps(["updatePreferences", e2e.preferences()]))
        self.wait_for_frames(count + 5)

    def test_failed_setup_is_logged_and_tried_again_by_the_next_switch(self):
        self.use_runtime()
        with open(os.path.join(self.record_dir, "create-failures"), "w") as f:
            f.write("1\n")
        host = self.start_host(e2e.preferences(), features=NDI_ON)
        display = self.start_logged_display()
        host.send(PICTURE)
        self.assertTrue(e2e.wait_until(lambda: display.logged(ERROR_LINE) == 1), "no error logged")
        time.sleep(0.3)
        self.assertEqual(self.frames(), [])
        host.send(json.dumps(["ofxFeatures", NDI_ON]))
        self.wait_for_frames(5)
        self.assertEqual([fields["result"] for name, fields in self.calls() if name == "send_create"],
                         ["failed", "ok"])
        self.assertEqual(display.logged(ERROR_LINE), 1)

    def test_without_a_runtime_each_attempt_logs_the_error_once(self):
        host = self.start_host(e2e.preferences(), features=NDI_ON)
        display = self.start_logged_display()
        host.send(PICTURE)
        self.assertTrue(e2e.wait_until(lambda: display.logged(ERROR_LINE) == 1), "no error logged")
        host.send(json.dumps(["ofxFeatures", NDI_OFF]))
        host.send(json.dumps(["ofxFeatures", NDI_ON]))
        self.assertTrue(e2e.wait_until(lambda: display.logged(ERROR_LINE) == 2), "no second error logged")
        time.sleep(0.3)
        self.assertEqual(display.logged(ERROR_LINE), 2)
        self.assertTrue(display.running())
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174))[0] > 200, "the red line")
        self.assertEqual(self.names(), [])

    def test_closing_the_window_destroys_the_sender_and_shuts_the_runtime_down(self):
        self.use_runtime()
        host = self.start_host(e2e.preferences(), features=NDI_ON)
        display = self.start_logged_display()
        host.send(PICTURE)
        self.wait_for_frames(5)
        self.assertEqual(display.close_window(), 0)
        # The stream waits for its last frame before its buffers go, then the sender goes.
        self.assertEqual(self.names()[-4:], ["frame", "flush", "send_destroy", "destroy"])

    def test_switches_flipping_while_frames_are_drawn(self):
        # Under ThreadSanitizer this is the check of the hand-over between the client thread and
        # the main thread: any race ends the program with a report instead of exit code 0.
        self.use_runtime()
        host = self.start_host(e2e.preferences(), features=NDI_OFF)
        display = self.start_logged_display()
        host.send(PICTURE)
        for i in range(60):
            host.send(json.dumps(["ofxFeatures", {"syphon": i % 3 != 1, "ndi": i % 2 == 0}]))
            time.sleep(0.01)
        host.send(json.dumps(["ofxFeatures", {"syphon": True, "ndi": True}]))
        count = len(self.frames())
        self.wait_for_frames(count + 5)
        self.assertEqual(self.names().count("send_create"), 1)
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174))[0] > 200, "the red line")
        self.assertEqual(display.close_window(30), 0, "\n".join(display.errors[-30:]))


if __name__ == "__main__":
    unittest.main()

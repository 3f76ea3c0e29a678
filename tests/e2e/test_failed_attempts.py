"""A connection attempt that fails after it has started (nothing listens, the TCP connect goes
unanswered, the host never answers the handshake, or rejects it) is logged as one connection error
and reported as one closed connection; the display never tries again, keeps running and draws
nothing."""

import socket
import unittest

import e2e


class FullBacklog:
    """Listens on the host's port with its queue filled by one connection of its own, so that the
    display's TCP connect is never answered."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", e2e.PORT))
        self.listener.listen(0)
        self.filler = socket.create_connection(("127.0.0.1", e2e.PORT))

    def stop(self):
        self.filler.close()
        self.listener.close()


class FailedAttempts(e2e.DisplayTest):
    def assert_failed_once(self, stop_peer=lambda: None):
        """The display, started against a peer that fails its attempt, reports the failure once;
        stop_peer lets the port go, so that a second attempt would be seen."""
        display = self.start_display()
        # The library gives an unanswered connect or handshake 5 seconds.
        self.assertTrue(e2e.wait_until(display.closed_lines, timeout=15.0), "no closed line")
        stop_peer()
        self.assertFalse(e2e.connection_attempted(seconds=2.0), "the display tried to connect again")
        self.assertEqual(display.output(), [e2e.CLOSED_LINE])
        self.assertEqual(display.logged(e2e.CONNECTION_ERROR), 1)
        self.assertTrue(display.running())
        self.assertTrue(e2e.is_black(display.screenshot()))

    def test_nothing_listens(self):
        self.assert_failed_once()

    def test_connect_unanswered(self):
        backlog = FullBacklog()
        self.addCleanup(backlog.stop)
        self.assert_failed_once(backlog.stop)

    def test_handshake_unanswered(self):
        host = self.start_host(e2e.preferences(), extra=("--silent",))
        self.assert_failed_once(host.stop)

    def test_handshake_rejected(self):
        host = self.start_host(e2e.preferences(), extra=("--reject", "403"))
        self.assert_failed_once(host.stop)


if __name__ == "__main__":
    unittest.main()

#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ofEvent.h"
#include "ofxLibwebsocketsEvent.h"

namespace ofxLibwebsockets {

struct ClientOptions {
    std::string host = "localhost";
    int port = 80;
    bool bUseSSL = false;
    std::string channel = "/";   // path of the upgrade request
    std::string protocol = "NULL";  // subprotocol to ask for; "NULL" asks for none
    int version = -1;            // WebSocket version; -1 is the current one, 13
    bool reconnect = false;      // reconnection is not offered: only false is supported
    int reconnectInterval = 1000;
    int ka_time = 0, ka_probes = 0, ka_interval = 0;  // TCP keep-alive; 0 turns it off
};

ClientOptions defaultClientOptions();

// A WebSocket client. connect() starts the attempt and a client thread that runs the connection;
// every event is raised on that thread:
//   onConnectEvent  never;
//   onOpenEvent     once, when the handshake has completed;
//   onCloseEvent    once per connection: when it closes, or when a started attempt fails;
//   onIdleEvent     each time the connection can be written to: right after open, then after
//                   every text written;
//   onMessageEvent  once per whole message received.
// The client's own close listener (priority 200, added on construction) runs before listeners
// added later at the same priority. The thread ends after the close event. Tearing the client down
// (close() or the destructor) raises no events. From its own listeners only send() and close() may
// be called; close() then only asks the thread to stop.
class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Returns at once: true when the attempt has started and the client thread runs. A client that
    // was connected is torn down first.
    bool connect(ClientOptions options);

    // Queues a text for the client thread, which writes one text, as one text frame, each time the
    // connection can be written to after the handshake. Without a connection (connect failed or the
    // connection has closed) the text is dropped.
    void send(const std::string& text);

    // Stops the client thread, if it runs, and waits for it.
    void close();

    ofEvent<Event> onConnectEvent, onOpenEvent, onCloseEvent, onIdleEvent, onMessageEvent;

private:
    struct Session;  // the connection as the library and the client thread see it

    void run();
    void onClose(Event&);

    std::unique_ptr<Session> session;
    std::thread thread;
    std::mutex threadLock;  // held by the client thread while the library services the connection
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> closed{false};

    std::mutex queueLock;
    std::deque<std::string> outgoing;  // guarded by queueLock
    bool accepting = false;            // guarded by queueLock: a connection exists to send on
};

}  // namespace ofxLibwebsockets

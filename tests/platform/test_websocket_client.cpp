// The WebSocket client against the test host, started as a separate process on a free port.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ofLog.h"
#include "ofxLibwebsockets.h"

// The current process environment, handed to the host so it starts with the same variables.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using ofxLibwebsockets::Client;
using ofxLibwebsockets::Event;

// The host script's path comes from this file's path: cutting at /platform/ and appending
// /host/host.py turns /src/tests/platform/test_websocket_client.cpp into /src/tests/host/host.py.
const std::string hostScript = std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/platform/")) + "/host/host.py";

// tests/host/host.py on a port of its own; killed when the test ends.
class HostProcess {
public:
    // The record file name is unique per process and per host, and it is removed first so
    // records() never reads an earlier run's lines. Port 0 leaves the choice of port to the host,
    // which reports it as its first line on standard output.
    explicit HostProcess(std::vector<std::string> arguments) {
        record = "/tmp/beamora-host-record-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".jsonl";
        std::remove(record.c_str());
        std::vector<std::string> all = {"/usr/bin/python3", hostScript, "--port", "0", "--record", record};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes into the pipe. The parent then closes its write end, so
        // a host that exits gives end of file instead of leaving the reader waiting.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output = out[0];

        std::string line = readLine(20000);
        auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port = std::stoi(line.substr(colon + 1));
        EXPECT_GT(port, 0) << "the host did not start: " << line;
    }

    ~HostProcess() {
        stop();
        ::close(output);
        std::remove(record.c_str());
    }

    // waitpid reaps the killed host. Setting pid to -1 makes a second stop, such as the one from
    // the destructor, do nothing.
    void stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // The JSON lines the host recorded so far, of one kind of event.
    std::vector<nlohmann::json> records(const std::string& event) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions marks a bad line, such as one the host is still writing,
            // as discarded, and such lines are skipped.
            auto entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_discarded() && entry["event"] == event) found.push_back(entry);
        }
        return found;
    }

    int port = 0;

private:
    // Reads one byte at a time until a newline, end of file or an error. The timeout applies to
    // each byte's wait rather than to the whole line, and whatever was read so far is returned.
    std::string readLine(int timeoutMs) {
        std::string line;
        char c;
        while (true) {
            pollfd p{output, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0 || ::read(output, &c, 1) != 1 || c == '\n') return line;
            line += c;
        }
    }

    // Numbers the hosts of this process so each one gets its own record file.
    static inline int counter = 0;
    pid_t pid = -1;
    int output = -1;
    std::string record;
};

// Counts the client's events, notes their order and threads, and keeps the messages.
struct Recorder {
    // Priority 200 places these listeners after any added with a lower number, such as the Thrower
    // below at 100, which the throwing test relies on.
    explicit Recorder(Client& client) {
        ofAddListener(client.onConnectEvent, this, &Recorder::onConnect, 200);
        ofAddListener(client.onOpenEvent, this, &Recorder::onOpen, 200);
        ofAddListener(client.onCloseEvent, this, &Recorder::onClose, 200);
        ofAddListener(client.onIdleEvent, this, &Recorder::onIdle, 200);
        ofAddListener(client.onMessageEvent, this, &Recorder::onMessage, 200);
    }

    void onConnect(Event&) { note("connect"); }
    void onOpen(Event&) { note("open"); }
    void onClose(Event&) { note("close"); }
    void onIdle(Event&) { note("idle"); }
    // Takes the lock once for both the message and the note by calling noteLocked, because note
    // would lock the same non-recursive mutex again.
    void onMessage(Event& event) {
        std::lock_guard<std::mutex> guard(mutex);
        messages.push_back(event);
        noteLocked("message");
    }

    // Returns false when the count is still short after the timeout. Reading counts with [] adds a
    // zero entry for a kind not seen yet.
    bool waitFor(const std::string& kind, std::size_t count = 1, std::chrono::seconds timeout = 20s) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return counts[kind] >= count; });
    }

    std::size_t count(const std::string& kind) {
        std::lock_guard<std::mutex> guard(mutex);
        return counts[kind];
    }

    void note(const std::string& kind) {
        std::lock_guard<std::mutex> guard(mutex);
        noteLocked(kind);
    }
    // Callers must hold mutex. Each note wakes every waiter, so each one can recheck its own kind
    // and count.
    void noteLocked(const std::string& kind) {
        ++counts[kind];
        order.push_back(kind);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::size_t> counts;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    std::vector<Event> messages;
};

// The addon's defaults with only host and port replaced, so the tests exercise the defaults that
// the options test pins down.
ofxLibwebsockets::ClientOptions optionsFor(int port) {
    auto options = ofxLibwebsockets::defaultClientOptions();
    options.host = "127.0.0.1";
    options.port = port;
    return options;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A port on which nothing listens (taken from the system, then let go).
int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Listens on the port for that long: true when anything connects.
bool connectsWithin(int port, std::chrono::milliseconds time) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // SO_REUSEADDR lets the bind succeed on a port the peer has just let go, which may still hold
    // closed connections. A pending connection makes the listener readable, so poll reports true
    // only when something connects in time.
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(port);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::listen(listener, 4);
    pollfd p{listener, POLLIN, 0};
    bool connected = ::poll(&p, 1, static_cast<int>(time.count())) > 0;
    ::close(listener);
    return connected;
}

class WebsocketClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The verbose level lets the verbose JSON parse messages reach the sink. The sink locks
        // because the client's thread can log while the test reads.
        ofSetLogLevel(OF_LOG_VERBOSE);
        ofSetLoggerSink([this](ofLogLevel level, const std::string& text) {
            std::lock_guard<std::mutex> guard(logMutex);
            logLines.emplace_back(level, text);
        });
    }
    void TearDown() override {
        ofSetLoggerSink(nullptr);
        ofSetLogLevel(OF_LOG_NOTICE);
    }

    // Counts the lines of that level whose text starts with prefix; rfind from position 0 only
    // matches at the start, and each match adds 1.
    std::size_t logged(ofLogLevel level, const std::string& prefix) {
        std::lock_guard<std::mutex> guard(logMutex);
        std::size_t n = 0;
        for (auto& [l, text] : logLines) n += l == level && text.rfind(prefix, 0) == 0;
        return n;
    }

    std::mutex logMutex;
    std::vector<std::pair<ofLogLevel, std::string>> logLines;
};

TEST(WebsocketClientOptions, DefaultsAreTheAddonDefaults) {
    auto o = ofxLibwebsockets::defaultClientOptions();
    EXPECT_EQ(o.host, "localhost");
    EXPECT_EQ(o.port, 80);
    EXPECT_FALSE(o.bUseSSL);
    EXPECT_EQ(o.channel, "/");
    EXPECT_EQ(o.protocol, "NULL");
    EXPECT_EQ(o.version, -1);
    EXPECT_FALSE(o.reconnect);
    EXPECT_EQ(o.reconnectInterval, 1000);
    EXPECT_EQ(o.ka_time, 0);
    EXPECT_EQ(o.ka_probes, 0);
    EXPECT_EQ(o.ka_interval, 0);
}

TEST_F(WebsocketClientTest, QueueIsWrittenInOrderAfterOpenOneFrameEach) {
    // Waiting for close lets the test read the host's records once the exchange is over. The send
    // before connect and the empty text never reach the host, so only two texts are recorded.
    HostProcess host({"--frames", "none", "--await-requests", "--close-after-frames", "0"});
    Client client;
    Recorder recorder(client);
    client.send("dropped: no connection yet");

    ASSERT_TRUE(client.connect(optionsFor(host.port)));
    client.send("[\"requestUpdatePreferences\"]");
    client.send("");  // empty texts are not sent
    client.send("[\"requestOfxFeatures\"]");
    ASSERT_TRUE(recorder.waitFor("close"));

    auto texts = host.records("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"], "[\"requestUpdatePreferences\"]");
    EXPECT_EQ(texts[1]["text"], "[\"requestOfxFeatures\"]");
    // Each text went out as a single frame.
    EXPECT_EQ(texts[0]["frames"], 1);
    EXPECT_EQ(texts[1]["frames"], 1);

    auto opened = host.records("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["path"], "/");
    EXPECT_EQ(opened[0]["headers"]["Host"], "127.0.0.1:" + std::to_string(host.port));
    EXPECT_EQ(opened[0]["headers"]["Origin"], "http://127.0.0.1:" + std::to_string(host.port));
    EXPECT_EQ(opened[0]["headers"]["Sec-WebSocket-Version"], "13");
    EXPECT_FALSE(opened[0]["headers"].contains("Sec-WebSocket-Protocol"));
    EXPECT_FALSE(opened[0]["headers"].contains("Sec-WebSocket-Extensions"));  // no compression offered

    std::lock_guard<std::mutex> guard(recorder.mutex);
    std::vector<std::string> lifecycle;
    for (auto& kind : recorder.order)
        if (kind != "message") lifecycle.push_back(kind);
    // No connect event is raised on this path. Open, the idles and close all come from one thread
    // that is not the test's, as the loop below checks.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"open", "idle", "idle", "idle", "close"}));
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].json[0], "updatePreferences");
    EXPECT_EQ(recorder.messages[0].json[1]["fps"], 60);
    EXPECT_EQ(recorder.messages[1].json[0], "ofxFeatures");
    for (auto id : recorder.threads) {
        EXPECT_EQ(id, recorder.threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(WebsocketClientTest, MessagesArriveWholeWithTextJsonOrBytes) {
    // 64 << 20 is 67108864 bytes.
    const std::size_t huge = 64u << 20;
    const std::string fragmented = "[\"fragmented\",{\"a\":[1,2,3],\"b\":\"text\"}]";
    HostProcess host({"--frames", "none", "--await-requests", "--close-after-frames", "0", "--fragment",  //
                      "--text", fragmented, "--text", "not json", "--text", "",                         //
                      "--nested-json", "1000000", "--huge-frame", std::to_string(huge)});
    Client client;
    Recorder recorder(client);
    ASSERT_TRUE(client.connect(optionsFor(host.port)));
    client.send("[\"requestUpdatePreferences\"]");
    client.send("[\"requestOfxFeatures\"]");
    // The longer wait leaves time for the huge frame to arrive.
    ASSERT_TRUE(recorder.waitFor("close", 1, 120s));

    std::lock_guard<std::mutex> guard(recorder.mutex);
    // Messages 0 and 1 answer the two requests. Messages 2 to 5 are the host's extra texts in the
    // order given, and message 6 is the binary frame.
    ASSERT_EQ(recorder.messages.size(), 7u);
    auto& text = recorder.messages[2];
    EXPECT_FALSE(text.isBinary);
    EXPECT_EQ(text.message, fragmented);
    EXPECT_EQ(std::string(text.data.begin(), text.data.end()), fragmented);
    EXPECT_EQ(text.json, nlohmann::json::parse(fragmented));

    for (std::size_t i : {3, 4, 5}) {  // not JSON, empty, nested a million deep
        EXPECT_FALSE(recorder.messages[i].isBinary);
        EXPECT_TRUE(recorder.messages[i].json.is_null()) << i;
    }
    EXPECT_EQ(recorder.messages[3].message, "not json");
    EXPECT_EQ(recorder.messages[4].message, "");
    // A million levels take two characters each, 2000000 in all.
    EXPECT_EQ(recorder.messages[5].message.size(), 2000000u);
    // One failed parse is logged for each of messages 3, 4 and 5.
    EXPECT_EQ(logged(OF_LOG_VERBOSE, "[ofxLibwebsockets] Failed to parse JSON: "), 3u);

    auto& frame = recorder.messages[6];
    EXPECT_TRUE(frame.isBinary);
    EXPECT_TRUE(frame.message.empty());
    EXPECT_TRUE(frame.json.is_null());
    ASSERT_EQ(frame.data.size(), huge);
    uint32_t records;
    std::memcpy(&records, frame.data.data(), 4);
    // The first 4 bytes hold a record count in this machine's byte order; (67108864 - 4) / 20 is
    // 3355443.
    EXPECT_EQ(records, (huge - 4) / 20);
}

// A listener whose queue one connection of its own fills: the next connect is never answered.
class FullBacklog {
public:
    // listener and filler are opened by their member initializers before this body runs.
    // getsockname reads back the port the system chose when binding port 0.
    FullBacklog() {
        sockaddr_in address = loopback(0);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        EXPECT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~FullBacklog() {
        ::close(filler);
        ::close(listener);
    }

    int port = 0;

private:
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
};

// Something on a port that makes every connection attempt fail after it has started; resetting
// `owner` lets the port go.
struct FailingPeer {
    int port;
    // A shared_ptr<void> made from a shared_ptr to a FullBacklog or a HostProcess still runs that
    // type's destructor, so one field can own either.
    std::shared_ptr<void> owner;
};

struct FailedAttemptCase {
    const char* name;
    FailingPeer (*start)();
};

// Lets googletest print a case by its name.
void PrintTo(const FailedAttemptCase& c, std::ostream* out) { *out << c.name; }

// Four ways for an attempt to fail: nothing listening, a connect never answered, a handshake never
// answered, and a handshake rejected with 403.
const FailedAttemptCase failedAttemptCases[] = {
    {"Refused", [] { return FailingPeer{closedPort(), nullptr}; }},
    {"ConnectUnanswered", [] { auto b = std::make_shared<FullBacklog>(); return FailingPeer{b->port, b}; }},
    {"HandshakeUnanswered", [] { auto h = std::make_shared<HostProcess>(std::vector<std::string>{"--silent"}); return FailingPeer{h->port, h}; }},
    {"HandshakeRejected", [] { auto h = std::make_shared<HostProcess>(std::vector<std::string>{"--reject", "403"}); return FailingPeer{h->port, h}; }},
};

class FailedAttemptTest : public WebsocketClientTest, public ::testing::WithParamInterface<FailedAttemptCase> {};

// connect still returns true because the attempt starts. Once close arrives, the peer is released
// and the port is listened on for 1.5 seconds, so any retry would be seen.
TEST_P(FailedAttemptTest, LogsOneConnectionErrorRaisesOneCloseAndNeverRetries) {
    FailingPeer peer = GetParam().start();
    Client client;
    Recorder recorder(client);
    ASSERT_TRUE(client.connect(optionsFor(peer.port)));
    client.send("lost");
    ASSERT_TRUE(recorder.waitFor("close"));
    peer.owner.reset();

    EXPECT_FALSE(connectsWithin(peer.port, 1500ms)) << "the client connected again";
    EXPECT_EQ(recorder.count("close"), 1u);
    EXPECT_EQ(recorder.count("open"), 0u);
    EXPECT_EQ(recorder.count("idle"), 0u);
    EXPECT_EQ(logged(OF_LOG_ERROR, "[ofxLibwebsockets] Connection error"), 1u);
}

// The last argument names each instance after its case, such as Refused.
INSTANTIATE_TEST_SUITE_P(WebsocketClient, FailedAttemptTest, ::testing::ValuesIn(failedAttemptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebsocketClientTest, AnAttemptThatCannotStartFailsInsideConnectWithoutEvents) {
    Client client;
    Recorder recorder(client);
    auto options = optionsFor(80);
    // With an empty host the attempt fails inside connect itself. No thread raises events, and the
    // error logged differs from the one a started attempt logs.
    options.host = "";  // no address to connect to
    EXPECT_FALSE(client.connect(options));
    client.send("dropped");
    client.close();
    // No client thread ever started, so nothing else writes order and it is read without the lock.
    EXPECT_TRUE(recorder.order.empty());
    EXPECT_EQ(logged(OF_LOG_ERROR, "[ofxLibwebsockets] client connection failed"), 1u);
    EXPECT_EQ(logged(OF_LOG_ERROR, "[ofxLibwebsockets] Connection error"), 0u);
}

// A listener that throws: the exception must not reach the library, and the connection goes on.
struct Thrower {
    void onMessage(Event&) { throw std::runtime_error("listener broke"); }
};

TEST_F(WebsocketClientTest, AThrowingListenerDoesNotEndTheConnection) {
    HostProcess host({"--frames", "none", "--text", "[1]", "--text", "[2]", "--close-after-frames", "0"});
    Client client;
    Recorder recorder(client);
    Thrower thrower;
    // Priority 100 runs before the Recorder's 200, and each throw stops the remaining listeners
    // for that message. So the Recorder sees no messages, while each throw is logged once.
    ofAddListener(client.onMessageEvent, &thrower, &Thrower::onMessage, 100);
    ASSERT_TRUE(client.connect(optionsFor(host.port)));
    ASSERT_TRUE(recorder.waitFor("close"));
    EXPECT_EQ(recorder.count("message"), 0u);  // the thrower ran first each time
    EXPECT_EQ(logged(OF_LOG_ERROR, "[ofxLibwebsockets] A listener failed: listener broke"), 2u);
}

TEST_F(WebsocketClientTest, HostGoingAwayRaisesCloseOnceAndNothingReconnects) {
    // The host sends twenty frames at rate 200 and then quits.
    HostProcess host({"--frames", "demo", "--rate", "200", "--quit-after-frames", "20"});
    Client client;
    Recorder recorder(client);
    ASSERT_TRUE(client.connect(optionsFor(host.port)));
    ASSERT_TRUE(recorder.waitFor("close"));
    // The pause leaves time for a second close or a reconnect to show up.
    std::this_thread::sleep_for(300ms);

    EXPECT_EQ(recorder.count("open"), 1u);
    EXPECT_EQ(recorder.count("close"), 1u);
    EXPECT_EQ(recorder.count("message"), 20u);
    EXPECT_EQ(host.records("open").size(), 1u);
    EXPECT_EQ(logged(OF_LOG_ERROR, "[ofxLibwebsockets] Connection error"), 0u);
}

TEST_F(WebsocketClientTest, TeardownStopsTheThreadAndRaisesNothingMore) {
    HostProcess host({"--frames", "demo", "--flood"});
    std::unique_ptr<Recorder> recorder;
    std::size_t messagesAtTeardown;
    {
        Client client;
        // The Recorder lives outside the block, so its counts can still be read after the client
        // is gone.
        recorder = std::make_unique<Recorder>(client);
        ASSERT_TRUE(client.connect(optionsFor(host.port)));
        ASSERT_TRUE(recorder->waitFor("message", 50));
        client.close();
        // Taken after close returns; if the count is unchanged 100 ms later, the thread has
        // stopped.
        messagesAtTeardown = recorder->count("message");
        client.close();  // a second teardown finds nothing to stop
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder->count("message"), messagesAtTeardown);
    // Teardown raises no close event.
    EXPECT_EQ(recorder->count("close"), 0u);
}

// A client that never connected has no thread to stop. The second client's thread ends by itself
// after its one failed attempt, so close then finds it already over and raises no second close
// event.
TEST_F(WebsocketClientTest, TeardownOfAClientThatNeverConnectedOrWhoseThreadEnded) {
    { Client neverConnected; }
    Client client;
    Recorder recorder(client);
    ASSERT_TRUE(client.connect(optionsFor(closedPort())));
    ASSERT_TRUE(recorder.waitFor("close"));
    std::this_thread::sleep_for(50ms);  // let the thread end by itself
    client.close();
    EXPECT_EQ(recorder.count("close"), 1u);
}

}  // namespace

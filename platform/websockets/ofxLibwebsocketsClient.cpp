#include "ofxLibwebsocketsClient.h"

#include <cstring>
#include <vector>

#include <libwebsockets.h>

#include "ofLog.h"

namespace ofxLibwebsockets {

namespace {

constexpr int ownListenerPriority = 200;
constexpr unsigned timeoutSeconds = 5;                 // for the TCP connect and for the handshake reply
constexpr std::size_t receiveChunkBytes = 64 * 1024;  // the most the library hands over per callback
constexpr lws_usec_t serviceWaitMicroseconds = 1000;   // the longest one service call waits

// The library's own warnings and errors go to our log, at verbose level: the client reports what
// matters to the application itself.
void forwardLibraryLog(int, const char* line) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    ofLogVerbose() << "[libwebsockets] " << text;
}

}  // namespace

ClientOptions defaultClientOptions() { return ClientOptions(); }

// Everything below runs on the client thread, except what connect() does before the thread starts.
struct Client::Session {
    // A timer that fires every serviceWaitMicroseconds, so that no service call waits longer. The
    // library hands back a pointer to `node`, the first member, which leads back to the whole record.
    struct Tick {
        lws_sorted_usec_list_t node;
        lws_context* context;
    };

    Session(Client& client, ClientOptions options)
        : client(client),
          options(std::move(options)),
          hostAndPort(this->options.host + ":" + std::to_string(this->options.port)) {}

    static const lws_protocols* protocols() {
        static const lws_protocols list[] = {
            {"ofxLibwebsockets-client", &Session::callback, 0, receiveChunkBytes, 0, nullptr, 0},
            {nullptr, nullptr, 0, 0, 0, nullptr, 0},
        };
        return list;
    }

    static void onTick(lws_sorted_usec_list_t* node) {
        auto tick = reinterpret_cast<Tick*>(node);
        lws_sul_schedule(tick->context, 0, node, &Session::onTick, serviceWaitMicroseconds);
    }

    static int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
        lws_context* context = wsi ? lws_get_context(wsi) : nullptr;
        auto session = context ? static_cast<Session*>(lws_context_user(context)) : nullptr;
        if (!session) return 0;
        // The library is C: no exception may unwind through it. Whatever fails here (memory for a
        // huge message, say) ends the connection instead.
        try {
            return session->handle(wsi, reason, in, len);
        } catch (const std::exception& error) {
            ofLogError() << "[ofxLibwebsockets] " << error.what();
        } catch (...) {
            ofLogError() << "[ofxLibwebsockets] Unknown error";
        }
        return -1;
    }

    int handle(lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
        switch (reason) {
            case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
                if (in) ofLogVerbose() << "[ofxLibwebsockets] " << static_cast<const char*>(in);
                closeConnection();
                return 0;
            case LWS_CALLBACK_CLIENT_ESTABLISHED: {
                connection = wsi;
                Event event;
                raise(client.onOpenEvent, event);
                requestWritable();
                return 0;
            }
            case LWS_CALLBACK_CLIENT_WRITEABLE: {
                writeRequested = false;
                Event event;
                raise(client.onIdleEvent, event);
                return writeNext();
            }
            case LWS_CALLBACK_CLIENT_RECEIVE:
                receive(wsi, static_cast<const uint8_t*>(in), len);
                return 0;
            case LWS_CALLBACK_CLIENT_CLOSED:
                closeConnection();
                return 0;
            case LWS_CALLBACK_WSI_DESTROY:
                // Covers every way the library drops our connection without saying so above; a host
                // that never answers the handshake, for one, only shows up as a closed HTTP client.
                if (lws_get_opaque_user_data(wsi) == this) closeConnection();
                return 0;
            default:
                return 0;
        }
    }

    void raise(ofEvent<Event>& event, Event& args) {
        // A listener's exception must not end the connection or unwind through the library.
        try {
            event.notify(args);
        } catch (const std::exception& error) {
            ofLogError() << "[ofxLibwebsockets] A listener failed: " << error.what();
        } catch (...) {
            ofLogError() << "[ofxLibwebsockets] A listener failed";
        }
    }

    // Raises the close event once per connection, after logging a connection error when the
    // handshake never completed; nothing while the client is torn down, and nothing for an attempt
    // that fails inside connect(), which reports that failure itself.
    void closeConnection() {
        const bool wasOpen = connection != nullptr;
        connection = nullptr;
        if (closeRaised || tearingDown) return;
        closeRaised = true;
        if (insideConnect) return;
        if (!wasOpen) ofLogError() << "[ofxLibwebsockets] Connection error";
        Event event;
        raise(client.onCloseEvent, event);
    }

    void requestWritable() {
        if (!connection || writeRequested) return;
        lws_callback_on_writable(connection);
        writeRequested = true;
    }

    void requestWritableIfQueued() {
        bool queued;
        {
            std::lock_guard<std::mutex> guard(client.queueLock);
            queued = !client.outgoing.empty();
        }
        if (queued) requestWritable();
    }

    // Writes the next queued text, if any, as one text frame and asks to hear when the connection
    // can take the next one.
    int writeNext() {
        std::string text;
        {
            std::lock_guard<std::mutex> guard(client.queueLock);
            if (client.outgoing.empty()) return 0;
            text = std::move(client.outgoing.front());
            client.outgoing.pop_front();
        }
        std::vector<unsigned char> frame(LWS_PRE + text.size());
        std::memcpy(frame.data() + LWS_PRE, text.data(), text.size());
        int written = lws_write(connection, frame.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT);
        if (written < 0 || static_cast<std::size_t>(written) < text.size()) return -1;
        requestWritable();
        return 0;
    }

    // Joins the fragments of a message, and the pieces the library hands over of each fragment, and
    // raises the message event once the whole message is in.
    void receive(lws* wsi, const uint8_t* bytes, size_t len) {
        if (!receiving) {
            receiving = true;
            receivingBinary = lws_frame_is_binary(wsi);
        }
        if (len) incoming.insert(incoming.end(), bytes, bytes + len);
        if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) > 0) return;

        receiving = false;
        Event event;
        event.isBinary = receivingBinary;
        event.data.swap(incoming);
        if (!event.isBinary) {
            event.message.assign(event.data.begin(), event.data.end());
            event.json = parseJson(event.message);
        }
        raise(client.onMessageEvent, event);
    }

    Client& client;
    const ClientOptions options;
    const std::string hostAndPort;  // the upgrade request's Host header; the library prefixes Origin with http://

    lws_context* context = nullptr;
    lws* connection = nullptr;  // the open connection, from the handshake until it closes
    Tick tick{};

    bool insideConnect = true;  // the library may report a failure inside the connect call
    bool tearingDown = false;
    bool closeRaised = false;
    bool writeRequested = false;

    bool receiving = false;
    bool receivingBinary = false;
    std::vector<uint8_t> incoming;
};

Client::Client() { ofAddListener(onCloseEvent, this, &Client::onClose, ownListenerPriority); }

Client::~Client() { close(); }

bool Client::connect(ClientOptions options) {
    close();

    static std::once_flag libraryLogSetup;
    std::call_once(libraryLogSetup, [] { lws_set_log_level(LLL_ERR | LLL_WARN, forwardLibraryLog); });

    auto s = std::make_unique<Session>(*this, std::move(options));
    const ClientOptions& o = s->options;

    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = Session::protocols();
    info.extensions = nullptr;  // no compression extension is offered
    info.gid = -1;
    info.uid = -1;
    info.options = o.bUseSSL ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0;
    info.ka_time = o.ka_time;
    info.ka_probes = o.ka_probes;
    info.ka_interval = o.ka_interval;
    info.timeout_secs = timeoutSeconds;
    info.connect_timeout_secs = timeoutSeconds;
    info.user = s.get();
    s->context = lws_create_context(&info);
    if (!s->context) {
        ofLogError() << "[ofxLibwebsockets] libwebsocket init failed";
        return false;
    }
    s->tick.context = s->context;
    lws_sul_schedule(s->context, 0, &s->tick.node, &Session::onTick, serviceWaitMicroseconds);

    lws_client_connect_info request;
    std::memset(&request, 0, sizeof request);
    request.context = s->context;
    request.address = o.host.c_str();
    request.port = o.port;
    request.ssl_connection = o.bUseSSL ? LCCSCF_USE_SSL : 0;
    request.path = o.channel.c_str();
    request.host = s->hostAndPort.c_str();
    request.origin = s->hostAndPort.c_str();
    request.protocol = o.protocol == "NULL" ? nullptr : o.protocol.c_str();
    request.ietf_version_or_minus_one = o.version;
    request.opaque_user_data = s.get();

    lws* attempt = lws_client_connect_via_info(&request);
    s->insideConnect = false;
    if (!attempt || s->closeRaised) {
        ofLogError() << "[ofxLibwebsockets] client connection failed";
        s->tearingDown = true;
        lws_context_destroy(s->context);
        return false;
    }

    session = std::move(s);
    stopRequested = false;
    closed = false;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        outgoing.clear();
        accepting = true;
    }
    thread = std::thread(&Client::run, this);
    return true;
}

void Client::send(const std::string& text) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> guard(queueLock);
    if (accepting) outgoing.push_back(text);
}

void Client::close() {
    if (!thread.joinable()) return;
    stopRequested = true;
    if (thread.get_id() == std::this_thread::get_id()) return;  // from a listener: the loop ends after it
    thread.join();
    session.reset();
}

// The client thread: services the connection until it closes or the client is torn down, then
// releases the library's context.
void Client::run() {
    Session& s = *session;
    while (!stopRequested && !closed) {
        s.requestWritableIfQueued();
        {
            std::lock_guard<std::mutex> guard(threadLock);
            lws_service(s.context, 0);
        }
        std::this_thread::yield();
    }
    s.tearingDown = true;
    lws_context_destroy(s.context);
    s.context = nullptr;
    std::lock_guard<std::mutex> guard(queueLock);
    accepting = false;
    outgoing.clear();
}

void Client::onClose(Event&) {
    closed = true;
    std::lock_guard<std::mutex> guard(queueLock);
    accepting = false;
    outgoing.clear();
}

}  // namespace ofxLibwebsockets

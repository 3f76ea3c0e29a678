// The display application: connects to the host, keeps its preferences, feature switches and the
// latest laser frame, and draws that frame with afterglow into an offscreen image that the window
// shows.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ofMain.h"
#include "ofxLibwebsockets.h"
#include "ofxNDI.h"
#include "ofxSyphonServer.h"

#include "ColorPath.h"

// The window title and the name of the video outputs.
extern const std::string appName;

class ofApp : public ofBaseApp {
public:
    ~ofApp() override;
    void setup() override;
    void update() override;
    void draw() override;
    void windowResized(int w, int h) override;
    void mousePressed(int x, int y, int button) override;

    // Handlers of the client's events; they run on the client thread.
    void onConnect(ofxLibwebsockets::Event& args);
    void onOpen(ofxLibwebsockets::Event& args);
    void onClose(ofxLibwebsockets::Event& args);
    void onIdle(ofxLibwebsockets::Event& args);
    void onMessage(ofxLibwebsockets::Event& args);

    // Replaces receivedPaths with the strokes of one binary frame message (client thread).
    void decodeFrame(std::vector<uint8_t> message);
    // Sets up the video outputs that features switches on (client thread).
    void applyFeatures();
    // Publishes the drawn image through the video outputs that are switched on (main thread).
    void publishOutputs();

    ofxNDI::Send::Sender ndiSender;            // the NDI source; set up by applyFeatures
    ofxNDI::Send::VideoStream ndiVideoStream;  // sends the window's image through ndiSender
    ofxSyphonServer* syphonServer = nullptr;   // made once "syphon" is on; never released
    ofFbo fbo;                        // the accumulated picture that the window shows
    ofxLibwebsockets::Client client;  // the connection to the host
    int32_t doubleClickInterval = 400;
    std::vector<ColorPath> drawPaths;      // draw's own copy of receivedPaths
    std::vector<ColorPath> receivedPaths;  // the latest laser frame
    nlohmann::json preferences;            // the latest "updatePreferences" payload
    nlohmann::json features;               // the latest "ofxFeatures" payload
    uint64_t lastClickTime = 0;            // system time of the previous mouse press, in ms

    // Guards receivedPaths, preferences and features, which the client thread replaces while the
    // main thread draws them.
    std::mutex handOver;

    // Guards ndiVideoStream, syphonServer and syphonRequested between applyFeatures on the client
    // thread and publishOutputs on the main thread, which makes the Syphon server in draw's context.
    std::mutex videoOutputs;
    bool syphonRequested = false;  // "syphon" has been switched on
};

// Registers app's five handlers on client's events, each once, at priority 200.
void registerHandlers(ofxLibwebsockets::Client& client, ofApp& app);

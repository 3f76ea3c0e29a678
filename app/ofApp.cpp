/*
 * Runs the app's life cycle and the client thread's half of the hand-over. setup sizes the window
 * and image, registers handlers, connects and asks the host for preferences and features.
 * onMessage, on the client thread, decodes binary frames and swaps text payloads into fields under
 * handOver, which draw reads on the main thread. A double click toggles fullscreen.
 */
#include "ofApp.h"

#include <iostream>

#include "double_click.h"
#include "draw_arithmetic.h"
#include "frame_decoding.h"
#include "host_messages.h"

const std::string appName = "Beamora Display";

namespace {

constexpr int handlerPriority = 200;

template <class Handler>
void registerHandler(ofEvent<ofxLibwebsockets::Event>& event, ofApp& app, Handler handler) {
    // Removing first leaves exactly one registration per event, even if registerHandlers runs
    // again.
    ofRemoveListener(event, &app, handler, handlerPriority);
    ofAddListener(event, &app, handler, handlerPriority);
}

}  // namespace

void registerHandlers(ofxLibwebsockets::Client& client, ofApp& app) {
    registerHandler(client.onConnectEvent, app, &ofApp::onConnect);
    registerHandler(client.onOpenEvent, app, &ofApp::onOpen);
    registerHandler(client.onCloseEvent, app, &ofApp::onClose);
    registerHandler(client.onIdleEvent, app, &ofApp::onIdle);
    registerHandler(client.onMessageEvent, app, &ofApp::onMessage);
}

ofApp::~ofApp() {
    // The client thread writes the payloads and the paths: it must end before they are released.
    client.close();
}

void ofApp::setup() {
    ofSetWindowTitle(appName);
    ofBackground(0, 0, 0, 255);
    ofSetFrameRate(60);

    const int32_t scale = int32_t(ofGetWindowPtr()->getPixelScreenCoordScale());
    // For example, pixel scale 2 gives a 696-pixel window and image.
    const int32_t edge = scale * simulationSize;
    ofSetWindowShape(edge, edge);
    fbo.allocate(edge, edge, GL_RGBA, 0);

    // The handlers are registered before connecting, so that no event of the client thread, not
    // even an early close, can pass unseen.
    registerHandlers(client, *this);
    ofxLibwebsockets::ClientOptions options = ofxLibwebsockets::defaultClientOptions();
    options.host = "127.0.0.1";
    options.port = 25642;
    client.connect(options);
    // The answers come back as "updatePreferences" and "ofxFeatures" text messages; until both are
    // non-empty, draw skips every frame.
    client.send("[\"requestUpdatePreferences\"]");
    client.send("[\"requestOfxFeatures\"]");
}

void ofApp::update() {}

void ofApp::windowResized(int w, int h) {
    // The image follows the window so that draw's square, taken from the window size, fits inside
    // it.
    fbo.allocate(w, h, GL_RGBA, 0);
}

void ofApp::mousePressed(int, int, int) {
    const uint64_t now = ofGetSystemTimeMillis();
    if (isDoubleClick(now, lastClickTime, doubleClickInterval)) ofToggleFullscreen();
    // Each press becomes the new reference, so three quick presses toggle twice; the first press
    // after start compares against 0 and does not toggle.
    lastClickTime = now;
}

void ofApp::onConnect(ofxLibwebsockets::Event&) {}

void ofApp::onOpen(ofxLibwebsockets::Event&) {}

void ofApp::onIdle(ofxLibwebsockets::Event&) {}

void ofApp::onClose(ofxLibwebsockets::Event&) {
    std::cout << "websocket is closed" << std::endl;
}

void ofApp::onMessage(ofxLibwebsockets::Event& args) {
    // Whatever arrives, the client thread must go on: a message that cannot be handled is dropped.
    try {
        if (args.isBinary) {
            decodeFrame(args.data);
            return;
        }
        TextMessage message = readTextMessage(args.json);
        switch (message.kind) {
        case TextMessage::UpdatePreferences: {
            {
                std::lock_guard<std::mutex> lock(handOver);
                // swap brings the new tree in without copying it under the lock; the old payload
                // leaves with message.
                preferences.swap(message.payload);
            }
            // This runs outside the lock; an unusable "fps" leaves the rate unchanged.
            if (message.frameRate) ofSetFrameRate(*message.frameRate);
            break;
        }
        case TextMessage::UpdateFeatures: {
            {
                std::lock_guard<std::mutex> lock(handOver);
                features.swap(message.payload);
            }
            // Called after the lock is released, because applyFeatures locks handOver itself and
            // std::mutex is not recursive.
            applyFeatures();
            break;
        }
        case TextMessage::Ignore:
            break;
        }
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception are caught here.
        ofLogError() << "message dropped: " << e.what();
    }
}

void ofApp::decodeFrame(std::vector<uint8_t> message) {
    // Decoding runs outside the lock, so draw waits only for the swap.
    std::vector<ColorPath> paths = decodePaths(message);
    // lock is declared after paths, so it is released before paths, now holding the previous
    // frame, is freed.
    std::lock_guard<std::mutex> lock(handOver);
    receivedPaths.swap(paths);
}

// The video outputs: the Syphon server and the NDI source, both named appName.
//
// applyFeatures runs on the client thread, which has no GL context, while publishOutputs runs at the
// end of draw on the main thread. ndiSender is touched only by the client thread (and by the
// destructor, after that thread has ended); what the main thread uses, ndiVideoStream, syphonServer
// and the request for the Syphon server, is guarded by videoOutputs. The Syphon server is made by
// the main thread, so that it belongs to the context in which draw draws.
#include "video_outputs.h"

#include "ofApp.h"

namespace {

// The Syphon server, named appName, for the GL context current on this thread. It is never released:
// the server stays published until the process ends.
ofxSyphonServer* makeSyphonServer() {
    auto* server = new ofxSyphonServer();
    server->setName(appName);
    return server;
}

}  // namespace

VideoOutputSwitches readVideoOutputSwitches(const nlohmann::json& features) noexcept {
    const auto isTrue = [&](const char* key) {
        const auto value = features.find(key);
        return value != features.end() && value->is_boolean() && value->get<bool>();
    };
    if (!features.is_object()) return {};
    return {isTrue("syphon"), isTrue("ndi")};
}

void ofApp::applyFeatures() {
    VideoOutputSwitches switches;
    {
        std::lock_guard<std::mutex> lock(handOver);
        switches = readVideoOutputSwitches(features);
    }
    if (switches.syphon) {
        std::lock_guard<std::mutex> lock(videoOutputs);
        syphonRequested = true;
    }
    // A failed set-up keeps no instance, so that the next "ofxFeatures" with "ndi" on tries again.
    if (switches.ndi && !ndiSender.isSetup() && ndiSender.setup(appName, "", false, false)) {
        std::lock_guard<std::mutex> lock(videoOutputs);
        ndiVideoStream.setup(ndiSender, true);
    }
}

void ofApp::publishOutputs() {
    VideoOutputSwitches switches;
    {
        std::lock_guard<std::mutex> lock(handOver);
        switches = readVideoOutputSwitches(features);
    }
    std::lock_guard<std::mutex> lock(videoOutputs);
    if (syphonRequested && !syphonServer) syphonServer = makeSyphonServer();
    if (switches.syphon && syphonServer) syphonServer->publishTexture(fbo.getTexture());
    if (switches.ndi && ndiVideoStream.isSetup()) {
        // fbo is no longer bound, so the current viewport is the window's.
        ofPixels pixels;
        ofGetGLRenderer()->saveFullViewport(pixels);
        ndiVideoStream.send(pixels);
    }
}

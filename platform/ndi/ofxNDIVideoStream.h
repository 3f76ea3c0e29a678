#pragma once

#include "ndi_runtime.h"
#include "ofPixels.h"
#include "ofxNDISender.h"
#include "ofxNDIVideoFrame.h"

namespace ofxNDI {
namespace Send {

// The channel through which video frames go out through a sender's instance. Two frames are used in
// turn, so that an asynchronous send of one can proceed while the next is filled. A stream must be
// destroyed before the sender whose instance it holds.
class VideoStream {
public:
    VideoStream() = default;
    // Waits until the runtime has let go of the last asynchronously sent frame.
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Takes the sender's instance and the sending mode in one step.
    void setup(const Sender& sender, bool async);
    bool isSetup() const { return instance_ != nullptr; }

    // Sends the pixels as the next frame; nothing without an instance or for an empty image.
    void send(const ofPixels& pixels);

private:
    const NdiRuntime* runtime_ = nullptr;
    NdiSendInstance instance_ = nullptr;
    VideoFrame frames_[2];
    int back_ = 0;
    bool async_ = false;
    bool asyncFrameInFlight_ = false;
    int32_t frameRateN_ = 30000;
    int32_t frameRateD_ = 1001;
};

}  // namespace Send
}  // namespace ofxNDI

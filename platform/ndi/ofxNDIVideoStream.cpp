#include "ofxNDIVideoStream.h"

namespace ofxNDI {
namespace Send {

VideoStream::~VideoStream() {
    // The runtime may still read the front frame's buffer, which is about to be freed.
    if (asyncFrameInFlight_) runtime_->send_send_video_async_v2(instance_, nullptr);
}

void VideoStream::setup(const Sender& sender, bool async) {
    runtime_ = sender.getRuntime();
    instance_ = sender.getInstance();
    async_ = async;
}

void VideoStream::send(const ofPixels& pixels) {
    if (!instance_ || pixels.getWidth() == 0 || pixels.getHeight() == 0) return;
    VideoFrame& frame = frames_[back_];
    frame.setPixels(pixels, async_);
    frame.setMetadata("");
    frame.timecode = kTimecodeSynthesize;
    frame.frame_rate_N = frameRateN_;
    frame.frame_rate_D = frameRateD_;
    if (async_) {
        runtime_->send_send_video_async_v2(instance_, &frame);
        asyncFrameInFlight_ = true;
    } else {
        runtime_->send_send_video_v2(instance_, &frame);
    }
    // The frame just sent stays untouched until the next send lets the runtime release it.
    back_ = 1 - back_;
}

}  // namespace Send
}  // namespace ofxNDI

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ndi_runtime.h"
#include "ofPixels.h"

namespace ofxNDI {

// The runtime's video frame record, plus the metadata text it points at and, when the frame copies
// its pixels, the buffer that holds them. Frames point into themselves, so they are not copied.
class VideoFrame : public NdiVideoFrameRecord {
public:
    VideoFrame();
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    // Takes the size, format and pixels. With `copy` the pixels go into the frame's own buffer,
    // re-allocated only when the byte size changes; otherwise the frame points at the pixels' data,
    // which must then outlive the send.
    void setPixels(const ofPixels& pixels, bool copy);
    void setMetadata(const std::string& text);

private:
    std::string metadata_;
    std::vector<uint8_t> ownPixels_;
};

// The FourCC that tells the runtime the pixel format.
uint32_t fourCCForPixelFormat(ofPixelFormat format);

}  // namespace ofxNDI

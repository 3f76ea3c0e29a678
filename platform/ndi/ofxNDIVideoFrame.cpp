/*
 * Fills the runtime's frame record from an image, pointing p_data either at the image or at a copy
 * in the frame's own buffer, and keeps the metadata string that p_metadata points at.
 */
#include "ofxNDIVideoFrame.h"

#include <algorithm>

namespace ofxNDI {

VideoFrame::VideoFrame() { p_metadata = metadata_.c_str(); }

void VideoFrame::setPixels(const ofPixels& pixels, bool copy) {
    xres = int32_t(pixels.getWidth());
    yres = int32_t(pixels.getHeight());
    picture_aspect_ratio = yres > 0 ? float(xres) / float(yres) : 0.0f;
    FourCC = fourCCForPixelFormat(pixels.getPixelFormat());
    // Rows are taken as packed: a 100-pixel RGBA row gives a 400-byte stride.
    line_stride_in_bytes = xres * int32_t(pixels.getNumChannels());
    const size_t bytes = size_t(line_stride_in_bytes) * size_t(yres);
    if (!copy) {
        p_data = const_cast<uint8_t*>(pixels.getData());
        return;
    }
    if (ownPixels_.size() != bytes) ownPixels_ = std::vector<uint8_t>(bytes);
    std::copy_n(pixels.getData(), bytes, ownPixels_.data());
    p_data = ownPixels_.data();
}

void VideoFrame::setMetadata(const std::string& text) {
    metadata_ = text;
    p_metadata = metadata_.c_str();
}

uint32_t fourCCForPixelFormat(ofPixelFormat format) {
    switch (format) {
        case OF_PIXELS_RGBA: return makeFourCC('R', 'G', 'B', 'A');
        case OF_PIXELS_BGRA: return makeFourCC('B', 'G', 'R', 'A');
    }
    // Any other format gets FourCC 0.
    return 0;
}

}  // namespace ofxNDI

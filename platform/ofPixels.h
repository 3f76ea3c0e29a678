// An image in memory: width × height pixels of interleaved channels, row 0 first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

enum ofPixelFormat { OF_PIXELS_RGBA, OF_PIXELS_BGRA };

template <class T>
class ofPixels_ {
public:
    // Replaces the content with width × height pixels of the given format, all zero. A size that is
    // not positive leaves the pixels empty.
    void allocate(int width, int height, ofPixelFormat format) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        if (width_ == 0 || height_ == 0) width_ = height_ = 0;
        format_ = format;
        data_.assign(size_t(width_) * size_t(height_) * size_t(getNumChannels()), T(0));
    }

    bool isAllocated() const { return !data_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    ofPixelFormat getPixelFormat() const { return format_; }
    int getNumChannels() const { return 4; }  // both formats are four-channel
    int getBitsPerPixel() const { return getNumChannels() * int(sizeof(T)) * 8; }
    size_t getTotalBytes() const { return data_.size() * sizeof(T); }

    T* getData() { return data_.data(); }
    const T* getData() const { return data_.data(); }

    // Swaps rows top to bottom.
    void mirrorVertically() {
        const size_t rowLength = size_t(width_) * size_t(getNumChannels());
        for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(data_.begin() + top * rowLength, data_.begin() + (top + 1) * rowLength,
                             data_.begin() + bottom * rowLength);
        }
    }

private:
    int width_ = 0;
    int height_ = 0;
    ofPixelFormat format_ = OF_PIXELS_RGBA;
    std::vector<T> data_;
};

typedef ofPixels_<unsigned char> ofPixels;

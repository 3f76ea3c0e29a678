#pragma once
// The NDI runtime library as this program uses it: the records it passes and the six entry points it
// calls, resolved with dlopen from the runtime installed on the machine.

#include <cstdint>
#include <optional>

namespace ofxNDI {

using NdiSendInstance = void*;

// Settings of a new send instance.
struct NdiSendSettings {
    const char* p_ndi_name;
    const char* p_groups;
    bool clock_video;
    bool clock_audio;
};

constexpr uint32_t makeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr int32_t kFrameFormatProgressive = 1;
// Asks the runtime to synthesize the timecode.
constexpr int64_t kTimecodeSynthesize = INT64_MAX;

// One video frame as the runtime reads it.
struct NdiVideoFrameRecord {
    int32_t xres = 0;
    int32_t yres = 0;
    uint32_t FourCC = 0;
    int32_t frame_rate_N = 0;
    int32_t frame_rate_D = 0;
    float picture_aspect_ratio = 0;
    int32_t frame_format_type = kFrameFormatProgressive;
    int64_t timecode = kTimecodeSynthesize;
    uint8_t* p_data = nullptr;
    int32_t line_stride_in_bytes = 0;
    const char* p_metadata = nullptr;
    // Filled in by a receiving runtime; a sender leaves it at 0.
    int64_t timestamp = 0;
};

struct NdiRuntime {
    bool (*initialize)();
    void (*destroy)();
    NdiSendInstance (*send_create)(const NdiSendSettings*);
    void (*send_destroy)(NdiSendInstance);
    void (*send_send_video_v2)(NdiSendInstance, const NdiVideoFrameRecord*);
    // A null frame waits until the runtime has let go of the frame sent before.
    void (*send_send_video_async_v2)(NdiSendInstance, const NdiVideoFrameRecord*);
};

// Loads the runtime from a shared object (a file path or a name searched the usual way). Empty when
// the library is missing or lacks an entry point. The library stays loaded for the process's life.
std::optional<NdiRuntime> loadNdiRuntime(const char* library);

// The runtime installed on this machine, loaded once on first use; null when there is none.
const NdiRuntime* installedNdiRuntime();

}  // namespace ofxNDI

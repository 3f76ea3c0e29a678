// A stand-in for the NDI runtime library, loaded by the program in place of the real one. It records
// every call into the directory named by BEAMORA_NDI_DOUBLE_DIR: one line per call in calls.log,
// and the pixels of the latest frame in latest-frame.bgra (written whole, then renamed into place).
//
// Like the real runtime it holds an asynchronously sent frame until the next asynchronous send, a
// null frame or the instance's destruction, and only then reads its pixels: a sender that frees or
// reuses the buffer too early shows up as a changed hash or, under AddressSanitizer, as a
// use-after-free. A file create-failures in the directory, holding a number n, makes the next n
// send_create calls fail.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "ndi_runtime.h"

using ofxNDI::NdiSendInstance;
using ofxNDI::NdiSendSettings;
using ofxNDI::NdiVideoFrameRecord;

namespace {

struct HeldFrame {
    bool held = false;
    NdiVideoFrameRecord frame;
    uint64_t hashAtSend = 0;
};

std::mutex mutex;
int instanceToken = 0;  // the instance handed out is the address of this
HeldFrame heldFrame;

std::string recordDir() {
    const char* dir = std::getenv("BEAMORA_NDI_DOUBLE_DIR");
    return dir ? dir : "";
}

void appendLine(const std::string& line) {
    const std::string dir = recordDir();
    if (dir.empty()) return;
    if (FILE* file = std::fopen((dir + "/calls.log").c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Counts down the number in create-failures; true when it was above 0.
bool takeCreateFailure() {
    if (recordDir().empty()) return false;
    const std::string path = recordDir() + "/create-failures";
    int failures = 0;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(file, "%d", &failures) != 1) failures = 0;
        std::fclose(file);
    }
    if (failures <= 0) return false;
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fprintf(file, "%d\n", failures - 1);
        std::fclose(file);
    }
    return true;
}

size_t frameBytes(const NdiVideoFrameRecord& frame) {
    if (!frame.p_data || frame.line_stride_in_bytes <= 0 || frame.yres <= 0) return 0;
    return size_t(frame.line_stride_in_bytes) * size_t(frame.yres);
}

uint64_t hashPixels(const NdiVideoFrameRecord& frame) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    const size_t bytes = frameBytes(frame);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ frame.p_data[i]) * 1099511628211ull;
    return hash;
}

std::string fourCCText(uint32_t fourCC) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((fourCC >> (8 * i)) & 0xff);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// Reads the frame's pixels now: records its fields and hash, and stores the pixels as the latest.
void receiveFrame(const NdiVideoFrameRecord& frame, bool async, uint64_t hashAtSend) {
    const uint64_t hash = hashPixels(frame);
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame async=%d xres=%d yres=%d fourcc=%s rate=%d/%d aspect=%.9g format=%d timecode=%" PRId64
                  " stride=%d data_null=%d metadata_null=%d metadata_length=%zu hash=%016" PRIx64 " changed_in_flight=%d",
                  async ? 1 : 0, frame.xres, frame.yres, fourCCText(frame.FourCC).c_str(), frame.frame_rate_N,
                  frame.frame_rate_D, double(frame.picture_aspect_ratio), frame.frame_format_type, frame.timecode,
                  frame.line_stride_in_bytes, frame.p_data ? 0 : 1, frame.p_metadata ? 0 : 1,
                  frame.p_metadata ? std::string(frame.p_metadata).size() : size_t(0), hash,
                  async && hash != hashAtSend ? 1 : 0);
    appendLine(line);

    const std::string dir = recordDir();
    const size_t bytes = frameBytes(frame);
    if (dir.empty() || bytes == 0) return;
    const std::string partial = dir + "/latest-frame.partial";
    if (FILE* file = std::fopen(partial.c_str(), "wb")) {
        std::fprintf(file, "%d %d %d\n", frame.xres, frame.yres, frame.line_stride_in_bytes);
        std::fwrite(frame.p_data, 1, bytes, file);
        std::fclose(file);
        std::rename(partial.c_str(), (dir + "/latest-frame.bgra").c_str());
    }
}

void releaseHeldFrame() {
    if (!heldFrame.held) return;
    heldFrame.held = false;
    receiveFrame(heldFrame.frame, true, heldFrame.hashAtSend);
}

}  // namespace

extern "C" {

bool NDIlib_initialize() {
    std::lock_guard<std::mutex> lock(mutex);
    appendLine("initialize");
    return true;
}

void NDIlib_destroy() {
    std::lock_guard<std::mutex> lock(mutex);
    appendLine("destroy");
}

NdiSendInstance NDIlib_send_create(const NdiSendSettings* settings) {
    std::lock_guard<std::mutex> lock(mutex);
    const bool fail = takeCreateFailure();
    std::string line = "send_create";
    if (settings) {
        line += std::string(" name=\"") + (settings->p_ndi_name ? settings->p_ndi_name : "") + "\"";
        line += std::string(" name_null=") + (settings->p_ndi_name ? "0" : "1");
        line += std::string(" groups=\"") + (settings->p_groups ? settings->p_groups : "") + "\"";
        line += std::string(" groups_null=") + (settings->p_groups ? "0" : "1");
        line += std::string(" clock_video=") + (settings->clock_video ? "1" : "0");
        line += std::string(" clock_audio=") + (settings->clock_audio ? "1" : "0");
    }
    line += fail ? " result=failed" : " result=ok";
    appendLine(line);
    return fail ? nullptr : &instanceToken;
}

void NDIlib_send_destroy(NdiSendInstance) {
    std::lock_guard<std::mutex> lock(mutex);
    releaseHeldFrame();
    appendLine("send_destroy");
}

void NDIlib_send_send_video_v2(NdiSendInstance, const NdiVideoFrameRecord* frame) {
    std::lock_guard<std::mutex> lock(mutex);
    if (frame) receiveFrame(*frame, false, 0);
}

void NDIlib_send_send_video_async_v2(NdiSendInstance, const NdiVideoFrameRecord* frame) {
    std::lock_guard<std::mutex> lock(mutex);
    releaseHeldFrame();
    if (!frame) {
        appendLine("flush");
        return;
    }
    heldFrame.held = true;
    heldFrame.frame = *frame;
    heldFrame.hashAtSend = hashPixels(*frame);
}

}  // extern "C"

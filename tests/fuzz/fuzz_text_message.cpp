// Fuzz target: one text message from raw bytes, taken through everything the display does with a
// text: the client's JSON parse, the message reading of onMessage with the replacement of the
// payloads, and the readings of the payloads that draw and the video outputs make. Starting from
// good payloads, a message that is not used must leave them as they were, and a used one must leave
// payloads that draw and the video outputs can read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "draw_arithmetic.h"
#include "host_messages.h"
#include "ofLog.h"
#include "ofxLibwebsocketsEvent.h"
#include "video_outputs.h"

using nlohmann::json;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// What draw and the video outputs read of the payloads each frame.
void readLikeDraw(const json& preferences, const json& features) {
    if (isEmptyPayload(preferences) || isEmptyPayload(features)) return;
    const auto settings = readStrokeSettings(preferences);
    (void)readVideoOutputSwitches(features);
    if (!settings) return;
    const DrawingSquare square = drawingSquare(800, 600);
    const volatile int32_t alpha = fadeAlpha(settings->afterglow);
    const volatile float width = strokeWidth(settings->lineWidth, square.s);
    const volatile float radius = width * 0.5f;
    (void)alpha;
    (void)radius;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ofSetLogLevel(OF_LOG_SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const json goodPreferences = {{"fps", 60}, {"simulationLineWidth", 3}, {"simulationAfterglow", 4}};
    static const json goodFeatures = {{"syphon", false}, {"ndi", false}};
    json preferences = goodPreferences;
    json features = goodFeatures;

    // As the client raises it: the text, and the text parsed as JSON.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const json value = ofxLibwebsockets::parseJson(text);

    // As onMessage handles it.
    TextMessage message = readTextMessage(value);
    switch (message.kind) {
    case TextMessage::UpdatePreferences:
        check(message.payload.is_object());
        preferences.swap(message.payload);
        check(features == goodFeatures);
        break;
    case TextMessage::UpdateFeatures:
        check(message.payload.is_object());
        features.swap(message.payload);
        check(preferences == goodPreferences);
        break;
    case TextMessage::Ignore:
        check(preferences == goodPreferences && features == goodFeatures);
        break;
    }
    if (message.frameRate) check(message.kind == TextMessage::UpdatePreferences);
    (void)readFrameRate(value);  // also on values that are no object

    readLikeDraw(preferences, features);
    // The readers must also cope with whatever value the text held, object or not.
    readLikeDraw(value, value);
    return 0;
}

// Reading the host's text messages and JSON payloads. A message or value outside the formats is
// reported as unusable so that the caller keeps its previous state; only a failed allocation
// throws.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

// What a text message asks the display to do.
struct TextMessage {
    enum Kind : uint8_t { Ignore, UpdatePreferences, UpdateFeatures };
    Kind kind = Ignore;
    nlohmann::json payload;            // the new payload, an object, for the two update kinds
    std::optional<int32_t> frameRate;  // the frame rate from "fps", when it is usable
};

// A text message is a JSON array: element 0 the name, element 1 the payload. An array whose name
// is not a string, or an update whose payload is not an object, is ignored whole.
TextMessage readTextMessage(const nlohmann::json& message);

// "fps" as a signed 32-bit integer: integers as they are, floats truncated toward zero, booleans as
// 0 or 1. Missing, of another type, NaN or outside the int32 range: no value.
std::optional<int32_t> readFrameRate(const nlohmann::json& preferences) noexcept;

// A number, unsigned, float or boolean read as float32; a double beyond the float range becomes an
// infinity of its sign. Anything else, or a missing key: no value.
std::optional<float> readFloat(const nlohmann::json& object, const char* key) noexcept;

// A payload is empty when it is null, an object without keys or an array without elements.
bool isEmptyPayload(const nlohmann::json& payload) noexcept;

// The two preferences that frame drawing needs.
struct StrokeSettings {
    float lineWidth;  // "simulationLineWidth", in points of the 348-point drawing square
    float afterglow;  // "simulationAfterglow"
};

// Both settings, or no value when either is missing or not a number.
std::optional<StrokeSettings> readStrokeSettings(const nlohmann::json& preferences) noexcept;

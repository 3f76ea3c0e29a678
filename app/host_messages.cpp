/*
 * Parses the host's JSON with nlohmann::json, checking each type before reading, so no get is made
 * on the wrong type. readTextMessage dispatches by name and, for preferences, also extracts the
 * frame rate; readFloat and readStrokeSettings serve drawing, and isEmptyPayload tells draw
 * whether a payload has arrived.
 */
#include "host_messages.h"

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// The value at key, or null when payload is no object or lacks the key.
const json* find(const json& payload, const char* key) {
    // Arrays and scalars give null here rather than being searched.
    if (!payload.is_object()) return nullptr;
    const auto it = payload.find(key);
    return it == payload.end() ? nullptr : &*it;
}

}  // namespace

TextMessage readTextMessage(const json& message) {
    TextMessage result;
    // result still has kind Ignore, so every early return ignores the message.
    if (!message.is_array() || message.empty() || !message[0].is_string()) return result;
    const std::string& name = message[0].get_ref<const std::string&>();
    TextMessage::Kind kind;
    if (name == "updatePreferences") {
        kind = TextMessage::UpdatePreferences;
    } else if (name == "ofxFeatures") {
        kind = TextMessage::UpdateFeatures;
    } else {
        return result;
    }
    // A known name with a missing or non-object payload is still ignored, so the caller keeps its
    // previous payload.
    if (message.size() < 2 || !message[1].is_object()) return result;
    result.payload = message[1];
    // frameRate may be empty even though the kind is UpdatePreferences; the preferences are still
    // taken.
    if (kind == TextMessage::UpdatePreferences) result.frameRate = readFrameRate(result.payload);
    // kind is set only after the payload has been copied, so a copy that throws leaves nothing
    // half filled.
    result.kind = kind;
    return result;
}

std::optional<int32_t> readFrameRate(const json& preferences) noexcept {
    const json* fps = find(preferences, "fps");
    if (!fps) return std::nullopt;
    constexpr auto lowest = std::numeric_limits<int32_t>::min();
    constexpr auto highest = std::numeric_limits<int32_t>::max();
    switch (fps->type()) {
    case json::value_t::boolean:
        return fps->get<bool>() ? 1 : 0;
    case json::value_t::number_integer: {
        const int64_t value = fps->get<int64_t>();
        // For example, -3000000000 or 3000000000 gives no value.
        if (value < lowest || value > highest) return std::nullopt;
        return int32_t(value);
    }
    case json::value_t::number_unsigned: {
        const uint64_t value = fps->get<uint64_t>();
        // number_unsigned can hold values beyond int64, up to 2^64 - 1.
        if (value > uint64_t(highest)) return std::nullopt;
        return int32_t(value);
    }
    case json::value_t::number_float: {
        // For example, 59.9 gives 59 and -0.5 gives -0, which converts to 0.
        const double value = std::trunc(fps->get<double>());
        // NaN fails both comparisons.
        if (!(value >= double(lowest) && value <= double(highest))) return std::nullopt;
        return int32_t(value);
    }
    default:
        return std::nullopt;
    }
}

std::optional<float> readFloat(const json& object, const char* key) noexcept {
    const json* value = find(object, key);
    if (!value) return std::nullopt;
    switch (value->type()) {
    case json::value_t::boolean:
        return value->get<bool>() ? 1.0f : 0.0f;
    case json::value_t::number_integer:
        // Large integers round to the nearest float: 16777217 becomes 16777216.
        return float(value->get<int64_t>());
    case json::value_t::number_unsigned:
        return float(value->get<uint64_t>());
    case json::value_t::number_float: {
        const double number = value->get<double>();
        constexpr double largest = std::numeric_limits<float>::max();
        // A double-to-float conversion outside the float range is undefined, hence the explicit
        // infinities; for example, 1e39 gives +inf.
        if (number > largest) return std::numeric_limits<float>::infinity();
        if (number < -largest) return -std::numeric_limits<float>::infinity();
        return float(number);
    }
    default:
        return std::nullopt;
    }
}

bool isEmptyPayload(const json& payload) noexcept {
    // A string, a number, false or an empty string counts as not empty.
    return payload.is_null() || ((payload.is_object() || payload.is_array()) && payload.empty());
}

std::optional<StrokeSettings> readStrokeSettings(const json& preferences) noexcept {
    const auto lineWidth = readFloat(preferences, "simulationLineWidth");
    const auto afterglow = readFloat(preferences, "simulationAfterglow");
    // A missing setting makes draw skip the frame rather than use a default.
    if (!lineWidth || !afterglow) return std::nullopt;
    return StrokeSettings{*lineWidth, *afterglow};
}

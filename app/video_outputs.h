// Reading the host's video output switches.
#pragma once

#include <nlohmann/json.hpp>

// "syphon" and "ndi" of an "ofxFeatures" payload. Only a JSON boolean true switches an output on;
// a payload that is not an object, a missing key or another type leaves it off.
struct VideoOutputSwitches {
    bool syphon = false;
    bool ndi = false;
};

VideoOutputSwitches readVideoOutputSwitches(const nlohmann::json& features) noexcept;

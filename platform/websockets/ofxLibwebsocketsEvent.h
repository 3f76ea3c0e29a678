#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ofxLibwebsockets {

// What a client event carries. For a message: the whole message, fragments joined, in `data`; for
// a text message also the text in `message` and the text parsed as JSON in `json` (null when the
// text is no valid JSON).
struct Event {
    std::string message;
    nlohmann::json json;
    bool isBinary = false;
    std::vector<uint8_t> data;
};

// Parses a received text. Invalid, empty or too deeply nested text gives null and a verbose log line
// "[ofxLibwebsockets] Failed to parse JSON: <reason>"; no exception leaves this function.
nlohmann::json parseJson(const std::string& text);

}  // namespace ofxLibwebsockets

#include "ofxLibwebsocketsEvent.h"

#include <algorithm>

#include "ofLog.h"

namespace ofxLibwebsockets {

namespace {

// Deeper values than this are refused before parsing: whoever uses a parsed value (copying,
// comparing, dumping it) recurses once per level, and a hostile message could exhaust the stack.
constexpr int maxNestingDepth = 256;

// The deepest nesting of arrays and objects in the text, brackets inside strings not counted. It
// stops counting once the limit is passed.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > maxNestingDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

nlohmann::json parseJson(const std::string& text) {
    if (nestingDepth(text) > maxNestingDepth) {
        ofLogVerbose() << "[ofxLibwebsockets] Failed to parse JSON: nesting deeper than " << maxNestingDepth
                       << " levels";
        return nullptr;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        ofLogVerbose() << "[ofxLibwebsockets] Failed to parse JSON: " << error.what();
        return nullptr;
    }
}

}  // namespace ofxLibwebsockets

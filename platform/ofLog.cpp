/*
 * Filters messages by level and writes each accepted one, whole, to the sink or to standard error.
 */
#include "ofLog.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace {

// Atomic, so ofSetLogLevel and the destructor's check can run on different threads without the
// sink lock.
std::atomic<ofLogLevel> currentLevel{OF_LOG_NOTICE};
std::mutex sinkMutex;
ofLoggerSink sink;  // guarded by sinkMutex

const char* levelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return "error";
        case OF_LOG_FATAL_ERROR: return "fatal";
        case OF_LOG_SILENT: break;
    }
    return "";
}

}  // namespace

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }

ofLogLevel ofGetLogLevel() { return currentLevel; }

void ofSetLoggerSink(ofLoggerSink newSink) {
    std::lock_guard<std::mutex> guard(sinkMutex);
    sink = std::move(newSink);
}

ofLog::~ofLog() {
    // With the default OF_LOG_NOTICE, a verbose message is dropped and a warning is written. A
    // message made with OF_LOG_SILENT is never written.
    if (level == OF_LOG_SILENT || level < currentLevel) return;
    // Holding the lock through the write keeps lines from different threads from interleaving.
    std::lock_guard<std::mutex> guard(sinkMutex);
    if (sink) {
        sink(level, stream.str());
    } else {
        std::cerr << '[' << levelName(level) << "] " << stream.str() << std::endl;
    }
}

#pragma once

#include <functional>
#include <sstream>
#include <string>

enum ofLogLevel { OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR, OF_LOG_SILENT };

// Messages below this level are dropped. The default is OF_LOG_NOTICE.
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// Where accepted messages go: by default one line each on standard error ("[error] text"). A sink
// set here receives them instead (tests capture log lines this way); an empty function restores
// standard error. The sink is called under the logger's lock, one message at a time.
using ofLoggerSink = std::function<void(ofLogLevel level, const std::string& message)>;
void ofSetLoggerSink(ofLoggerSink sink);

// A stream logger for one message: `ofLogError() << "text" << value;` writes it when the statement
// ends. Safe to use from any thread.
class ofLog {
public:
    explicit ofLog(ofLogLevel level) : level(level) {}
    ~ofLog();
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;

    template <class T>
    ofLog& operator<<(const T& value) {
        stream << value;
        return *this;
    }

private:
    ofLogLevel level;
    std::ostringstream stream;
};

struct ofLogVerbose : ofLog { ofLogVerbose() : ofLog(OF_LOG_VERBOSE) {} };
struct ofLogNotice : ofLog { ofLogNotice() : ofLog(OF_LOG_NOTICE) {} };
struct ofLogWarning : ofLog { ofLogWarning() : ofLog(OF_LOG_WARNING) {} };
struct ofLogError : ofLog { ofLogError() : ofLog(OF_LOG_ERROR) {} };
struct ofLogFatalError : ofLog { ofLogFatalError() : ofLog(OF_LOG_FATAL_ERROR) {} };

/*
 * Checks the logger through a sink that captures each message as a level and text pair. One test
 * checks that messages under the current level are dropped, and the other that messages logged
 * from several threads each arrive whole.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ofLog.h"

namespace {

struct LogTest : ::testing::Test {
    void SetUp() override {
        ofSetLoggerSink([this](ofLogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    }
    void TearDown() override {
        // Removing the sink and going back to notice keeps one test's settings out of the next;
        // notice is also the level the first test expects at its start.
        ofSetLoggerSink(nullptr);
        ofSetLogLevel(OF_LOG_NOTICE);
    }
    std::vector<std::pair<ofLogLevel, std::string>> lines;
};

TEST_F(LogTest, MessagesBelowTheLevelAreDropped) {
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE);
    ofLogVerbose() << "hidden";
    ofLogNotice() << "shown " << 1;
    ofSetLogLevel(OF_LOG_ERROR);
    ofLogWarning() << "hidden";
    ofLogError() << "error " << 2.5;
    ofSetLogLevel(OF_LOG_SILENT);
    ofLogFatalError() << "hidden";
    using Line = std::pair<ofLogLevel, std::string>;
    EXPECT_EQ(lines, (std::vector<Line>{{OF_LOG_NOTICE, "shown 1"}, {OF_LOG_ERROR, "error 2.5"}}));
}

TEST_F(LogTest, MessagesFromManyThreadsStayWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) ofLogNotice() << "thread " << t << " line " << i;
        });
    for (auto& thread : threads) thread.join();
    // Four threads of 200 lines each give 800 lines. The sink appends without a lock of its own,
    // so every line must still begin with "thread ", showing no message was cut or mixed into
    // another.
    ASSERT_EQ(lines.size(), 800u);
    for (auto& [level, text] : lines) EXPECT_EQ(text.rfind("thread ", 0), 0u) << text;
}

}  // namespace

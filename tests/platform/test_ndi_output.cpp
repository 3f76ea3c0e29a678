// The NDI output against a stand-in runtime (tests/ndi_double), loaded by path; it writes every call
// it receives into a fresh directory per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ofLog.h"
#include "ofxNDI.h"

namespace {

using ofxNDI::NdiRuntime;
using ofxNDI::Send::Sender;
using ofxNDI::Send::VideoStream;

// Loads the runtime at NDI_DOUBLE_PATH once for the whole test binary. Later calls return the same
// object, or nullptr if loading failed, which SetUp turns into a failed assertion.
const NdiRuntime* doubleRuntime() {
    static const std::optional<NdiRuntime> runtime = ofxNDI::loadNdiRuntime(NDI_DOUBLE_PATH);
    return runtime ? &*runtime : nullptr;
}

// One recorded call: its name and its key=value fields.
struct Call {
    std::string name;
    std::map<std::string, std::string> fields;
};

class NdiOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(doubleRuntime(), nullptr) << NDI_DOUBLE_PATH;
        // mkdtemp replaces the six X characters in place, so pattern then holds the new
        // directory's name. The environment variable set next is how the loaded runtime finds this
        // test's directory.
        char pattern[] = "/tmp/ndi-double-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("BEAMORA_NDI_DOUBLE_DIR", dir.c_str(), 1);
        ofSetLoggerSink([this](ofLogLevel level, const std::string& message) { logged.push_back({level, message}); });
    }
    void TearDown() override {
        // The sink captures this fixture by reference, so it is removed before the fixture goes
        // away.
        ofSetLoggerSink({});
        unsetenv("BEAMORA_NDI_DOUBLE_DIR");
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Parses calls.log into one Call per line. Tracing send_create name="Beamora Display"
    // groups="": the name ends at the first space. For groups the value starts with a quote, so
    // end is found one past the closing quote and the stored value keeps its quotes, giving two
    // quote characters. An unquoted last value has end npos, which substr reads as the rest of the
    // line and which also ends the loop. A line without spaces becomes a call with no fields.
    std::vector<Call> calls() const {
        std::vector<Call> result;
        std::ifstream file(dir + "/calls.log");
        for (std::string line; std::getline(file, line);) {
            // name key=value key="quoted value" ...
            Call call;
            size_t at = line.find(' ');
            call.name = line.substr(0, at);
            while (at != std::string::npos && at < line.size()) {
                const size_t equals = line.find('=', at + 1);
                const std::string key = line.substr(at + 1, equals - at - 1);
                const bool quoted = line[equals + 1] == '"';
                const size_t end = quoted ? line.find('"', equals + 2) + 1 : line.find(' ', equals + 1);
                call.fields[key] = line.substr(equals + 1, end == std::string::npos ? end : end - equals - 1);
                at = end;
            }
            result.push_back(call);
        }
        return result;
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const Call& call : calls()) names.push_back(call.name);
        return names;
    }
    // Keeps only the calls named frame, in the order they were logged.
    std::vector<Call> frames() const {
        std::vector<Call> result;
        for (const Call& call : calls()) {
            if (call.name == "frame") result.push_back(call);
        }
        return result;
    }
    // Writes the count into create-failures in this test's directory. With 1, the test below
    // expects the first send_create to fail and the next one to succeed.
    void failNextCreates(int count) const { std::ofstream(dir + "/create-failures") << count << "\n"; }

    std::string dir;
    std::vector<std::pair<ofLogLevel, std::string>> logged;
};

// A BGRA image whose bytes all differ from those of another seed.
ofPixels makePixels(int width, int height, uint8_t seed) {
    ofPixels pixels;
    pixels.allocate(width, height, OF_PIXELS_BGRA);
    for (size_t i = 0; i < pixels.getTotalBytes(); ++i) pixels.getData()[i] = uint8_t(seed + i);
    return pixels;
}

// Hashes every byte of the image and prints the result as 16 lowercase hex digits. That is the
// form compared with a logged frame's hash field, so a frame's pixels can be checked without
// storing them.
std::string fnv1a(const ofPixels& pixels) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < pixels.getTotalBytes(); ++i) hash = (hash ^ pixels.getData()[i]) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The exact error a failed setup logs. Tests compare whole log vectors, so a change of wording or
// level fails them.
const std::pair<ofLogLevel, std::string> initError{OF_LOG_ERROR, "NDI Sender failed to initialize"};

// Without a runtime every call to setup fails and logs again, so two attempts give two errors.
TEST_F(NdiOutput, SetupWithoutRuntimeLogsTheErrorOncePerAttempt) {
    Sender sender(nullptr);
    EXPECT_FALSE(sender.setup("Beamora Display", "", false, false));
    EXPECT_FALSE(sender.setup("Beamora Display", "", false, false));
    EXPECT_FALSE(sender.isSetup());
    EXPECT_EQ(logged, (std::vector<std::pair<ofLogLevel, std::string>>{initError, initError}));
}

TEST_F(NdiOutput, SetupPassesNameEmptyGroupsAndNoClockingAndMakesOneInstance) {
    {
        Sender sender(doubleRuntime());
        EXPECT_TRUE(sender.setup("Beamora Display", "", false, false));
        EXPECT_TRUE(sender.setup("Beamora Display", "", false, false));
        EXPECT_TRUE(sender.isSetup());
        EXPECT_TRUE(logged.empty());
    }
    // The second setup on a sender that is already set up makes no second send_create.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"initialize", "send_create", "send_destroy", "destroy"}));
    const Call create = calls()[1];
    // The parser keeps quotes, so string fields compare with their quotes. groups is an empty
    // string, and groups_null of 0 says it was not a null pointer.
    EXPECT_EQ(create.fields.at("name"), "\"Beamora Display\"");
    EXPECT_EQ(create.fields.at("groups"), "\"\"");
    EXPECT_EQ(create.fields.at("groups_null"), "0");
    EXPECT_EQ(create.fields.at("clock_video"), "0");
    EXPECT_EQ(create.fields.at("clock_audio"), "0");
}

TEST_F(NdiOutput, FailedCreateLogsAndALaterSetupTriesAgain) {
    failNextCreates(1);
    {
        Sender sender(doubleRuntime());
        EXPECT_FALSE(sender.setup("Beamora Display", "", false, false));
        EXPECT_FALSE(sender.isSetup());
        EXPECT_EQ(logged, (std::vector<std::pair<ofLogLevel, std::string>>{initError}));
        EXPECT_TRUE(sender.setup("Beamora Display", "", false, false));
        // The retry succeeds without logging anything more.
        EXPECT_EQ(logged.size(), 1u);
    }
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{"initialize", "send_create", "send_create", "send_destroy", "destroy"}));
}

TEST_F(NdiOutput, AsyncFramesCarryTheFieldsAndTheirOwnCopyOfThePixels) {
    // Seeds 0, 100 and 200 give three different images, matched below by seed 100 * i.
    std::vector<ofPixels> sent = {makePixels(5, 2, 0), makePixels(5, 2, 100), makePixels(5, 2, 200)};
    {
        Sender sender(doubleRuntime());
        ASSERT_TRUE(sender.setup("Beamora Display", "", false, false));
        VideoStream stream;
        stream.setup(sender, true);
        for (ofPixels& pixels : sent) {
            stream.send(pixels);
            // The frame in flight must not depend on the caller's pixels.
            pixels = makePixels(5, 2, 50);
        }
    }
    const std::vector<Call> received = frames();
    ASSERT_EQ(received.size(), 3u);
    for (size_t i = 0; i < received.size(); ++i) {
        const auto& f = received[i].fields;
        EXPECT_EQ(f.at("async"), "1");
        EXPECT_EQ(f.at("xres"), "5");
        EXPECT_EQ(f.at("yres"), "2");
        EXPECT_EQ(f.at("fourcc"), "BGRA");
        EXPECT_EQ(f.at("rate"), "30000/1001");
        // A 5 by 2 image gives an aspect of 5 / 2 = 2.5, and its stride is 5 pixels of 4 BGRA
        // bytes, which is 20.
        EXPECT_EQ(f.at("aspect"), "2.5");
        EXPECT_EQ(f.at("format"), "1");
        EXPECT_EQ(f.at("timecode"), "9223372036854775807");
        EXPECT_EQ(f.at("stride"), "20");
        EXPECT_EQ(f.at("metadata_null"), "0");
        EXPECT_EQ(f.at("metadata_length"), "0");
        EXPECT_EQ(f.at("changed_in_flight"), "0");
        // The hash matches the image as sent, not the seed-50 image written over the caller's copy
        // afterwards, which shows each frame had its own buffer.
        EXPECT_EQ(f.at("hash"), fnv1a(makePixels(5, 2, uint8_t(100 * i))));
    }
    // Destroying the stream waits for the last frame before its buffer goes.
    const std::vector<std::string> names = callNames();
    // The last four calls are checked so that flush is seen between the final frame and the
    // sender's teardown.
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"frame", "flush", "send_destroy", "destroy"}));
}

TEST_F(NdiOutput, FramesFollowAChangeOfSize) {
    {
        Sender sender(doubleRuntime());
        ASSERT_TRUE(sender.setup("Beamora Display", "", false, false));
        VideoStream stream;
        stream.setup(sender, true);
        // Two equal sizes, a change, then two more equal sizes. Each frame's stride is its width
        // times 4; for example, 3 pixels wide gives 12.
        for (const auto& [width, height] : std::vector<std::pair<int, int>>{{4, 4}, {4, 4}, {3, 7}, {8, 2}, {8, 2}}) {
            stream.send(makePixels(width, height, uint8_t(width * height)));
        }
    }
    std::vector<std::string> sizes;
    for (const Call& frame : frames()) {
        sizes.push_back(frame.fields.at("xres") + "x" + frame.fields.at("yres") + "/" + frame.fields.at("stride"));
        EXPECT_EQ(frame.fields.at("changed_in_flight"), "0");
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"4x4/16", "4x4/16", "3x7/12", "8x2/32", "8x2/32"}));
}

TEST_F(NdiOutput, SynchronousStreamSendsThePixelsAsTheyAre) {
    const ofPixels pixels = makePixels(3, 3, 7);
    {
        Sender sender(doubleRuntime());
        ASSERT_TRUE(sender.setup("Beamora Display", "", false, false));
        VideoStream stream;
        // Passing false selects the synchronous path. The frame is logged with async=0 and carries
        // the caller's own pixels, and no flush follows it.
        stream.setup(sender, false);
        stream.send(pixels);
    }
    const std::vector<Call> received = frames();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].fields.at("async"), "0");
    EXPECT_EQ(received[0].fields.at("hash"), fnv1a(pixels));
    EXPECT_EQ(callNames(), (std::vector<std::string>{"initialize", "send_create", "frame", "send_destroy", "destroy"}));
}

// No frame is sent by a stream that was never set up, by one set up from a sender whose setup
// failed, or for an empty image. The log holds only the working sender's own setup and teardown.
TEST_F(NdiOutput, NothingIsSentWithoutAnInstanceOrForAnEmptyImage) {
    {
        Sender failed(nullptr);
        failed.setup("Beamora Display", "", false, false);
        VideoStream notSetUp;
        notSetUp.send(makePixels(2, 2, 0));
        VideoStream fromFailedSender;
        fromFailedSender.setup(failed, true);
        fromFailedSender.send(makePixels(2, 2, 0));

        Sender sender(doubleRuntime());
        ASSERT_TRUE(sender.setup("Beamora Display", "", false, false));
        VideoStream stream;
        stream.setup(sender, true);
        stream.send(ofPixels());
    }
    EXPECT_EQ(callNames(), (std::vector<std::string>{"initialize", "send_create", "send_destroy", "destroy"}));
}

// libm loads but is not an NDI library, so loading it gives no runtime, just as a missing file
// does.
TEST(NdiRuntimeLoading, AMissingOrIncompleteLibraryGivesNoRuntime) {
    EXPECT_FALSE(ofxNDI::loadNdiRuntime("/nonexistent/libndi.so.6"));
    EXPECT_FALSE(ofxNDI::loadNdiRuntime("libm.so.6"));
    EXPECT_TRUE(ofxNDI::loadNdiRuntime(NDI_DOUBLE_PATH));
}

}  // namespace

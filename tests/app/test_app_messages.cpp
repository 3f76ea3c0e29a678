// onMessage and decodeFrame on an application object: what each message replaces and what it leaves.
#include <gtest/gtest.h>

#include "frame_message.h"
#include "ofApp.h"

namespace {

using nlohmann::json;

// Fills both the raw text and parseJson's result of it.
ofxLibwebsockets::Event textEvent(const std::string& text) {
    ofxLibwebsockets::Event event;
    event.message = text;
    event.json = ofxLibwebsockets::parseJson(text);
    return event;
}

ofxLibwebsockets::Event binaryEvent(const std::vector<uint8_t>& bytes) {
    ofxLibwebsockets::Event event;
    event.isBinary = true;
    event.data = bytes;
    return event;
}

class AppMessages : public testing::Test {
protected:
    void receive(ofxLibwebsockets::Event event) { app.onMessage(event); }
    void receive(const std::string& text) { receive(textEvent(text)); }

    ofApp app;
};

TEST_F(AppMessages, PreferencesAreReplacedWhole) {
    // A second update without an afterglow removes it, because preferences are replaced rather
    // than merged.
    receive(R"(["updatePreferences",{"fps":30,"simulationLineWidth":2,"simulationAfterglow":4}])");
    EXPECT_EQ(app.preferences, json::parse(R"({"fps":30,"simulationLineWidth":2,"simulationAfterglow":4})"));
    receive(R"(["updatePreferences",{"fps":30,"simulationLineWidth":2}])");
    EXPECT_EQ(app.preferences, json::parse(R"({"fps":30,"simulationLineWidth":2})"));
}

TEST_F(AppMessages, FeaturesAreReplacedWhole) {
    // Elements after the object are ignored.
    receive(R"(["ofxFeatures",{"syphon":false,"ndi":false},"ignored"])");
    EXPECT_EQ(app.features, json::parse(R"({"syphon":false,"ndi":false})"));
}

TEST_F(AppMessages, MessagesOutsideTheFormatsKeepThePayloads) {
    receive(R"(["updatePreferences",{"fps":30}])");
    receive(R"(["ofxFeatures",{"ndi":false}])");
    // Empty text, non-JSON, empty containers, a missing or non-object payload, a numeric name and
    // a wrongly cased name must each leave both payloads as they were.
    for (const char* text : {"", "garbage", "[]", "{}", R"(["updatePreferences"])",
                             R"(["updatePreferences",[1]])", R"(["ofxFeatures",true])",
                             R"([1,{"fps":2}])", R"(["UpdatePreferences",{"fps":2}])"}) {
        receive(text);
        EXPECT_EQ(app.preferences, json::parse(R"({"fps":30})")) << text;
        EXPECT_EQ(app.features, json::parse(R"({"ndi":false})")) << text;
    }
}

TEST_F(AppMessages, BinaryMessagesReplaceTheFrameWhole) {
    receive(binaryEvent(frameMessage({{0.1f, 0.1f, 1, 0, 0}, {0.2f, 0.1f, 1, 0, 0}})));
    ASSERT_EQ(app.receivedPaths.size(), 1u);
    EXPECT_EQ(app.receivedPaths[0].size(), 2u);
    // Three bytes that don't decode still replace the frame, here with an empty one.
    receive(binaryEvent({1, 2, 3}));
    EXPECT_TRUE(app.receivedPaths.empty());
}

TEST_F(AppMessages, BinaryMessagesAreNeverReadAsJson) {
    const std::string text = R"(["updatePreferences",{"fps":30}])";
    // The bytes of a valid text message, sent as binary, leave preferences null.
    receive(binaryEvent(std::vector<uint8_t>(text.begin(), text.end())));
    EXPECT_TRUE(app.preferences.is_null());
}

// Registering twice must not duplicate listeners: the close event gains exactly one listener over
// the count seen before, and each other event ends with one.
TEST(RegisterHandlers, TwiceLeavesOneListenerPerEvent) {
    ofApp app;
    const size_t before = app.client.onCloseEvent.size();
    registerHandlers(app.client, app);
    registerHandlers(app.client, app);
    EXPECT_EQ(app.client.onCloseEvent.size(), before + 1);
    EXPECT_EQ(app.client.onMessageEvent.size(), 1u);
    EXPECT_EQ(app.client.onConnectEvent.size(), 1u);
    EXPECT_EQ(app.client.onOpenEvent.size(), 1u);
    EXPECT_EQ(app.client.onIdleEvent.size(), 1u);
}

}  // namespace

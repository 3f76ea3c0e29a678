// The video outputs of the application: which switches count, and how "ofxFeatures" messages on
// the client thread and the publishing step at the end of draw make and use the outputs. The
// Syphon server has no receiver on this system, so these tests look at it inside the application.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "ofApp.h"
#include "video_outputs.h"

namespace {

using nlohmann::json;

struct SwitchCase {
    const char* features;
    bool syphon;
    bool ndi;
};

TEST(VideoOutputSwitches, OnlyAJsonTrueSwitchesAnOutputOn) {
    const SwitchCase cases[] = {
        {R"({"syphon": true, "ndi": false})", true, false},
        {R"({"syphon": false, "ndi": true})", false, true},
        {R"({"syphon": true, "ndi": true, "other": 1})", true, true},
        {R"({"syphon": 1, "ndi": "true"})", false, false},
        {R"({"syphon": null, "ndi": [true]})", false, false},
        {R"({})", false, false},
        {R"([true, true])", false, false},
        {R"(true)", false, false},
        {R"(null)", false, false},
    };
    for (const SwitchCase& c : cases) {
        const VideoOutputSwitches switches = readVideoOutputSwitches(json::parse(c.features));
        EXPECT_EQ(switches.syphon, c.syphon) << c.features;
        EXPECT_EQ(switches.ndi, c.ndi) << c.features;
    }
}

// Closes the window through the main loop, as a user would, so that its GL context goes with it.
struct CloseAtOnce : ofBaseApp {
    void update() override { glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE); }
};

// A real window and an application whose payloads the test sets as onMessage would.
class AppVideoOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetupOpenGL(64, 64, OF_WINDOW);
        context = glfwGetCurrentContext();
        ASSERT_NE(context, nullptr) << "needs an X display";
        glfwHideWindow(context);  // out of the way of screenshots that other tests take
        app = std::make_unique<ofApp>();
        app->fbo.allocate(64, 64, GL_RGBA, 0);
        app->preferences = json{{"fps", 60}, {"simulationLineWidth", 2}, {"simulationAfterglow", 4}};
        ofSetLoggerSink([this](ofLogLevel level, const std::string& message) {
            if (level == OF_LOG_ERROR) errors.push_back(message);
        });
    }
    void TearDown() override {
        ofSetLoggerSink({});
        if (app) delete app->syphonServer;  // the program never releases it; the test does
        app.reset();
        ofRunApp(new CloseAtOnce);
    }

    // Hands an "ofxFeatures" message to onMessage on a thread of its own, without a GL context, as
    // the client thread does.
    void receiveFeatures(const json& features) {
        std::thread client([&] { receiveOnThisThread(features); });
        client.join();
    }
    void receiveOnThisThread(const json& features) {
        ofxLibwebsockets::Event event;
        event.json = json::array({"ofxFeatures", features});
        event.message = event.json.dump();
        app->onMessage(event);
    }

    uint64_t publishedFrames() const {
        return app->syphonServer && app->syphonServer->getServer()
                   ? app->syphonServer->getServer()->getPublishedFrameCount()
                   : 0;
    }

    GLFWwindow* context = nullptr;
    std::unique_ptr<ofApp> app;
    std::vector<std::string> errors;
};

TEST_F(AppVideoOutputs, SyphonOnOffOnMakesOneServerInDrawsContextThatPublishesOnlyWhileOn) {
    receiveFeatures({{"syphon", true}, {"ndi", false}});
    app->draw();
    app->draw();
    ASSERT_NE(app->syphonServer, nullptr);
    const ofxSyphonServer* wrapper = app->syphonServer;
    const SyphonServer* server = wrapper->getServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->getName(), "Beamora Display");
    EXPECT_EQ(server->getContext(), context);
    EXPECT_EQ(server->getPublishedFrameCount(), 2u);
    EXPECT_EQ(server->getLastPublishedFrame().texture, app->fbo.getTexture().getTextureId());

    receiveFeatures({{"syphon", false}, {"ndi", false}});
    app->draw();
    app->draw();
    EXPECT_EQ(server->getPublishedFrameCount(), 2u);

    receiveFeatures({{"syphon", true}, {"ndi", false}});
    app->draw();
    EXPECT_EQ(app->syphonServer, wrapper);
    EXPECT_EQ(wrapper->getServer(), server);
    EXPECT_EQ(server->getName(), "Beamora Display");
    EXPECT_EQ(server->getPublishedFrameCount(), 3u);
}

TEST_F(AppVideoOutputs, NothingIsPublishedOnAFrameAtWhichDrawReturnsEarly) {
    receiveFeatures({{"syphon", true}, {"ndi", false}});
    app->draw();
    ASSERT_EQ(publishedFrames(), 1u);
    const json preferences = app->preferences;
    app->preferences = json::object();
    app->draw();
    EXPECT_EQ(publishedFrames(), 1u);
    app->preferences = preferences;
    app->draw();
    EXPECT_EQ(publishedFrames(), 2u);
}

TEST_F(AppVideoOutputs, OutputsSwitchedOffMakeNothing) {
    receiveFeatures({{"syphon", false}, {"ndi", false}});
    app->draw();
    EXPECT_EQ(app->syphonServer, nullptr);
    EXPECT_FALSE(app->ndiSender.isSetup());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AppVideoOutputs, WithoutAnNdiRuntimeEveryAttemptLogsTheErrorOnce) {
    if (ofxNDI::installedNdiRuntime()) GTEST_SKIP() << "an NDI runtime is installed";
    receiveFeatures({{"syphon", false}, {"ndi", true}});
    app->draw();
    receiveFeatures({{"syphon", false}, {"ndi", false}});
    receiveFeatures({{"syphon", false}, {"ndi", true}});
    app->draw();
    EXPECT_EQ(errors, (std::vector<std::string>{"NDI Sender failed to initialize", "NDI Sender failed to initialize"}));
    EXPECT_FALSE(app->ndiSender.isSetup());
}

// Run under ThreadSanitizer: switches that change while frames are drawn.
TEST_F(AppVideoOutputs, FeaturesArrivingWhileFramesAreDrawnHandOverCleanly) {
    std::atomic<bool> done{false};
    std::thread client([&] {
        for (int i = 0; i < 200; ++i) receiveOnThisThread({{"syphon", i % 3 != 1}, {"ndi", i % 2 == 0}});
        done = true;
    });
    int frames = 0;
    while (!done || frames < 2) {
        app->draw();
        ++frames;
    }
    client.join();
    ASSERT_NE(app->syphonServer, nullptr);
    EXPECT_EQ(app->syphonServer->getServer()->getContext(), context);
}

}  // namespace

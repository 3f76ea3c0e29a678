// draw in a real window: the hand-over with the client thread, and values outside the usual range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "frame_message.h"
#include "ofApp.h"

namespace {

using nlohmann::json;

// Quiet NaN used for coordinates and colour channels in the frames below.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class AppDrawing : public testing::Test {
protected:
    // Each test opens a 64×64 window, and without a current GLFW context the test stops here.
    void SetUp() override {
        ofSetupOpenGL(64, 64, OF_WINDOW);
        ASSERT_NE(glfwGetCurrentContext(), nullptr) << "needs an X display";
        app.fbo.allocate(64, 64, GL_RGBA, 0);
    }

    // Only event.json is filled, not event.message.
    void receive(const std::string& text) {
        ofxLibwebsockets::Event event;
        event.json = json::parse(text);
        app.onMessage(event);
    }

    // Encodes the points with frameMessage and delivers them as a binary event.
    void receiveFrame(const std::vector<ColorPoint>& points) {
        ofxLibwebsockets::Event event;
        event.isBinary = true;
        event.data = frameMessage(points);
        app.onMessage(event);
    }

    ofApp app;
};

// Run under ThreadSanitizer, this shows that draw and the client thread's replacements never touch
// the same payload or frame at once.
TEST_F(AppDrawing, DrawWhileTheClientThreadReplacesEverything) {
    // The client thread cycles preferences with afterglow 0 to 4, then features, then a four-point
    // frame whose second point's y steps from 0 to 0.9.
    std::thread client([this] {
        for (int i = 0; i < 200; ++i) {
            receive(R"(["updatePreferences",{"fps":60,"simulationLineWidth":3,"simulationAfterglow":)" +
                    std::to_string(i % 5) + "}]");
            receive(R"(["ofxFeatures",{"syphon":false,"ndi":false}])");
            receiveFrame({{0.1f, 0.1f, 1, 0, 0}, {0.9f, float(i % 10) / 10, 0, 1, 0}, {0.5f, 0.5f, 0, 0, 0},
                          {0.3f, 0.3f, 1, 1, 1}});
        }
    });
    // The test thread draws meanwhile; the draw after join sees the last frame, so the draw paths
    // must equal the received paths in count.
    for (int i = 0; i < 200; ++i) app.draw();
    client.join();
    app.draw();
    EXPECT_EQ(app.drawPaths.size(), app.receivedPaths.size());
}

TEST_F(AppDrawing, UnusualValuesDrawWithoutFault) {
    receive(R"(["ofxFeatures",{"syphon":false,"ndi":false}])");
    // The points mix NaN coordinates and channels, 1e30 values and negative channels.
    receiveFrame({{nan, nan, 1, 1, 1}, {0.5f, nan, 1, 0, 0}, {0.2f, 0.2f, 1e30f, -5, nan},
                  {1e30f, -1e30f, 1, 1, 1}, {0.5f, 0.5f, 0, 0, 0}, {nan, 0.5f, 0.5f, 0.5f, 0.5f},
                  {0.5f, 0.5f, 0, 0, 0}, {0.4f, 0.4f, 1, 0, 0}});
    // Line widths and afterglows that are negative, zero, tiny, huge or of the wrong JSON type,
    // and finally preferences that carry neither.
    for (const char* preferences :
         {R"({"simulationLineWidth":-4,"simulationAfterglow":-1})",
          R"({"simulationLineWidth":0,"simulationAfterglow":1e-30})",
          R"({"simulationLineWidth":1e300,"simulationAfterglow":1e300})",
          R"({"simulationLineWidth":1e30,"simulationAfterglow":0.5})",
          R"({"simulationLineWidth":true,"simulationAfterglow":false})",
          R"({"simulationLineWidth":"wide","simulationAfterglow":1})", R"({"fps":5})"}) {
        SCOPED_TRACE(preferences);
        receive(std::string(R"(["updatePreferences",)") + preferences + "]");
        app.draw();
        // Two draws per setting, followed by a check that GL recorded no error.
        app.draw();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace

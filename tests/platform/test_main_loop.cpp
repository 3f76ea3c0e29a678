/*
 * Runs small apps through the real window main loop in a 64 by 64 window. The tests check the
 * order of the app's hooks, a frame rate set from another thread, resize reports in pixels, and
 * the size restored after leaving fullscreen. Each app stops itself by setting the window's close
 * flag, and frameBudget caps the frames so that a missing event ends the loop instead of hanging.
 */
#include <string>
#include <thread>
#include <vector>

#include "run_in_window.h"

namespace {

// Gives up on a condition after this many frames, so that a fault fails the test instead of hanging.
constexpr int frameBudget = 600;

// Sets the close flag of the window whose context is current; the loop then ends and calls exit.
void closeWindow() { glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE); }

// When no window could be made, the app is deleted here because it was never handed to ofRunApp.
// Otherwise ofRunApp deletes it after exit, as the first test expects. The -1 keeps this case
// apart from ofRunApp's result.
int runApp(ofBaseApp* app) {
    ofSetupOpenGL(64, 64, OF_WINDOW);
    if (!ofGetWindowPtr()) {
        delete app;
        ADD_FAILURE() << "no window; run under xvfb-run";
        return -1;
    }
    return ofRunApp(app);
}

TEST(MainLoopTest, CallsTheHooksInOrderAndDeletesTheAppWithTheContextCurrent) {
    struct RecordingApp : ofBaseApp {
        std::vector<std::string>* calls = nullptr;
        int frames = 0;
        ~RecordingApp() override { calls->push_back(glfwGetCurrentContext() ? "deleted, context current" : "deleted"); }
        void setup() override { calls->push_back("setup"); }
        void update() override { calls->push_back("update"); }
        void draw() override {
            calls->push_back("draw");
            // Closing on the third draw gives three update and draw pairs before exit.
            if (++frames == 3) closeWindow();
        }
        void exit() override { calls->push_back("exit"); }
    };
    std::vector<std::string> calls;
    auto app = new RecordingApp;
    app->calls = &calls;
    EXPECT_EQ(runApp(app), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"setup", "update", "draw", "update", "draw", "update", "draw", "exit",
                                               "deleted, context current"}));
    EXPECT_EQ(ofGetWindowPtr(), nullptr);
}

TEST(MainLoopTest, AppliesAFrameRateSetOnAnotherThread) {
    struct App : ofBaseApp {
        std::vector<int> applied;
        std::thread client;
        int frames = 0;
        void setup() override { ofSetFrameRate(60); }
        void update() override {
            const int rate = ofGetTargetFrameRate();
            // Before a new thread is assigned, the old one is joined, because assigning over a
            // joinable std::thread terminates the program.
            if (applied.empty() || applied.back() != rate) {
                applied.push_back(rate);
                // Each newly applied rate makes another thread ask for the next one.
                if (client.joinable()) client.join();
                if (rate == 60) client = std::thread([] { ofSetFrameRate(25); });
                if (rate == 25) client = std::thread([] { ofSetFrameRate(-5); });
            }
            // The rate reads 0 once the request for -5 has been applied, which ends the test;
            // frameBudget ends it if some rate never arrives.
            if (rate == 0 || ++frames == frameBudget) closeWindow();
        }
        void exit() override {
            if (client.joinable()) client.join();
            EXPECT_EQ(applied, (std::vector<int>{60, 25, 0}));  // below 1: no limit
        }
    };
    runApp(new App);
    // The target rate stays set after the run, so it is put back to 60 for later tests.
    ofSetFrameRate(60);
}

TEST(MainLoopTest, ReportsResizesInPixels) {
    struct App : ofBaseApp {
        std::vector<std::string> sizes;
        int frames = 0;
        void setup() override { ofSetWindowShape(300, 200); }
        void windowResized(int w, int h) override {
            sizes.push_back(std::to_string(w) + "x" + std::to_string(h));
            EXPECT_EQ(w, ofGetWidth());
            EXPECT_EQ(h, ofGetHeight());
        }
        void update() override {
            // One reported size is enough, since the 300 by 200 resize from setup is the only one
            // expected.
            if (!sizes.empty() || ++frames == frameBudget) closeWindow();
        }
        void exit() override {
            EXPECT_EQ(sizes, std::vector<std::string>{"300x200"});
            // With a scale of 1, the pixel sizes just checked equal the window's screen
            // coordinates.
            EXPECT_EQ(ofGetWindowPtr()->getPixelScreenCoordScale(), 1.0f);  // Xvfb has no double density
        }
    };
    runApp(new App);
}

TEST(MainLoopTest, FullscreenToggleRestoresTheWindowedSize) {
    struct App : ofBaseApp {
        std::vector<std::string> sizes;
        int frames = 0;
        void setup() override { ofSetWindowShape(300, 200); }
        void windowResized(int w, int h) override {
            sizes.push_back(std::to_string(w) + "x" + std::to_string(h));
            // Toggling only on the first two resizes goes from 300x200 into fullscreen and from
            // the fullscreen size back out, which gives three sizes; a third toggle would start
            // another round.
            if (sizes.size() <= 2) ofToggleFullscreen();
        }
        void update() override {
            if (sizes.size() == 3 || ++frames == frameBudget) closeWindow();
        }
        void exit() override {
            EXPECT_EQ(sizes, (std::vector<std::string>{"300x200", "1280x1024", "300x200"}));
        }
    };
    runApp(new App);
}

}  // namespace

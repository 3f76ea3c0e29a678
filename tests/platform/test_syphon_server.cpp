// The Syphon output: a wrapper that makes its server on first need, with the GL context current on
// the calling thread, and publishes whole textures through it.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "ofMain.h"
#include "ofxSyphonServer.h"

namespace {

class SyphonOutput : public ::testing::Test {
protected:
    // Each test gets a 64 by 64 window whose context is current on this thread; the tests compare
    // the servers' context with it.
    void SetUp() override {
        ofSetupOpenGL(64, 64, OF_WINDOW);
        context = glfwGetCurrentContext();
        ASSERT_NE(context, nullptr) << "needs an X display";
        glfwHideWindow(context);  // out of the way of screenshots that other tests take
    }

    GLFWwindow* context = nullptr;
};

TEST_F(SyphonOutput, SetNameMakesTheServerWithTheCurrentContextOnceAndRenamesItAfter) {
    ofxSyphonServer wrapper;
    // No server exists until a name is set or a texture is published.
    EXPECT_EQ(wrapper.getServer(), nullptr);
    wrapper.setName("Beamora Display");
    const SyphonServer* server = wrapper.getServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->getName(), "Beamora Display");
    // The server keeps the context that was current when setName made it.
    EXPECT_EQ(server->getContext(), context);

    wrapper.setName("Other");
    // Renaming reuses the same server object rather than making a new one.
    EXPECT_EQ(wrapper.getServer(), server);
    EXPECT_EQ(server->getName(), "Other");
}

TEST_F(SyphonOutput, PublishesTheWholeTextureFlippedAgainstItsFlipFlag) {
    ofTexture texture;
    texture.allocate(40, 24, GL_RGBA);
    ofxSyphonServer wrapper;
    wrapper.setName("Beamora Display");
    wrapper.publishTexture(texture);
    wrapper.publishTexture(texture);

    // Both publishes go to one server, so the count is 2 and the last frame describes the second
    // publish.
    const SyphonServer& server = *wrapper.getServer();
    EXPECT_EQ(server.getPublishedFrameCount(), 2u);
    const SyphonServer::Frame& frame = server.getLastPublishedFrame();
    EXPECT_EQ(frame.texture, texture.getTextureId());
    EXPECT_EQ(frame.textureTarget, unsigned(GL_TEXTURE_2D));
    EXPECT_EQ(frame.imageRegion.x, 0.0f);
    EXPECT_EQ(frame.imageRegion.y, 0.0f);
    EXPECT_EQ(frame.imageRegion.width, 40.0f);
    EXPECT_EQ(frame.imageRegion.height, 24.0f);
    EXPECT_EQ(frame.textureDimensions.width, 40.0f);
    EXPECT_EQ(frame.textureDimensions.height, 24.0f);
    EXPECT_EQ(frame.flipped, !texture.isFlipped());
    EXPECT_EQ(frame.context, context);
}

TEST_F(SyphonOutput, PublishingWithoutAServerMakesOneNamedUntitled) {
    ofTexture texture;
    texture.allocate(8, 8, GL_RGBA);
    ofxSyphonServer wrapper;
    // Publishing first makes the server on the spot, with the name Untitled and the current
    // context, and then publishes once.
    wrapper.publishTexture(texture);
    ASSERT_NE(wrapper.getServer(), nullptr);
    EXPECT_EQ(wrapper.getServer()->getName(), "Untitled");
    EXPECT_EQ(wrapper.getServer()->getContext(), context);
    EXPECT_EQ(wrapper.getServer()->getPublishedFrameCount(), 1u);
}

TEST_F(SyphonOutput, AnUnallocatedTextureIsNotPublishedAndSaysSoOnStandardOutput) {
    ofTexture texture;
    ofxSyphonServer wrapper;
    wrapper.setName("Beamora Display");
    testing::internal::CaptureStdout();
    wrapper.publishTexture(texture);
    // The message goes to standard output rather than the logger, and nothing is published.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ofxSyphonServer texture is not properly backed.  Cannot draw.\n");
    EXPECT_EQ(wrapper.getServer()->getPublishedFrameCount(), 0u);

    // With no name set, an unallocated texture does not make a server either, unlike the allocated
    // texture in the test above.
    ofxSyphonServer withoutServer;
    testing::internal::CaptureStdout();
    withoutServer.publishTexture(texture);
    // Output is captured and dropped only to keep it off the test's own output.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(withoutServer.getServer(), nullptr);
}

}  // namespace

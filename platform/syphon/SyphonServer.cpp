/*
 * Records frames instead of sharing them: each publish stores its arguments and counts the call.
 */
#include "SyphonServer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

SyphonServer::SyphonServer(const std::string& name, GLFWwindow* context) : name_(name), context_(context) {}

void SyphonServer::publishFrameTexture(unsigned int texture, unsigned int textureTarget, SyphonRect imageRegion,
                                       SyphonSize textureDimensions, bool flipped) {
    // The context stored is the one current at the call, which may differ from context_.
    lastPublishedFrame_ = Frame{texture, textureTarget, imageRegion, textureDimensions, flipped, glfwGetCurrentContext()};
    ++publishedFrameCount_;
}

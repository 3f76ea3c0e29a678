/*
 * Wraps one SyphonServer that is created on first need by setName or publishTexture. It is bound
 * to whichever GLFW context is current on the calling thread at that moment, and later calls reuse
 * it.
 */
#include "ofxSyphonServer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>

ofxSyphonServer::ofxSyphonServer() = default;
ofxSyphonServer::~ofxSyphonServer() = default;

void ofxSyphonServer::setName(const std::string& name) {
    if (server_) {
        server_->setName(name);
    } else {
        server_ = std::make_unique<SyphonServer>(name, glfwGetCurrentContext());
    }
}

void ofxSyphonServer::publishTexture(const ofTexture& texture) {
    if (!texture.isAllocated()) {
        std::fputs("ofxSyphonServer texture is not properly backed.  Cannot draw.\n", stdout);
        std::fflush(stdout);
        return;
    }
    if (!server_) server_ = std::make_unique<SyphonServer>("Untitled", glfwGetCurrentContext());
    const float width = texture.getWidth();
    const float height = texture.getHeight();
    // The rectangle and the size both take the texture's own width and height, so the whole
    // texture is published; the final flag is the inverse of isFlipped().
    server_->publishFrameTexture(texture.getTextureId(), texture.getTextureTarget(), SyphonRect{0, 0, width, height},
                                 SyphonSize{width, height}, !texture.isFlipped());
}

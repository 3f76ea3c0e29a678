#pragma once
// Syphon shares textures between programs on macOS only. Here a server keeps its name and the GL
// context it was made with, and takes every published frame; no other program can receive it.

#include <cstdint>
#include <string>

struct GLFWwindow;

struct SyphonRect {
    float x, y, width, height;
};

struct SyphonSize {
    float width, height;
};

class SyphonServer {
public:
    // One published frame as the server took it, with the GL context current at that moment.
    struct Frame {
        unsigned int texture = 0;
        unsigned int textureTarget = 0;
        SyphonRect imageRegion{0, 0, 0, 0};
        SyphonSize textureDimensions{0, 0};
        bool flipped = false;
        GLFWwindow* context = nullptr;
    };

    // A server for the textures of `context`.
    SyphonServer(const std::string& name, GLFWwindow* context);
    SyphonServer(const SyphonServer&) = delete;
    SyphonServer& operator=(const SyphonServer&) = delete;

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    GLFWwindow* getContext() const { return context_; }

    void publishFrameTexture(unsigned int texture, unsigned int textureTarget, SyphonRect imageRegion,
                             SyphonSize textureDimensions, bool flipped);

    uint64_t getPublishedFrameCount() const { return publishedFrameCount_; }
    const Frame& getLastPublishedFrame() const { return lastPublishedFrame_; }

private:
    std::string name_;
    GLFWwindow* context_;
    uint64_t publishedFrameCount_ = 0;
    Frame lastPublishedFrame_;
};

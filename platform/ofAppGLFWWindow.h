// The window and its GL context, over GLFW.
#pragma once

#include <string>

struct GLFWwindow;
class ofBaseApp;

enum ofWindowMode { OF_WINDOW, OF_FULLSCREEN };

class ofAppGLFWWindow {
public:
    // Opens a window of width × height screen points with a legacy OpenGL 2.1 (fixed-function)
    // context, makes the context current and loads the GL entry points. isOpen() tells whether it
    // worked; the reason is logged.
    ofAppGLFWWindow(int width, int height, ofWindowMode mode);
    ~ofAppGLFWWindow();
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    GLFWwindow* getGLFWWindow() const { return window_; }

    // Pixels per screen point: framebuffer width / window width (1 on an ordinary display, 2 on a
    // double-density one; 1 while the window or its framebuffer has no width).
    float getPixelScreenCoordScale() const;

    // The framebuffer's size in pixels.
    int getWidth() const;
    int getHeight() const;

    void setWindowTitle(const std::string& title);
    // Takes a size in pixels; the window gets that size divided by the pixel scale in screen points.
    void setWindowShape(int width, int height);
    // Between windowed and full screen on the primary monitor; back in the window, the windowed size
    // and position are restored.
    void toggleFullscreen();

    // The application that receives resize, mouse and key events; null for none.
    void setApp(ofBaseApp* app) { app_ = app; }

private:
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* window_ = nullptr;
    ofBaseApp* app_ = nullptr;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

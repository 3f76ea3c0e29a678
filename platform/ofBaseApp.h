// The application: the main loop calls these hooks on the main thread with the GL context current.
// Every hook does nothing unless overridden.
#pragma once

class ofBaseApp {
public:
    virtual ~ofBaseApp() = default;
    virtual void setup() {}                            // once, before the first frame
    virtual void update() {}                           // every frame, before draw
    virtual void draw() {}                             // every frame
    virtual void exit() {}                             // once, when the window closes
    virtual void windowResized(int /*w*/, int /*h*/) {}  // new framebuffer size in pixels
    virtual void keyPressed(int /*key*/) {}            // a GLFW key code
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}  // pixels; 0 left, 1 right, 2 middle
};

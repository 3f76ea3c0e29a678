// Setting up the window and running the application's main loop.
#pragma once

#include <string>

#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"

// Opens the window (width × height screen points) with its GL context current on this thread, the
// main thread. A window opened before is closed first.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Takes ownership of app and runs the main loop on the window of ofSetupOpenGL: setup once, then
// every frame update and draw, with windowResized and mousePressed on window events. When the window
// closes it calls exit, deletes app with the GL context still current, closes the window and
// returns 0. Without a window it deletes app and returns 1.
int ofRunApp(ofBaseApp* app);

// The window of ofSetupOpenGL, or null.
ofAppGLFWWindow* ofGetWindowPtr();

// Callable from any thread: the main loop aims at this many frames per second from its next frame
// on; a value below 1 removes the limit. The default is 60.
void ofSetFrameRate(int fps);
// The frame rate the main loop currently applies, 0 for none. Main thread.
int ofGetTargetFrameRate();

// The rest need the window (main thread); without one they do nothing or return 0.
void ofSetWindowTitle(std::string title);
void ofSetWindowShape(int width, int height);  // pixels
int ofGetWidth();                              // pixels
int ofGetHeight();                             // pixels
void ofToggleFullscreen();

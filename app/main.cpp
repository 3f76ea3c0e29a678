/*
 * Sets up the heap policy before any allocation of note, then runs the app in an 800 × 800 window.
 */
#include "heap_policy.h"
#include "ofApp.h"

int main() {
    keepFrameSizedBlocks();
    ofSetupOpenGL(800, 800, OF_WINDOW);
    ofRunApp(new ofApp());
    return 0;
}

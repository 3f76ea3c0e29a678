#include "ofApp.h"

int main() {
    ofSetupOpenGL(800, 800, OF_WINDOW);
    ofRunApp(new ofApp());
    return 0;
}

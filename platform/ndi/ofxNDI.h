#pragma once
// The NDI output: a sender (one NDI source on the network) and the video stream that sends frames
// through it, over the NDI runtime library installed on the machine.

#include "ofxNDISender.h"
#include "ofxNDIVideoFrame.h"
#include "ofxNDIVideoStream.h"

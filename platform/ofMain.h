// Everything the application uses of the platform. GLEW comes first, so include this before any
// other GL header.
#pragma once

#include "ofGLIncludes.h"

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofColor.h"
#include "ofEvent.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "ofUtils.h"

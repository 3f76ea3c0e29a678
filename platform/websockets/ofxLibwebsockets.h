#pragma once

// The WebSocket client addon: a client that runs its connection on a thread of its own and raises
// its events there.
#include "ofxLibwebsocketsClient.h"
#include "ofxLibwebsocketsEvent.h"

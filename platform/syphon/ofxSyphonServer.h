#pragma once

#include <memory>
#include <string>

#include "SyphonServer.h"
#include "ofTexture.h"

// Publishes textures through one SyphonServer, made on first need with the GL context current on
// the calling thread.
class ofxSyphonServer {
public:
    ofxSyphonServer();
    ~ofxSyphonServer();
    ofxSyphonServer(const ofxSyphonServer&) = delete;
    ofxSyphonServer& operator=(const ofxSyphonServer&) = delete;

    // Names the server, making it when there is none yet.
    void setName(const std::string& name);
    // Publishes the whole texture. An unallocated texture is not published: a message goes to
    // standard output. Without a server, one named "Untitled" is made first.
    void publishTexture(const ofTexture& texture);

    // The server, or null before the first setName or publish.
    const SyphonServer* getServer() const { return server_.get(); }

private:
    std::unique_ptr<SyphonServer> server_;
};

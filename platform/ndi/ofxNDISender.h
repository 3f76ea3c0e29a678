#pragma once

#include <string>

#include "ndi_runtime.h"

namespace ofxNDI {
namespace Send {

// An NDI source on the network: one send instance of the NDI runtime.
class Sender {
public:
    explicit Sender(const NdiRuntime* runtime = installedNdiRuntime());
    // Destroys the send instance, then shuts the runtime down.
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    // Creates the send instance. On failure logs "NDI Sender failed to initialize", keeps no
    // instance and returns false; a later call tries again. With an instance already made, it
    // returns true and makes no other.
    bool setup(const std::string& name, const std::string& groups, bool clockVideo, bool clockAudio);
    bool isSetup() const { return instance_ != nullptr; }
    NdiSendInstance getInstance() const { return instance_; }
    const NdiRuntime* getRuntime() const { return runtime_; }

private:
    const NdiRuntime* runtime_;
    bool runtimeInitialized_ = false;
    NdiSendInstance instance_ = nullptr;
};

}  // namespace Send
}  // namespace ofxNDI

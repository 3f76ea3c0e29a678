/*
 * Wraps one NDI send instance: setup initialises the runtime at most once per Sender and then
 * creates the instance, and the destructor undoes both, each only if it happened.
 */
#include "ofxNDISender.h"

#include "ofLog.h"

namespace ofxNDI {
namespace Send {

Sender::Sender(const NdiRuntime* runtime) : runtime_(runtime) {}

Sender::~Sender() {
    if (instance_) runtime_->send_destroy(instance_);
    if (runtimeInitialized_) runtime_->destroy();
}

bool Sender::setup(const std::string& name, const std::string& groups, bool clockVideo, bool clockAudio) {
    if (instance_) return true;
    // A failed initialize leaves the flag false, so a later setup retries it.
    if (runtime_ && !runtimeInitialized_) runtimeInitialized_ = runtime_->initialize();
    if (runtimeInitialized_) {
        const NdiSendSettings settings{name.c_str(), groups.c_str(), clockVideo, clockAudio};
        instance_ = runtime_->send_create(&settings);
    }
    if (!instance_) ofLogError() << "NDI Sender failed to initialize";
    return instance_ != nullptr;
}

}  // namespace Send
}  // namespace ofxNDI

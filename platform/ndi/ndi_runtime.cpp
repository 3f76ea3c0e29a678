/*
 * Opens the NDI runtime shared object with dlopen and looks up each entry point by name into an
 * NdiRuntime table; a library lacking any of them is closed again and yields nothing.
 * installedNdiRuntime tries the names in a fixed order once, in a function-local static, so all
 * callers share one table.
 */
#include "ndi_runtime.h"

#include <dlfcn.h>

namespace ofxNDI {

namespace {

template <class Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

std::optional<NdiRuntime> loadNdiRuntime(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    NdiRuntime runtime{};
    // The && chain stops at the first name not found and leaves later fields null, but the whole
    // table is then dropped.
    bool complete = resolve(handle, "NDIlib_initialize", runtime.initialize) &&
                    resolve(handle, "NDIlib_destroy", runtime.destroy) &&
                    resolve(handle, "NDIlib_send_create", runtime.send_create) &&
                    resolve(handle, "NDIlib_send_destroy", runtime.send_destroy) &&
                    resolve(handle, "NDIlib_send_send_video_v2", runtime.send_send_video_v2) &&
                    resolve(handle, "NDIlib_send_send_video_async_v2", runtime.send_send_video_async_v2);
    if (!complete) {
        dlclose(handle);
        return std::nullopt;
    }
    return runtime;
}

const NdiRuntime* installedNdiRuntime() {
    static const std::optional<NdiRuntime> installed = [] {
        for (const char* name : {"libndi.so.6", "libndi.so.5", "libndi.so"}) {
            if (auto runtime = loadNdiRuntime(name)) return runtime;
        }
        return std::optional<NdiRuntime>();
    }();
    return installed ? &*installed : nullptr;
}

}  // namespace ofxNDI

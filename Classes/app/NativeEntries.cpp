// Native side of the library the Java half loads: registers the application object that the engine's
// renderer-start entry creates on its first call. The engine's own entries (library load, renderer start,
// frame, touches, keys, pause and resume) are exported by the engine layer.

#include "app/BootApplication.h"
#include "platform/EngineEntries.h"

namespace {

// Runs when the library is loaded, before the Java half can start the renderer.
const bool kApplicationRegistered = [] {
    qx::engine::setApplicationFactory([] { return new BootApplication(); });
    return true;
}();

}  // namespace

// Native side of the library the Java half loads: registers the application object that the engine's
// renderer-start entry creates on its first call, and the close entry of the Java tools class. The
// engine's own entries (library load, renderer start, frame, touches, keys, pause and resume) are
// exported by the engine layer.

#include <jni.h>

#include "app/GameApplication.h"
#include "platform/EngineEntries.h"

namespace {

// Runs when the library is loaded, before the Java half can start the renderer.
const bool kApplicationRegistered = [] {
    qx::engine::setApplicationFactory([] { return new GameApplication(); });
    qx::engine::setCloseHook(&GameApplication::onClose);
    return true;
}();

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_nativeClose(JNIEnv*, jclass) {
    // The close hook logs, reports the close and stops the workers; then the director ends.
    qx::engine::close();
}

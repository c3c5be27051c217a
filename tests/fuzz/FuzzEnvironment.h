#pragma once
// The headless game the libFuzzer targets feed: set up once per process, reset before every input.
//
// Set-up (first get()): the log goes nowhere (QX_FUZZ_LOG=1 sends it to standard error), a fresh writable
// folder (removed at exit), the repository's app package, the director on a 1136x640 design with a running
// scene, the calendar pinned, the key-value store in memory, an application object without a launch, and
// the request hub with its workers stopped: every request a handler sends is dropped at once, so no
// server, socket or thread is involved and a run is repeatable.
//
// Per input: beginInput() empties the store, puts the kept globals, the calendar and the random draws back
// as they were after set-up and turns the server-switched logger off; endInput() runs one frame (work
// queued for the game thread, timers), takes off the scene whatever the input added to it and drains the
// autorelease pool.
//
// Handler families: runReplyHandlers picks one handler by the first byte ('a' the first, 'b' the second,
// and so on round the list) and hands it a status-200 reply whose body is the rest of the input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameApplication;
class HttpResponse;
namespace qx {
class Scene;
}

namespace qxfuzz {

struct ReplyHandler {
    const char* name;
    // The reply's tag (some handlers route by it).
    std::string tag;
    std::function<void(HttpResponse*)> call;
};

class FuzzEnvironment {
public:
    static FuzzEnvironment& get();

    // A global the handlers write: saved now, put back before every input.
    template <typename T>
    void keep(T& global) {
        _restores.push_back([&global, saved = global] { global = saved; });
    }
    // Called before each input with the restores, for state that is not a plain global.
    void onReset(std::function<void()> reset) { _restores.push_back(std::move(reset)); }

    void beginInput();
    void endInput();

    // The running scene's children at the end of set-up stay; later ones are removed by endInput.
    void markSceneBaseline();

    qx::Scene* scene() const { return _scene; }
    GameApplication* application() const { return _application; }
    const std::string& writablePath() const { return _writable; }

    static int runReplyHandlers(const std::vector<ReplyHandler>& handlers, const uint8_t* data, size_t size);

private:
    FuzzEnvironment();
    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

    std::string _writable;
    qx::Scene* _scene = nullptr;
    GameApplication* _application = nullptr;
    size_t _sceneBaseline = 0;
    std::vector<std::function<void()>> _restores;
};

}  // namespace qxfuzz

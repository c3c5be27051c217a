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
//
// The wallet after every input (checkWallet, which runReplyHandlers calls after the frame): each currency
// finite and within [0, AppSettings::kMaxWalletAmount], the store holding what the globals show (a writer
// past Wallet would leave them apart), and, unless the handler may grant and its body is JSON at all, the
// wallet exactly as beginInput put it back. A broken invariant names the handler on standard error and
// aborts, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameApplication;
class HttpResponse;
namespace qx {
class Node;
class Scene;
}  // namespace qx

namespace qxfuzz {

// What a handler's reply may do to the wallet. A rates, odds, catalogue or status reply never changes it by
// itself; a grant (a restore, a collection, a gift) may, but a body that is not JSON grants nothing.
enum class WalletRule { untouched, mayGrant };

struct ReplyHandler {
    const char* name;
    // The reply's tag (some handlers route by it).
    std::string tag;
    std::function<void(HttpResponse*)> call;
    WalletRule wallet = WalletRule::untouched;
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
    // An object kept for the whole run off the scene (retained; nullptr stays nullptr).
    template <typename T>
    static T* held(T* object) {
        if (object) object->retain();
        return object;
    }
    // A node that stays on the scene for the whole run (retained, added, the baseline moved past it); nullptr
    // stays nullptr.
    template <typename T>
    T* resident(T* node) {
        if (node) addResident(node);
        return node;
    }

    qx::Scene* scene() const { return _scene; }
    GameApplication* application() const { return _application; }
    const std::string& writablePath() const { return _writable; }

    static int runReplyHandlers(const std::vector<ReplyHandler>& handlers, const uint8_t* data, size_t size);

    // Aborts, naming `handler`, when the wallet is unsound, or changed although `mayChange` is false.
    void checkWallet(const char* handler, bool mayChange) const;

private:
    FuzzEnvironment();
    void addResident(qx::Node* node);
    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

    std::string _writable;
    qx::Scene* _scene = nullptr;
    GameApplication* _application = nullptr;
    size_t _sceneBaseline = 0;
    // The wallet as beginInput put it back.
    double _balance = 0.0;
    int64_t _gems = 0;
    int64_t _blackDiamonds = 0;
    std::vector<std::function<void()>> _restores;
};

}  // namespace qxfuzz

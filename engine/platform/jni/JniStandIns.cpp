/*
 * Keeps one process-wide map of handlers behind a mutex and answers calls from it. call() copies
 * the handler under the lock, runs it unlocked and converts its answer to the signature's return
 * type. Whatever goes wrong on the way, the caller gets a void value with failed still true.
 */
#include "platform/jni/JniStandIns.h"

#include <exception>
#include <map>
#include <mutex>

#include "base/Log.h"

namespace qx {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, JniStandIns::Handler> handlers;
};
Registry& registry() {
    // Never deleted, so the registry still works for code that runs during static destruction.
    static Registry* r = new Registry();
    return *r;
}

std::string key(const std::string& cls, const std::string& method, const std::string& sig) {
    // The separator keeps the parts apart: without it, class "a" with method "bc" and class "ab"
    // with method "c" would share a key.
    return cls + '\x1f' + method + '\x1f' + sig;
}

}  // namespace

void JniStandIns::set(const std::string& className, const std::string& methodName, const std::string& signature,
                      Handler handler) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (handler) {
        r.handlers[key(className, methodName, signature)] = std::move(handler);
    } else {
        r.handlers.erase(key(className, methodName, signature));
    }
}

bool JniStandIns::has(const std::string& className, const std::string& methodName, const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.handlers.count(key(className, methodName, signature)) != 0;
}

void JniStandIns::clear() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handlers.clear();
}

JniValue JniStandIns::call(const std::string& className, const std::string& methodName, const std::string& signature,
                           const JniSignature& parsed, const std::vector<JniValue>& args, bool& found, bool& failed) {
    // Set for failure first: the two successful returns below clear failed, so a throw or a misfit
    // needs no bookkeeping.
    found = false;
    failed = true;
    Handler handler;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.handlers.find(key(className, methodName, signature));
        // The copy keeps the function alive if the handler removes or replaces its own entry while
        // it runs.
        if (it != r.handlers.end()) handler = it->second;
    }
    if (!handler) return JniValue();
    found = true;
    try {
        const JniValue answer = handler(args);
        // A void method's answer is dropped whatever the stand-in gave.
        if (parsed.ret == "V") {
            failed = false;
            return JniValue();
        }
        JniValue converted;
        if (JniSignature::convert(answer, parsed.ret, converted)) {
            failed = false;
            return converted;
        }
        log("JniHelper: the stand-in of %s.%s %s gave a value of the wrong type", className.c_str(), methodName.c_str(),
            signature.c_str());
    } catch (const std::exception& e) {
        log("JniHelper: the stand-in of %s.%s threw: %s", className.c_str(), methodName.c_str(), e.what());
    } catch (...) {
        log("JniHelper: the stand-in of %s.%s threw", className.c_str(), methodName.c_str());
    }
    return JniValue();
}

}  // namespace qx

#pragma once
// The native stand-ins of the Java half: without a Java VM (the desktop host, tests) the bridge's calls are
// answered by the function registered for (class, method, signature), a different signature being a
// different method as in Java. Thread-safe; a stand-in runs without the registry's lock, so it may call the
// bridge or register and remove stand-ins, itself included.

#include <functional>
#include <string>
#include <vector>

#include "platform/jni/JniSignature.h"
#include "platform/jni/JniValue.h"

namespace qx {

class JniStandIns {
public:
    using Handler = std::function<JniValue(const std::vector<JniValue>& args)>;

    JniStandIns() = delete;

    // A null handler removes the stand-in.
    static void set(const std::string& className, const std::string& methodName, const std::string& signature,
                    Handler handler);
    static bool has(const std::string& className, const std::string& methodName, const std::string& signature);
    static void clear();

    // Answers a call whose arguments are already converted for its signature (parsed from `signature`).
    // found: a stand-in is registered. failed: none is, it threw, or its answer does not fit the return type;
    // the answer is then void. A throw or a misfit is logged; a missing stand-in is the caller's to report.
    static JniValue call(const std::string& className, const std::string& methodName, const std::string& signature,
                         const JniSignature& parsed, const std::vector<JniValue>& args, bool& found, bool& failed);
};

}  // namespace qx

#pragma once
// The analytics events the player data and the server code raise: event tags with their parameters, as the
// game's analytics take them (tools/AnalyticX.h). The sending lives above these folders (it needs the request
// hub and the open machine's context), so it is a hook the application fills when it is made
// (installLowerLayerHooks, app/InstallLowerLayerHooks.cpp). Until then a report is dropped with a log line.

#include <functional>
#include <string>

namespace qx {
class Dictionary;
}  // namespace qx

class EventReports {
public:
    EventReports() = delete;

    struct Senders {
        std::function<void(const std::string& eventTag, const std::string& parametersText)> text;
        std::function<void(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters)>
            dictionary;
        std::function<void(const std::string& message)> error;
    };
    static void install(Senders senders);

    // "parameters={}".
    static void reportQXEvent(const std::string& eventTag);
    // A ready parameters field ("parameters={...}").
    static void reportQXEvent(const std::string& eventTag, const std::string& parametersText);
    // The dictionary under the name "parameters"; no dictionary counts as an empty one.
    static void reportQXEvent(const std::string& eventTag, qx::Dictionary* parameters);
    static void reportQXEvent(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters);
    // The event "ERROR" with one parameter "message" holding the text.
    static void reportError(const std::string& message);
};

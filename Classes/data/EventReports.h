#pragma once
// The analytics events the player data and the server code raise: event tags with their parameters, as the
// game's analytics take them (tools/AnalyticX.h). The sending lives above these folders (it needs the request
// hub and the open machine's context), so the application installs it when it is made (installDataHooks,
// app/InstallDataHooks.cpp). Until then NullEventReports drops each report with a log line.

#include <string>

#include "base/HookSlot.h"

namespace qx {
class Dictionary;
}  // namespace qx

class NullEventReports;

class EventReports : public qx::HookSlot<EventReports, NullEventReports> {
public:
    virtual ~EventReports() = default;

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // A ready parameters field ("parameters={...}").
    virtual void reportQXEvent(const std::string& eventTag, const std::string& parametersText) = 0;
    virtual void reportQXEvent(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) = 0;
    // The event "ERROR" with one parameter "message" holding the text.
    virtual void reportError(const std::string& message) = 0;

    // "parameters={}".
    void reportQXEvent(const std::string& eventTag);
    // The dictionary under the name "parameters"; no dictionary counts as an empty one.
    void reportQXEvent(const std::string& eventTag, qx::Dictionary* parameters);
};

// The "nothing there" answer of every entry, in one place: each report is dropped with a log line.
class NullEventReports : public EventReports {
public:
    using EventReports::reportQXEvent;
    void reportQXEvent(const std::string& eventTag, const std::string& parametersText) override;
    void reportQXEvent(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) override;
    void reportError(const std::string& message) override;
};

#pragma once
// Analytics events of the game: an event tag with its parameters, for the game server's event log, and
// events for the social network's analytics through the Java half.
//
// The parameters travel as a ready form fragment, "parameters=" followed by a JSON object (a named
// dictionary becomes "<name>={...}"). A dictionary whose text cannot be written sends nothing. The
// transport to the server ("reportquorvexevent.php") is not wired yet: every event is logged with its
// tag, odds id and parameters, and nothing reaches the caller as a failure.

#include <string>

namespace qx {
class Dictionary;
}  // namespace qx

class AnalyticX {
public:
    AnalyticX() = delete;

    static void reportQXEvent(std::string eventTag);
    static void reportQXEvent(std::string eventTag, std::string parametersText);
    static void reportQXEvent(std::string eventTag, std::string oddsId, std::string parametersText);
    // The dictionary under the name "parameters".
    static void reportQXEvent(std::string eventTag, qx::Dictionary* dictionary);
    static void reportQXEvent(std::string eventTag, std::string name, qx::Dictionary* dictionary);
    static void reportQXEvent(std::string eventTag, std::string oddsId, std::string name, qx::Dictionary* dictionary);
    // The event "ERROR" with one parameter "message".
    static void reportError(std::string text);
    static void reportEventFB(std::string name, std::string jsonText);

private:
    static void sendToAnalytic(const std::string& eventTag, const std::string& oddsId,
                               const std::string& parametersText);
};

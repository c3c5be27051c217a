#pragma once
// Analytics events of the game: an event tag with its parameters, sent to the game server's event log
// ("reportquorvexevent.php"), and events for the social network's analytics through the Java half.
//
// One event request holds the common server parameters, then "eventTag", "odds_id" ("NO_ODDS" unless the
// caller gives one), "theme" and "challenge_id" (these four replace a common parameter of the same name),
// then the parameters field. The parameters travel as a ready form fragment, a field name, "=" and a JSON
// object ("parameters={...}"; a named dictionary becomes "<name>={...}"): the name is the field's name and
// the object its value, percent-encoded like every other value. Dictionary parameters are written by the
// player data store's JSON writer; a dictionary whose text cannot be written sends nothing.
//
// Context, read on the game thread when the event is sent: "theme" is "NO-THEME" unless a machine is open
// (page state 3, 5 or 6), then the open machine's tag with "-tournament" (tournament play) or else
// "-challenge" (challenge play) appended; "challenge_id" is "NO-CHALLENGE" unless challenge play has an
// active challenge, then that challenge's UUID.
//
// Events go out on the executor's analytics queue, one at a time in the order they were raised; they are
// fire and forget (a failed request is logged by the reply handler, never retried or stored). A report
// raised on another thread (the backup scrambler runs on a Java thread) is carried to the game thread and
// sent from there, in a later frame. The reporter knows the game thread once bindToGameThread ran there (the
// launch calls it) or once the first carried report arrived; until then every report is carried.

#include <string>

namespace qx {
class Dictionary;
}  // namespace qx

class AnalyticX {
public:
    AnalyticX() = delete;

    // "parameters={}".
    static void reportQXEvent(std::string eventTag);
    static void reportQXEvent(std::string eventTag, std::string parametersText);
    static void reportQXEvent(std::string eventTag, std::string oddsId, std::string parametersText);
    // The dictionary under the name "parameters"; no dictionary counts as an empty one.
    static void reportQXEvent(std::string eventTag, qx::Dictionary* dictionary);
    static void reportQXEvent(std::string eventTag, std::string name, qx::Dictionary* dictionary);
    static void reportQXEvent(std::string eventTag, std::string oddsId, std::string name, qx::Dictionary* dictionary);
    // The event "ERROR" with one parameter "message" holding the text (escaped as JSON needs).
    static void reportError(std::string message);
    // The parameters of an event that says where it happened: {"location": location}, with "currency" when given
    // (autoreleased).
    static qx::Dictionary* locationParameters(const std::string& location, const char* currency = nullptr);

    // The social network's analytics in the Java half (FacebookManager); a missing Java method is logged and
    // the call does nothing.
    static void reportEventFB(std::string eventName, std::string parametersJson);
    static void reportEventFB(std::string eventName);
    static void reportPurchaseFB(std::string first, std::string second);

    // Makes the calling thread the one whose reports are sent at once (the game thread, at launch).
    static void bindToGameThread();

    // A flag and a lock for callers that want them; no path of sending consults either.
    static bool getShouldReportOnDebug();
    static void setShouldReportOnDebug(bool report);
    static void lock();
    static void unlock();

private:
    static void sendToAnalytic(const std::string& eventTag, const std::string& oddsId,
                               const std::string& parametersText);
};

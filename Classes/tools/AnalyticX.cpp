#include "tools/AnalyticX.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/NetHooks.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kNoOdds = "NO_ODDS";
constexpr const char* kEndpoint = "reportquorvexevent.php";
constexpr const char* kFacebookManagerClass = "com/kestrova/quorvex/utils/FacebookManager";

bool s_shouldReportOnDebug = false;
std::mutex s_lock;

// The game thread: bound at launch, or learnt from the first carried event that reached it. Until then every
// event takes the road of a report from another thread, so none is ever sent from a thread that does not
// own the game state.
std::atomic<std::thread::id> s_gameThread{std::thread::id()};

bool onGameThread() {
    return s_gameThread.load() == std::this_thread::get_id();
}

// An event raised off the game thread, carried to it by the executor's game-thread queue.
class PendingEvent : public Ref {
public:
    PendingEvent(std::string eventTag, std::string oddsId, std::string parametersText)
        : _eventTag(std::move(eventTag)), _oddsId(std::move(oddsId)), _parametersText(std::move(parametersText)) {}

    // The callback task calls this on the game thread.
    void send(Ref*);

    const std::string _eventTag;
    const std::string _oddsId;
    const std::string _parametersText;
};

// "parameters" and an object with the one member "message". The writer escapes the text, so a quote or a
// line break in a message cannot break the object (or end it early and add members of its own).
std::string errorParameters(const std::string& message) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("message");
    writer.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    writer.EndObject();
    return std::string("parameters=") + buffer.GetString();
}

std::string themeContext() {
    // A machine is open on these pages; elsewhere g_sCurrentTheme only remembers the last one.
    if (g_nPageState != 3 && g_nPageState != 5 && g_nPageState != 6) return "NO-THEME";
    std::string theme = g_sCurrentTheme;
    if (g_isInTournament) {
        theme += "-tournament";
    } else if (g_isInChallenge) {
        theme += "-challenge";
    }
    return theme;
}

std::string challengeContext() {
    if (!g_isInChallenge) return "NO-CHALLENGE";
    const std::optional<std::string> challenge = NetHooks::get().activeChallengeId();
    return challenge ? *challenge : std::string("NO-CHALLENGE");
}

// The field name before the first "=", the rest as its value, percent-encoded like every other field.
std::string parametersField(const std::string& parametersText) {
    const size_t equals = parametersText.find('=');
    if (equals == std::string::npos) return Tools::addToPOST(std::string(), parametersText, std::string());
    return Tools::addToPOST(std::string(), parametersText.substr(0, equals), parametersText.substr(equals + 1));
}

void callFacebookManager(const char* method, const char* signature, const std::vector<JniValue>& texts,
                         const char* missingLog) {
    JniHelper::callStaticMethod(kFacebookManagerClass, method, signature, texts);
    if (JniHelper::lastCallFailed()) SmartLogger::log("%s", missingLog);
}

void sendNow(const std::string& eventTag, const std::string& oddsId, const std::string& parametersText) {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["eventTag"] = eventTag;
    fields["odds_id"] = oddsId;
    fields["theme"] = themeContext();
    fields["challenge_id"] = challengeContext();

    const std::string body = Tools::addToPOST(Tools::mapToPOST(fields), parametersField(parametersText));
    TaskManager::getTaskManager()->sendAnalytic(g_baseApiUrl + kEndpoint, body);
}

}  // namespace

void PendingEvent::send(Ref*) {
    s_gameThread.store(std::this_thread::get_id());
    sendNow(_eventTag, _oddsId, _parametersText);
}

void AnalyticX::reportQXEvent(std::string eventTag) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::string("parameters={}"));
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string parametersText) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::move(parametersText));
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string oddsId, std::string parametersText) {
    SmartLogger::log("AnalyticX::reportQXEvent - parameters: %s", parametersText.c_str());
    sendToAnalytic(eventTag, oddsId, parametersText);
}

void AnalyticX::reportQXEvent(std::string eventTag, Dictionary* dictionary) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::string("parameters"), dictionary);
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string name, Dictionary* dictionary) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::move(name), dictionary);
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string oddsId, std::string name, Dictionary* dictionary) {
    Dictionary* parameters = dictionary ? dictionary : Dictionary::create();
    const std::string text = AppSettings::dictionaryToJSONQXEvent(parameters, String::create(name));
    if (text.empty()) {
        SmartLogger::log("AnalyticX::reportQXEvent - %s: parameters cannot be written, nothing sent", eventTag.c_str());
        return;
    }
    reportQXEvent(std::move(eventTag), std::move(oddsId), text);
}

qx::Dictionary* AnalyticX::locationParameters(const std::string& location, const char* currency) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(location), "location");
    if (currency) parameters->setObject(qx::String::create(currency), "currency");
    return parameters;
}

void AnalyticX::reportError(std::string message) {
    reportQXEvent("ERROR", std::string(kNoOdds), errorParameters(message));
}

void AnalyticX::reportEventFB(std::string eventName, std::string parametersJson) {
    callFacebookManager("reportEventFB", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {JniValue(eventName), JniValue(parametersJson)},
                        "AnalyticX - reportEventFB method not found !");
}

void AnalyticX::reportEventFB(std::string eventName) {
    callFacebookManager("reportEventFB", "(Ljava/lang/String;)V", {JniValue(eventName)},
                        "AnalyticX - reportEventFB method not found !");
}

void AnalyticX::reportPurchaseFB(std::string first, std::string second) {
    callFacebookManager("reportPurchaseFB", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {JniValue(first), JniValue(second)}, "AnalyticX - reportPurchaseFB method not found !");
}

void AnalyticX::bindToGameThread() {
    s_gameThread.store(std::this_thread::get_id());
}

bool AnalyticX::getShouldReportOnDebug() {
    return s_shouldReportOnDebug;
}

void AnalyticX::setShouldReportOnDebug(bool report) {
    s_shouldReportOnDebug = report;
}

void AnalyticX::lock() {
    s_lock.lock();
}

void AnalyticX::unlock() {
    s_lock.unlock();
}

void AnalyticX::sendToAnalytic(const std::string& eventTag, const std::string& oddsId,
                               const std::string& parametersText) {
    SmartLogger::log("AnalyticX::sendToAnalytic - [eventTag: %s]  [parameters: %s]", eventTag.c_str(),
                     parametersText.c_str());
    if (onGameThread()) {
        sendNow(eventTag, oddsId, parametersText);
        return;
    }
    // The context belongs to the game thread: it is read there, in a later frame.
    auto* pending = new (std::nothrow) PendingEvent(eventTag, oddsId, parametersText);
    if (!pending) return;
    TaskManager::getTaskManager()->exceCallBackTask(pending, callfuncO_selector(PendingEvent::send), nullptr);
    pending->release();
}

#include "tools/AnalyticX.h"

#include <utility>

#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/String.h"
#include "net/SmartLogger.h"

using namespace qx;

namespace {

constexpr const char* kNoOdds = "NO_ODDS";

}  // namespace

void AnalyticX::reportQXEvent(std::string eventTag) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::string("parameters={}"));
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string parametersText) {
    reportQXEvent(std::move(eventTag), std::string(kNoOdds), std::move(parametersText));
}

void AnalyticX::reportQXEvent(std::string eventTag, std::string oddsId, std::string parametersText) {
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
    const std::string json = JsonConverter::toJson(parameters, false);
    if (json.empty()) {
        SmartLogger::log("AnalyticX::reportQXEvent - %s: parameters cannot be written, nothing sent", eventTag.c_str());
        return;
    }
    reportQXEvent(std::move(eventTag), std::move(oddsId), name.empty() ? json : name + "=" + json);
}

void AnalyticX::reportError(std::string text) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(text), "message");
    reportQXEvent("ERROR", parameters);
}

void AnalyticX::reportEventFB(std::string name, std::string jsonText) {
    SmartLogger::log("AnalyticX::reportEventFB - %s: %s", name.c_str(), jsonText.c_str());
}

// The transport to the server's event log is not wired yet: the event is logged.
void AnalyticX::sendToAnalytic(const std::string& eventTag, const std::string& oddsId,
                               const std::string& parametersText) {
    SmartLogger::log("AnalyticX::sendToAnalytic - %s (odds %s): %s", eventTag.c_str(), oddsId.c_str(),
                     parametersText.c_str());
}

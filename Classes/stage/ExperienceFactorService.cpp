#include "stage/ExperienceFactorService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <new>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"

using namespace qx;

namespace {

// The decimal number a text starts with (after blanks), 0 when it starts with none. Independent of the
// locale: a device set to a comma decimal separator reads the server's "2.5" the same way.
double leadingNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (begin != end && *begin == '+') ++begin;
    double value = 0.0;
    auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc()) return 0.0;
    return value;
}

// The factor read from the reply member: numbers as they are, strings by their leading number, anything
// else (absent, null, boolean, array, object) as 0. The caller clamps it into the factors the game has.
double factorValue(const rapidjson::Value& object) {
    auto member = object.FindMember("experiencefactor");
    if (member == object.MemberEnd()) return 0.0;
    const rapidjson::Value& value = member->value;
    double factor = 0.0;
    if (value.IsNumber()) return ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, factor) ? factor : 0.0;
    if (value.IsString()) return leadingNumber(std::string(value.GetString(), value.GetStringLength()));
    return 0.0;
}

}  // namespace

ExperienceFactorService* ExperienceFactorService::create() {
    auto* service = new (std::nothrow) ExperienceFactorService();
    if (!service) return nullptr;
    NotificationCenter::getInstance()->addObserver(
        service, notification_selector(ExperienceFactorService::responseExperienceFactor), kReplyNotification);
    return service;
}

ExperienceFactorService::~ExperienceFactorService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void ExperienceFactorService::tryLoadingExperienceFactorFromServer() {
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "getexperiencefactor.php", "", kReplyNotification, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

void ExperienceFactorService::responseExperienceFactor(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "ExperienceFactorService::responseExperienceFactor")) return;
    auto enabled = document.FindMember("isenabled");
    if (enabled == document.MemberEnd() || !enabled->value.IsTrue()) return;
    double value = factorValue(document);
    // The factor scales the level progress: a text such as "nan" must not turn it into a NaN.
    if (std::isnan(value)) value = 0.0;
    value = std::clamp(value, static_cast<double>(kMinFactor), static_cast<double>(kMaxFactor));
    m_nExperienceFactor = static_cast<int>(value);
}

#include "stage/RotatingEventsService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

std::string g_nLeprechaunThemeTag;
std::string g_nHotMachineThemeTag;

namespace {

RotatingEventsService*& instanceSlot() {
    static RotatingEventsService* instance = nullptr;
    return instance;
}

std::string stagesToJSON(const std::vector<std::string>& tags) {
    qx::Array* array = qx::Array::createWithCapacity(tags.size());
    for (const std::string& tag : tags) array->addObject(qx::String::create(tag));
    return AppSettings::arrayToJSON(array);
}

// The chosen machine of one event block: false when the block is not an active one that names a machine
// (not an object, "isactive" not the literal true, "chosenthemeindex" absent, null or not text).
bool readActiveBlock(const rapidjson::Value& root, const char* name, std::string& chosen) {
    const auto member = root.FindMember(name);
    if (member == root.MemberEnd() || !member->value.IsObject()) return false;
    const rapidjson::Value& block = member->value;
    bool active = false;
    if (!ReplyReader::readBool(block, "isactive", active) || !active) return false;
    return ReplyReader::readString(block, "chosenthemeindex", chosen);
}

// Replaces the tag only with a machine the game offered for that event.
bool acceptTag(const std::string& chosen, const std::vector<std::string>& eligible, std::string& tag) {
    if (chosen.empty()) return false;
    if (std::find(eligible.begin(), eligible.end(), chosen) == eligible.end()) {
        SmartLogger::log("RotatingEventsService::responseFetchRotatingEventsData - %s was not offered", chosen.c_str());
        return false;
    }
    tag = chosen;
    return true;
}

}  // namespace

RotatingEventsService* RotatingEventsService::sharedRotatingEventsService() {
    RotatingEventsService*& instance = instanceSlot();
    if (!instance) instance = new RotatingEventsService();
    return instance;
}

void RotatingEventsService::releaseRotatingEventsService() {
    RotatingEventsService*& instance = instanceSlot();
    if (instance) instance->release();
    instance = nullptr;
}

void RotatingEventsService::loadDefaultValues() {
    _leprechaunThemeTag.clear();
    _miniJackpotThemeTag.clear();
    _hotMachineThemeTag.clear();
    _miniJackpotWinPercent = kDefaultMiniJackpotWinPercent;
}

void RotatingEventsService::setMiniJackpot(const std::string& tag, double winPercent) {
    // The percent is a share of the jackpot paid at once: a value that is not a finite share keeps the
    // event off rather than paying an absurd amount.
    if (!std::isfinite(winPercent) || winPercent < 0.0) {
        SmartLogger::log("RotatingEventsService::setMiniJackpot - bad win percent for %s, event off", tag.c_str());
        _miniJackpotThemeTag.clear();
        _miniJackpotWinPercent = 0.0;
        return;
    }
    _miniJackpotThemeTag = tag;
    _miniJackpotWinPercent = winPercent;
}

void RotatingEventsService::fetchRotatingEventsData() {
    SmartLogger::log("fetchRotatingEvents called");
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["openid"] = Tools::getIMEI();
    params["leprechaunstages"] = stagesToJSON(AppSettings::getStagesAvailableForLeprechaun());
    params["rotatingjackpotstages"] = stagesToJSON(AppSettings::getStagesAvailableForRotatingJackpot());
    params["hotmachinestages"] = stagesToJSON(AppSettings::getStagesAvailableForHotMachine());
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getrotatingeventsbythemetags.php", Tools::mapToPOST(params), kReplyTag, this,
        callfuncO_selector(RotatingEventsService::responseFetchRotatingEventsData), TaskManager::POOL_REQUESTS);
}

void RotatingEventsService::responseFetchRotatingEventsData(qx::Ref* reply) {
    rapidjson::Document document;
    if (ReplyReader::read(reply, document, "RotatingEventsService::responseFetchRotatingEventsData") &&
        document.MemberCount() > 0) {
        std::string chosen;
        if (readActiveBlock(document, "leprechaundata", chosen) &&
            acceptTag(chosen, AppSettings::getStagesAvailableForLeprechaun(), _leprechaunThemeTag)) {
            g_nLeprechaunThemeTag = _leprechaunThemeTag;
        }
        chosen.clear();
        if (readActiveBlock(document, "jackpotdata", chosen)) {
            acceptTag(chosen, AppSettings::getStagesAvailableForRotatingJackpot(), _miniJackpotThemeTag);
            // The win value is a share of the jackpot: an active block without one sets 0; one that is not
            // a share from 0 to 1 keeps the share the game had.
            const rapidjson::Value& block = document["jackpotdata"];
            const auto value = block.FindMember("jackpotwinvalue");
            double percent = 0.0;
            bool share = true;
            if (value != block.MemberEnd() && value->value.IsNumber()) {
                share = ReplyReader::readNumber(value->value, 0.0, 1.0, percent);
            }
            if (share) {
                _miniJackpotWinPercent = percent;
            } else {
                SmartLogger::log("RotatingEventsService::responseFetchRotatingEventsData - bad jackpot win value %g",
                                 percent);
            }
        }
        chosen.clear();
        if (readActiveBlock(document, "hotmachinedata", chosen) &&
            acceptTag(chosen, AppSettings::getStagesAvailableForHotMachine(), _hotMachineThemeTag)) {
            g_nHotMachineThemeTag = _hotMachineThemeTag;
        }
    }
    // Observers redraw from whatever the game now has, even when nothing came.
    qx::NotificationCenter::getInstance()->postNotification(kGotDataEvent);
}

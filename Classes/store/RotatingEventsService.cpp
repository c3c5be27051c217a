#include "store/RotatingEventsService.h"

#include <cmath>

#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

std::string g_nLeprechaunThemeTag;
std::string g_nHotMachineThemeTag;

RotatingEventsService* RotatingEventsService::sharedRotatingEventsService() {
    static RotatingEventsService* instance = new RotatingEventsService();
    return instance;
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

void RotatingEventsService::clearEvents() {
    _leprechaunThemeTag.clear();
    _hotMachineThemeTag.clear();
    _miniJackpotThemeTag.clear();
    _miniJackpotWinPercent = 0.0;
}

void RotatingEventsService::fetchRotatingEventsData() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getrotatingeventsbythemetags.php",
                                           Tools::mapToPOST(AppSettings::getDefaultServerParams()),
                                           "GET_ROTATING_EVENTS", this,
                                           callfuncO_selector(RotatingEventsService::responseRotatingEventsData),
                                           TaskManager::POOL_REQUESTS);
}

void RotatingEventsService::responseRotatingEventsData(qx::Ref*) {
    // Today's events are set by the events' own reader; the answer is not read here.
    SmartLogger::log("RotatingEventsService::responseRotatingEventsData - answer received");
}

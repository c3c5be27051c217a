// The request for the offers of a placement.

#include <map>
#include <string>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

void PromotionsManager::getPromoByPlacement(const std::string& placement, Dictionary* fields) {
    // Offers point at machines by their banners: none are asked for before every banner is in.
    AppServices* app = AppServices::get();
    if (app && !app->haveAllBannersBeenDownloaded()) {
        SmartLogger::log("PromotionsManager::getPromoByPlacement - %s: banners not downloaded", placement.c_str());
        return;
    }
    std::map<std::string, std::string> extra;
    std::string shown;
    if (fields) {
        for (const std::string& key : fields->keys()) {
            const auto* value = dynamic_cast<const String*>(fields->objectForKey(key));
            extra[key] = value ? value->getCString() : std::string();
            shown += " " + key + "=" + (value ? value->getCString() : std::string("?"));
        }
    }
    SmartLogger::log("PromotionsManager::getPromoByPlacement - %s%s", placement.c_str(), shown.c_str());
    _pendingPlacements.push_back(placement);
    _currentPlacement = placement;

    const std::string deviceId = Tools::getIMEI();
    std::string theme = "NO-THEME";
    if (g_nPageState == 3 || g_nPageState == 5 || g_nPageState == 6) {
        theme = g_sCurrentTheme;
        if (g_isInTournament) {
            theme += "-tournament";
        } else if (g_isInChallenge) {
            theme += "-challenge";
        }
    }
    // The VIP lounge's offers are for its registered players only, and a due rating prompt goes first.
    if (g_sCurrentTheme == "vip_lounge" && !AppSettings::getIsVIPRegistered()) return;
    if (Tools::isRateUsPromptRequested()) return;

    std::map<std::string, std::string> request = AppSettings::getDefaultServerParams();
    request["deviceid"] = deviceId;
    request["placement"] = placement;
    request["theme"] = theme;
    for (const auto& field : extra) request[field.first] = field.second;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kPromotionsEndpoint, Tools::mapToPOST(request), placement,
                                           this, callfuncO_selector(PromotionsManager::responseGetPromo));
}

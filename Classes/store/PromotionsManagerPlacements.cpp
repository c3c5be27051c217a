// The promotions of a placement: the request, and the reply's offer groups as far as they are built (the
// e-mail offer, PromotionsManagerEmail.cpp); the groups of the other offer kinds are passed over.

#include <map>
#include <string>

#include "app/ShellGlobals.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "store/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

// Builds the request in layers, with later ones replacing earlier ones: the default parameters,
// then the device, placement and theme, then the caller's fields. The answer comes back to
// responseGetPromo.
void PromotionsManager::getPromoByPlacement(const std::string& placement, Dictionary* fields) {
    std::map<std::string, std::string> extra;
    std::string shown;
    if (fields) {
        for (const std::string& key : fields->keys()) {
            const auto* value = dynamic_cast<const String*>(fields->objectForKey(key));
            // A value that is not a String is sent as an empty field and logged as "?".
            extra[key] = value ? value->getCString() : std::string();
            shown += " " + key + "=" + (value ? value->getCString() : std::string("?"));
        }
    }
    SmartLogger::log("PromotionsManager::getPromoByPlacement - %s%s", placement.c_str(), shown.c_str());
    // The VIP lounge's offers are for its registered players only.
    if (g_nPageState == 2 && !AppSettings::getIsVIPRegistered()) return;

    std::string theme = g_sCurrentTheme.empty() ? std::string("NO-THEME") : g_sCurrentTheme;
    if (!g_sCurrentTheme.empty()) {
        // The tournament wins when both flags are set: a theme "abc" becomes "abc-tournament".
        // Without an open theme no suffix is added, whatever the mode.
        if (g_isInTournament) {
            theme += "-tournament";
        } else if (g_isInChallenge) {
            theme += "-challenge";
        }
    }
    std::map<std::string, std::string> request = AppSettings::getDefaultServerParams();
    request["deviceid"] = Tools::getIMEI();
    request["placement"] = placement;
    request["theme"] = theme;
    // Last, so that a caller's field replaces any entry of the same name, the defaults included.
    for (const auto& field : extra) request[field.first] = field.second;
    // Set before posting, so that the reply handler finds the placement in place.
    _currentPlacement = placement;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kPromotionsEndpoint, Tools::mapToPOST(request),
                                           kPromotionsRequestTag, this,
                                           callfuncO_selector(PromotionsManager::responseGetPromo));
}

// Adds to the popups already held and drops none. A reply that cannot be read changes nothing, and
// one without "emailpromos" only logs the count.
void PromotionsManager::responseGetPromo(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "PromotionsManager::responseGetPromo")) return;
    if (ReplyReader::has(document, "emailpromos")) {
        const rapidjson::Value& group = document["emailpromos"];
        // The type is checked first because RapidJSON's Empty() and index access require an array.
        if (!group.IsArray()) {
            SmartLogger::log("PromotionsManager::responseGetPromo - emailpromos is not a list: not read");
        } else if (!group.Empty()) {
            // Only the first offer of a group is read.
            readEmailPromo(group[0]);
        }
    }
    SmartLogger::log("PromotionsManager::responseGetPromo - %s read, %zu e-mail offers held", _currentPlacement.c_str(),
                     _emailPromoLayers.size());
}

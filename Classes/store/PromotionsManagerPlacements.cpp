// Offers asked with extra request fields (the locked-machine offer carries a theme).

#include <string>

#include "data/Dictionary.h"
#include "data/String.h"
#include "net/SmartLogger.h"
#include "store/PromotionsManager.h"

using namespace qx;

void PromotionsManager::getPromoByPlacement(const std::string& placement, Dictionary* fields) {
    std::string extra;
    if (fields) {
        for (const std::string& key : fields->keys()) {
            const auto* value = dynamic_cast<const String*>(fields->objectForKey(key));
            extra += " " + key + "=" + (value ? value->getCString() : std::string("?"));
        }
    }
    SmartLogger::log("PromotionsManager::getPromoByPlacement - %s%s (no offers yet)", placement.c_str(), extra.c_str());
}

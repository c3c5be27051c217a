// The promotions' pack tags and the store product ids they stand for.

#include "store/ProductValues.h"
#include "store/promotions/PromotionsManager.h"

std::string PromotionsManager::getConsumableIdByPromoTag(const std::string& tag) {
    if (ProductValues::packNumber(tag, "coinpack", 26) > 0 || ProductValues::packNumber(tag, "gempack", 15) > 0)
        return "com.kestrova.quorvex." + tag;
    return std::string();
}

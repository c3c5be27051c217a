// The promotions' pack tags and the store product ids they stand for.

#include "data/ProductValues.h"
#include "store/promotions/PromotionsManager.h"

std::string PromotionsManager::getConsumableIdByPromoTag(const std::string& tag) {
    return ProductValues::productIdOfTag(tag);
}

/*
 * Builds the link offer's record through a factory that allocates, fills and autoreleases it,
 * returning null when it cannot.
 */
#include "store/inbox/OpenUrlPromoData.h"

#include <new>

OpenUrlPromoData* OpenUrlPromoData::create(const std::string& promoId, const std::string& url,
                                           const std::string& imageUrl, const std::string& placement, bool oldBorder) {
    auto* record = new (std::nothrow) OpenUrlPromoData();
    if (record && record->initWithPromoId(promoId, url, imageUrl, placement, oldBorder)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

// The link is copied exactly as given; the http or https condition is applied where it is opened,
// not here.
bool OpenUrlPromoData::initWithPromoId(const std::string& promoId_, const std::string& url_,
                                       const std::string& imageUrl_, const std::string& placement_, bool oldBorder_) {
    promoId = promoId_;
    url = url_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}

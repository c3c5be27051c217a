/*
 * Builds the offer's record: the factory allocates, lets the init copy the values in, and returns
 * the object autoreleased, or null when either step fails.
 */
#include "store/inbox/OpenMachinePromoData.h"

#include <new>

OpenMachinePromoData* OpenMachinePromoData::create(const std::string& promoId, const std::string& machineTag,
                                                   const std::string& imageUrl, const std::string& placement,
                                                   bool oldBorder) {
    auto* record = new (std::nothrow) OpenMachinePromoData();
    if (record && record->initWithPromoId(promoId, machineTag, imageUrl, placement, oldBorder)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

// The first four parameters are all strings, so a swapped pair still compiles; the order is id,
// machine tag, picture, placement.
bool OpenMachinePromoData::initWithPromoId(const std::string& promoId_, const std::string& machineTag_,
                                           const std::string& imageUrl_, const std::string& placement_,
                                           bool oldBorder_) {
    promoId = promoId_;
    machineTag = machineTag_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}

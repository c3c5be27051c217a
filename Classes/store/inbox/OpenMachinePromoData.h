#pragma once
// An open-machine offer: the machine (its theme tag) the offer takes the player into, with its picture,
// filled once by its factory. Game thread only.

#include <string>

#include "base/Ref.h"

class OpenMachinePromoData : public qx::Ref {
public:
    static OpenMachinePromoData* create(const std::string& promoId, const std::string& machineTag,
                                        const std::string& imageUrl, const std::string& placement, bool oldBorder);
    bool initWithPromoId(const std::string& promoId, const std::string& machineTag, const std::string& imageUrl,
                         const std::string& placement, bool oldBorder);

    std::string promoId;
    std::string placement;
    std::string machineTag;
    std::string imageUrl;
    bool oldBorder = false;

protected:
    OpenMachinePromoData() = default;
};

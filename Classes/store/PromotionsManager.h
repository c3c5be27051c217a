#pragma once
// The promotions: offers by placement, parsed, queued and shown in their fixed order.
// Created on first use and kept for the life of the process.

#include <string>

#include "base/Ref.h"

class PromotionsManager : public qx::Ref {
public:
    static PromotionsManager* getPromotionsManager();
    void getPromoByPlacement(const std::string& placement);
    void enableDisplay();

private:
    PromotionsManager() = default;
};

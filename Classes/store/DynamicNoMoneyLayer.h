#pragma once
// The out-of-coins offer popup whose picture is downloaded with the offer (the application's offer data, its
// background kept by TaskManager::saveDynamicNoMoreCoinsImageParams). It presents itself only once that
// picture is loaded; otherwise the caller shows the plain NoMoneyLayer. Closing it calls the selector
// registered with setSelectorRemoveNoMoneyLayer, which removes it.

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

class DynamicNoMoneyLayer : public ModalLayer {
public:
    static DynamicNoMoneyLayer* create();
    bool init() override;

    // Loads the offer's downloaded picture; false (and the popup does not present itself) when it is absent.
    bool loadOfferImage(const std::string& path);
    bool canPresentYourself() const { return m_bOfferImageLoaded; }
    void setSelectorRemoveNoMoneyLayer(qx::Ref* target, qx::SEL_CallFunc selector);
    void onClose(qx::Ref* sender = nullptr);

protected:
    DynamicNoMoneyLayer() = default;

    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pfnRemoveSelector = nullptr;
    bool m_bOfferImageLoaded = false;
};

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

    // The out-of-coins popup of a screen that is no BaseStage (the grid machines, video poker): this offer
    // when its picture is in, closing through closed, else the plain NoMoneyLayer (tag kPlainPopupTag) with
    // the screen as its responder (closed, openStore). It is added to the screen at zOrder, scaled from 0.7 to
    // 1.0 over 0.15 s, and the placement "not_enough_coins" is asked for. nullptr (logged) when neither popup
    // can be built. The screen removes the popup in both callbacks.
    static constexpr int kPlainPopupTag = 6546441;
    static ModalLayer* showOnScreen(qx::Node* screen, int zOrder, qx::SEL_CallFunc closed, qx::SEL_CallFunc openStore);

protected:
    DynamicNoMoneyLayer() = default;

    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pfnRemoveSelector = nullptr;
    bool m_bOfferImageLoaded = false;
};

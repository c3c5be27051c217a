#pragma once
// The first-run guidance over a screen: the screen darkens, a pointing hand shows what to tap and a proceed
// button lies over that control; tapping it calls the completion target and closes the guidance. The lobby
// builds its tutorials on it; the machine screen's surprises use it to guide a player's first time.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace qx

class FirstExperienceLayer : public ModalLayer {
public:
    static FirstExperienceLayer* create();
    bool init() override;
    ~FirstExperienceLayer() override;

    // A proceed button of the item's size over the item (in world coordinates).
    void loadProceedButton(qx::Ref* item);
    // The pointing hand, added to the layer; the caller places and moves it.
    qx::Sprite* loadHand();
    // Called once when the player proceeds.
    void performOnCompletionTarget(qx::Ref* target, qx::SEL_CallFunc selector);
    // The proceed button's action: the completion runs, then the layer closes.
    void onProceed(qx::Ref* sender = nullptr);

    qx::MenuItem* getProceedButton() const { return m_pProceedButton; }
    qx::Sprite* getHand() const { return m_pHand; }

protected:
    FirstExperienceLayer() = default;

    qx::MenuItem* m_pProceedButton = nullptr;
    qx::Sprite* m_pHand = nullptr;
    qx::Ref* m_pCompletionTarget = nullptr;
    qx::SEL_CallFunc m_pfnCompletionSelector = nullptr;
    bool m_bProceeded = false;
};

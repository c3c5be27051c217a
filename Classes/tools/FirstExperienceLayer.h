#pragma once
// A guidance overlay that points at one button and lets only that button be pressed: a proxy button lies
// exactly over the real one (same world position, anchor and size) in a menu at the popup priority, and the
// modal blocker takes every other touch. Pressing the proxy removes the overlay, presses the real button
// and then, if one was given, calls the completion target. The machine screen uses it for the first
// leprechaun surprise; the collection zone and the World Cup machine for their first visits.
//
// Users create it, call loadProceedButton and loadHand, place and animate the hand themselves, may add a
// text sprite or a background (loadBackground), call performOnCompletionTarget and add it to their scene.

#include <string>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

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

    // "Others/FirstExperience/<name>", centred on the layer.
    void loadBackground(const std::string& name);
    // The proxy over the item; the item is remembered as the real button.
    void loadProceedButton(qx::Ref* item);
    // The pointing hand, created once and added to the layer; the caller places and moves it.
    qx::Sprite* loadHand();
    // The hand's picture, for the screens that decode it before they show it.
    static std::string handPicture();
    // Called once when the player proceeds.
    void performOnCompletionTarget(qx::Ref* target, qx::SEL_CallFunc selector);
    // The proxy's action: the layer closes, the real button is pressed, then the completion runs.
    void onProceed(qx::Ref* sender = nullptr);

    qx::MenuItem* getProceedButton() const { return m_pProceedButton; }
    qx::MenuItem* getRealItem() const { return m_pRealItem; }
    qx::Sprite* getHand() const { return m_pHand; }
    qx::Sprite* getBackground() const { return m_pBackground; }

protected:
    FirstExperienceLayer() = default;

    qx::MenuItem* m_pProceedButton = nullptr;
    qx::MenuItem* m_pRealItem = nullptr;
    qx::Sprite* m_pHand = nullptr;
    qx::Sprite* m_pBackground = nullptr;
    qx::Ref* m_pCompletionTarget = nullptr;
    qx::SEL_CallFunc m_pfnCompletionSelector = nullptr;
    bool m_bCompletionArmed = false;
    bool m_bProceeded = false;
};

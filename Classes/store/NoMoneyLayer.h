#pragma once
// The plain out-of-coins popup a machine shows when a spin cannot be paid and the server's offer cannot
// present itself: a background with two buttons, close and buy coins. Both are reported to the responder
// when one is registered; without one the popup's parent, the machine, removes it (removeNoMoneyLayer) and,
// for buy coins, then opens its coin store through the store opener. On a parent that is no machine screen
// (and without a responder) either button has the popup remove itself.
//
// How a player uses it: tap the exit button (tag kExitButtonTag) to close it, or the buy-coins button (tag
// kBuyButtonTag) to go to the coin store.
//
// Layout (layout units, g_rX and g_rY design points): the background "Others/NoMoneyScreen/Bg_06" with its
// lower-left corner at the layout origin (8 x g_rX + the left margin, 2.5 x g_rY); the exit button's top
// centre at (456, 321) from the origin; the buy button centred on the background, its own height above
// the background's bottom edge.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx
class BaseStage;

class NoMoneyLayer : public ModalLayer {
public:
    static constexpr int kExitButtonTag = 3151;
    static constexpr int kBuyButtonTag = 3152;

    static NoMoneyLayer* create();
    // Has the texture cache's worker decode the popup's pictures ahead (a machine asks on entry), so that
    // the spin the coins cannot pay only builds nodes.
    static void preloadPictures();
    // Those pictures.
    static std::vector<std::string> pictures();
    bool init() override;
    void onExit() override;

    // The responder is not retained: it is the screen that shows the popup.
    void registerResponder(qx::Ref* responder, qx::SEL_CallFunc closed, qx::SEL_CallFunc buy);
    void onClose(qx::Ref* sender = nullptr);
    void onBuyCoins(qx::Ref* sender = nullptr);

    qx::MenuItem* getExitButton() const { return m_pExitButton; }
    qx::MenuItem* getBuyButton() const { return m_pBuyButton; }
    const qx::Vec2& getLayoutOrigin() const { return m_origin; }

protected:
    NoMoneyLayer() = default;
    void initLoad();
    // The machine screen the popup was added to, else nullptr once the popup has removed itself.
    BaseStage* parentMachine(const char* button);

    qx::Vec2 m_origin;
    qx::Sprite* m_pBackground = nullptr;
    qx::MenuItem* m_pExitButton = nullptr;
    qx::MenuItem* m_pBuyButton = nullptr;
    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pfnClosed = nullptr;
    qx::SEL_CallFunc m_pfnBuy = nullptr;
};

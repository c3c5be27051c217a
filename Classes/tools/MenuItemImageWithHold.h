#pragma once
// The menu of the lobby's machine buttons (the scroller and the VIP lounge's machine component): an
// ordinary menu whose items also answer a hold. A touch that the menu claims starts a one-shot timer of
// 0.75 s; when it fires while the item under the finger is still selected, "MENUITEM_HOLD_ACTIVATED" is
// posted with that item, and the lobby shows its long-press behaviour. The hold does not end the touch: a
// release over the item afterwards still activates it as a tap, unless the observer changed the menu.
//
//   auto* menu = new MenuItemImageWithHold();
//   if (!menu->init()) { delete menu; return; }
//   menu->autorelease();
//   menu->addChild(button);

#include "menus/Menu.h"

class MenuItemImageWithHold : public qx::Menu {
public:
    static constexpr const char* kHoldActivatedEvent = "MENUITEM_HOLD_ACTIVATED";
    static constexpr float kHoldDuration = 0.75f;

    MenuItemImageWithHold() = default;
    ~MenuItemImageWithHold() override;

    // An empty menu; false when the menu cannot initialise.
    bool init() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void timeElapsed(float dt);
    // The item a hold would announce; nothing when none.
    using qx::Menu::getSelectedItem;
    // Back to waiting for a touch, without the pending hold: the lobby calls it when it clears its scroller
    // while a finger may be down. The item that was under the finger is unselected.
    void stopWaitingForHold();
};

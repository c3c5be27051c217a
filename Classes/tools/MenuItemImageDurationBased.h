#pragma once
// The menu of a machine's spin button: an ordinary menu whose item also answers a hold of 1.0 s by posting
// "MENUITEM_AUTO_SPIN_PRESSED" (no object), which the machine's spin-options layer observes to start auto
// spin. The hold does not end the touch; a release over the button afterwards still spins once.

#include <vector>

#include "menus/Menu.h"

class MenuItemImageDurationBased : public qx::Menu {
public:
    static constexpr const char* kAutoSpinPressedEvent = "MENUITEM_AUTO_SPIN_PRESSED";
    static constexpr float kHoldDuration = 1.0f;

    // create(a, b, nullptr): the list ends at the first null. Each returns the autoreleased menu, or nothing
    // when it cannot initialise.
    static MenuItemImageDurationBased* create();
    template <typename... Rest>
    static MenuItemImageDurationBased* create(qx::MenuItem* first, Rest... rest) {
        return createWithList({first, qx::detail::asMenuItem(rest)...});
    }
    static MenuItemImageDurationBased* createWithItem(qx::MenuItem* item);
    // The menu items of an engine array (other objects are skipped).
    static MenuItemImageDurationBased* createWithArray(const qx::Array* items);
    ~MenuItemImageDurationBased() override;

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    // Targeted at the menu's touch priority, swallowing the touches it claims.
    void registerWithTouchDispatcher() override;

    virtual void timeElapsed(float time);

protected:
    MenuItemImageDurationBased() = default;

private:
    static MenuItemImageDurationBased* createWithList(std::initializer_list<qx::MenuItem*> items);
    static MenuItemImageDurationBased* createWithItems(const std::vector<qx::MenuItem*>& items);
};

#pragma once
// A menu item whose release never fires: the menu still selects it under the finger (its press feedback),
// but activating it does nothing.

#include "menus/MenuItem.h"

class OnDownMenuItem : public qx::MenuItem {
public:
    // Autoreleased; nothing when it cannot initialise.
    static OnDownMenuItem* create();
    ~OnDownMenuItem() override;

    void activate() override;
    void selected() override;

protected:
    OnDownMenuItem() = default;
};

#pragma once
// A menu item that cycles through sub-items (usually two image items: "on" and "off"). Exactly one
// sub-item is shown: it is a child of the toggle, centred in it, and the toggle takes its content
// size. A single sub-item is allowed (the toggle then only calls its callback).
//
// setSelectedIndex changes the state without calling the callback. activate() (a touch or code)
// switches to the next sub-item first and then calls the callback, so the callback reads the new
// index. The sub-items' own callbacks are never called by the toggle. Pressing, enabling, colour and
// opacity are passed on to the sub-items.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "menus/Menu.h"
#include "menus/MenuItem.h"

namespace qx {

class Array;

class MenuItemToggle : public MenuItem {
public:
    // MenuItemToggle::createWithTarget(target, selector, a, b, nullptr): the list ends at the first null.
    template <typename... Rest>
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* first, Rest... rest) {
        return createWithItems(target, selector, nullptr, {first, detail::asMenuItem(rest)...});
    }
    template <typename... Rest>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* first, Rest... rest) {
        return createWithItems(nullptr, nullptr, callback, {first, detail::asMenuItem(rest)...});
    }
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, const Array* items);
    static MenuItemToggle* createWithCallback(const Callback& callback, const Array* items);
    // One sub-item and no callback (add more with addSubItem, set the callback with setTarget).
    static MenuItemToggle* create(MenuItem* item);
    bool initWithItems(const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    // The sub-items in order (retained by the toggle).
    Array* getSubItems() const { return _subItems; }
    size_t getSelectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(size_t index);
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setColor(const Color3B& color) override;
    void setOpacity(GLubyte opacity) override;

protected:
    MenuItemToggle() = default;

private:
    static MenuItemToggle* createWithItems(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                           std::initializer_list<MenuItem*> items);
    static MenuItemToggle* createWithArray(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                           const Array* items);
    static MenuItemToggle* make(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                const std::vector<MenuItem*>& items);

    Array* _subItems = nullptr;
    size_t _selectedIndex = 0;
    MenuItem* _shown = nullptr;  // the sub-item that is a child now
};

}  // namespace qx

/*
 * Holds a retained array of sub-items and keeps the current one attached as a child. The factories
 * collect their arguments into a vector and pass it to make, which builds the array through
 * addSubItem. Switching goes through setSelectedIndex, which keeps _selectedIndex, _shown and the
 * content size in step. Presses reach the current sub-item only, while enabling, colour and
 * opacity reach the hidden ones too, so these look right when their turn comes.
 */
#include "menus/MenuItemToggle.h"

#include "base/Log.h"
#include "data/Array.h"

namespace qx {

MenuItemToggle* MenuItemToggle::make(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                     const std::vector<MenuItem*>& items) {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    if (!toggle || !toggle->initWithItems(items)) {
        delete toggle;
        return nullptr;
    }
    // A non-empty callback wins; the target and selector are then ignored.
    if (callback) {
        toggle->setCallback(callback);
    } else {
        toggle->setTarget(target, selector);
    }
    toggle->autorelease();
    return toggle;
}

MenuItemToggle* MenuItemToggle::createWithItems(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                                std::initializer_list<MenuItem*> items) {
    std::vector<MenuItem*> list;
    for (MenuItem* item : items) {
        if (!item) break;
        list.push_back(item);
    }
    return make(target, selector, callback, list);
}

MenuItemToggle* MenuItemToggle::createWithArray(Ref* target, SEL_MenuHandler selector, const Callback& callback,
                                                const Array* items) {
    std::vector<MenuItem*> list;
    // A null array gives a toggle without sub-items, not a failure.
    if (items) {
        for (Ref* object : *items) {
            if (auto* item = dynamic_cast<MenuItem*>(object)) {
                list.push_back(item);
            } else {
                log("MenuItemToggle - skipping an object that is not a menu item");
            }
        }
    }
    return make(target, selector, callback, list);
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector, const Array* items) {
    return createWithArray(target, selector, nullptr, items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Array* items) {
    return createWithArray(nullptr, nullptr, callback, items);
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    if (!item) {
        log("MenuItemToggle::create - the item is null");
        return nullptr;
    }
    return make(nullptr, nullptr, nullptr, {item});
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items) {
    if (!MenuItem::init()) return false;
    // A second call is refused, because replacing the array would lose the reference to the first
    // one.
    if (_subItems) return false;
    _subItems = new Array();
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    QX_SAFE_RELEASE_NULL(_subItems);
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item || !_subItems) {
        log("MenuItemToggle::addSubItem - the item is null");
        return;
    }
    // A sub-item must be free of a parent, because setSelectedIndex later adds it as a child of
    // the toggle.
    if (item->getParent()) {
        log("MenuItemToggle::addSubItem - the item already has a parent");
        return;
    }
    _subItems->addObject(item);
    // The first accepted sub-item is shown at once; later ones wait in the array.
    if (!_shown) setSelectedIndex(_subItems->count() - 1);
}

MenuItem* MenuItemToggle::selectedItem() const {
    // getSubItems() hands out the array itself, so its count can change behind the index.
    if (!_subItems || _selectedIndex >= _subItems->count()) return nullptr;
    return static_cast<MenuItem*>(_subItems->objectAtIndex(_selectedIndex));
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (!_subItems || index >= _subItems->count()) {
        log("MenuItemToggle::setSelectedIndex - index %zu out of range", index);
        return;
    }
    // The index must be stored before selectedItem() is called, which reads it. An index out of
    // range has already returned, leaving the old state whole.
    _selectedIndex = index;
    MenuItem* item = selectedItem();
    if (item == _shown) return;
    // Without clean-up: a sub-item keeps its actions while it is not shown.
    if (_shown) removeChild(_shown, false);
    _shown = item;
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // Half the size centres the sub-item: one of 80 x 40 is placed at (40, 20).
    item->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    // The index wraps: with two sub-items, 0 goes to 1 and 1 goes to (1 + 1) % 2 = 0. With one it
    // stays 0 and only the callback runs. The count check keeps an empty toggle from dividing by
    // zero.
    if (_subItems && _subItems->count() > 0) setSelectedIndex((_selectedIndex + 1) % _subItems->count());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    if (!_subItems) return;
    // The static_cast relies on the array holding nothing but menu items, which addSubItem
    // ensures; code that edits the array through getSubItems() must keep to this.
    for (Ref* object : *_subItems) static_cast<MenuItem*>(object)->setEnabled(enabled);
}

void MenuItemToggle::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    if (!_subItems) return;
    for (Ref* object : *_subItems) static_cast<MenuItem*>(object)->setColor(color);
}

void MenuItemToggle::setOpacity(GLubyte opacity) {
    MenuItem::setOpacity(opacity);
    if (!_subItems) return;
    for (Ref* object : *_subItems) static_cast<MenuItem*>(object)->setOpacity(opacity);
}

}  // namespace qx

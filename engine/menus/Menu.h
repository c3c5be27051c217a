#pragma once
// A layer of menu items that turns touches into item presses.
//
// Geometry: window-sized, anchor (0.5, 0.5), position = lower-left corner; a new menu stands at the
// window centre, so items placed at (0, 0) sit in the middle of the screen. Most screens put the menu at
// (0, 0) and place items in window coordinates.
//
// Touches: registers on enter (before its children enter, like every layer), targeted and swallowing,
// at priority -128 unless setTouchPriority chose another; changing the priority of a running menu
// registers it again (it becomes the newest handler of that priority). A disabled menu, a hidden menu
// and a menu with a hidden ancestor claim nothing.
//
// Hit test: the children in child order (z, then arrival); the first visible, enabled MenuItem whose
// content box, in the item's own space, contains the touch wins. Opacity plays no part: a transparent
// item takes touches. An item whose transform has no inverse (scale 0) or whose box is empty never
// wins.
//
// Touch cycle: began on an item claims the touch and selects it; began elsewhere is not claimed, so
// lower handlers get it. Moving onto another item (or off every item) unselects the old one and
// selects the new one. Ended: the item under the finger, if any, is unselected and activated. Cancelled
// unselects. While one touch is tracked, other pointers are not claimed.
//
// An item's callback may remove the menu (or the item) and release it: both are kept alive until the
// touch handler returns.
//
// Colour and opacity cascade to the items.

#include <initializer_list>
#include <vector>

#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/RGBANode.h"

namespace qx {

class Array;

namespace detail {
template <typename T>
MenuItem* asMenuItem(T* item) {
    return item;
}
inline MenuItem* asMenuItem(std::nullptr_t) {
    return nullptr;
}
// The NULL terminator of C-style lists.
inline MenuItem* asMenuItem(long) {
    return nullptr;
}
inline MenuItem* asMenuItem(int) {
    return nullptr;
}
}  // namespace detail

class Menu : public RGBANode<Layer> {
public:
    static constexpr int DEFAULT_PRIORITY = -128;
    static constexpr float DEFAULT_PADDING = 5.f;

    static Menu* create();
    // Menu::create(a, b, c, nullptr): the list ends at the first null (the terminator may be left out).
    template <typename... Rest>
    static Menu* create(MenuItem* first, Rest... rest) {
        return createWithList({first, detail::asMenuItem(rest)...});
    }
    // An engine array of menu items (other objects are skipped with a log line).
    static Menu* createWithArray(const Array* items);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

    void onExit() override;
    void registerWithTouchDispatcher() override;
    // The older name of setTouchPriority.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

    // Places the items in a column centred on the menu's origin, top to bottom in child order, their
    // scaled heights apart plus the padding.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);
    // A row centred on the origin, left to right in child order.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);

    // ---- colour (cascades to the items) -------------------------------------------------------------

protected:
    enum class State { WAITING, TRACKING_TOUCH };

    Menu() = default;

    // The item that would take a touch at this point now, or nullptr.
    virtual MenuItem* itemForTouch(Touch* touch);
    // Whether the menu may take a touch at all (enabled, visible with every ancestor).
    virtual bool canTakeTouches() const;
    MenuItem* getSelectedItem() const { return _selectedItem; }
    // Retains the new item, releases the old one.
    void setSelectedItem(MenuItem* item);
    // Moves the press feedback to the item now under the finger.
    void trackItem(MenuItem* item);

    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;
    Touch* _trackedTouch = nullptr;  // identity only, not retained
    bool _enabled = true;

private:
    static Menu* createWithList(std::initializer_list<MenuItem*> items);
};

}  // namespace qx

/*
 * Builds menus from item lists, follows one touch at a time across the items, and lays them out in
 * a column or row. The factories all end in initWithItems. A touch claimed in ccTouchBegan moves
 * the state to TRACKING_TOUCH, and end, cancel or onExit bring it back to WAITING. The selected
 * item is retained throughout, while the touch is only compared by pointer.
 */
#include "menus/Menu.h"

#include <cmath>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "data/Array.h"

namespace qx {

namespace {

// The touch in the item's own space; false when the item's transform cannot be inverted (scale 0),
// since such an item covers no area.
bool touchInItem(const MenuItem* item, const Vec2& worldPoint) {
    const Size& size = item->getContentSize();
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(size.width > 0.f) || !(size.height > 0.f)) return false;
    AffineTransform toWorld = item->nodeToWorldTransform();
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (det == 0.f || !std::isfinite(det)) return false;
    Vec2 local = toWorld.invert().apply(worldPoint);
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

}  // namespace

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithList(std::initializer_list<MenuItem*> items) {
    std::vector<MenuItem*> list;
    for (MenuItem* item : items) {
        // Stops at the first null, unlike initWithItems, which skips nulls and goes on.
        if (!item) break;
        list.push_back(item);
    }
    return createWithItems(list);
}

Menu* Menu::createWithArray(const Array* items) {
    std::vector<MenuItem*> list;
    if (items) {
        for (Ref* object : *items) {
            auto* item = dynamic_cast<MenuItem*>(object);
            if (item) {
                list.push_back(item);
            } else {
                log("Menu::createWithArray - skipping an object that is not a menu item");
            }
        }
    }
    return createWithItems(list);
}

Menu* Menu::createWithItem(MenuItem* item) {
    return item ? createWithItems({item}) : createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithItems(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(DEFAULT_PRIORITY);
    setTouchEnabled(true);
    _enabled = true;
    // The cascade flags must be on before the items are added, because addChild reads them to pass
    // down the displayed colour and opacity.
    _rgba.cascadeColor = true;
    _rgba.cascadeOpacity = true;
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    int z = 0;
    for (MenuItem* item : items) {
        // Rising z values make child order equal list order; nulls use up no number.
        if (item) addChild(item, z++);
    }
    _state = State::WAITING;
    return true;
}

Menu::~Menu() {
    QX_SAFE_RELEASE_NULL(_selectedItem);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    Layer::addChild(child, zOrder, tag);
    // A child that did not end up under this menu must not take on its colour or opacity.
    if (!child || child->getParent() != this) return;
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) {
        if (_rgba.cascadeOpacity) rgba->updateDisplayedOpacity(_rgba.displayedOpacity);
        if (_rgba.cascadeColor) rgba->updateDisplayedColor(_rgba.displayedColor);
    }
}

void Menu::onExit() {
    // A menu removed while a finger is down never hears the end of that touch.
    if (_state == State::TRACKING_TOUCH) {
        // Unselect first: dropping the reference below may destroy the item.
        if (_selectedItem) _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
        _trackedTouch = nullptr;
    }
    Layer::onExit();
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), isSwallowsTouches());
}

bool Menu::canTakeTouches() const {
    return _enabled && isVisibleInTree();
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    if (!touch) return nullptr;
    Vec2 location = touch->getLocation();
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (touchInItem(item, location)) return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    if (item == _selectedItem) return;
    // Retaining before releasing keeps the new item alive if letting go of the old one would free
    // it. No press feedback is sent from here; callers do that.
    QX_SAFE_RETAIN(item);
    QX_SAFE_RELEASE(_selectedItem);
    _selectedItem = item;
}

void Menu::trackItem(MenuItem* item) {
    if (item == _selectedItem) return;
    // Holds the old item past setSelectedItem, which releases the menu's own reference, so
    // unselected() still has a live object. A null item means the finger is over no item, and the
    // touch stays tracked.
    RefPtr<MenuItem> old(_selectedItem);
    setSelectedItem(item);
    if (old) old->unselected();
    if (item) item->selected();
}

bool Menu::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Refusing while another touch is tracked keeps a second finger from replacing the selection.
    if (_state != State::WAITING || !canTakeTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _state = State::TRACKING_TOUCH;
    _trackedTouch = touch;
    setSelectedItem(item);
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (_state != State::TRACKING_TOUCH || touch != _trackedTouch) return;
    trackItem(itemForTouch(touch));
}

void Menu::ccTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (_state != State::TRACKING_TOUCH || touch != _trackedTouch) return;
    // The callback may drop the last reference to the menu, and this method still has to return
    // through it.
    RefPtr<Menu> keepMenu(this);
    // A menu disabled or hidden while the finger was down presses nothing.
    MenuItem* under = canTakeTouches() ? itemForTouch(touch) : nullptr;
    // The finger may lift over an item that no move event reported, so the selection is brought up
    // to date before it is read.
    trackItem(under);
    RefPtr<MenuItem> item(_selectedItem);
    setSelectedItem(nullptr);
    // The touch state is cleared before the callback runs, so code called from activate() finds a
    // menu that is waiting again.
    _state = State::WAITING;
    _trackedTouch = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    if (_state != State::TRACKING_TOUCH || touch != _trackedTouch) return;
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item(_selectedItem);
    setSelectedItem(nullptr);
    _state = State::WAITING;
    _trackedTouch = nullptr;
    if (item) item->unselected();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    // Starting at minus one padding cancels the extra one the loop adds. Heights 40 and 20 with
    // padding 5 total 65: the column starts at y 32.5, and the centres fall at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        // Places the middle of the slot, which centres children whose anchor is (0.5, 0.5).
        child->setPosition(Vec2(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    float width = -padding;
    for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 30 and 50 with padding 10 total 90, so x starts at -45 and the centres fall at -30
    // and 20.
    float x = -width / 2.f;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

}  // namespace qx

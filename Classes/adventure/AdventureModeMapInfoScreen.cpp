/*
 * Shows the adventure map's help pages in one popup sprite whose picture is swapped, with arrows,
 * dots and swipes to turn them. Every way of turning ends in setPage, which checks the range and
 * brings picture, arrows and marker into line with the current page. init fills the page list
 * before it builds the graphics, because page pictures are looked up through that list. Buttons
 * whose pictures are missing stay null, and the later methods check for that.
 */
#include "adventure/AdventureModeMapInfoScreen.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The sixth page is numbered 07: no page 06 ships.
const char* const kPages[] = {"info-popup_01", "info-popup_02", "info-popup_03",
                              "info-popup_04", "info-popup_05", "info-popup_07"};

// The buttons' static and pressed pictures, and the dots'.
const char* const kButtons[][2] = {
    {"bt_x-01", "bt_x-00"}, {"arrow_Left", "arrow_Left_Selected"}, {"arrow_Right", "arrow_Right_Selected"}};
constexpr const char* kEmptyDot = "dot-page_indicator_empty";
constexpr const char* kFullDot = "dot-page_indicator_full";

std::string picture(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, AdventureModeMapInfoScreen::kStage);
}

// The images are cast because a menu item holds them as plain nodes; one that is absent or no
// sprite is skipped. Smoothing matters most for the arrows, which are scaled while they animate.
void smoothTextures(MenuItemImage* item) {
    if (!item) return;
    for (Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
        auto* sprite = dynamic_cast<Sprite*>(image);
        if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    }
}

}  // namespace

AdventureModeMapInfoScreen* AdventureModeMapInfoScreen::create() {
    auto* screen = new (std::nothrow) AdventureModeMapInfoScreen();
    // Only a screen that initialised is handed to the autorelease pool; a failed one is deleted
    // here, so the caller gets null and owns nothing.
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// Gives nine names: the first page, two states for each of three buttons, and the two dots. A
// picture added to the screen's first view belongs here too, or it is not decoded before the
// screen opens.
std::vector<std::string> AdventureModeMapInfoScreen::pictures() {
    std::vector<std::string> names = {picture(kPages[0])};
    for (const auto& button : kButtons) {
        names.push_back(picture(button[0]));
        names.push_back(picture(button[1]));
    }
    names.push_back(picture(kEmptyDot));
    names.push_back(picture(kFullDot));
    return names;
}

bool AdventureModeMapInfoScreen::init() {
    if (!ModalLayer::init()) return false;
    // The screen's own handler takes the swipes: the blocker stays on screen (the screen still counts as
    // visible) but claims nothing.
    if (blockerItem) blockerItem->setEnabled(false);
    // Has to run before initGraphics: until the page count is set, pagePicture answers "" even for
    // page 0.
    initMembers();
    initGraphics();
    return true;
}

AdventureModeMapInfoScreen::~AdventureModeMapInfoScreen() {
    // The dot list is the only member retained by hand. The popup, buttons and marker are held by
    // the node tree as children.
    if (_dots) _dots->release();
}

void AdventureModeMapInfoScreen::initMembers() {
    _pageNames.assign(std::begin(kPages), std::end(kPages));
    // Set before the loop below, as pagePicture checks each index against it.
    _pageCount = static_cast<int>(_pageNames.size());
    _currentPage = 0;
    std::vector<std::string> pages;
    for (int i = 0; i < _pageCount; ++i) pages.push_back(pagePicture(i));
    _pagesAhead.decode(pages);
}

std::string AdventureModeMapInfoScreen::pagePicture(int index) const {
    if (index < 0 || index >= _pageCount) return "";
    return picture(_pageNames[static_cast<size_t>(index)]);
}

void AdventureModeMapInfoScreen::initGraphics() {
    const Size win = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 210.f);

    _popup = Sprite::create(pagePicture(0));
    if (!_popup) {
        // Without its pages the screen still closes on a tap, never trapping the player on the map.
        SmartLogger::log("AdventureModeMapInfoScreen::initGraphics - no page picture");
        // Undoes the disabling done in init, so the blocker can claim touches again.
        if (blockerItem) blockerItem->setEnabled(true);
        closeOnAnyTap();
        // From here _popup, the arrows, the dots and the marker all stay null, which is why
        // setPage and the other methods test them.
        return;
    }
    _popup->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(_popup, 1);
    const Size box = _popup->getContentSize();

    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kMenuPriority);
    // The menu is a child of the popup, so button places are measured from the popup's lower left
    // corner, not the window's.
    _popup->addChild(menu, 2);
    // A button of the popup at a place given by its own size; nothing when its picture is missing.
    auto button = [this, menu](const char* normal, const char* pressed, SEL_MenuHandler handler, int tag,
                               const std::function<Vec2(const Size&)>& place) -> MenuItem* {
        MenuItemImage* item = MenuItemImage::create(picture(normal), picture(pressed), this, handler);
        // The matching member then stays null and the rest of the popup is built without that
        // button.
        if (!item) return nullptr;
        item->setPosition(place(item->getContentSize()));
        item->setTag(tag);
        smoothTextures(item);
        menu->addChild(item);
        return item;
    };
    // Half the button's own size in from the corner puts its edges flush with the popup's: a 40 by
    // 40 button on a 600 by 400 popup is centred at 580, 380.
    _closeButton = button(
        kButtons[0][0], kButtons[0][1], menu_selector(AdventureModeMapInfoScreen::onClose), kCloseTag,
        [box](const Size& size) { return Vec2(box.width - size.width * 0.5f, box.height - size.height * 0.5f); });
    _leftArrow = button(kButtons[1][0], kButtons[1][1], menu_selector(AdventureModeMapInfoScreen::swipeLeft),
                        kLeftArrowTag, [box](const Size&) { return Vec2(box.width * 0.07f, box.height * 0.5f); });
    _rightArrow = button(kButtons[2][0], kButtons[2][1], menu_selector(AdventureModeMapInfoScreen::swipeRight),
                         kRightArrowTag, [box](const Size&) { return Vec2(box.width * 0.93f, box.height * 0.5f); });
    // The dots come before setPage, which moves the marker onto the first dot and hides the left
    // arrow.
    setDots();
    setPage(0);
}

void AdventureModeMapInfoScreen::setDots() {
    if (!_popup) return;
    const Size win = Director::getInstance()->getWinSize();
    const Size box = _popup->getContentSize();
    const float firstX = win.width * 0.5f - kDotSpacing * static_cast<float>(_pageCount / 2);
    // The row lies just under the popup: for one 600 points high it is 300 + 4 points below the
    // popup's centre.
    const float rowY = _popup->getPositionY() - box.height * 0.5f - box.height / 150.f;

    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kMenuPriority);
    // This menu hangs on the screen and not on the popup, so the dots are placed in the screen's
    // coordinates.
    addChild(menu, 1);
    // Lets go of the list from an earlier call before a new one is retained.
    if (_dots) _dots->release();
    _dots = Array::create();
    _dots->retain();
    const std::string empty = picture(kEmptyDot);
    for (int i = 0; i < _pageCount; ++i) {
        auto* dot =
            MenuItemImage::create(empty, empty, this, menu_selector(AdventureModeMapInfoScreen::pageIndecatorPressed));
        if (!dot) continue;
        dot->setPosition(Vec2(firstX + kDotSpacing * static_cast<float>(i), rowY));
        dot->setTag(kFirstDotTag + i);
        menu->addChild(dot, 1);
        _dots->addObject(dot);
    }
    const std::string full = picture(kFullDot);
    _marker = MenuItemImage::create(full, full, this, menu_selector(AdventureModeMapInfoScreen::pageIndecatorPressed));
    if (_marker) {
        // The marker is a menu item like the dots but is kept out of _dots, so a dot's place in
        // that list can serve as its page index.
        _marker->setTag(kMarkerTag);
        menu->addChild(_marker, 2);
    }
    // Gives the marker a place even when setDots is called on its own, without a setPage after it.
    setActiveDotForIndex(_currentPage);
}

void AdventureModeMapInfoScreen::setActiveDotForIndex(int index) {
    // The index is checked against the dots that were really made, which can be fewer than the
    // pages when a picture is missing.
    if (!_marker || !_dots || index < 0 || static_cast<size_t>(index) >= _dots->count()) return;
    auto* dot = dynamic_cast<Node*>(_dots->objectAtIndex(static_cast<size_t>(index)));
    if (dot) _marker->setPosition(dot->getPosition());
}

void AdventureModeMapInfoScreen::setPage(int index) {
    // Callers lean on this check: they ask for the page before the first (-1) or after the last (6
    // of 0 to 5) and count on nothing happening.
    if (index < 0 || index >= _pageCount) return;
    // The page counts as current even if its picture fails to load below; arrows and marker still
    // follow it, so the player can page on.
    _currentPage = index;
    if (_popup) {
        if (Sprite* page = Sprite::create(pagePicture(index))) {
            // The popup keeps its place and its buttons; only the picture changes.
            _popup->setDisplayFrame(page->displayFrame());
        } else {
            SmartLogger::log("AdventureModeMapInfoScreen::setPage - no picture for page %d", index);
        }
    }
    if (_leftArrow) _leftArrow->setVisible(index != 0);
    if (_rightArrow) _rightArrow->setVisible(index != _pageCount - 1);
    setActiveDotForIndex(index);
}

void AdventureModeMapInfoScreen::AddScaleAnimationToArrow(MenuItem* item) {
    if (!item) return;
    // A second tap within the 0.45 seconds of the animation would otherwise run two scalings at
    // once; stopping and going back to 1 starts each one from the same size.
    item->stopAllActions();
    item->setScale(1.f);
    item->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f), ScaleTo::create(0.15f, 1.f)));
}

void AdventureModeMapInfoScreen::onClose(Ref*) {
    SmartLogger::log("closing adventure map info");
    // Disabled before the removal, so the button cannot ask for a second close.
    if (_closeButton) _closeButton->setEnabled(false);
    // Removal can free the screen, so it stays the last statement and no member is used after it.
    removeFromParentAndCleanup(true);
}

void AdventureModeMapInfoScreen::swipeLeft(Ref*) {
    // The arrow animates whether or not a page is left to turn to; setPage settles that on its
    // own.
    AddScaleAnimationToArrow(_leftArrow);
    setPage(_currentPage - 1);
}

void AdventureModeMapInfoScreen::swipeRight(Ref*) {
    AddScaleAnimationToArrow(_rightArrow);
    setPage(_currentPage + 1);
}

void AdventureModeMapInfoScreen::pageIndecatorPressed(Ref* sender) {
    // The marker is no dot of the list: touching it asks for no page.
    const size_t at = _dots ? _dots->indexOfObject(sender) : Array::kNotFound;
    // The third dot is at place 2 and opens page 2. A sender outside the list becomes -1, which
    // setPage ignores.
    setPage(at == Array::kNotFound ? -1 : static_cast<int>(at));
}

bool AdventureModeMapInfoScreen::ccTouchBegan(Touch* touch, Event* event) {
    const bool claimed = ModalLayer::ccTouchBegan(touch, event);
    // A touch that is not claimed leaves the swipe fields as they were.
    if (!claimed || !touch) return claimed;
    _touchStart = touch->getLocation();
    _touchCurrent = _touchStart;
    // Allows the new touch one page turn; ccTouchMoved sets it after turning, so a long drag does
    // not run through several pages.
    _swiped = false;
    return claimed;
}

void AdventureModeMapInfoScreen::ccTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    _touchCurrent = touch->getLocation();
    // The distance is the straight line from where the touch began, up and down included: 50
    // points left and 40 down make about 64 and pass. The direction is then taken from x alone.
    if (_swiped || _touchStart.distance(_touchCurrent) <= kSwipeDistance) return;
    // A move straight up or down is no swipe: the touch may still change a page later.
    if (_touchStart.x > _touchCurrent.x) {
        AddScaleAnimationToArrow(_rightArrow);
        setPage(_currentPage + 1);
        // Set even when the page was the last and did not change, so dragging back in the same
        // touch turns nothing.
        _swiped = true;
    } else if (_touchStart.x < _touchCurrent.x) {
        AddScaleAnimationToArrow(_leftArrow);
        setPage(_currentPage - 1);
        _swiped = true;
    }
}

// Pages turn during the move, so lifting the finger has nothing left to do. The empty override
// also keeps ModalLayer's own handler from running for this screen.
void AdventureModeMapInfoScreen::ccTouchEnded(Touch*, Event*) {}

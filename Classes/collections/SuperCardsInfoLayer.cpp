/*
 * Shows the help as a popup of full-page pictures with a close button, two arrows and a row of
 * page marks. The current page number drives everything: an arrow changes it, and changePage then
 * brings the picture, the arrows and the marker into line with it. The first page's picture must
 * load before the rest is built, because its size places the buttons and marks. Closing posts an
 * event that the opener listens for, and then removes the popup.
 */
#include "collections/SuperCardsInfoLayer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string infoImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, SuperCardsInfoLayer::kFeature);
}

// The buttons' and page marks' pictures.
constexpr const char* kCloseNormal = "super_cards_bt_x-Static";
constexpr const char* kClosePressed = "super_cards_bt_x-Pressed";
constexpr const char* kLeftArrow = "super_cards_bt_arrow-left";
constexpr const char* kRightArrow = "super_cards_bt_arrow-right";
constexpr const char* kMarkOn = "super_cards_page-indicator-on";
constexpr const char* kMarkOff = "super_cards_page-indicator-off";

// Page 1 gives "super_cards_Info_01-popup-bg". The zero is fixed text, so the two-digit form holds
// for pages 1 to 9.
std::string pagePictureName(int page) {
    return String::createWithFormat("super_cards_Info_0%d%s", page, "-popup-bg")->getString();
}

// An arrow's touch area: its picture, 1.3 times as wide and 1.2 times as high, around the same centre.
void widenArrow(MenuItemSprite* arrow) {
    const Size size = arrow->getContentSize();
    const Size wide(size.width * 1.3f, size.height * 1.2f);
    // Half of the added size on each axis: a 100 x 50 arrow becomes 130 x 60 and its pictures move
    // by (15, 5). Without the shift they would sit in the corner of the larger area.
    const Vec2 inset((wide.width - size.width) * 0.5f, (wide.height - size.height) * 0.5f);
    arrow->setContentSize(wide);
    for (Node* picture : {arrow->getNormalImage(), arrow->getSelectedImage()}) {
        if (picture) picture->setPosition(inset);
    }
}

}  // namespace

SuperCardsInfoLayer* SuperCardsInfoLayer::create() {
    auto* layer = new (std::nothrow) SuperCardsInfoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::vector<std::string> SuperCardsInfoLayer::pagePictures() {
    std::vector<std::string> names;
    for (int page = 1; page <= kPageCount; ++page) names.push_back(infoImage(pagePictureName(page)));
    return names;
}

// Names what init and loadUI create, for the opener to have decoded first.
std::vector<std::string> SuperCardsInfoLayer::pictures() {
    std::vector<std::string> names = pagePictures();
    for (const char* name : {kCloseNormal, kClosePressed, kLeftArrow, kRightArrow, kMarkOn, kMarkOff}) {
        names.push_back(infoImage(name));
    }
    return names;
}

bool SuperCardsInfoLayer::init() {
    if (!ModalLayer::init()) return false;
    // Set before loadUI, which shows the picture of this page.
    m_page = 1;
    // A turn shows the other page and lets go of the one shown: both are held while the help is up.
    m_pagesHeld.decode(pagePictures());
    return loadUI();
}

// The page picture and the close button are required, and missing either makes create return
// nullptr. Arrows and page marks are optional and are checked for null wherever they are used.
bool SuperCardsInfoLayer::loadUI() {
    m_window = Director::getInstance()->getWinSize();
    m_centre = Vec2(m_window.width * 0.5f, m_window.height * 0.5f);
    Tools::initOpaqueBGEffect(this, 0.3f, 180, true);
    if (!showPagePicture()) return false;
    // Taken once, from the first page: buttons and marks keep their places when a later page has
    // another size.
    m_pageSize = m_pagePicture->getContentSize();
    const Vec2& c = m_centre;
    const Size& page = m_pageSize;

    m_close = MenuItemImage::create(infoImage(kCloseNormal), infoImage(kClosePressed), this,
                                    menu_selector(SuperCardsInfoLayer::onClose));
    if (!m_close) {
        SmartLogger::log("SuperCardsInfoLayer::loadUI - no close button picture");
        return false;
    }
    m_close->setTag(kCloseTag);
    // Near the page's upper right corner: a page of 800 x 600 centred at (480, 320) puts the
    // button at (840, 590).
    m_close->setPosition(Vec2(c.x + page.width * 0.45f, c.y + page.height * 0.45f));
    m_left = MenuItemImage::create(infoImage(kLeftArrow), infoImage(kLeftArrow), this,
                                   menu_selector(SuperCardsInfoLayer::onLeft));
    m_right = MenuItemImage::create(infoImage(kRightArrow), infoImage(kRightArrow), this,
                                    menu_selector(SuperCardsInfoLayer::onRight));
    const struct {
        MenuItemSprite* arrow;
        int tag;
        float side;
    } arrows[] = {{m_left, kLeftTag, -1.f}, {m_right, kRightTag, 1.f}};
    for (const auto& entry : arrows) {
        if (!entry.arrow) continue;
        widenArrow(entry.arrow);
        entry.arrow->setTag(entry.tag);
        // The side mirrors the two arrows about the centre: on that same page they stand at x =
        // 108 and x = 852, both at y = 260.
        entry.arrow->setPosition(Vec2(c.x + entry.side * page.width * 0.465f, c.y - page.height * 0.1f));
    }
    // The help opens on page 1, which has nothing to its left; changePage handles the arrows from
    // then on.
    if (m_left) m_left->setVisible(false);

    m_marker = Sprite::create(infoImage(kMarkOn));
    if (m_marker) addChild(m_marker, 0);
    m_menu = Menu::create();
    m_menu->setAnchorPoint(Vec2::ZERO);
    // With the menu at the layer's origin, the item positions computed above are also layer
    // positions.
    m_menu->setPosition(Vec2::ZERO);
    m_menu->setTouchPriority(kTouchPriority);
    // The casts give the braced list a single element type. An arrow whose picture was missing is
    // null and is skipped.
    for (MenuItem* item : {m_close, static_cast<MenuItem*>(m_left), static_cast<MenuItem*>(m_right)}) {
        if (item) m_menu->addChild(item);
    }
    addChild(m_menu, 0);
    // The marks must exist before the highlight, which copies the position of the current one.
    loadIndicationsArray();
    highlightCurrentPageIndication();
    return true;
}

bool SuperCardsInfoLayer::showPagePicture() {
    const std::string name = pagePictureName(m_page);
    Sprite* picture = Sprite::create(infoImage(name));
    if (!picture) {
        SmartLogger::log("SuperCardsInfoLayer::changePage - no picture %s", name.c_str());
        return false;
    }
    // The old picture goes only after the new one has been created, so a failed load leaves a page
    // on screen.
    if (m_pagePicture) m_pagePicture->removeFromParentAndCleanup(true);
    m_pagePicture = picture;
    m_pagePicture->setPosition(m_centre);
    // z order -1 keeps the page behind the buttons and marks, which are added at 0, even though
    // each new page is added after them.
    addChild(m_pagePicture, -1);
    return true;
}

void SuperCardsInfoLayer::loadIndicationsArray() {
    m_indicators.clear();
    for (int index = 1; index <= kPageCount; ++index) {
        Sprite* dot = Sprite::create(infoImage(kMarkOff));
        if (!dot) {
            SmartLogger::log("SuperCardsInfoLayer::loadIndicationsArray - no indicator picture");
            // The marks share one picture, so the loop stops at the first failure;
            // highlightCurrentPageIndication copes with a shorter list.
            break;
        }
        // Marks stand 2 % of the page width apart: on a page 800 wide centred at x = 480 the first
        // is at 488 and the second at 504.
        dot->setPosition(Vec2(m_centre.x - m_pageSize.width * 0.01f + m_pageSize.width * 0.02f * index,
                              m_centre.y - m_pageSize.height * 0.45f));
        addChild(dot, 0);
        m_indicators.push_back(dot);
    }
}

void SuperCardsInfoLayer::changePage() {
    // A page picture that cannot be loaded keeps the one shown; the arrows and marker follow the page.
    showPagePicture();
    swapArrowVisiblities();
    highlightCurrentPageIndication();
}

// Page 1 shows only the right arrow, a later page only the left.
void SuperCardsInfoLayer::swapArrowVisiblities() {
    if (m_left) m_left->setVisible(m_page != 1);
    if (m_right) m_right->setVisible(m_page == 1);
}

void SuperCardsInfoLayer::highlightCurrentPageIndication() {
    // Pages count from 1 and the list from 0. With no mark for the page, the marker stays where it
    // is.
    const size_t index = static_cast<size_t>(m_page - 1);
    if (m_marker && index < m_indicators.size()) m_marker->setPosition(m_indicators[index]->getPosition());
}

void SuperCardsInfoLayer::onLeft(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // Held at 1, so a call on the first page shows that page again; onRight holds the number at
    // kPageCount in the same way.
    m_page = std::max(1, m_page - 1);
    changePage();
}

void SuperCardsInfoLayer::onRight(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    m_page = std::min(kPageCount, m_page + 1);
    changePage();
}

void SuperCardsInfoLayer::onClose(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // Handling the event or the removal may drop the last reference, and members are still used in
    // between, so the layer holds itself until the end.
    retain();
    // Posted while the layer is still in place; the book clears its shown flag on it and accepts
    // the help button again.
    NotificationCenter::getInstance()->postNotification(kCloseEvent, this);
    // The marks are children that go with the layer, so the list is emptied before the removal.
    m_indicators.clear();
    removeFromParentAndCleanup(true);
    release();
}

/*
 * Runs a sliding drawer of VIP collection items that the player drags onto the hall's wall and
 * back. Each item has two sprites with the same index as tag: a static one in the drawer's strip
 * and a moveable one in the hall's item node, hidden until it is placed. populateItems builds
 * both, and m_draggableItems lists the static ones that can be picked up now, which means held and
 * not placed. A touch lifts the moveable sprite to the raised node, moves it there, and on release
 * saves its place or sends it home. Paging shifts the strip by one window width per page, while
 * opening and closing moves the whole layer, with m_animating blocking a second toggle until the
 * first has ended.
 */
#include "collections/VipCollectionItemSliderLayer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "collections/Collection.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStage = "vip_lounge";
// Marks the endless wobble of a dragged item so that it can be stopped without touching the
// sprite's other actions.
constexpr int kWobbleTag = 2016011320;
constexpr float kReturnDuration = 0.25f;
const Color3B kWhite(255, 255, 255);
const Color3B kRed(255, 0, 0);

std::string drawerImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, kStage);
}

// The font of the held count on the drawer's tab.
std::string countFont() {
    return Tools::fontNameByStageWithStageWithNoCache("vip_collection_miso_title_font", kStage);
}

constexpr const char* kBackgroundPicture = "vip_collection_drawer_bg";
constexpr const char* kTabPicture = "vip_collection_drawer_itemlist_button_static";
constexpr const char* kTabPressedPicture = "vip_collection_drawer_itemlist_button_pressed";
constexpr const char* kTrianglePicture = "vip_collection_drawer_itemlist_triangle";
constexpr const char* kMaskPicture = "vip_collection_drawer_mask";
constexpr const char* kNewRibbonPicture = "vip_collection_new_indi";
constexpr const char* kLockPicture = "vip_collection_lock_indi";
constexpr const char* kOwnedPicture = "vip_collection_owned_indi";

// An arrow's picture ("left" or "right"), static or pressed.
std::string arrowPicture(const char* side, bool pressed) {
    return drawerImage(std::string("vip_collection_arrow_") + side + (pressed ? "_button_pressed" : "_button_static"));
}

// An item's pictures: in the drawer (as held or locked), on the wall, and the drawer's look of a placed item.
std::string drawerItemPicture(const std::string& tag, bool held) {
    // For a tag "ring" this gives the name "ring" when held and "ring_locked" when not; the wall
    // picture is "VisualForring". placedLookPicture shares the "_locked" name, so a placed item
    // and a locked one use the same picture in the drawer.
    return drawerImage(held ? tag : tag + "_locked");
}

std::string wallItemPicture(const std::string& tag) {
    return drawerImage("VisualFor" + tag);
}

std::string placedLookPicture(const std::string& tag) {
    return drawerImage(tag + "_locked");
}

Size winSize() {
    return Director::getInstance()->getWinSize();
}

// A node's box on the screen (the hall's nodes are neither scaled nor turned).
Rect screenBox(const Node* node) {
    Rect box = node->getBoundingBox();
    if (const Node* parent = node->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
    return box;
}

template <typename T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

VipCollectionItemSliderLayer* VipCollectionItemSliderLayer::createWithItemNode(Node* itemNode, Node* raisedNode,
                                                                               Menu* hallMenu) {
    auto* layer = new (std::nothrow) VipCollectionItemSliderLayer();
    // The layer is handed to the autorelease pool only after a successful init. A failed one is
    // deleted here, so the caller gets either a usable layer or null.
    if (layer && layer->initWithItemNode(itemNode, raisedNode, hallMenu)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Names the pictures that the build needs for the player's present state. It mirrors the choices
// in initWithItemNode and populateItems, so a picture added there belongs here too.
std::vector<std::string> VipCollectionItemSliderLayer::pictures() {
    std::vector<std::string> names;
    for (const char* picture : {kBackgroundPicture, kTabPicture, kTabPressedPicture, kTrianglePicture, kMaskPicture}) {
        names.push_back(drawerImage(picture));
    }
    for (const char* side : {"left", "right"}) {
        names.push_back(arrowPicture(side, false));
        names.push_back(arrowPicture(side, true));
    }
    BMFontConfiguration::addPagePicturesOf(names, countFont());
    Collection* collection = VipCollectionTools::getVipCollectionItems();
    if (!collection) return names;
    // Each mark is listed once and only if some item shows it now. Locks come from items not held;
    // ribbons and owned marks are looked up for held items only.
    bool ribbon = false, lock = false, owned = false;
    for (const std::string& tag : collection->getCollectionItemsArray()) {
        const bool held = collection->wasItemCollected(tag);
        names.push_back(drawerItemPicture(tag, held));
        names.push_back(wallItemPicture(tag));
        if (held) {
            names.push_back(placedLookPicture(tag));
            ribbon = ribbon || VipCollectionTools::getVipCollectionItemIsNewState(tag);
            owned = owned || VipCollectionTools::getVipCollectionItemSavedState(tag);
        } else {
            lock = true;
        }
    }
    if (ribbon) names.push_back(drawerImage(kNewRibbonPicture));
    if (lock) names.push_back(drawerImage(kLockPicture));
    if (owned) names.push_back(drawerImage(kOwnedPicture));
    return names;
}

std::vector<std::string> VipCollectionItemSliderLayer::markPictures() {
    // All three marks whatever the player's state, because placing an item can call for a mark
    // that pictures() left out.
    return {drawerImage(kNewRibbonPicture), drawerImage(kLockPicture), drawerImage(kOwnedPicture)};
}

std::string VipCollectionItemSliderLayer::heldItemPicture(const std::string& tag) {
    return drawerItemPicture(tag, true);
}

bool VipCollectionItemSliderLayer::init() {
    return initWithItemNode(nullptr, nullptr, nullptr);
}

VipCollectionItemSliderLayer::~VipCollectionItemSliderLayer() {
    // Only the lists are dropped here. The moveable sprites are children of the hall's item node,
    // not of this layer, and clearItems is what takes them out of it.
    m_staticItems.clear();
    m_moveableItems.clear();
    m_draggableItems.clear();
    m_itemTags.clear();
    m_newTagsByPage.clear();
    m_unlockButtons.clear();
    m_dropTarget = nullptr;
    m_dropSelector = nullptr;
}

// ---- building ---------------------------------------------------------------------------------------------

bool VipCollectionItemSliderLayer::initWithItemNode(Node* itemNode, Node* raisedNode, Menu* hallMenu) {
    if (!Layer::init()) return false;
    m_hallItemNode = itemNode;
    m_raisedNode = raisedNode;
    m_hallMenu = hallMenu;
    m_dropTarget = nullptr;
    m_dropSelector = nullptr;
    m_firstNewPage = 0;
    m_animating = false;
    m_dragTogglesDrawer = true;
    const Size win = winSize();

    m_background = Sprite::create(drawerImage(kBackgroundPicture));
    if (!m_background) {
        SmartLogger::log("VipCollectionItemSliderLayer::initWithItemNode - no drawer picture");
        return false;
    }
    const float backgroundHeight = m_background->getContentSize().height;
    // For a picture 400 high the centre lies at -170, so its top edge is at 30: that strip stays
    // in view while the drawer is closed. Opening lifts the layer by 0.91 * 400 = 364, which puts
    // the top edge at 394.
    m_background->setPosition(Vec2(win.width * 0.5f, -0.425f * backgroundHeight));
    addChild(m_background, 32);

    m_toggleButton = MenuItemImage::create(drawerImage(kTabPicture), drawerImage(kTabPressedPicture), this,
                                           menu_selector(VipCollectionItemSliderLayer::onToggleActive));
    if (!m_toggleButton) {
        SmartLogger::log("VipCollectionItemSliderLayer::initWithItemNode - no tab picture");
        return false;
    }
    m_toggleButton->setTag(kToggleTag);
    m_toggleButton->setPosition(Vec2(0.f, -1.69f * backgroundHeight));
    Menu* toggleMenu = Menu::create(m_toggleButton, nullptr);
    toggleMenu->setTouchPriority(kToggleTouchPriority);
    // The order of layers is tab 31, background 32, item strip 33, mask 39, arrows 40: the tab
    // lies behind the background, and the mask covers the items but not the arrows.
    addChild(toggleMenu, 31);
    const Size tab = m_toggleButton->getContentSize();
    // A menu item without a picture that covers the whole tab and has the same handler. Both react
    // to a tap, so setLayerState has to switch both.
    m_toggleTwin = MenuItem::create(this, menu_selector(VipCollectionItemSliderLayer::onToggleActive));
    m_toggleTwin->setTag(kToggleTwinTag);
    m_toggleTwin->setContentSize(tab);
    m_toggleTwin->setPosition(Vec2(tab.width * 0.5f, tab.height * 0.5f));
    Menu* twinMenu = Menu::create(m_toggleTwin, nullptr);
    twinMenu->setPosition(Vec2::ZERO);
    twinMenu->setTouchPriority(kToggleTouchPriority);
    m_toggleButton->addChild(twinMenu, -257);

    m_countLabel = LabelBMFont::create("", countFont());
    if (m_countLabel) {
        m_countLabel->setScale(0.68f);
        m_countLabel->setAnchorPoint(Vec2(1.f, 0.5f));
        m_countLabel->setPosition(Vec2(tab.width * 0.85f, tab.height * 0.5f));
        m_toggleButton->addChild(m_countLabel, 44);
    }
    m_triangle = Sprite::create(drawerImage(kTrianglePicture));
    if (m_triangle) {
        m_triangle->setPosition(Vec2(tab.width * 0.125f, tab.height * 0.5f));
        m_toggleButton->addChild(m_triangle, 44);
    }

    auto arrow = [this](const char* side, SEL_MenuHandler selector, int tag) {
        const std::string pressed = arrowPicture(side, true);
        // The pressed picture is passed twice: the second time it serves as the disabled look.
        MenuItemImage* item = MenuItemImage::create(arrowPicture(side, false), pressed, pressed, this, selector);
        if (item) item->setTag(tag);
        return item;
    };
    m_leftArrow = arrow("left", menu_selector(VipCollectionItemSliderLayer::onLeft), kLeftArrowTag);
    m_rightArrow = arrow("right", menu_selector(VipCollectionItemSliderLayer::onRight), kRightArrowTag);
    if (!m_leftArrow || !m_rightArrow) {
        SmartLogger::log("VipCollectionItemSliderLayer::initWithItemNode - no arrow pictures");
        return false;
    }
    const float arrowWidth = m_leftArrow->getContentSize().width;
    const Vec2 background = m_background->getPosition();
    m_leftArrow->setPosition(Vec2(background.x - win.width * 0.5f + arrowWidth, 1.2f * background.y));
    m_rightArrow->setPosition(Vec2(win.width - arrowWidth, 1.2f * background.y));
    m_arrowsMenu = Menu::create(m_leftArrow, m_rightArrow, nullptr);
    m_arrowsMenu->setPosition(Vec2::ZERO);
    m_arrowsMenu->setTouchPriority(kTouchPriority);
    addChild(m_arrowsMenu, 40);

    m_itemStrip = Node::create();
    addChild(m_itemStrip, 33);
    // The place where the strip should rest on the current page. Page turns change this target and
    // scrollStrip moves the strip to it, so the two differ while a scroll runs.
    m_stripTarget = m_hallItemNode ? m_hallItemNode->getPosition() : Vec2::ZERO;
    if (Sprite* mask = Sprite::create(drawerImage(kMaskPicture))) {
        mask->setPosition(background);
        addChild(mask, 39);
    }

    m_open = false;
    m_openPosition = Vec2(0.f, 0.91f * backgroundHeight);
    // Taken from wherever the layer stands during init; moving the layer later does not change the
    // place it closes to.
    m_closedPosition = getPosition();
    setTouchPriority(kTouchPriority);
    // ccTouchBegan accepts each touch, so swallowing them would keep touches from the handlers
    // behind the drawer.
    setSwallowsTouches(false);
    setTouchEnabled(true);

    // Comes after the background and m_openPosition are set, since the items' places are computed
    // from both. The jump to the first ribbon comes last because it needs the page counts.
    populateItems();
    gotoFirstPageWithNewRibbon();
    return true;
}

Vec2 VipCollectionItemSliderLayer::homePosition(int index) const {
    const float slotWidth = winSize().width / static_cast<float>(kItemsPerPage + 1);
    // The place a moveable sprite takes above its slot, independent of the page. In a window 1000
    // wide with 4 items to a page, slots are 200 apart, and index 5 is the second of its page: 5 %
    // 4 + 1 = 2, so x = 400.
    return Vec2(slotWidth * static_cast<float>(index % kItemsPerPage + 1), 0.7f * m_openPosition.y);
}

void VipCollectionItemSliderLayer::populateItems() {
    // Sets the page number without moving the strip, so the strip must already stand on page 1;
    // clearItems sees to that before a rebuild.
    m_currentPage = m_slotCounter = m_pageCount = m_pageToReopen = 1;
    refreshItemsNumberLabel();
    m_newTagsByPage.assign(1, {});
    Collection* collection = VipCollectionTools::getVipCollectionItems();
    if (!collection) {
        SmartLogger::log("VipCollectionItemSliderLayer::populateItems - no VIP collection");
        toggleScrollArrowTextures();
        return;
    }
    const float slotWidth = winSize().width / static_cast<float>(kItemsPerPage + 1);
    const float stripY = 1.13f * m_background->getPositionY();
    m_itemTags = collection->getCollectionItemsArray();
    for (size_t i = 0; i < m_itemTags.size(); ++i) {
        const std::string& tag = m_itemTags[i];
        const int index = static_cast<int>(i);
        const bool held = collection->wasItemCollected(tag);
        Sprite* item = Sprite::create(drawerItemPicture(tag, held));
        Sprite* moveable = Sprite::create(wallItemPicture(tag));
        if (!item || !moveable) {
            SmartLogger::log("VipCollectionItemSliderLayer::populateItems - no picture for %s", tag.c_str());
            // An empty sprite takes the place of a missing picture, so that tag index, sprite
            // lists and m_itemTags keep the same positions.
            item = item ? item : Sprite::create();
            moveable = moveable ? moveable : Sprite::create();
        }
        item->setTag(index);
        // m_pageCount is still the page being filled here, and adding it leaves a gap of one slot
        // between pages. With 4 items to a page and a width of 1000, index 5 on page 2 stands at
        // 200 * (5 + 2) = 1400, which is 400 once the strip has moved one window left.
        item->setPosition(Vec2(slotWidth * static_cast<float>(index + m_pageCount), stripY));
        m_itemStrip->addChild(item, 34);
        m_staticItems.push_back(item);
        moveable->setTag(index);
        moveable->setVisible(false);
        // The same place as homePosition(index), with m_slotCounter running from 1 on each page;
        // the two formulas must stay in step.
        moveable->setPosition(Vec2(slotWidth * static_cast<float>(m_slotCounter), 0.7f * m_openPosition.y));
        if (m_hallItemNode) m_hallItemNode->addChild(moveable, 35);
        m_moveableItems.push_back(moveable);
        const Size size = item->getContentSize();
        if (held) {
            if (VipCollectionTools::getVipCollectionItemIsNewState(tag)) {
                if (Sprite* ribbon = Sprite::create(drawerImage(kNewRibbonPicture))) {
                    ribbon->setTag(kNewRibbonTag);
                    ribbon->setPosition(Vec2(size.width, size.height * 0.77f));
                    item->addChild(ribbon);
                }
                // Keeps the earliest page with a ribbon; 0 means that none has been found.
                if (m_firstNewPage == 0) m_firstNewPage = m_pageCount;
                m_newTagsByPage.back().push_back(tag);
            }
            m_draggableItems.push_back(item);
            // Added before the saved state is looked at, because setItemOwnedIndication finds this
            // child by its tag and makes it visible.
            if (Sprite* look = Sprite::create(placedLookPicture(tag))) {
                look->setTag(kPlacedLookTag);
                look->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
                look->setVisible(false);
                item->addChild(look);
            }
            if (VipCollectionTools::getVipCollectionItemSavedState(tag)) {
                moveable->setPosition(VipCollectionTools::getPositionOfItem(tag));
                moveable->setVisible(true);
                setItemOwnedIndication(item, true);
                // An item already on the wall cannot be taken from the drawer again; it comes back
                // into this list through returnItemToDrawer.
                m_draggableItems.erase(std::remove(m_draggableItems.begin(), m_draggableItems.end(), item),
                                       m_draggableItems.end());
            }
        } else {
            if (Sprite* lock = Sprite::create(drawerImage(kLockPicture))) {
                const Rect box = item->getBoundingBox();
                lock->setPosition(Vec2(box.size.width * 0.495f, box.size.height * 0.315f));
                item->addChild(lock);
            }
            MenuItem* unlock =
                MenuItem::create(this, menu_selector(VipCollectionItemSliderLayer::onGemUnlockNowClicked));
            // onGemUnlockNowClicked reads this index back to find the item's name in m_itemTags.
            unlock->setTag(index);
            unlock->setContentSize(size);
            unlock->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            Menu* menu = Menu::create(unlock, nullptr);
            menu->setTag(kUnlockTagBase + index);
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            item->addChild(menu);
            m_unlockButtons.push_back(unlock);
        }
        ++m_slotCounter;
        if ((i + 1) % kItemsPerPage == 0) {
            m_slotCounter = 1;
            ++m_pageCount;
            m_newTagsByPage.emplace_back();
        }
    }
    // A full last page has already opened a page after it, which is taken back here. With 4 to a
    // page, 8 items count up to page 3 and end at 2. An empty collection keeps its one page.
    if (!m_itemTags.empty() && m_itemTags.size() % kItemsPerPage == 0) {
        --m_pageCount;
        m_newTagsByPage.pop_back();
    }
    toggleScrollArrowTextures();
    refreshItemsNumberLabel();
}

void VipCollectionItemSliderLayer::clearItems() {
    for (Sprite* item : m_moveableItems) item->removeFromParentAndCleanup(true);
    // A sprite being dragged hangs here instead of in the hall's item node, so this node is
    // emptied as well.
    if (m_raisedNode) m_raisedNode->removeAllChildrenWithCleanup(true);
    for (Sprite* item : m_staticItems) item->removeFromParentAndCleanup(true);
    // Brings the strip back to page 1 while the page numbers still match its position;
    // populateItems then starts counting from there.
    if (m_pageCount > 0) goToPageFast(1);
    // If a touch is still down, its later moves and its release find no item and do nothing.
    m_selectedItem = nullptr;
    m_staticItems.clear();
    m_moveableItems.clear();
    m_draggableItems.clear();
    m_itemTags.clear();
    m_newTagsByPage.clear();
    m_unlockButtons.clear();
}

void VipCollectionItemSliderLayer::refreshItems() {
    // Saved first, because clearItems and populateItems both set the page back to 1.
    // gotoLastVisitedPageBeforeRefresh uses it afterwards.
    m_lastVisitedPage = m_currentPage;
    m_dragTogglesDrawer = true;
    clearItems();
    populateItems();
}

void VipCollectionItemSliderLayer::resetToFirstTime() {
    // Leaves the drawer empty, and drags no longer open or close it until refreshItems sets the
    // flag again.
    m_dragTogglesDrawer = false;
    clearItems();
}

void VipCollectionItemSliderLayer::setItemOwnedIndication(Sprite* staticItem, bool placed) {
    if (!staticItem) return;
    Node* look = staticItem->getChildByTag(kPlacedLookTag);
    if (placed) {
        if (look) look->setVisible(true);
        // The ribbon goes for good: taking the item off the wall removes the badge but does not
        // bring the ribbon back.
        staticItem->removeChildByTag(kNewRibbonTag);
        if (!staticItem->getChildByTag(kPlacedBadgeTag)) {
            if (Sprite* badge = Sprite::create(drawerImage(kOwnedPicture))) {
                const Size size = staticItem->getContentSize();
                badge->setTag(kPlacedBadgeTag);
                badge->setPosition(Vec2(size.width * 0.92f, size.height * 0.77f));
                staticItem->addChild(badge);
            }
        }
        // Hides the item's own picture so that the look and the badge on it are what shows. The
        // sprite stays in its slot, and opacity 255 brings it back.
        staticItem->setOpacity(0);
    } else {
        if (look) look->setVisible(false);
        staticItem->setOpacity(255);
        staticItem->removeChildByTag(kPlacedBadgeTag);
    }
}

void VipCollectionItemSliderLayer::refreshItemsNumberLabel() {
    if (m_countLabel) {
        // Ends in a slash on purpose of the text: 7 collected items read "7/", and no total is set
        // here.
        m_countLabel->setString(std::to_string(VipCollectionTools::getNumberOfCollectedVipCollectionItems()) + "/");
    }
    postCount();
}

void VipCollectionItemSliderLayer::postCount() {
    NotificationCenter::getInstance()->postNotification(kRefreshCountEvent);
}

// ---- new ribbons ------------------------------------------------------------------------------------------

void VipCollectionItemSliderLayer::gotoFirstPageWithNewRibbon() {
    if (m_firstNewPage <= 0) return;
    if (!m_open) raiseSlider();
    goToPageFast(m_firstNewPage);
    // Turning right marks the pages it reaches, but with the first ribbon on page 1 there is no
    // turn, so the page is marked here.
    setUserSawNewRibbonForPage(m_firstNewPage);
}

void VipCollectionItemSliderLayer::gotoLastVisitedPageBeforeRefresh() {
    if (m_lastVisitedPage < 1) return;
    if (!m_open) raiseSlider();
    goToPageFast(m_lastVisitedPage);
    setUserSawNewRibbonForPage(m_currentPage);
}

void VipCollectionItemSliderLayer::setUserSawNewRibbonForPage(int page) {
    // Pages count from 1 and the list from 0. The check also covers the time after clearItems,
    // when the list is empty.
    if (page < 1 || page > static_cast<int>(m_newTagsByPage.size())) return;
    for (const std::string& tag : m_newTagsByPage[static_cast<size_t>(page - 1)]) {
        VipCollectionTools::saveVipCollectionItemNewState(tag, false);
    }
}

// ---- paging -----------------------------------------------------------------------------------------------

void VipCollectionItemSliderLayer::onGoToPage(int page) {
    goToPageFast(page);
}

void VipCollectionItemSliderLayer::goToPageFast(int page) {
    // The loops rely on this range check: onRight and onLeft refuse to pass the last and first
    // page, so a target beyond them would never be reached.
    if (page < 1 || page > m_pageCount) return;
    while (m_currentPage < page) onRight(false, true);
    while (m_currentPage > page) onLeft(false, true);
}

void VipCollectionItemSliderLayer::onLeft(Ref*) {
    onLeft(true, false);
}

void VipCollectionItemSliderLayer::onRight(Ref*) {
    onRight(true, false);
}

void VipCollectionItemSliderLayer::onLeft(bool withSound, bool fast) {
    if (m_currentPage <= 1) return;
    // The page number and the strip's target change together. Each page is one window wide, so a
    // change to one without the other would show the wrong items.
    --m_currentPage;
    m_stripTarget.x += winSize().width;
    scrollStrip(withSound, fast);
}

void VipCollectionItemSliderLayer::onRight(bool withSound, bool fast) {
    if (m_currentPage >= m_pageCount) return;
    ++m_currentPage;
    m_stripTarget.x -= winSize().width;
    scrollStrip(withSound, fast);
    // Done when turning right only: any page to the left except page 1 was already reached this
    // way. Page 1 is marked by the two functions that jump to a ribbon or a remembered page.
    setUserSawNewRibbonForPage(m_currentPage);
}

void VipCollectionItemSliderLayer::scrollStrip(bool withSound, bool fast) {
    if (withSound) playEffect("vip_collection_slider_slide.mp3");
    toggleScrollArrowTextures();
    // Quick turns do not queue up. The running scroll is dropped, and the new one starts from
    // where the strip is and heads for the summed target.
    m_itemStrip->stopAllActions();
    const float width = winSize().width;
    const float distance = std::floor(m_itemStrip->getPosition().distance(m_stripTarget));
    // The time follows the distance. One page in a window 1000 wide takes 1000 / 2000 = 0.5
    // seconds, or 1000 / 200000 = 0.005 when fast. The check avoids a division by zero.
    const float duration = width > 0.f ? distance / (fast ? 200.f * width : 2.f * width) : 0.f;
    m_itemStrip->runAction(EaseInOut::create(MoveTo::create(duration, m_stripTarget), 2.f));
}

void VipCollectionItemSliderLayer::toggleScrollArrowTextures() {
    // With a single page both conditions are false and both arrows disappear.
    const bool right = m_currentPage != m_pageCount;
    const bool left = m_currentPage != 1;
    if (m_rightArrow) {
        m_rightArrow->setEnabled(right);
        m_rightArrow->setVisible(right);
    }
    if (m_leftArrow) {
        m_leftArrow->setEnabled(left);
        m_leftArrow->setVisible(left);
    }
}

// ---- opening and closing ----------------------------------------------------------------------------------

void VipCollectionItemSliderLayer::onToggleActive(Ref* sender) {
    // toggleActive makes the same check, but without this one a tap during the move would play a
    // sound with no movement. The sound is chosen before the toggle, which flips m_open.
    if (m_animating) return;
    playEffect(m_open ? "vip_collection_slider_close.mp3" : "vip_collection_slider_open.mp3");
    toggleActive(sender);
}

void VipCollectionItemSliderLayer::openSlider() {
    if (!m_open) onToggleActive();
}

void VipCollectionItemSliderLayer::closeSlider() {
    if (m_open) onToggleActive();
}

void VipCollectionItemSliderLayer::raiseSlider(Ref* sender) {
    // The silent counterpart of openSlider, used for moves that do not come from a tap on the tab.
    if (!m_open) toggleActive(sender);
}

void VipCollectionItemSliderLayer::lowerSlider(Ref* sender) {
    if (m_open) toggleActive(sender);
}

void VipCollectionItemSliderLayer::toggleActive(Ref*) {
    if (m_animating) return;
    // Cleared again by the callback at the end of the move. Stopping this layer's actions before
    // that would leave the flag set, and the drawer would ignore further toggles.
    m_animating = true;
    const bool opening = !m_open;
    if (opening) goToPageFast(m_pageToReopen);
    stopAllActions();
    const Vec2 target = opening ? m_openPosition : m_closedPosition;
    // Flipped at the start of the move, so hit tests and the callback below already work with the
    // new state.
    m_open = opening;
    const float height = winSize().height;
    // A full window height takes one second: 364 points in a window 800 high take 0.455 seconds.
    const float duration = height > 0.f ? std::floor(std::fabs(getPositionY() - target.y)) / height : 0.f;
    runAction(Sequence::create(EaseInOut::create(MoveTo::create(duration, target), 2.f), TZFuncHelper::create([this] {
                                   if (!m_open) {
                                       // Closing on page 3 stores 3 and returns the strip to page
                                       // 1; the next opening goes to page 3 before the drawer
                                       // rises.
                                       m_pageToReopen = m_currentPage;
                                       goToPageFast(1);
                                   }
                                   m_animating = false;
                               }),
                               nullptr));
    if (m_triangle) {
        m_triangle->stopAllActions();
        m_triangle->runAction(RotateTo::create(duration, opening ? 180.f : 0.f));
    }
    // During init the layer has no parent yet, so the cast gives null and the hall is not told.
    if (auto* hall = dynamic_cast<VipLoungeCollectionZoneLayer*>(getParent())) hall->onVipCollectionSliderToggle();
}

// ---- buttons and touches on and off -----------------------------------------------------------------------

void VipCollectionItemSliderLayer::setLayerState(bool enabled) {
    if (m_toggleButton) m_toggleButton->setEnabled(enabled);
    if (m_toggleTwin) m_toggleTwin->setEnabled(enabled);
}

void VipCollectionItemSliderLayer::setBtnEnabled(bool enabled, bool closeWhenDisabling) {
    // The drawer is closed before the buttons are switched off. The tab is not among them;
    // setLayerState handles it.
    if (closeWhenDisabling && !enabled && m_open) closeSlider();
    if (m_arrowsMenu) {
        for (Node* child : m_arrowsMenu->getChildren()) {
            // Changes the enabled state but not the visibility, so an arrow hidden on the first or
            // last page stays hidden.
            if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(enabled);
        }
    }
    for (MenuItem* button : m_unlockButtons) button->setEnabled(enabled);
}

void VipCollectionItemSliderLayer::registerTouchDispatcher() {
    setTouchEnabled(true);
}

void VipCollectionItemSliderLayer::unregisterTouchDispatcher() {
    setTouchEnabled(false);
}

void VipCollectionItemSliderLayer::registerDropCallback(Ref* target, SEL_CallFuncO selector) {
    m_dropTarget = target;
    m_dropSelector = selector;
}

void VipCollectionItemSliderLayer::onGemUnlockNowClicked(Ref* button) {
    auto* item = dynamic_cast<Node*>(button);
    // The tag is used as an index, so a sender without a valid one is ignored, as is one left over
    // after the names were cleared.
    if (!item || item->getTag() < 0 || item->getTag() >= static_cast<int>(m_itemTags.size())) return;
    const std::string& tag = m_itemTags[static_cast<size_t>(item->getTag())];
    auto* hall = dynamic_cast<VipLoungeCollectionZoneLayer*>(getParent());
    if (tag.empty() || !hall) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    hall->onGemsLockedPopup(tag);
}

// ---- the drawer's area and the items' moves ---------------------------------------------------------------

bool VipCollectionItemSliderLayer::isPositionOnSlider(const Vec2& point) const {
    const Size size = m_background->getBoundingBox().size;
    if (m_open) {
        // The point is in the layer's own space, which moves up with the drawer. If the layer
        // stands at 364, a screen height of 100 arrives as -264, and adding 364 gives 100 again,
        // measured from the closed position.
        const Vec2 shifted(point.x, point.y + m_openPosition.y - m_closedPosition.y);
        return Rect(0.f, 0.f, size.width, size.height).containsPoint(shifted);
    }
    // Closed, the lowest quarter of the background's height counts as drawer: 0 to 100 for a
    // picture 400 high.
    return Rect(0.f, 0.f, size.width, size.height * 0.25f).containsPoint(point);
}

bool VipCollectionItemSliderLayer::isSpriteOnSlider(Sprite* sprite) const {
    if (!sprite || !sprite->getParent()) return false;
    // Goes through screen coordinates because the sprite may hang in the hall's node or in the
    // raised one.
    return isPositionOnSlider(convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition())));
}

bool VipCollectionItemSliderLayer::touchesHallMenu(Sprite* item) const {
    if (!m_hallMenu || !item) return false;
    const Rect box = screenBox(item);
    for (Node* child : m_hallMenu->getChildren()) {
        if (dynamic_cast<MenuItem*>(child) && screenBox(child).intersectsRect(box)) return true;
    }
    return false;
}

void VipCollectionItemSliderLayer::moveSprite(Sprite* sprite, const Vec2& point) {
    if (!sprite) return;
    const Size win = winSize();
    const Size size = sprite->getBoundingBox().size;
    const float halfWidth = size.width * 0.5f;
    // Keeps the item fully inside the window sideways: 100 wide in a window of 1000 gives 50 to
    // 950. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow, when an item is wider than the window.
    const float x = std::clamp(point.x, halfWidth, std::max(halfWidth, win.width - halfWidth));
    // The lower bound is 0 and not half the height, so an item can sink halfway below the window's
    // edge, into the drawer's area.
    const float y = std::clamp(point.y, 0.f, std::max(0.f, win.height - size.height * 0.5f));
    sprite->setPosition(Vec2(x, y));
    // Red tells the player that letting go here sends the item back to the drawer, as ccTouchEnded
    // makes the same test.
    sprite->setColor(touchesHallMenu(sprite) ? kRed : kWhite);
}

void VipCollectionItemSliderLayer::moveSpriteByTranslation(Sprite* sprite, const Vec2& delta) {
    if (sprite) moveSprite(sprite, sprite->getPosition() + delta);
}

void VipCollectionItemSliderLayer::toggleByArea(Sprite* item) {
    const bool on = isSpriteOnSlider(item);
    // Acts only when the drawer's state and the item's place disagree: it closes when the item
    // leaves and opens when it comes near. A toggle refused during a move is tried again on the
    // next touch move.
    if ((m_open && !on) || (!m_open && on)) toggleActive();
}

void VipCollectionItemSliderLayer::handleMoveSpriteByTranslation(Sprite* sprite, const Vec2& delta) {
    moveSpriteByTranslation(sprite, delta);
    if (sprite && m_dragTogglesDrawer) toggleByArea(sprite);
}

void VipCollectionItemSliderLayer::handleMoveSprite(Sprite* sprite, const Vec2& point) {
    moveSprite(sprite, point);
    // Unlike the move by translation, this one does not ask m_dragTogglesDrawer.
    if (sprite) toggleByArea(sprite);
}

Sprite* VipCollectionItemSliderLayer::getMatchingMoveableItemForStaticItem(Sprite* sprite) const {
    if (!sprite) return nullptr;
    for (Sprite* item : m_moveableItems) {
        // The tag is the item's index in m_itemTags and is the only link between the two sprites.
        if (item->getTag() == sprite->getTag()) return item;
    }
    return nullptr;
}

Sprite* VipCollectionItemSliderLayer::getMatchingStaticItemForMoveableItem(Sprite* sprite) const {
    if (!sprite) return nullptr;
    for (Sprite* item : m_staticItems) {
        if (item->getTag() == sprite->getTag()) return item;
    }
    return nullptr;
}

bool VipCollectionItemSliderLayer::isDraggable(Sprite* staticItem) const {
    return contains(m_draggableItems, staticItem);
}

// The dragged item goes to the raised node, above the drawer, and back, keeping its place on the screen.
void VipCollectionItemSliderLayer::moveItemBetween(Sprite* item, Node* from, Node* to) {
    // Does nothing unless the item really hangs in the first node, so a missing node leaves it
    // where it is.
    if (!from || !to || item->getParent() != from) return;
    const Vec2 screen = from->convertToWorldSpace(item->getPosition());
    // Leaving the parent drops the parent's reference; this one keeps the sprite alive until the
    // new parent has taken it.
    RefPtr<Sprite> keep = item;
    item->removeFromParentAndCleanup(false);
    item->setPosition(to->convertToNodeSpace(screen));
    to->addChild(item, 35);
}

// ---- touches ----------------------------------------------------------------------------------------------

bool VipCollectionItemSliderLayer::ccTouchBegan(Touch* touch, Event*) {
    const Vec2 screen = touch->getLocation();
    Sprite* picked = nullptr;
    // Items in the drawer are tested where the strip is now, items in the hall where the hall has them.
    const Vec2 inStrip = m_itemStrip->convertToNodeSpace(screen);
    for (Sprite* item : m_draggableItems) {
        if (!item->getBoundingBox().containsPoint(inStrip)) continue;
        picked = getMatchingMoveableItemForStaticItem(item);
        if (picked) {
            // The sprite may still be sliding home from an earlier drop; the end of that move
            // would hide it in the player's hand.
            picked->stopAllActions();
            picked->setPosition(homePosition(item->getTag()));
            picked->setVisible(true);
        }
        setItemOwnedIndication(item, true);
        // Erasing invalidates the running loop, which is why it ends with the break below.
        m_draggableItems.erase(std::remove(m_draggableItems.begin(), m_draggableItems.end(), item),
                               m_draggableItems.end());
        playEffect("vip_collection_item_pickup.mp3");
        break;
    }
    if (!picked && m_hallItemNode) {
        const Vec2 inHall = m_hallItemNode->convertToNodeSpace(screen);
        for (Sprite* item : m_moveableItems) {
            // Hidden sprites belong to items that are not on the wall. Where visible ones overlap,
            // the one earlier in the collection is taken.
            if (item->isVisible() && item->getParent() == m_hallItemNode &&
                item->getBoundingBox().containsPoint(inHall)) {
                picked = item;
                playEffect("vip_collection_item_pickup.mp3");
                break;
            }
        }
    }
    m_selectedItem = picked;
    if (picked) {
        moveItemBetween(picked, m_hallItemNode, m_raisedNode);
        picked->stopActionByTag(kWobbleTag);
        picked->runAction(RotateTo::create(0.1f, 0.f));
        // Turns 4 degrees one way and back with a short pause after each, so a cycle of 0.4
        // seconds ends at the angle it began with and the tilt does not add up.
        Action* wobble =
            RepeatForever::create(Sequence::create(RotateBy::create(0.1f, -4.f), DelayTime::create(0.1f),
                                                   RotateBy::create(0.1f, 4.f), DelayTime::create(0.1f), nullptr));
        wobble->setTag(kWobbleTag);
        picked->runAction(wobble);
    }
    // A touch beside the open drawer closes it, even when it has just picked an item from the
    // wall.
    if (!isPositionOnSlider(convertToNodeSpace(screen)) && m_open) lowerSlider();
    // Accepting the touch is what brings the later move and end calls here.
    return true;
}

void VipCollectionItemSliderLayer::ccTouchMoved(Touch* touch, Event*) {
    if (!m_selectedItem) return;
    // Both points are converted at the same moment, so a drawer that is moving during the drag
    // does not add its own motion to the item's.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    handleMoveSpriteByTranslation(m_selectedItem, delta);
}

void VipCollectionItemSliderLayer::ccTouchEnded(Touch*, Event*) {
    Sprite* item = m_selectedItem;
    if (!item) return;
    item->stopAllActions();
    // Set upright before the tests below, since a tilted sprite has a larger bounding box.
    item->setRotation(0.f);
    // Comes before the position is saved, because the stored place must be in the coordinates of
    // the hall's item node, where populateItems puts it back.
    moveItemBetween(item, m_raisedNode, m_hallItemNode);
    const bool inHall = !isSpriteOnSlider(item) && !touchesHallMenu(item);
    const int index = item->getTag();
    const std::string tag =
        index >= 0 && index < static_cast<int>(m_itemTags.size()) ? m_itemTags[static_cast<size_t>(index)] : "";
    if (inHall) {
        item->setColor(kWhite);
        if (m_dropTarget && m_dropSelector) {
            Ref* target = m_dropTarget;
            const SEL_CallFuncO selector = m_dropSelector;
            // The callback serves one drop. It is cleared before the call, so the receiver can
            // register a new one from inside it. When it is used, the position is not saved here.
            m_dropTarget = nullptr;
            m_dropSelector = nullptr;
            (target->*selector)(item);
        } else if (!tag.empty()) {
            VipCollectionTools::saveItem(tag, item->getPosition());
        }
    } else {
        returnItemToDrawer(item);
        // Also runs for an item that was picked from the drawer and dropped back without ever
        // being saved.
        if (!tag.empty()) VipCollectionTools::removeItem(tag);
        if (m_dragTogglesDrawer && m_open) lowerSlider();
    }
    playEffect("vip_collection_item_drop.mp3");
}

void VipCollectionItemSliderLayer::returnItemToDrawer(Sprite* item) {
    if (Sprite* staticItem = getMatchingStaticItemForMoveableItem(item)) {
        setItemOwnedIndication(staticItem, false);
        // The check keeps an item from entering the list twice.
        if (!isDraggable(staticItem)) m_draggableItems.push_back(staticItem);
    }
    item->setColor(kWhite);
    const Vec2 home = homePosition(item->getTag());
    // The sprite slides to the middle of the lower edge and is then hidden and put at its home
    // place, ready for the next pick-up. ccTouchBegan can cut this short.
    item->runAction(Sequence::create(MoveTo::create(kReturnDuration, Vec2(winSize().width * 0.5f, 0.f)),
                                     TZFuncHelper::create([item, home] {
                                         item->setVisible(false);
                                         item->setPosition(home);
                                     }),
                                     nullptr));
}

void VipCollectionItemSliderLayer::playEffect(const char* name) const {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kStage);
}

/*
 * Runs a drawer of ornaments at the foot of the Christmas home: a bar that slides up from the
 * lower edge, with icons on pages that scroll sideways and a larger tree copy of each ornament.
 * Building goes in a fixed order: pictures and buttons, then the two bar positions, then the
 * ornaments. An ornament's place in the fill is its tag, and that one number finds its icon, its
 * tree copy and its name, so those lists are cleared and filled together. Page turns move the
 * strip, while raising and lowering move the whole layer and tell the parent home.
 */
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "collections/Collection.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Tinting multiplies a picture's colours, so black keeps its outline and hides everything inside
// it.
const Color3B kBlack(0, 0, 0);

Size winSize() {
    return Director::getInstance()->getWinSize();
}

// A missing picture gives an empty sprite instead of null, so an ornament without art still takes
// its slot and the tags after it stay in step with the lists.
Sprite* themeSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    if (!sprite) {
        SmartLogger::log("ChristmasHomeGiftSliderLayer - no picture %s", name.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

Sprite* spriteAt(const Array* list, size_t index) {
    return index < list->count() ? dynamic_cast<Sprite*>(list->objectAtIndex(index)) : nullptr;
}

}  // namespace

ChristmasHomeGiftSliderLayer* ChristmasHomeGiftSliderLayer::create() {
    auto* layer = new (std::nothrow) ChristmasHomeGiftSliderLayer();
    if (layer && layer->Layer::init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// A layer whose building fails needs no delete here: create() has already autoreleased it, so the
// pool frees it.
ChristmasHomeGiftSliderLayer* createWithOrnamentNode(Node* ornamentNode, Node* raisedOrnamentNode, Menu* menu) {
    ChristmasHomeGiftSliderLayer* layer = ChristmasHomeGiftSliderLayer::create();
    if (layer && layer->initWithOrnamentNode(ornamentNode, raisedOrnamentNode, menu)) return layer;
    return nullptr;
}

ChristmasHomeGiftSliderLayer::ChristmasHomeGiftSliderLayer() {
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ChristmasHomeGiftSliderLayer::onAppBecameActive), kAppBecameActiveEvent);
    // Array::create() hands back an autoreleased array; without the retain the lists would be gone
    // once the pool drains.
    staticOrnaments = Array::create();
    staticOrnaments->retain();
    moveableOrnaments = Array::create();
    moveableOrnaments->retain();
    availableOrnaments = Array::create();
    availableOrnaments->retain();
}

ChristmasHomeGiftSliderLayer::~ChristmasHomeGiftSliderLayer() {
    // The notification centre holds this object as a plain observer, so it must be taken out
    // before the object dies.
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (selectedSprite) selectedSprite->release();
    if (lastTouch) lastTouch->release();
    if (ornamentNode) ornamentNode->release();
    if (raisedOrnamentNode) raisedOrnamentNode->release();
    if (homeMenu) homeMenu->release();
    if (dropTarget) dropTarget->release();
    staticOrnaments->release();
    moveableOrnaments->release();
    availableOrnaments->release();
}

// ---- building -----------------------------------------------------------------------------------------------

bool ChristmasHomeGiftSliderLayer::initWithOrnamentNode(Node* ornament, Node* raisedOrnament, Menu* menu) {
    // The background doubles as the mark of a built bar: a second build would add another set of
    // pictures, buttons and icons over the first.
    if (background) {
        SmartLogger::log("ChristmasHomeGiftSliderLayer::initWithOrnamentNode - the bar is built already");
        return false;
    }
    if (!Layer::init()) return false;
    // The new nodes are retained before the old ones are released, so a node passed in again
    // cannot be freed in between.
    if (ornament) ornament->retain();
    if (raisedOrnament) raisedOrnament->retain();
    if (menu) menu->retain();
    if (ornamentNode) ornamentNode->release();
    if (raisedOrnamentNode) raisedOrnamentNode->release();
    if (homeMenu) homeMenu->release();
    ornamentNode = ornament;
    raisedOrnamentNode = raisedOrnament;
    homeMenu = menu;
    // The order matters: initInfo() measures the background that initLoad() makes, and the fill
    // places the tree copies by the raised position that initInfo() sets.
    initLoad();
    initInfo();
    populateOrnaments();
    return true;
}

void ChristmasHomeGiftSliderLayer::initLoad() {
    autoToggle = true;
    const Size win = winSize();

    background = themeSprite("cm_inventory_bg");
    const float backgroundHeight = background->getContentSize().height;
    // A quarter of the bar shows while it is down. With a background 400 high the centre is at
    // -100, so it spans -300 to 100; raised by 300 it spans 0 to 400.
    background->setPosition(Vec2(win.width * 0.5f, -0.25f * backgroundHeight));
    addChild(background, kBackgroundZOrder);

    scrollStrip = Node::create();
    scrollStrip->setPosition(Vec2::ZERO);
    addChild(scrollStrip, kStripZOrder);

    const std::string up = Tools::imageNameByStage("cm_inventory_arrows_up");
    // The toggle shows the other arrows while the bar is up: both are held decoded while the bar lives.
    togglePictures.decode({up, Tools::imageNameByStage("cm_inventory_arrows_down")});
    toggleButton = MenuItemImage::create(up, up, this, menu_selector(ChristmasHomeGiftSliderLayer::onToggleActive));
    const std::string leftPressed = Tools::imageNameByStage("cm_inventory_arrow_left_pressed");
    leftArrow = MenuItemImage::create(Tools::imageNameByStage("cm_inventory_arrow_left_static"), leftPressed,
                                      leftPressed, this, menu_selector(ChristmasHomeGiftSliderLayer::onLeft));
    const std::string rightPressed = Tools::imageNameByStage("cm_inventory_arrow_right_pressed");
    rightArrow = MenuItemImage::create(Tools::imageNameByStage("cm_inventory_arrow_right_static"), rightPressed,
                                       rightPressed, this, menu_selector(ChristmasHomeGiftSliderLayer::onRight));
    sliderMenu = Menu::create();
    sliderMenu->setPosition(Vec2::ZERO);
    addChild(sliderMenu, kMenuZOrder);
    // Icons and arrows share this height. For a background 400 high it is -140, below the screen
    // while the bar is down and at 160 once it is raised.
    const float arrowY = 1.4f * background->getPositionY();
    if (toggleButton) {
        toggleButton->setPosition(Vec2(win.width * 0.5f, toggleButton->getContentSize().height / 1.8f));
        sliderMenu->addChild(toggleButton);
    } else {
        SmartLogger::log("ChristmasHomeGiftSliderLayer::initLoad - no toggle button picture");
    }
    const float leftWidth = leftArrow ? leftArrow->getBoundingBox().size.width : 0.f;
    if (leftArrow) {
        leftArrow->setPosition(Vec2(0.5f * leftWidth, arrowY));
        sliderMenu->addChild(leftArrow);
    }
    if (rightArrow) {
        rightArrow->setPosition(Vec2(win.width - 0.5f * leftWidth, arrowY));
        sliderMenu->addChild(rightArrow);
    }
    if (!leftArrow || !rightArrow) SmartLogger::log("ChristmasHomeGiftSliderLayer::initLoad - no arrow pictures");
    scrollTarget = ornamentNode ? ornamentNode->getPosition() : Vec2::ZERO;
}

void ChristmasHomeGiftSliderLayer::initInfo() {
    raised = false;
    raisedPosition = Vec2(0.f, background ? 0.75f * background->getContentSize().height : 0.f);
    // Lowering returns to the position the layer has at this moment, so a later move of the layer
    // by its owner is undone by the next lowering.
    restPosition = getPosition();
}

// ---- filling ------------------------------------------------------------------------------------------------

void ChristmasHomeGiftSliderLayer::populateOrnaments() {
    Collection* ornaments = ChristmasTools::getChristmasItems();
    if (!ornaments) {
        SmartLogger::log("ChristmasHomeGiftSliderLayer::populateOrnaments - no ornament collection");
        // Even without a collection the fill runs, with no names, so that the page counters and
        // name lists are reset.
        populateOrnaments(kOrnamentsPerPage, {});
        return;
    }
    populateOrnaments(kOrnamentsPerPage, ornaments->getCollectionItemsArray());
}

// Fills the strip with the owned ornaments first, then the others, each group in the order given.
// It appends to the lists while counting tags from 0, so after an earlier fill clearOrnaments()
// has to run first.
void ChristmasHomeGiftSliderLayer::populateOrnaments(int perPage, const std::vector<std::string>& names) {
    // Added before the names are sorted below, since that sorting asks the collection what is
    // owned.
    ChristmasTools::addChristmasItem(kFirstOrnament);
    if (perPage < 1) {
        SmartLogger::log("ChristmasHomeGiftSliderLayer::populateOrnaments - %d a page; 1 it is", perPage);
        perPage = 1;
    }
    currentPage = positionInPage = numberOfPages = savedPage = 1;
    ornamentsPerPage = perPage;
    ownedNames.clear();
    notOwnedNames.clear();
    Collection* collection = ChristmasTools::getChristmasItems();
    for (const std::string& name : names) {
        if (collection && collection->wasItemCollected(name)) {
            ownedNames.push_back(name);
        } else {
            notOwnedNames.push_back(name);
        }
    }
    // A page has one gap more than it has icons: 1000 wide with 4 a page gives a spacing of 200,
    // and icons at 200, 400, 600 and 800.
    const float spacing = std::trunc(winSize().width / static_cast<float>(perPage + 1));
    int index = 0;
    for (const std::string& name : ownedNames) addOrnament(name, index++, true, spacing);
    for (const std::string& name : notOwnedNames) addOrnament(name, index++, false, spacing);
    // addOrnament() opens a new page as soon as one is full, so a last page left empty is taken
    // back: 8 names at 4 a page end with the count at 3, and 8 == 4 * 2 brings it to 2. With 5
    // names the count is 2 and stays.
    if (index == perPage * (numberOfPages - 1)) --numberOfPages;
    toggleScrollArrowTextures();
}

void ChristmasHomeGiftSliderLayer::addOrnament(const std::string& name, int index, bool owned, float spacing) {
    const float backgroundY = background ? background->getPositionY() : 0.f;
    Sprite* icon = themeSprite(name);
    // During the fill numberOfPages is the page being filled, and adding it skips one slot at each
    // page border. With 4 a page and a spacing of 200, index 3 is at 800 and index 4 at (4 + 2) *
    // 200 = 1200, the first slot of a second page 1000 wide.
    icon->setPosition(Vec2(static_cast<float>(index + numberOfPages) * spacing, 1.4f * backgroundY));
    icon->setTag(index);
    scrollStrip->addChild(icon, kIconZOrder);
    staticOrnaments->addObject(icon);

    Sprite* moveable = themeSprite(kVisualPrefix + name);
    // The tree copy is not in the scrolling strip, so its x counts slots within the page: index 5
    // in the same example is slot 2, at 400, while its icon is at 1400 in the strip.
    moveable->setPosition(Vec2(static_cast<float>(positionInPage) * spacing, 0.7f * raisedPosition.y));
    moveable->setTag(index);
    moveable->setVisible(false);
    if (ornamentNode) ornamentNode->addChild(moveable, kMoveableZOrder);
    moveableOrnaments->addObject(moveable);
    ornamentNamesByTag.push_back(name);

    ++positionInPage;
    if ((index + 1) % ornamentsPerPage == 0) {
        ++numberOfPages;
        positionInPage = 1;
    }

    if (!owned) {
        // A silhouette: never available, never on the tree, whatever the position file says.
        icon->setColor(kBlack);
        return;
    }
    // The available icons are those owned and not on the tree, so an ornament saved as placed is
    // taken out again below and its icon dimmed.
    availableOrnaments->addObject(icon);
    if (ChristmasTools::getOrnamentSavedState(name)) {
        moveable->setPosition(ChristmasTools::getPositionOfOrnament(name));
        moveable->setVisible(true);
        icon->setOpacity(kPickedIconOpacity);
        availableOrnaments->removeObject(icon);
    }
}

// The nodes are detached while the lists still hold them, as the lists are the way to find them;
// emptying the lists comes last.
void ChristmasHomeGiftSliderLayer::clearOrnaments() {
    for (Ref* object : *moveableOrnaments) static_cast<Node*>(object)->removeFromParentAndCleanup(true);
    if (raisedOrnamentNode) raisedOrnamentNode->removeAllChildrenWithCleanup(true);
    for (Ref* object : *staticOrnaments) static_cast<Node*>(object)->removeFromParentAndCleanup(true);
    // The strip has to be back on page 1 before a new fill, which resets currentPage but not
    // scrollTarget. Left on page 3 of a screen 1000 wide, the target would stay 2000 too far left
    // and the new page 1 would be out of sight.
    if (numberOfPages >= 1) onGoToPage(1);
    staticOrnaments->removeAllObjects();
    moveableOrnaments->removeAllObjects();
    availableOrnaments->removeAllObjects();
    ornamentNamesByTag.clear();
}

// Two pictures for each ornament of the collection, the icon and the tree copy, owned or not,
// because the fill makes both sprites for every name.
std::vector<std::string> ChristmasHomeGiftSliderLayer::ornamentPictures() {
    std::vector<std::string> names;
    Collection* ornaments = ChristmasTools::getChristmasItems();
    if (!ornaments) return names;
    for (const std::string& name : ornaments->getCollectionItemsArray()) {
        names.push_back(Tools::imageNameByStage(name));
        names.push_back(Tools::imageNameByStage(kVisualPrefix + name));
    }
    return names;
}

void ChristmasHomeGiftSliderLayer::refreshOrnaments() {
    autoToggle = true;
    clearOrnaments();
    populateOrnaments();
}

void ChristmasHomeGiftSliderLayer::resetToFirstTime() {
    autoToggle = false;
    // Done before the fill, which reads the saved state again and would otherwise put the ornament
    // straight back on the tree.
    ChristmasTools::removeOrnament(kFirstOrnament);
    clearOrnaments();
    // One ornament a page makes the spacing half the screen, so the single icon stands in the
    // middle.
    populateOrnaments(1, {kFirstOrnament});
}

Sprite* ChristmasHomeGiftSliderLayer::getStaticOrnament(int tag) const {
    return tag >= 0 ? spriteAt(staticOrnaments, static_cast<size_t>(tag)) : nullptr;
}

Sprite* ChristmasHomeGiftSliderLayer::getMoveableOrnament(int tag) const {
    return tag >= 0 ? spriteAt(moveableOrnaments, static_cast<size_t>(tag)) : nullptr;
}

// Gives an empty name for null and for a sprite whose tag is outside the current fill.
std::string ChristmasHomeGiftSliderLayer::nameOfOrnament(const Sprite* ornament) const {
    const int tag = ornament ? ornament->getTag() : -1;
    if (tag < 0 || tag >= static_cast<int>(ornamentNamesByTag.size())) return "";
    return ornamentNamesByTag[static_cast<size_t>(tag)];
}

// ---- pages --------------------------------------------------------------------------------------------------

void ChristmasHomeGiftSliderLayer::onLeft(Ref*) {
    onLeft(true, false);
}

void ChristmasHomeGiftSliderLayer::onRight(Ref*) {
    onRight(true, false);
}

namespace {

// One page's scroll: the distance is cut to whole points, and a fast step is a hundred times quicker.
void scrollTo(Node* strip, const Vec2& target, bool fast) {
    const float width = winSize().width;
    const float distance = std::floor(std::fabs(target.x - strip->getPositionX()));
    // A page takes half a second at any screen width: 1000 / (2 * 1000) = 0.5, or 0.005 for a fast
    // step.
    const float duration = width > 0.f ? distance / (2.f * width * (fast ? 100.f : 1.f)) : 0.f;
    strip->stopAllActions();
    strip->runAction(EaseInOut::create(MoveTo::create(duration, target), 2.f));
}

}  // namespace

// There is no check for the first page here: the arrow is hidden and disabled there, and other
// callers must check the page themselves. The same holds for onRight() at the last page.
void ChristmasHomeGiftSliderLayer::onLeft(bool sound, bool fast) {
    if (sound) playEffect(kSlideSound);
    --currentPage;
    toggleScrollArrowTextures();
    // The target moves by whole screens from its own last value, not from where the strip is now,
    // so a second press during a scroll still ends exactly on a page.
    scrollTarget.x += winSize().width;
    scrollTo(scrollStrip, scrollTarget, fast);
}

void ChristmasHomeGiftSliderLayer::onRight(bool sound, bool fast) {
    if (sound) playEffect(kSlideSound);
    ++currentPage;
    toggleScrollArrowTextures();
    scrollTarget.x -= winSize().width;
    scrollTo(scrollStrip, scrollTarget, fast);
}

void ChristmasHomeGiftSliderLayer::onGoToPage(int page) {
    // A page past the last is ignored. Otherwise the steps run in one go, each replacing the
    // scroll of the one before, so only the last move is seen, straight to the page.
    if (numberOfPages < page) return;
    while (currentPage < page) onRight(false, true);
    while (currentPage > page) onLeft(false, true);
}

void ChristmasHomeGiftSliderLayer::goToFirstPage() {
    if (numberOfPages >= 1) onGoToPage(1);
}

void ChristmasHomeGiftSliderLayer::toggleScrollArrowTextures() {
    SmartLogger::log("currentPage = %i, totalPageNumber = %i", currentPage, numberOfPages);
    const bool right = currentPage != numberOfPages;
    const bool left = currentPage != 1;
    if (rightArrow) {
        rightArrow->setEnabled(right);
        rightArrow->setVisible(right);
    }
    if (leftArrow) {
        leftArrow->setEnabled(left);
        leftArrow->setVisible(left);
    }
}

void ChristmasHomeGiftSliderLayer::toggleHideShowArrowTextures() {
    if (!toggleButton) return;
    const std::string name = Tools::imageNameByStage(raised ? "cm_inventory_arrows_down" : "cm_inventory_arrows_up");
    // Two sprites of the same picture, since a node can have only one parent and the button takes
    // both.
    Sprite* normal = Sprite::create(name);
    Sprite* selected = Sprite::create(name);
    if (!normal || !selected) {
        SmartLogger::log("ChristmasHomeGiftSliderLayer::toggleHideShowArrowTextures - no picture %s", name.c_str());
        return;
    }
    toggleButton->setNormalImage(normal);
    toggleButton->setSelectedImage(selected);
}

// ---- raising and lowering -----------------------------------------------------------------------------------

void ChristmasHomeGiftSliderLayer::toggleActive(Ref*) {
    // Turned before the bar moves, so that it comes up already showing the page it was closed on.
    if (!raised && numberOfPages >= savedPage) onGoToPage(savedPage);
    // This also drops the return to page 1 still waiting at the end of a lowering, which would
    // otherwise turn the page of a bar just reopened.
    stopAllActions();
    const Vec2 target = raised ? restPosition : raisedPosition;
    const float height = winSize().height;
    // The time follows the distance left: 300 points on a screen 1000 high take 0.3 seconds, and a
    // bar turned back halfway takes 0.15.
    const float duration = height > 0.f ? std::floor(std::fabs(target.y - getPositionY())) / height : 0.f;
    // Flipped as the move starts, not when it ends, so a press during the move reverses it; the
    // arrows' picture and the home's call below both come after the new state is set.
    raised = !raised;
    toggleHideShowArrowTextures();
    FiniteTimeAction* move = EaseInOut::create(MoveTo::create(duration, target), 2.f);
    if (raised) {
        runAction(move);
    } else {
        // The bar reopens on the page where it was closed, and shows page 1 while closed.
        savedPage = currentPage;
        runAction(Sequence::create(move, TZFuncHelper::create([this] { goToFirstPage(); }), nullptr));
    }
    tellHome();
}

void ChristmasHomeGiftSliderLayer::tellHome() {
    // The home tells the bar's raises and lowers to the rest of its screen.
    if (auto* home = dynamic_cast<ChristmasHomeLayer*>(getParent())) home->onGiftSliderToggle();
}

void ChristmasHomeGiftSliderLayer::onToggleActive(Ref* sender) {
    // Played before the toggle, while the flag still tells the state being left: a raised bar gets
    // the closing sound.
    playEffect(raised ? kCloseSound : kOpenSound);
    toggleActive(sender);
}

// openSlider() and closeSlider() play the sounds, raiseSlider() and lowerSlider() are their silent
// twins; all four do nothing when the bar is already where it is asked to be.
void ChristmasHomeGiftSliderLayer::openSlider() {
    if (!raised) onToggleActive();
}

void ChristmasHomeGiftSliderLayer::closeSlider() {
    if (raised) onToggleActive();
}

void ChristmasHomeGiftSliderLayer::raiseSlider(Ref* sender) {
    if (!raised) toggleActive(sender);
}

void ChristmasHomeGiftSliderLayer::lowerSlider(Ref* sender) {
    if (raised) toggleActive(sender);
}

void ChristmasHomeGiftSliderLayer::setLayerState(bool enabled) {
    if (toggleButton) toggleButton->setEnabled(enabled);
}

void ChristmasHomeGiftSliderLayer::setBtnEnabled(bool enabled) {
    // A raised bar is lowered first, with its sound, or it would stay up with no working button to
    // close it.
    if (!enabled && raised) onToggleActive();
    if (!sliderMenu) return;
    for (Node* child : sliderMenu->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(enabled);
    }
}

// ---- call-backs and the touch handler -----------------------------------------------------------------------

void ChristmasHomeGiftSliderLayer::registerDropCallback(Ref* target, SEL_CallFuncND selector) {
    // The target stays retained until it is replaced, removeSceneCache() is called or the bar
    // dies. A target that itself owns the bar forms a cycle that the destructor cannot break, so
    // removeSceneCache() has to be called for it.
    if (target) target->retain();
    if (dropTarget) dropTarget->release();
    dropTarget = target;
    dropSelector = selector;
}

void ChristmasHomeGiftSliderLayer::removeSceneCache() {
    if (dropTarget) dropTarget->release();
    dropTarget = nullptr;
    dropSelector = nullptr;
}

void ChristmasHomeGiftSliderLayer::registerTouchDispatcher() {
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void ChristmasHomeGiftSliderLayer::unregisterTouchDispatcher() {
    setTouchEnabled(false);
}

void ChristmasHomeGiftSliderLayer::onAppBecameActive(Ref*) {
    // A touch cut off when the app left the screen may never report its end, so a drag still open
    // is finished with the last touch known.
    if (lastTouch && touchInProgress) endDrag(lastTouch);
}

void ChristmasHomeGiftSliderLayer::playEffect(const char* name) const {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

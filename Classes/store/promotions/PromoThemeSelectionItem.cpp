/*
 * Runs the carousel as a row of pages laid side by side in a clipping strip. addThemePromo and
 * addPromoItem append a page and its dot, so _pages and _dots share their indices and
 * _currentIndex serves both. A timer or a swipe calls moveItemsLeft or moveItemsRight, which lay
 * the row out around the current page, slide it by one page width and advance the index;
 * updateAfterMove then wraps the page that left the row. Swipes and locking work by replacing the
 * node's timers.
 */
#include "store/promotions/PromoThemeSelectionItem.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "net/BannerDownloadManager.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromoSelectionScrollLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/SelectThemeScreen/";

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string(kFolder) + name);
}

// Pages (0) slide under the frame (1); the dots (2) and the white dot (3) lie over both.
constexpr int kFrameZ = 1;
constexpr int kDotZ = 2;
constexpr int kCurrentIndicatorZ = 3;

}  // namespace

PromoThemeSelectionItem* PromoThemeSelectionItem::create(const std::string& normalImage,
                                                         const std::string& selectedImage,
                                                         const std::string& disabledImage, Ref* target,
                                                         SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) PromoThemeSelectionItem();
    if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PromoThemeSelectionItem::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                                  const std::string& disabledImage, Ref* target,
                                                  SEL_MenuHandler selector) {
    // Must succeed first: the content size that the strip, the dots and the page width are
    // measured by is read from the item afterwards.
    if (!MenuItemImage::initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) return false;
    setTag(kItemTag);
    _pages = Array::create();
    // This item holds its own reference to both arrays until the destructor releases them.
    _pages->retain();
    _dots = Array::create();
    _dots->retain();
    _currentIndex = 0;
    _movementLocked = false;
    const Size size = getContentSize();

    _strip = PromoSelectionScrollLayer::create();
    _strip->setAnchorPoint(Vec2(0.f, 0.f));
    _strip->setPosition(Vec2(0.f, 0.f));
    // The view leaves out a hundredth of the width at the left edge: for an item 400 wide it
    // starts at x = 4 and is 396 wide, ending at the right edge.
    _strip->setViewSize(Size(size.width * 0.99f, size.height));
    _strip->setViewPosition(Vec2(size.width * 0.01f, 0.f));
    addChild(_strip, 0);

    if (Sprite* frame = Sprite::create(normalImage)) {
        frame->setAnchorPoint(Vec2(0.f, 0.f));
        frame->setPosition(Vec2(0.f, 0.f));
        addChild(frame, kFrameZ);
    }

    _currentIndicator = Sprite::create(picture("PromoSelectionItem_indicator_white"));
    // An empty sprite stands in for a missing picture, so the indicator code can use the pointer
    // without testing it.
    if (!_currentIndicator) _currentIndicator = Sprite::create();
    _currentIndicator->setAnchorPoint(Vec2(0.f, 0.f));
    _currentIndicator->setPosition(Vec2(size.width / 2.f, 0.f));
    addChild(_currentIndicator, kCurrentIndicatorZ);

    schedule(schedule_selector(PromoThemeSelectionItem::moveItemsLeft), kMoveInterval);
    return true;
}

PromoThemeSelectionItem::~PromoThemeSelectionItem() {
    // Both are still null when the base initialisation failed and create deletes the item.
    if (_pages) _pages->release();
    if (_dots) _dots->release();
}

int PromoThemeSelectionItem::pageCount() const {
    return static_cast<int>(_pages->count());
}

// Does no range check of its own; callers pass an index below pageCount().
PromoItem* PromoThemeSelectionItem::pageAt(int index) const {
    return static_cast<PromoItem*>(_pages->objectAtIndex(static_cast<size_t>(index)));
}

float PromoThemeSelectionItem::pageWidth() const {
    return getContentSize().width;
}

void PromoThemeSelectionItem::addPromoItem(const std::string& image, PromoAction action, const std::string& text) {
    PromoItem* page = PromoItem::create(image);
    if (!page) {
        SmartLogger::log("PromoThemeSelectionItem::addPromoItem - no picture %s, no page for %s", image.c_str(),
                         text.c_str());
        return;
    }
    // Taken before the page is added, so it is the new page's own index: with pages 400 wide the
    // third one starts at x = 800. The next move lays the row out again from the current page.
    const int index = pageCount();
    _pages->addObject(page);
    page->setAction(action);
    page->setText(text);
    page->setAnchorPoint(Vec2(0.f, 0.f));
    page->setPosition(Vec2(pageWidth() * static_cast<float>(index), 0.f));
    _strip->addChild(page, 0);

    Sprite* dot = Sprite::create(picture("PromoSelectionItem_indicator_black"));
    // The dot must exist even without its picture, or the later dots would no longer match their
    // pages.
    if (!dot) dot = Sprite::create();
    dot->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(dot, kDotZ);
    _dots->addObject(dot);
    // One more dot widens the row, so all of them are centred again.
    layOutIndicators();
}

void PromoThemeSelectionItem::addThemePromo(const std::string& themeTag) {
    // The suffix goes into the picture's name alone. The page's text stays the plain tag, which
    // setLockState and isCurrentThemeDisplayed compare with.
    const std::string name = themeTag == "rich" ? themeTag + "_1x" : themeTag;
    const int before = pageCount();
    addPromoItem(Tools::imageNameByBannerTag(name), PROMO_ACTION_MACHINE, themeTag);
    // addPromoItem returns nothing, so an unchanged count is how a picture that did not load shows
    // here; there is then no page to decorate.
    if (pageCount() == before) return;
    PromoItem* page = pageAt(before);

    BannerDownloadManager* downloads = BannerDownloadManager::sharedDownloadManager();
    if (!downloads || !downloads->shouldDownloadBanner(themeTag)) Tools::addSpecialDetailsToThemeImage(page, themeTag);

    const bool vip = AppSettings::isVipTheme(themeTag);
    Sprite* lock = Sprite::create(picture(vip ? "vip" : "ThemeLock"));
    // Without a mark the page still stands; setLockState passes over it because of its hasLock
    // test.
    if (!lock) return;
    const Size size = page->getContentSize();
    lock->setPosition(vip ? Vec2(size.width * 0.5f, size.height * 0.4f) : Vec2(size.width * 0.8f, size.height * 0.7f));
    lock->setVisible(true);
    page->setLockSprite(lock);
}

void PromoThemeSelectionItem::layOutIndicators() {
    const Size size = getContentSize();
    const float d = _currentIndicator->getContentSize().width;
    const float n = static_cast<float>(_dots->count());
    for (size_t i = 0; i < _dots->count(); ++i) {
        auto* dot = static_cast<Sprite*>(_dots->objectAtIndex(i));
        // Dots are anchored at their left edge and spaced by the white dot's width. With an item
        // 400 wide, d = 20 and three dots, they start at 170, 190 and 210, and the row ends at
        // 230, centred on 200.
        dot->setPosition(Vec2(size.width / 2.f - d * n / 2.f + d * static_cast<float>(i), 0.f));
    }
    placeCurrentIndicator();
}

void PromoThemeSelectionItem::placeCurrentIndicator() {
    // Before the first dot exists the indicator keeps the place it got at initialisation.
    if (_currentIndex < 0 || static_cast<size_t>(_currentIndex) >= _dots->count()) return;
    auto* dot = static_cast<Sprite*>(_dots->objectAtIndex(static_cast<size_t>(_currentIndex)));
    _currentIndicator->setPosition(dot->getPosition());
}

// Each page runs its own action and reports to updateAfterMove by itself, so wrapping one page
// does not depend on the others. Both callers stop earlier actions first; otherwise two slides
// would add up.
void PromoThemeSelectionItem::slidePages(float dx) {
    for (int i = 0; i < pageCount(); ++i) {
        pageAt(i)->runAction(Sequence::create(
            EaseInOut::create(MoveBy::create(kMoveDuration, Vec2(dx, 0.f)), kEaseRate),
            CallFuncN::create(this, callfuncN_selector(PromoThemeSelectionItem::updateAfterMove)), nullptr));
    }
}

// With three pages 400 wide and page 1 current, pages 1, 2, 0 are put at 0, 400, 800 and slide to
// -400, 0, 400. updateAfterMove then sends page 1 to 800, and page 2 is current.
void PromoThemeSelectionItem::moveItemsLeft(float) {
    const int count = pageCount();
    if (count == 0) return;
    const float width = pageWidth();
    // A row from the current page rightwards; the pages before it follow at its end.
    for (int k = 0; k < count; ++k) {
        PromoItem* page = pageAt((_currentIndex + k) % count);
        // A slide still under way is dropped together with its closing callback; the position set
        // next replaces whatever that callback would have done.
        page->stopAllActions();
        page->setPosition(Vec2(width * static_cast<float>(k), 0.f));
    }
    slidePages(-width);
    // Advanced when the slide starts, so during the half second a tap already gets the incoming
    // page.
    _currentIndex = (_currentIndex + 1) % count;
    placeCurrentIndicator();
}

// With three pages 400 wide and page 0 current, pages 0, 2, 1 are put at 0, -400, -800 and slide
// to 400, 0, -400. updateAfterMove then moves page 1 to 800, behind page 0.
void PromoThemeSelectionItem::moveItemsRight(float) {
    const int count = pageCount();
    if (count == 0) return;
    const float width = pageWidth();
    // A row from the current page leftwards; the pages after it follow at its far end.
    for (int k = 0; k < count; ++k) {
        PromoItem* page = pageAt((_currentIndex - k + count) % count);
        page->stopAllActions();
        page->setPosition(Vec2(-width * static_cast<float>(k), 0.f));
    }
    slidePages(width);
    // count is added because the remainder of a negative number is negative in C++: from page 0 of
    // three, (0 - 1 + 3) % 3 gives 2.
    _currentIndex = (_currentIndex - 1 + count) % count;
    placeCurrentIndicator();
}

void PromoThemeSelectionItem::updateAfterMove(Node* page) {
    if (!page) return;
    const float rowEnd = pageWidth() * static_cast<float>(pageCount());
    // A page slid off the row's start goes to its end; one slid past its end (a single page moved right)
    // comes back to the start, so the view never stays empty.
    if (page->getPosition().x < 0.f) {
        page->setPosition(Vec2(rowEnd - pageWidth(), 0.f));
    } else if (page->getPosition().x >= rowEnd) {
        // A single page 400 wide moved right ends at 400, which is also the row's end, and returns
        // to 0.
        page->setPosition(Vec2(page->getPosition().x - rowEnd, 0.f));
    }
}

void PromoThemeSelectionItem::scheduleAutomaticMovement(float) {
    schedule(schedule_selector(PromoThemeSelectionItem::moveItemsLeft), kMoveInterval);
}

void PromoThemeSelectionItem::swipeItemsLeft() {
    if (_movementLocked) return;
    // Removes the repeating move as well as a restart left by an earlier swipe, so quick swipes do
    // not pile up timers. The one-shot timer set next moves no page; it puts the repeating move
    // back.
    unscheduleAllSelectors();
    scheduleOnce(schedule_selector(PromoThemeSelectionItem::scheduleAutomaticMovement), kMoveInterval);
    moveItemsLeft();
}

void PromoThemeSelectionItem::swipeItemsRight() {
    if (_movementLocked) return;
    unscheduleAllSelectors();
    scheduleOnce(schedule_selector(PromoThemeSelectionItem::scheduleAutomaticMovement), kMoveInterval);
    moveItemsRight();
}

void PromoThemeSelectionItem::lockMovement() {
    // A pending restart must go too, or it would bring the automatic movement back during the
    // lock. The flag stops swipes alone: moveItemsLeft and moveItemsRight do not test it.
    unscheduleAllSelectors();
    _movementLocked = true;
}

void PromoThemeSelectionItem::unlockMovement() {
    scheduleOnce(schedule_selector(PromoThemeSelectionItem::scheduleAutomaticMovement), kMoveInterval);
    _movementLocked = false;
}

void PromoThemeSelectionItem::setLockState(const std::string& themeTag, bool visible) {
    for (int i = 0; i < pageCount(); ++i) {
        PromoItem* page = pageAt(i);
        // The action is tested because another kind of page may carry the same text without it
        // being a machine's tag. The loop runs on after a match, so a machine added twice has both
        // its marks changed.
        if (page->getAction() == PROMO_ACTION_MACHINE && page->getText() == themeTag && page->hasLock()) {
            page->getLockSprite()->setVisible(visible);
        }
    }
}

void PromoThemeSelectionItem::setScrollIndicatorsVisible(bool visible) {
    _currentIndicator->setVisible(visible);
    for (size_t i = 0; i < _dots->count(); ++i) static_cast<Sprite*>(_dots->objectAtIndex(i))->setVisible(visible);
}

PromoItem* PromoThemeSelectionItem::getCurrentPromoItem() const {
    // Without pages the index is still 0, which equals the count and gives nullptr.
    if (_currentIndex < 0 || _currentIndex >= pageCount()) return nullptr;
    return pageAt(_currentIndex);
}

std::string PromoThemeSelectionItem::getCurrentThemeDisplayed() const {
    PromoItem* current = getCurrentPromoItem();
    return current ? current->getText() : std::string();
}

bool PromoThemeSelectionItem::isCurrentThemeDisplayed(const std::string& themeTag) const {
    PromoItem* current = getCurrentPromoItem();
    // Tests the page itself, so an empty tag does not match a carousel without pages.
    return current && current->getText() == themeTag;
}

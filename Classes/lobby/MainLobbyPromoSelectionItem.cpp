/*
 * Runs a looping carousel of promo pages inside a menu item, with a row of dots and download
 * progress for the machine on the current page. _promos and _pages run in parallel and share
 * _currentIndex; _dots skips the default promo, so its indexes can differ. Adding a second page
 * starts a timer that slides the row, and swipes slide it by hand and restart the timer. When a
 * slide ends, updateAfterMove() wraps the page that left and drops the default promo once another
 * page is current. Download events matter only when they name the current page's machine.
 */
#include "lobby/MainLobbyPromoSelectionItem.h"

#include <algorithm>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/MainLobbyPromoSelectionScrollLayer.h"
#include "menus/Menu.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
constexpr const char* kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";

// Above the pages (0), the frame (1), the dots (2) and the white dot (3).
constexpr int kProgressBaseZ = 4;
constexpr int kProgressFillZ = 5;
constexpr int kProgressFrameZ = 6;
constexpr int kPlayMenuZ = 7;

// Gives an empty sprite for a missing picture, so callers can place and add the result without a
// null check.
Sprite* spriteOrEmpty(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) return sprite;
    SmartLogger::log("MainLobbyPromoSelectionItem - no picture %s", file.c_str());
    return Sprite::create();
}

// Returns nullptr while there is no content manager; callers check for it.
ThemeDownloadManager* themeDownloader() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

}  // namespace

MainLobbyPromoSelectionItem* MainLobbyPromoSelectionItem::createWithNormalImage(const std::string& normalImage,
                                                                                const std::string& selectedImage,
                                                                                Ref* target, SEL_MenuHandler selector) {
    return createWithNormalImage(normalImage, selectedImage, std::string(), target, selector);
}

MainLobbyPromoSelectionItem* MainLobbyPromoSelectionItem::createWithNormalImage(const std::string& normalImage,
                                                                                const std::string& selectedImage,
                                                                                const std::string& disabledImage,
                                                                                Ref* target, SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) MainLobbyPromoSelectionItem();
    if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MainLobbyPromoSelectionItem::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                                      const std::string& disabledImage, Ref* target,
                                                      SEL_MenuHandler selector) {
    if (!MenuItemImage::initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) return false;
    _currentIndex = 0;
    _movementLocked = false;
    _defaultPresent = false;
    _defaultIndex = -1;
    const Size size = getContentSize();

    _clipLayer = MainLobbyPromoSelectionScrollLayer::create();
    _clipLayer->setAnchorPoint(Vec2(0.f, 0.f));
    _clipLayer->setPosition(Vec2(size.width * 0.145f, size.height * 0.087f));
    _clipLayer->setViewSize(Size(size.width * 0.98f, size.height));
    // The window starts 1% in and is 98% wide, leaving 1% on the right: for an item 500 wide, it
    // starts at 5 and spans 490.
    _clipLayer->setViewPosition(Vec2(size.width * 0.01f, 0.f));
    addChild(_clipLayer, 0);

    // The item's own picture is added again above the pages at order 0, so its frame covers their
    // edges.
    Sprite* frame = spriteOrEmpty(normalImage);
    frame->setAnchorPoint(Vec2(0.f, 0.f));
    frame->setPosition(Vec2(0.f, 0.f));
    addChild(frame, 1);

    _whiteDot = spriteOrEmpty(Tools::imageNameForName("QX_lobby_scroll"));
    _whiteDot->setAnchorPoint(Vec2(0.f, 0.f));
    _whiteDot->setPosition(Vec2(size.width / 2.f, 0.f));
    addChild(_whiteDot, 3);

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(MainLobbyPromoSelectionItem::downloadProgressChanged),
                        kProgressEvent);
    center->addObserver(this, notification_selector(MainLobbyPromoSelectionItem::themeDownloadFinished),
                        kFinishedEvent);
    // The destructor unregisters only when this is set, so an item whose base initialisation
    // failed does not touch the notification center.
    _observing = true;
    setScrollIndicatorsVisible(false);
    return true;
}

MainLobbyPromoSelectionItem::~MainLobbyPromoSelectionItem() {
    if (_observing) {
        NotificationCenter* center = NotificationCenter::getInstance();
        center->removeObserver(this, kProgressEvent);
        center->removeObserver(this, kFinishedEvent);
    }
    // Gives back the retain addThemePromo() took on each promo and page still in the lists.
    for (LobbyFeaturedPromoData* promo : _promos) promo->release();
    _promos.clear();
    for (Sprite* page : _pages) page->release();
    _pages.clear();
}

void MainLobbyPromoSelectionItem::activate() {
    MenuItemImage::activate();
}

float MainLobbyPromoSelectionItem::pageWidth() const {
    return getContentSize().width;
}

void MainLobbyPromoSelectionItem::addThemePromo(LobbyFeaturedPromoData* promo) {
    addThemePromo(promo, promo ? promo->getSalePromoSprite() : nullptr);
}

void MainLobbyPromoSelectionItem::addThemePromo(LobbyFeaturedPromoData* promo, Sprite* sprite) {
    if (!promo) return;
    if (promo->getIsDefault()) {
        SmartLogger::log("adding default promotion to lobby");
    } else {
        SmartLogger::log("adding new promotion to lobby with promoid = %s", promo->getPromoId().c_str());
    }
    // A page is one node: a sprite already shown (another promo's, or this one's again) gets a page of its own.
    if (!sprite || sprite->getParent()) sprite = Sprite::create();
    // Each list entry owns one reference, given back by removePromoItemAtIndex() or the
    // destructor. The page needs its own because it is also removed from its parent separately.
    promo->retain();
    sprite->retain();
    // Both lists grow together, and removal erases the same index from both; _currentIndex relies
    // on this to find a page's promo.
    _promos.push_back(promo);
    _pages.push_back(sprite);
    const int index = static_cast<int>(_pages.size()) - 1;
    sprite->setScale(kPageScale);
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    // A start position to the right of the pages before it: with width 400 the third page goes to
    // 800. The next slide places every page anew.
    sprite->setPosition(Vec2(pageWidth() * static_cast<float>(index), 0.f));
    _clipLayer->addChild(sprite);

    if (_pages.size() == 1) {
        setScrollIndicatorsVisible(false);
        // Locking at one page also sets the flag that unlockMovement() needs, or the second page
        // would not start the timer.
        lockMovement();
    } else if (_pages.size() == 2) {
        setScrollIndicatorsVisible(true);
        unlockMovement();
        // The second page slides in at once instead of waiting for the timer. The slide's callback
        // comes later, after the default index below has been set.
        moveItemsLeft();
    }

    if (promo->getIsDefault()) {
        // The default promo gets no dot; its index is remembered so that updateAfterMove() can
        // remove it and the white dot can allow for it.
        _defaultPresent = true;
        _defaultIndex = index;
    } else {
        Sprite* dot = spriteOrEmpty(Tools::imageNameForName("QX_lobby_scrolldark"));
        if (Texture2D* texture = dot->getTexture()) texture->setAntiAliasTexParameters();
        dot->setAnchorPoint(Vec2(0.f, 0.f));
        dot->setVisible(_pages.size() >= 2);
        addChild(dot, 2);
        // The list does not retain the dot; the item owns it as a child, so it must leave the list
        // whenever it is removed from the item.
        _dots.push_back(dot);
        adjustIndicatorPositions();
    }
    // Runs for the default promo too, since the slide above may have changed the current page.
    adjustWhiteIndicatorPosition();
}

void MainLobbyPromoSelectionItem::setOnOpenMachineSelector(Ref* target, SEL_CallFuncO selector) {
    // The target is not retained and must outlive its use here, or be replaced through this
    // method.
    _openMachineTarget = target;
    _openMachineSelector = selector;
}

void MainLobbyPromoSelectionItem::onOpenMachine(Ref*) {
    // Without a target or selector the tap does nothing. Otherwise the receiver gets the current
    // machine tag, which is an empty string when there is no current promo.
    if (!_openMachineTarget || !_openMachineSelector) return;
    (_openMachineTarget->*_openMachineSelector)(String::create(currentMachineTag()));
}

LobbyFeaturedPromoData* MainLobbyPromoSelectionItem::getCurrentPromoItem() const {
    if (_promos.empty() || _currentIndex < 0 || _currentIndex >= static_cast<int>(_promos.size())) return nullptr;
    return _promos[static_cast<size_t>(_currentIndex)];
}

bool MainLobbyPromoSelectionItem::isCurrentPromoDisplayed(LobbyFeaturedPromoData* promo) const {
    return promo && getCurrentPromoItem() == promo;
}

std::string MainLobbyPromoSelectionItem::currentMachineTag() const {
    LobbyFeaturedPromoData* current = getCurrentPromoItem();
    return current ? current->getMachineTag() : std::string();
}

// Both timers must go: the repeating slide and the one-shot that would start it again.
void MainLobbyPromoSelectionItem::stopMovement() {
    unschedule(schedule_selector(MainLobbyPromoSelectionItem::moveItemsLeft));
    unschedule(schedule_selector(MainLobbyPromoSelectionItem::scheduleAutomaticMovement));
}

void MainLobbyPromoSelectionItem::scheduleAutomaticMovement(float) {
    // Only this one-shot is cleared before the repeating slide starts, so the first automatic
    // slide comes one kAutomaticInterval later.
    unschedule(schedule_selector(MainLobbyPromoSelectionItem::scheduleAutomaticMovement));
    schedule(schedule_selector(MainLobbyPromoSelectionItem::moveItemsLeft), kAutomaticInterval);
}

void MainLobbyPromoSelectionItem::lockMovement() {
    stopMovement();
    // The flag blocks swipes as well as the timer. moveItemsLeft() and moveItemsRight() do not
    // check it; they rely on the page count.
    _movementLocked = true;
}

void MainLobbyPromoSelectionItem::unlockMovement() {
    // An unlock without a lock returns early, so it cannot push back a timer that is already
    // running.
    if (!_movementLocked) return;
    _movementLocked = false;
    stopMovement();
    scheduleOnce(schedule_selector(MainLobbyPromoSelectionItem::scheduleAutomaticMovement), kUnlockDelay);
}

void MainLobbyPromoSelectionItem::swipeItemsLeft() {
    if (_movementLocked) return;
    stopMovement();
    // The restart is delayed so that an automatic slide does not follow right behind the player's:
    // the next one waits for kSwipeRestartDelay and then kAutomaticInterval.
    scheduleOnce(schedule_selector(MainLobbyPromoSelectionItem::scheduleAutomaticMovement), kSwipeRestartDelay);
    moveItemsLeft();
}

void MainLobbyPromoSelectionItem::swipeItemsRight() {
    if (_movementLocked) return;
    stopMovement();
    scheduleOnce(schedule_selector(MainLobbyPromoSelectionItem::scheduleAutomaticMovement), kSwipeRestartDelay);
    moveItemsRight();
}

void MainLobbyPromoSelectionItem::moveItemsLeft(float) {
    const int count = static_cast<int>(_pages.size());
    // With fewer than two pages there is nothing to slide to; this also keeps the modulo below
    // from dividing by zero.
    if (count < 2) return;
    const float width = pageWidth();
    // The row starts at the current page: the following pages after it, the ones before it at the end.
    for (int k = 0; k < count; ++k) {
        // With three pages and page 2 current, pages 2, 0 and 1 go to 0, one width and two widths.
        // After the slide page 0 is at 0 and page 2 is one width to the left, where
        // updateAfterMove() picks it up.
        Sprite* page = _pages[static_cast<size_t>((_currentIndex + k) % count)];
        // An unfinished slide must stop before the page is placed, or its relative move would add
        // to the new one. Its end callback is dropped with it.
        page->stopAllActions();
        page->setPosition(Vec2(width * static_cast<float>(k), 0.f));
    }
    for (Sprite* page : _pages) {
        page->runAction(Sequence::create(
            EaseInOut::create(MoveBy::create(kMoveDuration, Vec2(-width, 0.f)), 2.f),
            CallFuncN::create(this, callfuncN_selector(MainLobbyPromoSelectionItem::updateAfterMove)), nullptr));
    }
    // The index changes as the slide starts, not when it ends, so taps and download events already
    // refer to the incoming page.
    _currentIndex = (_currentIndex + 1) % count;
    adjustWhiteIndicatorPosition();
}

void MainLobbyPromoSelectionItem::moveItemsRight(float) {
    const int count = static_cast<int>(_pages.size());
    if (count < 2) return;
    const float width = pageWidth();
    // The current page at 0, the ones before it to its left, the following ones further left.
    for (int k = 0; k < count; ++k) {
        // Adding count keeps the remainder from going negative: k is at most count - 1, so the sum
        // is at least 1. With three pages and page 0 current, pages 0, 2 and 1 go to 0, minus one
        // width and minus two widths.
        Sprite* page = _pages[static_cast<size_t>((_currentIndex - k + count) % count)];
        page->stopAllActions();
        page->setPosition(Vec2(-width * static_cast<float>(k), 0.f));
    }
    for (Sprite* page : _pages) {
        page->runAction(Sequence::create(
            EaseInOut::create(MoveBy::create(kMoveDuration, Vec2(width, 0.f)), 2.f),
            CallFuncN::create(this, callfuncN_selector(MainLobbyPromoSelectionItem::updateAfterMove)), nullptr));
    }
    // Steps back with wrap-around: from page 0 of three, (0 - 1 + 3) % 3 gives page 2.
    _currentIndex = (_currentIndex - 1 + count) % count;
    adjustWhiteIndicatorPosition();
}

void MainLobbyPromoSelectionItem::updateAfterMove(Node* page) {
    const int count = static_cast<int>(_pages.size());
    // Called once for each page as its slide ends. A page left of the window goes to the last
    // slot, so the row again runs from 0 to the right: with three pages that slot is two widths.
    if (page && page->getPosition().x < 0.f) page->setPosition(Vec2(pageWidth() * static_cast<float>(count - 1), 0.f));
    // The default promo lasts until a slide ends with another page current. One added first goes
    // once the second page has slid in; one added second is shown until the next slide.
    if (_defaultPresent && _currentIndex != _defaultIndex) {
        SmartLogger::log("removing default promotion from lobby");
        const int index = _defaultIndex;
        // Cleared before the removal, because the other pages' callbacks from the same slide also
        // come through here and must not remove a second page.
        _defaultPresent = false;
        _defaultIndex = -1;
        removePromoItemAtIndex(index);
    }
}

void MainLobbyPromoSelectionItem::removePromoItemAtIndex(int index) {
    // An index out of range is ignored, which also covers an empty list.
    if (index < 0 || index >= static_cast<int>(_promos.size())) return;
    const size_t at = static_cast<size_t>(index);
    LobbyFeaturedPromoData* promo = _promos[at];
    if (!promo->getIsDefault()) {
        // Dots belong to the promos that are not the default, in their order.
        size_t dot = 0;
        // Counts the promos with a dot before this one: for a list of A, default, B, removing B at
        // index 2 gives dot 1.
        for (size_t i = 0; i < at; ++i) dot += _promos[i]->getIsDefault() ? 0 : 1;
        if (dot < _dots.size()) {
            _dots[dot]->removeFromParentAndCleanup(true);
            _dots.erase(_dots.begin() + static_cast<long>(dot));
        }
    } else if (_defaultIndex == index) {
        // Reached when the default promo is removed directly; updateAfterMove() has already
        // cleared these fields when it calls.
        _defaultPresent = false;
        _defaultIndex = -1;
    }
    // The later entries move down by one, so a default promo at 3 is at 2 after page 1 is removed.
    if (_defaultPresent && _defaultIndex > index) --_defaultIndex;
    Sprite* page = _pages[at];
    // Held across the removal: the page's own last action step may be what called here.
    RefPtr<Sprite> keptPage(page);
    RefPtr<LobbyFeaturedPromoData> keptPromo(promo);
    page->removeFromParentAndCleanup(true);
    _pages.erase(_pages.begin() + static_cast<long>(at));
    _promos.erase(_promos.begin() + static_cast<long>(at));
    // Gives back the list's reference; keptPage and keptPromo hold both objects until the method
    // returns.
    page->release();
    promo->release();
    // Keeps the index on the same page when an earlier one goes: at page 2, removing page 0 gives
    // 1. If the current page itself goes, the one before it becomes current, or the following one
    // when it was page 0.
    if (_currentIndex >= index && _currentIndex > 0) --_currentIndex;
    adjustIndicatorPositions();
    adjustWhiteIndicatorPosition();
    // A single page cannot slide, so the dots are hidden and the timer stopped. Adding another
    // page brings the count back to two and undoes both.
    if (_pages.size() < 2) {
        setScrollIndicatorsVisible(false);
        lockMovement();
    }
}

void MainLobbyPromoSelectionItem::setScrollIndicatorsVisible(bool visible) {
    if (_whiteDot) _whiteDot->setVisible(visible);
    for (Sprite* dot : _dots) dot->setVisible(visible);
}

void MainLobbyPromoSelectionItem::adjustIndicatorPositions() {
    const Size size = getContentSize();
    if (_dots.empty()) return;
    const float dotWidth = _dots.front()->getContentSize().width;
    // Centres the row, as positions are left edges: with an item 600 wide and three dots of 20, it
    // starts at 270, the dots lie at 270, 290 and 310, and the row ends at 330.
    const float startX = size.width / 2.f - dotWidth * 0.5f * static_cast<float>(_dots.size());
    for (size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->setPosition(Vec2(startX + dotWidth * static_cast<float>(i), size.height * 0.12f));
}

void MainLobbyPromoSelectionItem::adjustWhiteIndicatorPosition() {
    if (!_whiteDot) return;
    const Size size = getContentSize();
    // Steps by the white dot's own width, while the dark dots step by theirs, so the two pictures
    // must be equally wide for the white one to land on its dark one.
    const float dotWidth = _whiteDot->getContentSize().width;
    const float startX = size.width / 2.f - dotWidth * 0.5f * static_cast<float>(_dots.size());
    // The current page's dot: the default promo before it has none.
    int dot = _currentIndex;
    // With the default promo at 0 and page 2 current, the white dot goes to dot 1.
    if (_defaultPresent && _defaultIndex >= 0 && _defaultIndex < _currentIndex) --dot;
    dot = std::max(dot, 0);
    _whiteDot->setPosition(Vec2(startX + dotWidth * static_cast<float>(dot), size.height * 0.12f));
}

void MainLobbyPromoSelectionItem::loadDownloadProgressBars(const std::string& machineTag) {
    const Size size = getContentSize();
    FileUtils* files = FileUtils::getInstance();
    const std::string assets = files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + machineTag;
    // An assets folder that already exists for this machine means an update rather than a first
    // download, and selects the matching base picture.
    const bool updating = files->isDirectoryExist(assets);
    _progressBase =
        spriteOrEmpty(Tools::imageNameForName(updating ? "Featured_Updating-Base" : "Featured_Downloading-Base"));
    _progressBase->setPosition(Vec2(size.width / 2.08f, size.height / 2.f));
    // Base and frame stay hidden until setProgressBarPercentage() finds something to show.
    _progressBase->setVisible(false);
    addChild(_progressBase, kProgressBaseZ);

    // The bar sits below the centre of the base by a ninth of its height: 10 units for a base 90
    // high.
    const Vec2 barPosition(size.width / 2.08f, size.height / 2.f - _progressBase->getContentSize().height / 9.f);
    _progressFrame = spriteOrEmpty(Tools::imageNameForName("Featured_Downloading-frame"));
    _progressFrame->setPosition(barPosition);
    _progressFrame->setVisible(false);
    addChild(_progressFrame, kProgressFrameZ);
    _progressFill = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL,
                                             spriteOrEmpty(Tools::imageNameForName("Featured_Downloading-fill")));
    // Without a fill the other parts are still built, but setProgressBarPercentage() returns early
    // and leaves base and frame hidden.
    if (_progressFill) {
        _progressFill->setPosition(barPosition);
        addChild(_progressFill, kProgressFillZ);
    }

    const std::string normal = Tools::imageNameForUniAssetSizeName("freespins_play_static");
    const std::string pressed = Tools::imageNameForUniAssetSizeName("freespins_play_pressed");
    _playButton =
        MenuItemImage::create(normal, pressed, this, menu_selector(MainLobbyPromoSelectionItem::onOpenMachine));
    // The button must exist even without its picture, because downloadProgressChanged() takes a
    // null _playButton to mean that these controls are not built yet.
    if (!_playButton) {
        SmartLogger::log("MainLobbyPromoSelectionItem - no picture %s", normal.c_str());
        _playButton = MenuItemSprite::create(Sprite::create(), nullptr, this,
                                             menu_selector(MainLobbyPromoSelectionItem::onOpenMachine));
    }
    // The height comes from the item's own position in its parent, so the item must be placed
    // before this runs: at y 200 the button goes to 60.
    _playButton->setPosition(Vec2(size.width / 2.f, getPosition().y * 0.3f));
    _playButton->setVisible(false);
    // Stays hidden and disabled until themeDownloadFinished() reports the current machine.
    _playButton->setEnabled(false);
    _playMenu = Menu::create();
    _playMenu->setPosition(Vec2(0.f, 0.f));
    _playMenu->addChild(_playButton);
    addChild(_playMenu, kPlayMenuZ);

    // Starts from the downloader's present figure, so a download already under way does not begin
    // at zero.
    if (ThemeDownloadManager* downloads = themeDownloader())
        setProgressBarPercentage(static_cast<float>(downloads->getPercentForPackage(machineTag)));
}

void MainLobbyPromoSelectionItem::setProgressBarPercentage(float percent) {
    if (!_progressFill) return;
    _progressFill->setPercentage(percent);
    ThemeDownloadManager* downloads = themeDownloader();
    const std::string tag = currentMachineTag();
    // At 0 percent the base and frame show only if the downloader is working on the current
    // machine, so a download that has just begun is visible and an idle one is not.
    const bool shown = _progressFill->getPercentage() != 0.f ||
                       (downloads && !tag.empty() && downloads->isCurrentlyDownloadingPackage(tag));
    if (_progressFrame) _progressFrame->setVisible(shown);
    if (_progressBase) _progressBase->setVisible(shown);
}

void MainLobbyPromoSelectionItem::downloadProgressChanged(Ref* object) {
    auto* info = dynamic_cast<Dictionary*>(object);
    // An event that is not a dictionary, or lacks a string tag or an integer percent, is ignored.
    if (!info) return;
    auto* themeTag = dynamic_cast<String*>(info->objectForKey("themeTag"));
    auto* percent = dynamic_cast<Integer*>(info->objectForKey("percent"));
    if (!themeTag || !percent) return;
    const std::string tag = currentMachineTag();
    // Progress of a machine on another page is skipped; the one set of controls serves whichever
    // page is current.
    if (tag.empty() || tag != themeTag->getString()) return;
    const std::vector<std::string> catalogue = GameConstants::getStageTags();
    // A tag outside the game's own list of machines gets no progress controls.
    if (std::find(catalogue.begin(), catalogue.end(), tag) == catalogue.end()) return;
    // Built on the first matching event, so a carousel that sees no download never loads these
    // pictures.
    if (!_playButton) loadDownloadProgressBars(tag);
    setProgressBarPercentage(static_cast<float>(percent->getValue()));
}

void MainLobbyPromoSelectionItem::themeDownloadFinished(Ref* object) {
    auto* tag = dynamic_cast<String*>(object);
    SmartLogger::log("finished downloading theme");
    // The button is missing until loadDownloadProgressBars() has run, so a finish without earlier
    // progress changes nothing here. A finish for a machine that is not current is ignored too.
    if (!tag || !_playButton || tag->getString() != currentMachineTag()) return;
    _playButton->setEnabled(true);
    _playButton->setVisible(true);
}

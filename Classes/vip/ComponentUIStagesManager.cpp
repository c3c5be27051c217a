/*
 * Builds the VIP lounge's pages of machine tiles, shows one page at a time and slides between them
 * by arrow or swipe. Pages are built once, retained in m_pages and moved in and out of one
 * container, while the tile items' tags carry the machine index that leads back to page, slot and
 * stage. A tap on a tile either enters the stage or starts its download through the target's
 * selectors, and a hold opens the favorites popup. m_isBusy is shared by page turns and taps so
 * that they exclude each other. destroy() stores the current page, which initWith reads back next
 * time.
 */
#include "vip/ComponentUIStagesManager.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/MenuItemImageWithHold.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/FavoritesLayer.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

// Stage name for the sounds, the mask font and the flash pictures; the tile, mask and arrow
// pictures go through m_themeFolder instead.
constexpr const char* kLoungeStage = "vip_lounge";
constexpr const char* kSlideSound = "vip_collection_slider_slide.mp3";

// "parameters=" and a JSON object of string members, in the order given.
std::string analyticsText(std::initializer_list<std::pair<const char*, std::string>> strings, const char* intName,
                          int intValue) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& member : strings) {
        writer.Key(member.first);
        writer.String(member.second.c_str());
    }
    // A null intName leaves the number out. A page turn to the right gives
    // parameters={"direction":"right"}, while entering a stage adds "stagePositionOnPage":-1 after
    // its two strings.
    if (intName) {
        writer.Key(intName);
        writer.Int(intValue);
    }
    writer.EndObject();
    return std::string("parameters=") + buffer.GetString();
}

// Yellow text for the lock masks, at half the scale on screens that are not high resolution.
// Returns nullptr when the label cannot be created; both callers then leave the mask up without
// text.
LabelBMFont* maskLabel(const std::string& text) {
    LabelBMFont* label =
        LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache("LobbyFontBig", kLoungeStage));
    if (!label) return nullptr;
    label->setScale(Tools::isHighRes() ? 0.9f : 0.45f);
    label->setColor(Color3B(255, 255, 0));
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    return label;
}

// The tiles' flash, frame by frame.
std::string flashFrame(int index) {
    return "ThemeBack_Flash_" + std::to_string(index);
}

// Gives the picture to load for a frame, whereas flashFrame alone gives the name under which the
// frame is put in the sprite frame cache.
std::string flashPicture(int index) {
    return Tools::imageNameByStageWithStage(flashFrame(index), kLoungeStage);
}

}  // namespace

// The result is not autoreleased: the caller receives the reference made by new and has to release
// it. A failed init deletes the object and gives nullptr.
ComponentUIStagesManager* ComponentUIStagesManager::initWithLobby(UI_STAGE_MANAGER_SUPPORTED_LOBBIES lobby, Ref* target,
                                                                  SEL_CallFuncO onMachineOpens,
                                                                  SEL_CallFuncO onDownloadBegan,
                                                                  const std::string& themeFolder, int pageCount,
                                                                  int tilesPerPage, int machineCount) {
    auto* manager = new (std::nothrow) ComponentUIStagesManager();
    if (manager && manager->initWith(lobby, target, onMachineOpens, onDownloadBegan, themeFolder, pageCount,
                                     tilesPerPage, machineCount)) {
        return manager;
    }
    delete manager;
    return nullptr;
}

// Succeeds without building anything when the lobby is not the VIP one or when either page count
// is zero or less. m_pages then stays empty, which moveToPage and turnPage check before touching
// the container.
bool ComponentUIStagesManager::initWith(UI_STAGE_MANAGER_SUPPORTED_LOBBIES lobby, Ref* target,
                                        SEL_CallFuncO onMachineOpens, SEL_CallFuncO onDownloadBegan,
                                        const std::string& themeFolder, int pageCount, int tilesPerPage,
                                        int machineCount) {
    if (!Layer::init()) return false;
    m_lobby = lobby;
    m_target = target;
    m_onMachineOpens = onMachineOpens;
    m_onDownloadBegan = onDownloadBegan;
    m_themeFolder = themeFolder;
    m_pageCount = pageCount;
    m_tilesPerPage = tilesPerPage;
    m_machineCount = machineCount;
    NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(ComponentUIStagesManager::onHold),
                                                   MenuItemImageWithHold::kHoldActivatedEvent);
    if (m_lobby == UI_STAGE_MANAGER_VIP_LOBBY && m_pageCount > 0 && m_tilesPerPage > 0) {
        loadUIForVIPLobby();
        // Comes after the pages are built, since moveToPage can only show what is in m_pages. A
        // stored page that no longer exists falls back to the first.
        moveToPage(AppSettings::getLastVIPPageVisited());
    }
    return true;
}

ComponentUIStagesManager::~ComponentUIStagesManager() {
    // The dispatcher does not keep its handlers alive.
    if (m_isRegistered) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    NotificationCenter::getInstance()->removeObserver(this, MenuItemImageWithHold::kHoldActivatedEvent);
    // Balances the retain made for each page when it was built. After destroy() the list is empty,
    // so nothing is released twice.
    for (Layer* page : m_pages) page->release();
}

std::string ComponentUIStagesManager::image(const std::string& name) const {
    return Tools::imageNameByStageWithStage(name, m_themeFolder);
}

void ComponentUIStagesManager::loadUIForVIPLobby() {
    m_pagesContainer = Node::create();
    m_pagesContainer->setPosition(Vec2::ZERO);
    addChild(m_pagesContainer, 0, 0);
    m_isRegistered = false;
    // Must be set before the page loop, because createPageNumber sizes the layers and places the
    // tiles from m_winSize.
    m_winSize = Director::getInstance()->getWinSize();

    for (int page = 0; page < m_pageCount; ++page) {
        Layer* layer = createPageNumber(page);
        layer->setTag(page);
        // Only the shown page is a child of the container, so this reference is what keeps the
        // others alive while they are off screen.
        layer->retain();
        m_pages.push_back(layer);
    }

    m_leftArrow = MenuItemImage::create(image("arrow_left_static"), image("arrow_left_pressed"), this,
                                        menu_selector(ComponentUIStagesManager::onLeft));
    m_rightArrow = MenuItemImage::create(image("arrow_right_static"), image("arrow_right_pressed"), this,
                                         menu_selector(ComponentUIStagesManager::onRight));
    // One machine's tile serves as the measure for placing the arrows. If it is not among the
    // tiles, the width counts as 0 and the arrows move in towards the centre.
    MenuItem* reference = getMenuItemByThemeTag("vegas_victory");
    const float tileWidth = reference ? reference->getContentSize().width : 0.f;
    Menu* arrows = Menu::create();
    arrows->setPosition(Vec2::ZERO);
    if (m_leftArrow && m_rightArrow) {
        const float arrowWidth = m_leftArrow->getContentSize().width;
        const float half = m_winSize.width * 0.5f;
        m_leftArrow->setTag(kLeftArrowTag);
        m_rightArrow->setTag(kRightArrowTag);
        // The arrows stand one arrow width beyond a row of three tiles. With a window 1000 wide,
        // tiles of 250 and arrows of 40, they land at 500 - 375 - 40 = 85 and 500 + 375 + 40 =
        // 915.
        m_leftArrow->setPosition(Vec2(half - 1.5f * tileWidth - arrowWidth, m_winSize.height * 0.5f));
        m_rightArrow->setPosition(Vec2(half + 1.5f * tileWidth + arrowWidth, m_winSize.height * 0.5f));
        arrows->addChild(m_leftArrow);
        arrows->addChild(m_rightArrow);
    } else {
        SmartLogger::log("ComponentUIStagesManager::loadUIForVIPLobby - no arrow pictures");
        // One missing picture drops both arrows. The code that flashes, shows or hit-tests them
        // checks for null, and swiping still turns pages.
        m_leftArrow = m_rightArrow = nullptr;
    }
    addChild(arrows, 1);

    registerSwipeGestures();
    flashArrowButtons();
    // The tiles' flash comes in play, every few seconds: its frames are decoded on the workers from now and
    // held while the lounge shows, so that no flash decodes one again after the cache's bound let it go.
    std::vector<std::string> flash;
    for (int i = 0; i < kFlashFrames; ++i) flash.push_back(flashPicture(i));
    m_flashPictures.decode(flash);
    schedule(schedule_selector(ComponentUIStagesManager::flashThemeBacks), kFlashInterval);
}

// Builds one page: tile pictures lie on the layer itself, and their touch items sit in a menu
// above them. The layer comes back autoreleased, so the caller has to retain it.
Layer* ComponentUIStagesManager::createPageNumber(int page) {
    Layer* layer = Layer::create();
    layer->setContentSize(m_winSize);
    auto* menu = new (std::nothrow) MenuItemImageWithHold();
    // If the menu cannot be made, the page still shows its pictures, but its tiles do not react to
    // taps.
    if (menu && !menu->init()) {
        delete menu;
        menu = nullptr;
    }
    if (menu) {
        menu->autorelease();
        menu->setPosition(Vec2::ZERO);
    }

    for (int slot = 0; slot < m_tilesPerPage; ++slot) {
        // Machines are numbered across pages. With 3 tiles per page, slot 1 of page 2 is index 7;
        // with 7 machines (0 to 6) it is past the end and becomes a coming-soon tile.
        const int index = slot + page * m_tilesPerPage;
        const bool isMachine = index < m_machineCount;
        const std::string tag = isMachine ? AppSettings::getStageTag(index, m_lobby) : std::string();
        Sprite* back =
            Sprite::create(isMachine ? image(String::createWithFormat("ThemeBack_%s", tag.c_str())->getString())
                                     : image("ThemeBack_comming_soon"));
        // A missing picture leaves a gap: the slot gets no item and no entry in m_tileItems, and
        // the flash passes over it.
        if (!back) {
            SmartLogger::log("ComponentUIStagesManager::createPageNumber - no tile picture for slot %d", index);
            continue;
        }
        MenuItem* item =
            MenuItem::create(this, isMachine ? menu_selector(ComponentUIStagesManager::onMenuItemPressed)
                                             : menu_selector(ComponentUIStagesManager::onComingSoonPressed));
        if (isMachine) {
            // Only machines enter this map, so holds and lookups by stage tag never reach a
            // coming-soon tile.
            m_tileItems[tag] = item;
            addLockState(back, tag);
            addDetailsToThemeButton(item, back, tag);
        }
        const Size size = back->getContentSize();
        const float half = m_winSize.width * 0.5f;
        const float y = 0.425f * m_winSize.height;
        // Slots 0, 1 and 2 are left, centre and right, with a gap of 2.5% of the tile width. For
        // 200-wide tiles in a 1000-wide window the centres are 295, 500 and 705.
        if (slot == 0) back->setPosition(Vec2(half - 1.025f * size.width, y));
        if (slot == 1) back->setPosition(Vec2(half, y));
        if (slot == 2) back->setPosition(Vec2(half + 1.025f * size.width, y));
        layer->addChild(back, 0, kBackTagBase + slot);
        // The tag is the machine index, not the slot; openStage turns it into a stage tag and
        // getThemeBack into a page and slot.
        item->setTag(index);
        // The touch area is as wide as the tile but only half as high.
        item->setContentSize(Size(size.width, size.height * 0.5f));
        item->setPosition(back->getPosition());
        if (menu) menu->addChild(item);
    }
    if (menu) layer->addChild(menu, 1, 0);
    return layer;
}

// Chooses among three looks. An unlocked stage gets no mask; one unlocked neither by gems nor by
// progress gets the balance mask; one reached by progress but not yet by gems gets the gem price
// mask.
void ComponentUIStagesManager::addLockState(Sprite* back, const std::string& tag) {
    if (AppSettings::getIsStageUnlocked(tag)) return;
    const bool gemUnlocked = AppSettings::getIsStageGemUnlocked(tag);
    if (!gemUnlocked && !AppSettings::getIsStageProgressUnlocked(tag)) {
        Sprite* mask = Sprite::create(image("LockedStage"));
        if (!mask) return;
        mask->setAnchorPoint(Vec2(0.5f, 0.f));
        mask->setPosition(Vec2(back->getBoundingBox().size.width * 0.5f, 0.f));
        back->addChild(mask, 1, kLockMaskTag);
        const double balance = tag == "kitties" ? kKittiesUnlockBalance : 0.0;
        if (LabelBMFont* label =
                maskLabel(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(balance))) {
            const Size size = mask->getContentSize();
            label->setPosition(Vec2(0.5f * size.width, 0.555f * size.height));
            mask->addChild(label);
        }
        // Recorded only once the mask is in place. removeStageLockedMaskForTheme works from this
        // map, so gem-locked tiles are not affected by it.
        m_lockedTiles[tag] = back;
        return;
    }
    if (gemUnlocked) return;
    const int price = GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(tag);
    // Without a positive gem price there is nothing to ask for, so the tile stays unmasked.
    if (price <= 0) return;
    Sprite* mask = Sprite::create(image("GemLockedStage"));
    if (!mask) return;
    mask->setAnchorPoint(Vec2::ZERO);
    mask->setPosition(Vec2::ZERO);
    back->addChild(mask, 1, kGemLockMaskTag);
    if (LabelBMFont* label = maskLabel(String::createWithFormat("%d", price)->getString())) {
        const Size size = mask->getContentSize();
        label->setPosition(Vec2(0.51f * size.width, 0.39f * size.height));
        mask->addChild(label);
    }
}

// Marks a stage that is unlocked but not yet downloaded. It runs when the tile is built and again
// when its lock mask comes off; the check by tag prevents a second icon.
void ComponentUIStagesManager::addDetailsToThemeButton(MenuItem* item, Sprite* back, const std::string& tag) {
    if (!item || !back || !AppSettings::getIsStageUnlocked(tag) || Tools::isThemeDownloaded(tag)) return;
    if (item->getChildByTag(kDownloadIconTag)) return;
    Sprite* icon =
        Sprite::create(Tools::imageNameForName("Others/SelectThemeScreen/vip_lobby_theme_ready_for_download_icon"));
    if (!icon) return;
    const Size size = back->getContentSize();
    icon->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    item->addChild(icon, 0, kDownloadIconTag);
}

// Gives nullptr for a number outside the list, so callers can pass m_currentPage even when it
// names no page.
Layer* ComponentUIStagesManager::getPage(int page) const {
    if (page < 0 || page >= static_cast<int>(m_pages.size())) return nullptr;
    return m_pages[static_cast<size_t>(page)];
}

Sprite* ComponentUIStagesManager::getThemeBack(const std::string& tag) const {
    MenuItem* item = getMenuItemByThemeTag(tag);
    if (!item || m_tilesPerPage <= 0) return nullptr;
    // Reverses the numbering of createPageNumber: with 3 tiles per page, index 7 is page 7 / 3 = 2
    // and slot 7 % 3 = 1.
    const int index = item->getTag();
    Layer* page = getPage(index / m_tilesPerPage);
    return page ? dynamic_cast<Sprite*>(page->getChildByTag(kBackTagBase + index % m_tilesPerPage)) : nullptr;
}

// Switches at once, without a slide. Asking for the page already shown does nothing.
void ComponentUIStagesManager::moveToPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_pages.size())) {
        SmartLogger::log("ComponentUIStagesManager::moveToPage - page %d is not a page: the first page", page);
        page = 0;
    }
    if (page == m_currentPage || m_pages.empty()) return;
    // The page leaves without cleanup, because it is kept in m_pages and will be shown again.
    if (Layer* shown = getPage(m_currentPage)) m_pagesContainer->removeChild(shown, false);
    Layer* layer = m_pages[static_cast<size_t>(page)];
    m_pagesContainer->setPosition(Vec2::ZERO);
    layer->setPosition(Vec2::ZERO);
    m_pagesContainer->addChild(layer);
    m_currentPage = page;
}

void ComponentUIStagesManager::onRight(Ref*) {
    SmartLogger::log("ComponentUIStagesManager::onRight #1");
    turnPage(1);
}

void ComponentUIStagesManager::onLeft(Ref*) {
    SmartLogger::log("ComponentUIStagesManager::onLeft #1");
    turnPage(-1);
}

// Starts a slide to the neighbouring page and wraps at both ends: of 4 pages, right from page 3
// gives 0 and left from page 0 gives 3. Calls made during a slide are dropped, which covers an
// arrow and a swipe asking at the same time.
void ComponentUIStagesManager::turnPage(int direction) {
    if (!m_isPagingEnabled || m_isBusy || m_pages.empty()) return;
    getSharedSoundHelper()->playStageEffect(kSlideSound, kLoungeStage);
    m_isBusy = true;
    const bool right = direction > 0;
    SmartLogger::log(right ? "ComponentUIStagesManager::onRight #2" : "ComponentUIStagesManager::onLeft #2");
    AnalyticX::reportQXEvent("page swiped on vip lobby",
                             analyticsText({{"direction", right ? "right" : "left"}}, nullptr, 0));
    const int last = static_cast<int>(m_pages.size()) - 1;
    // m_currentPage changes when the slide starts, not when it ends, so the old number has to be
    // carried to endSlide for that page to be removed.
    const int oldPage = m_currentPage;
    if (right) {
        m_currentPage = m_currentPage + 1 > last ? 0 : m_currentPage + 1;
    } else {
        m_currentPage = m_currentPage <= 0 ? last : m_currentPage - 1;
    }
    Layer* incoming = m_pages[static_cast<size_t>(m_currentPage)];
    const float width = m_winSize.width;
    // The new page waits one window width to the side while the container moves the opposite way:
    // at 1000 wide, a right turn places it at 1000 and moves the container by -1000. With a single
    // page, incoming is the page already shown, so it must not be added again.
    if (incoming->getParent() != m_pagesContainer) {
        incoming->setPosition(Vec2(right ? width : -width, 0.f));
        m_pagesContainer->addChild(incoming);
    }
    m_pagesContainer->runAction(
        Sequence::create(MoveBy::create(kSlideDuration, Vec2(right ? -width : width, 0.f)),
                         CallFunc::create([this, oldPage, direction] { endSlide(oldPage, direction); }), nullptr));
}

void ComponentUIStagesManager::endSlide(int oldPage, int direction) {
    if (direction > 0) {
        if (m_leftArrow) m_leftArrow->setVisible(true);
        m_leftSwipeAllowed = true;
    } else {
        if (m_rightArrow) m_rightArrow->setVisible(true);
        m_rightSwipeAllowed = true;
    }
    m_isBusy = false;
    m_isPagingEnabled = true;
    Layer* current = getPage(m_currentPage);
    // Page and container are reset together, so nothing jumps: a page at 1000 in a container at
    // -1000 shows in the same place as both at 0. The next slide relies on the container starting
    // from 0.
    if (current) current->setPosition(Vec2::ZERO);
    m_pagesContainer->setPosition(Vec2::ZERO);
    Layer* old = getPage(oldPage);
    // With a single page, old and current are the same layer, which has to stay.
    if (old && old != current && old->getParent() == m_pagesContainer) m_pagesContainer->removeChild(old, false);
}

// Each pulse shrinks an arrow to 0.8 and back in one second, three times over. Runs when the
// lounge is built and again after a swipe.
void ComponentUIStagesManager::flashArrowButtons() {
    for (MenuItem* arrow : {m_leftArrow, m_rightArrow}) {
        if (!arrow) continue;
        arrow->runAction(
            Repeat::create(Sequence::create(ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.f), nullptr), 3));
    }
}

void ComponentUIStagesManager::flashThemeBacks(float) {
    playFlashAnimationOnPage(m_currentPage);
}

void ComponentUIStagesManager::playFlashAnimationOnPage(int page) {
    Layer* layer = getPage(page);
    if (!layer) return;
    // The waits run on the page, so they stop with it; the tile is looked up when its turn comes.
    for (int slot = 0; slot < m_tilesPerPage; ++slot) {
        if (!layer->getChildByTag(kBackTagBase + slot)) continue;
        // The flash runs from right to left: with 3 tiles, slot 2 starts at once, slot 1 after 0.1
        // s and slot 0 after 0.2 s.
        const float wait = static_cast<float>(m_tilesPerPage - 1 - slot) * 0.1f;
        layer->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, layer, slot] {
                                              runAnimationFlashOnSprite(
                                                  dynamic_cast<Sprite*>(layer->getChildByTag(kBackTagBase + slot)));
                                          }),
                                          nullptr));
    }
}

// Lays a temporary sprite over the tile and plays the frames on it. Frame 0 is the sprite's own
// first picture, so the animation is built from frame 1 on.
void ComponentUIStagesManager::runAnimationFlashOnSprite(Sprite* back) {
    if (!back) return;
    Sprite* flash = Sprite::create(flashPicture(0));
    if (!flash) return;
    const Size size = back->getContentSize();
    flash->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    back->addChild(flash);
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i < kFlashFrames; ++i) {
        const std::string name = flashFrame(i);
        Sprite* sprite = Sprite::create(flashPicture(i));
        SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        // A frame whose picture cannot be loaded is skipped, and the animation plays with the
        // rest.
        if (!frame) continue;
        cache->addSpriteFrame(frame, name);
        frames->addObject(frame);
    }
    back->stopAllActions();
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 0.3f);
    if (!animation) {
        // Without an animation the sprite would have no action to remove it and would stay on the
        // tile.
        flash->removeFromParentAndCleanup(true);
        return;
    }
    // The sprite removes itself at the end; otherwise one more would pile up on the tile with
    // every flash.
    flash->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(true), nullptr));
}

void ComponentUIStagesManager::onComingSoonPressed(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    SmartLogger::log("coming soon pressed : %ld", static_cast<long>(node ? node->getTag() : -1));
}

void ComponentUIStagesManager::onMenuItemPressed(Ref* item) {
    // Taps are ignored while a page slides, while a machine is opening or while the favorites
    // popup is up.
    if (m_isBusy || m_isFavoritesOpen) return;
    auto* menuItem = dynamic_cast<MenuItem*>(item);
    if (!menuItem) return;
    m_isBusy = true;
    openStage(menuItem);
}

void ComponentUIStagesManager::openStage(MenuItem* item) {
    const std::string tag = AppSettings::getStageTag(item->getTag(), m_lobby);
    SmartLogger::log("menu item pressed for: %s", tag.c_str());
    getSharedSoundHelper()->playButtonClickSound();
    // On this path m_isBusy stays set, so no further tap or page turn gets through once the
    // machine starts to open.
    if (Tools::canEnterTheme(tag)) {
        PromotionsManager::getPromotionsManager()->disableDisplay();
        AnalyticX::reportQXEvent(
            "STAGE_ENTER", analyticsText({{"themeTag", tag}, {"lobbyTab", "VIP_Lounge"}}, "stagePositionOnPage", -1));
        if (m_target && m_onMachineOpens) {
            String* object = String::create(tag);
            object->retain();  // the callee's
            (m_target->*m_onMachineOpens)(object);
        }
        return;
    }
    // The lounge stays on screen during a download, so the flag set by onMenuItemPressed is
    // cleared to let the player go on browsing.
    m_isBusy = false;
    Tools::openStage(tag, dynamic_cast<Node*>(m_target));
    // The string passed here is not retained for the callee, unlike the one for an opening
    // machine; a receiver that keeps it needs its own reference.
    if (m_target && m_onDownloadBegan) {
        (m_target->*m_onDownloadBegan)(String::create(tag));
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("started_download_machine");
    }
}

// The event names the held item, which is looked up by pointer among this lounge's machine tiles.
// Items from elsewhere match nothing, and a locked machine is found but opens no popup.
void ComponentUIStagesManager::onHold(Ref* item) {
    for (const auto& tile : m_tileItems) {
        if (tile.second != item) continue;
        if (AppSettings::getIsStageUnlocked(tile.first)) displayFavoritesScreen(tile.first);
        return;
    }
}

void ComponentUIStagesManager::displayFavoritesScreen(const std::string& tag) {
    if (m_isFavoritesOpen || !getParent()) return;
    // Built the frame after its pictures are decoded; a second hold meanwhile finds it up by then.
    openScreenWhenDecoded(this, FavoritesLayer::pictures(tag), [this, tag] {
        // Checked again because the popup may have opened, or this layer may have left its parent,
        // while the pictures were being decoded.
        if (m_isFavoritesOpen || !getParent()) return;
        FavoritesLayer* popup = FavoritesLayer::createWithResponder(
            this, callfunc_selector(ComponentUIStagesManager::onFavoritesClosed), tag);
        if (!popup) return;
        m_isFavoritesOpen = true;
        m_favorites = popup;
        // The popup is added to the parent, beside this layer rather than inside it, so
        // onFavoritesClosed has to remove it explicitly.
        getParent()->addChild(popup, kFavoritesZOrder);
    });
}

void ComponentUIStagesManager::onFavoritesClosed() {
    m_isFavoritesOpen = false;
    if (m_favorites) m_favorites->removeFromParentAndCleanup(true);
    m_favorites = nullptr;
}

MenuItem* ComponentUIStagesManager::getMenuItemByThemeTag(const std::string& tag) const {
    auto found = m_tileItems.find(tag);
    return found == m_tileItems.end() ? nullptr : found->second;
}

// Call it after the stage has been marked unlocked: the download icon that may replace the mask is
// only added for an unlocked stage.
void ComponentUIStagesManager::removeStageLockedMaskForTheme(const std::string& tag) {
    auto found = m_lockedTiles.find(tag);
    if (found == m_lockedTiles.end()) return;
    Node* mask = Tools::getChildByTagRecursive(kLockMaskTag, found->second);
    if (!mask) return;
    // Copied out first, since the erase below makes the iterator invalid and the tile is still
    // needed for the icon.
    Sprite* back = found->second;
    mask->removeFromParentAndCleanup(true);
    m_lockedTiles.erase(found);
    if (MenuItem* item = getMenuItemByThemeTag(tag)) addDetailsToThemeButton(item, back, tag);
}

void ComponentUIStagesManager::registerSwipeGestures() {
    m_leftSwipeAllowed = true;
    m_rightSwipeAllowed = true;
    // Keeps the layer to a single registration, however often this is called; the destructor and
    // unregisterSwipeGestures rely on the same flag.
    if (m_isRegistered) return;
    registerWithTouchDispatcher();
    m_isRegistered = true;
}

void ComponentUIStagesManager::unregisterSwipeGestures() {
    if (!m_isRegistered) return;
    SmartLogger::log("ComponentUIStagesManager::unregisterSwipeGestures");
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    m_isRegistered = false;
}

void ComponentUIStagesManager::registerWithTouchDispatcher() {
    SmartLogger::log("ComponentUIStagesManager::registerWithTouchDispatcher");
    // The last argument leaves touches unswallowed, so a touch claimed here for swiping can still
    // reach the tiles' menu.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// Gives 0 when the target is not a node or has no such bar, so the swipe area then extends to that
// edge of the screen.
float ComponentUIStagesManager::barHeight(int tag) const {
    auto* lounge = dynamic_cast<Node*>(m_target);
    Node* bar = lounge ? lounge->getChildByTag(tag) : nullptr;
    return bar ? bar->getBoundingBox().size.height : 0.f;
}

bool ComponentUIStagesManager::ccTouchBegan(Touch* touch, Event*) {
    if (!m_target) return false;
    SmartLogger::log("ComponentUIStagesManager::ccTouchBegan");
    m_touchStart = touch->getLocation();
    m_touchCurrent = m_touchStart;
    m_swiped = false;
    const Size win = Director::getInstance()->getWinSize();
    // Leaves out a strip of one fifteenth of the width at the right, in whole units: for 1000 it
    // is 66, so touches from x = 934 on are not claimed.
    const float rightEdge = win.width - static_cast<float>(static_cast<int>(win.width / 15.f));
    const bool claimed = m_touchStart.y > barHeight(VipLounge::kBottomBarTag) &&
                         m_touchStart.y < win.height - barHeight(VipLounge::kTopBarTag) && m_touchStart.x < rightEdge;
    SmartLogger::log("ccTouchBegan - return %d", claimed ? 1 : 0);
    // Moves and the end of the touch arrive only if this is true, so touches that start on the
    // bars or in the right strip neither swipe nor press an arrow here.
    return claimed;
}

void ComponentUIStagesManager::ccTouchMoved(Touch* touch, Event*) {
    m_touchCurrent = touch->getLocation();
    // One touch turns at most one page. The distance counts in any direction, while the horizontal
    // difference alone decides which way to turn.
    if (m_swiped || m_touchStart.distance(m_touchCurrent) <= kSwipeDistance) return;
    bool called = false;
    if (g_nNumOfOpenPopups == 0) {
        // A finger moving left brings in the next page, as the right arrow does. With a popup open
        // nothing turns and m_swiped stays false.
        if (m_touchStart.x > m_touchCurrent.x && m_rightSwipeAllowed) {
            onRight();
            called = true;
        } else if (m_touchStart.x < m_touchCurrent.x && m_leftSwipeAllowed) {
            onLeft();
            called = true;
        }
    }
    if (called) {
        m_swiped = true;
        flashArrowButtons();
    }
}

void ComponentUIStagesManager::ccTouchEnded(Touch* touch, Event*) {
    SmartLogger::log("ComponentUIStagesManager::ccTouchEnded");
    // A touch that has already swiped must not also count as a tap if it ends on an arrow.
    if (m_swiped) return;
    const Vec2 point = touch->getLocation();
    auto inside = [&point](MenuItem* arrow) {
        return arrow && arrow->getParent() &&
               arrow->getBoundingBox().containsPoint(arrow->getParent()->convertToNodeSpace(point));
    };
    if (inside(m_leftArrow)) {
        onLeft();
    } else if (inside(m_rightArrow)) {
        onRight();
    }
}

void ComponentUIStagesManager::destroy() {
    // A current page below 0, meaning none was shown, is stored as the first page.
    if (m_lobby == UI_STAGE_MANAGER_VIP_LOBBY) AppSettings::setLastVIPPageVisited(std::max(m_currentPage, 0));
    for (Layer* page : m_pages) page->release();
    // Clearing matters as much as releasing: the destructor goes through the same list and would
    // release the pages again. The tile maps hold plain pointers into those pages, so they are
    // emptied too.
    m_pages.clear();
    m_tileItems.clear();
    m_lockedTiles.clear();
    unregisterSwipeGestures();
    NotificationCenter::getInstance()->removeObserver(this, MenuItemImageWithHold::kHoldActivatedEvent);
    // Has to be last, because leaving the parent may drop the final reference and delete this
    // object.
    removeFromParentAndCleanup(true);
}

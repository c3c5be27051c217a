/*
 * Lets a spin on a lounge machine drop the next missing collection item onto the reels, then flies
 * it to a side button and announces it in a popup. The work is split between two stage events: the
 * result event draws the item and pins it to a symbol, and the stop event stores it, holds the
 * spin and starts the flight. The hold then passes along a chain of callbacks, from flight to
 * popup to hall, and each way out of that chain has to release it. Because those callbacks run
 * seconds later, they ask usedStage() again instead of trusting the stage they started on.
 * Registration sets up the state for one visit to a machine and unregistration clears it.
 */
#include "vip/VipCollectionManager.h"

#include <climits>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "stage/VipCollectionRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipHooks.h"

using namespace qx;

namespace {

constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kSetBtnStates = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kSetBtnEnabled = "BASESTAGE_SETBTNENABLED";
constexpr int kTouchPriority = -259;
// One apart from the other priority, so the first-visit popup doesn't share a touch priority with
// the side button's menu, which is already on the stage when it opens.
constexpr int kFirstExperienceTouchPriority = -260;

// Names are resolved against the collection's own stage tag, whichever machine is open.
std::string image(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, VipCollectionManager::kStageTag);
}

std::string font(const std::string& name) {
    return Tools::fontNameByStageWithStageWithNoCache(name, VipCollectionManager::kStageTag);
}

void playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, VipCollectionManager::kStageTag);
}

// Turns fractions of a node's unscaled size into a point in that node's own coordinates: (0.48,
// 0.34) on a 400 x 200 picture is (192, 68).
Vec2 at(Node* node, float fx, float fy) {
    const Size size = node->getContentSize();
    return Vec2(size.width * fx, size.height * fy);
}

// The text is the count at the moment of creation; a label that stays on screen needs
// refreshVipCollectionSideSliderItemsNumberLabel to follow later changes. Returns nullptr when the
// label can't be made, which callers treat as "no count shown".
LabelBMFont* countLabel(const std::string& fontName, float scale) {
    LabelBMFont* label = LabelBMFont::create(VipCollectionManager::getVipCollectionItemsTotals(), font(fontName));
    if (!label) return nullptr;
    label->setScale(scale);
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    return label;
}

// The popups' art and buttons.
constexpr const char* kFirstItemArt = "vip_collection_collected_first_item_screen";
constexpr const char* kItemArt = "vip_collection_collected_screen";
constexpr const char* kLastItemArt = "vip_collection_celebration_screen";
constexpr const char* kViewButtonArt = "vip_collection_view_my_collection_button";
constexpr const char* kCloseButtonArt = "vip_collection_snapshot_x_button";
constexpr const char* kCelebrateButtonArt = "vip_collection_celebrate_button";

// A button's two pictures, at rest and pressed.
std::vector<std::string> buttonPictures(const std::string& art) {
    // The order is relied on by addButton, which takes the first as the resting picture and the
    // second as the pressed one.
    return {image(art + "_static"), image(art + "_pressed")};
}

// Which popup announces an item: the last item's when the collection is complete, else the item's with the
// count held (the first item's art for the first, a close button from the second on).
struct ItemPopup {
    bool last = false;
    int held = 0;
};

// Shared by the list of pictures to decode and by the code that builds the popup, so both choose
// by the same rule. It must run after the item has been stored, because the count has to include
// it.
ItemPopup itemPopupNow() {
    VipHooks& hooks = VipHooks::get();
    ItemPopup popup;
    popup.last = hooks.isVipCollectionCompleted();
    popup.held = hooks.collectedVipItemCount();
    return popup;
}

// The item's picture and the held/total count, one above the other at x (fractions of the popup art's size).
void addItemAndCount(Node* art, const std::string& tag, float itemScale, float x, float itemY, float countScale,
                     float countY) {
    // A missing picture or font drops just that element; the popup still opens with its buttons,
    // which are what gives the spin back.
    if (Sprite* picture = Sprite::create(image(tag))) {
        picture->setScale(itemScale);
        picture->setPosition(at(art, x, itemY));
        art->addChild(picture);
    }
    if (LabelBMFont* label = countLabel("vip_collection_miso_title_font", countScale)) {
        label->setPosition(at(art, x, countY));
        art->addChild(label);
    }
}

}  // namespace

VipCollectionManager* VipCollectionManager::sharedManager() {
    // The lambda runs once per process. If init fails the pointer stays null from then on, so
    // callers have to check it.
    static VipCollectionManager* instance = [] {
        auto* manager = new (std::nothrow) VipCollectionManager();
        if (manager && !manager->init()) {
            delete manager;
            manager = nullptr;
        }
        return manager;
    }();
    return instance;
}

bool VipCollectionManager::doesStageManagerHandleTheme(std::string tag) {
    // Completion is tested here when a machine asks for its managers. If the last item is won
    // during a visit the manager stays attached, and the draws stop because no uncollected item is
    // left.
    return AppSettings::isVipLoungeTheme(tag) && !VipHooks::get().isVipCollectionCompleted() &&
           tag != "tiger_blizzard_2" && tag != "romance_of_three_kingdoms";
}

bool VipCollectionManager::isVipSuitsWin() {
    VIPSuitsStageManager* suits = VIPSuitsStageManager::sharedManager();
    // The suits manager is shared between machines, so its answer counts only while it is
    // registered and its registered theme is the open one.
    return suits && suits->isRegistered() && suits->getRegisteredTheme() == g_sCurrentTheme && suits->didWinAllSuits();
}

VipCollectionManager::~VipCollectionManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_pRatesService) m_pRatesService->release();
}

bool VipCollectionManager::init() {
    if (!Node::init()) return false;
    // resetManager releases whatever this pointer holds, so it must be null before the first call.
    m_pRatesService = nullptr;
    resetManager();
    return true;
}

void VipCollectionManager::resetManager() {
    if (m_pRatesService) m_pRatesService->release();
    // A fresh rates service is made for each visit and asked for current rates straight away. The
    // reference taken here is given back on the next reset, on unregistration or in the
    // destructor.
    m_pRatesService = VipCollectionRatesService::create();
    if (m_pRatesService) {
        m_pRatesService->retain();
        m_pRatesService->init();
        m_pRatesService->pollServer();
    }
    m_pItemSprite = nullptr;
    m_pReelBackdrop = nullptr;
    m_bItemPending = false;
    m_sPendingTag.clear();
    m_bWonThisSpin = false;
    // Gates the side button, the popups and the hall; the draw on the reels does not look at it.
    m_bActive = AppSettings::isVipLoungeTheme(g_sCurrentTheme);
}

// Gives the attached stage only while it is still the open one, and nullptr otherwise. Delayed
// actions and picture callbacks go through it, since the player may have left the machine by the
// time they run. The stored pointer is compared and not dereferenced, so a stage that is gone does
// no harm here.
BaseStage* VipCollectionManager::usedStage() const {
    if (!isRegistered()) return nullptr;
    return BaseStage::Instance() == m_pStage ? m_pStage : nullptr;
}

void VipCollectionManager::registerStageManager() {
    // Attached again without leaving the last machine: that attachment ends first.
    if (isRegistered()) unregisterStageManager();
    StageManager::registerStageManager();
    registerOnBaseStage();
}

// The order matters: resetManager sets m_bActive, which onVipCollectionRegistered reads; m_pStage
// is needed by spinEventsOf and by the side button; and both event names must be stored before
// observe(true) subscribes to them.
void VipCollectionManager::registerOnBaseStage() {
    resetManager();
    dropSpinHold();
    m_pStage = BaseStage::Instance();
    m_pSideButton = nullptr;
    m_pCountLabel = nullptr;
    m_pSideMenu = nullptr;
    attachToStage(m_pStage, 0);
    // The names of the two spin events are asked for per stage and kept, so the observers can
    // later be removed under the very names they were added with.
    const SpinEvents events = spinEventsOf(m_pStage, kStopSpinStart, kStopSpinStart);
    m_sSpinEndEvent = events.result;
    m_sStopSpinStartEvent = events.stop;
    observe(true);
    onVipCollectionRegistered();
    holdNextItemPictures();
}

// Has the next item's picture and its backdrop decoded before they are drawn, so placing them
// during a spin needn't wait for it. It has to run again whenever an item is stored, since the
// next one is then different. With nothing left to collect it only lets go of the old pictures.
void VipCollectionManager::holdNextItemPictures() {
    m_nextItemPictures.letGo();
    const std::optional<std::string> tag = VipHooks::get().nextUncollectedVipItem();
    if (tag) m_nextItemPictures.decode({image(*tag), image("vip_collection_reels_black")});
}

// The list of names in the removal branch has to match the subscriptions below; an event added to
// one must be added to the other.
void VipCollectionManager::observe(bool on) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (!on) {
        // Unregistering twice, or without ever having registered, stops here.
        if (!m_bObserving) return;
        for (const std::string& name :
             {m_sSpinEndEvent, m_sStopSpinStartEvent, std::string(kExited), std::string(kRefreshCountEvent),
              std::string(kSetBtnStates), std::string(kSetBtnEnabled), std::string(kEnteredHallEvent),
              std::string(kHallExitedEvent)}) {
            centre->removeObserver(this, name);
        }
        m_bObserving = false;
        return;
    }
    centre->addObserver(this, notification_selector(VipCollectionManager::onResultSymbolProcessed), m_sSpinEndEvent);
    centre->addObserver(this, notification_selector(VipCollectionManager::onProcessStopSpin), m_sStopSpinStartEvent);
    centre->addObserver(this, notification_selector(VipCollectionManager::unregisterStageManager), kExited);
    centre->addObserver(this,
                        notification_selector(VipCollectionManager::refreshVipCollectionSideSliderItemsNumberLabel),
                        kRefreshCountEvent);
    centre->addObserver(this, notification_selector(VipCollectionManager::onBtnStateChanged), kSetBtnStates);
    centre->addObserver(this, notification_selector(VipCollectionManager::onBtnStateChanged), kSetBtnEnabled);
    centre->addObserver(this, notification_selector(VipCollectionManager::onEnteredVipCollectionHall),
                        kEnteredHallEvent);
    centre->addObserver(this, notification_selector(VipCollectionManager::onExitedVipCollectionHallBackToMachine),
                        kHallExitedEvent);
    m_bObserving = true;
}

// Serves both as a direct call without an object and as the handler of the exit event, where the
// first test ignores the exit of a different stage. An item drawn but not yet stored is forgotten
// here: leaving between the result and the stop event means it isn't collected and can be drawn
// again later.
void VipCollectionManager::unregisterStageManager(Ref* object) {
    if (isAnotherStagesExit(object)) return;
    observe(false);
    // The stage is being left: its nodes (the side menu, a popup, an item in flight) go with it.
    dropSpinHold();
    // Clearing the stage makes usedStage() return nullptr, so flights and popups still under way
    // end quietly at their next step.
    m_pStage = nullptr;
    m_pSideButton = nullptr;
    m_pCountLabel = nullptr;
    m_pSideMenu = nullptr;
    m_pItemSprite = nullptr;
    m_pReelBackdrop = nullptr;
    m_bItemPending = false;
    m_sPendingTag.clear();
    m_nextItemPictures.letGo();
    if (m_pRatesService) {
        m_pRatesService->release();
        m_pRatesService = nullptr;
    }
    StageManager::unregisterStageManager(object);
}

void VipCollectionManager::onVipCollectionRegistered() {
    if (!m_bActive) return;
    addSideButton();
    showFirstExperiencePopup();
}

std::string VipCollectionManager::getVipCollectionItemsTotals() {
    // 32 characters are enough for two ints of any value: at most 11 + 1 + 11 characters and the
    // terminator, 24 in all.
    char text[32];
    VipHooks& hooks = VipHooks::get();
    const int collected = hooks.collectedVipItemCount();
    const int total = hooks.totalVipItemCount();
    std::snprintf(text, sizeof text, "%d/%d", collected, total);
    return text;
}

void VipCollectionManager::pollOddsFromServer() {
    // Between visits there is no service, so the call does nothing; the next registration polls by
    // itself.
    if (m_pRatesService) m_pRatesService->pollServer();
}

// ---- the side button and the first visit ------------------------------------------------------------------

void VipCollectionManager::addSideButton() {
    BaseStage* stage = usedStage();
    if (!stage) return;
    auto* button =
        MenuItemImage::create(image("vip_side_slider_button_static"), image("vip_side_slider_button_pressed"), this,
                              menu_selector(VipCollectionManager::onVipCollectionSideSliderClick));
    if (!button) {
        SmartLogger::log("VipCollectionManager::addSideButton - no side button art");
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    button->setTag(kSideButtonTag);
    // Anchored at the middle of its left edge and shifted left by a fifth of its width, the button
    // sits partly outside the window. A width of 200 puts the edge at -40 and leaves 160 visible.
    button->setAnchorPoint(Vec2(0.f, 0.5f));
    button->setPosition(Vec2(-0.2f * button->getContentSize().width, window.height * 0.5f));
    if (LabelBMFont* label = countLabel("LobbyFont", 0.64f)) {
        label->setPosition(at(button, 0.48f, 0.34f));
        button->addChild(label);
        m_pCountLabel = label;
    }
    Menu* menu = Menu::createWithItem(button);
    if (!menu) return;
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kTouchPriority);
    stage->addChild(menu, kSideMenuZOrder);
    // Stored at the end, once the menu is on the stage; until then onBtnStateChanged finds no
    // button and returns.
    m_pSideMenu = menu;
    m_pSideButton = button;
}

void VipCollectionManager::showFirstExperiencePopup() {
    BaseStage* stage = usedStage();
    // Shown on the first machine entered with the collection active, as long as the stored flag is
    // unset.
    if (!stage || AppSettings::getDidEnterAnyMachineAfterVIPCollectionVersion()) return;
    Sprite* art = addPopup(kFirstExperiencePopupTag, "vip_collection_available_screen", kFirstExperienceTouchPriority);
    if (!art) return;
    // The state must be read before the buttons are switched off, because closing the popup
    // restores exactly this value.
    m_bSavedButtonState = stage->getBtnState();
    stage->setBtnStates(false);
    Menu* menu = nullptr;
    const Vec2 play = at(art, 0.475f, 0.22f);
    addButton(art, menu, kFirstExperiencePlayButtonTag, "btn_vip_play", play.x, play.y,
              menu_selector(VipCollectionManager::removeFirstExperienceVipCollectionInMachinePopup),
              kFirstExperienceTouchPriority);
    // Set only after the popup is on the stage, so if its art is missing the popup gets another
    // chance on a later visit.
    AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(true);
}

void VipCollectionManager::removeFirstExperienceVipCollectionInMachinePopup(Ref*) {
    BaseStage* stage = usedStage();
    // The popup's presence is checked so that a repeated call can't put back an outdated button
    // state.
    if (!stage || !stage->getChildByTag(kFirstExperiencePopupTag)) return;
    stage->setBtnStates(m_bSavedButtonState);
    removePopup(kFirstExperiencePopupTag);
}

void VipCollectionManager::onVipCollectionSideSliderClick(Ref*) {
    openVipCollectionHall(false);
}

void VipCollectionManager::refreshVipCollectionSideSliderItemsNumberLabel(Ref*) {
    if (m_pCountLabel) m_pCountLabel->setString(getVipCollectionItemsTotals());
}

// Handles both button events. The side button is enabled only if the message carries a Bool true
// under "state" and the stage reports isContinueProcess(); a message without that dictionary or
// value disables it.
void VipCollectionManager::onBtnStateChanged(Ref* object) {
    if (!m_pSideButton) return;
    BaseStage* stage = usedStage();
    auto* info = dynamic_cast<Dictionary*>(object);
    auto* state = info ? dynamic_cast<Bool*>(info->objectForKey("state")) : nullptr;
    m_pSideButton->setEnabled(state && state->getValue() && stage && stage->isContinueProcess());
}

// ---- the draw and the item on the reels ----------------------------------------------------------------------

void VipCollectionManager::onResultSymbolProcessed(Ref*) {
    // Cleared before any of the early returns, so a win from the last spin never carries over into
    // this one.
    m_bWonThisSpin = false;
    if (!usedStage()) return;
    const std::optional<std::string> tag = VipHooks::get().nextUncollectedVipItem();
    if (!tag) return;
    if (!shouldAddVipCollectionOnReels(*tag)) return;
    m_bWonThisSpin = true;
    addNextVipCollectionItemOnReels(*tag);
}

bool VipCollectionManager::shouldAddVipCollectionOnReels(const std::string& tag) {
    // A spin that completed the suits gives no item, so the two features don't both hold the same
    // stop.
    if (isVipSuitsWin() || !m_pRatesService) return false;
    const int rate = m_pRatesService->getVipCollectionItemRateForApperanceOnReels(tag);
    // No rate for the item (the service's "never") or none that can be a modulus: never placed.
    if (rate <= 0 || rate == INT_MAX) return false;
    // A rate of 50 means one chance in 50 on each spin.
    return RandomSource::oneChanceIn(rate);
}

void VipCollectionManager::addNextVipCollectionItemOnReels(const std::string& tag) {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // Marked as pending before any picture is looked for: the win already stands, and
    // onProcessStopSpin stores the item even when nothing could be shown on the reels.
    m_bItemPending = true;
    m_sPendingTag = tag;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(tag), "itemTag");
    AnalyticX::reportQXEvent(kWonItemEvent, "parameters", parameters);

    std::vector<Sprite*> pictures;
    for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray()) {
        // Symbols without a picture are left out, because the item has to be a child of one to
        // travel with it.
        if (symbol && symbol->getM_sprite()) pictures.push_back(symbol->getM_sprite());
    }
    m_pItemSprite = Sprite::create(image(tag));
    if (!m_pItemSprite) {
        SmartLogger::log("VipCollectionManager - no art for %s, collected without its flight", tag.c_str());
        return;
    }
    // The item sprite then exists without a parent, and its flight starts from the middle of the
    // stage.
    if (pictures.empty()) return;
    Sprite* picture = pictures[RandomSource::nextModulo(static_cast<uint32_t>(pictures.size()))];
    const Vec2 centre = at(picture, 0.5f, 0.5f);
    const float itemWidth = m_pItemSprite->getContentSize().width;
    // Scales the item to half the symbol's width: for a symbol 160 wide and an item 200 wide the
    // scale is 160 x 0.5 / 200 = 0.4. The test keeps a picture of zero width from causing a
    // division by zero.
    if (itemWidth > 0.f) m_pItemSprite->setScale(picture->getContentSize().width * 0.5f / itemWidth);
    m_pItemSprite->setPosition(centre);
    // Order 1 keeps the item in front of the backdrop, which is added after it without an order of
    // its own.
    picture->addChild(m_pItemSprite.get(), 1);
    m_pReelBackdrop = Sprite::create(image("vip_collection_reels_black"));
    if (m_pReelBackdrop) {
        m_pReelBackdrop->setPosition(centre);
        picture->addChild(m_pReelBackdrop.get());
    }
}

// The point where a drawn item becomes the player's. Most spins have nothing pending and end at
// the first line.
void VipCollectionManager::onProcessStopSpin(Ref*) {
    if (!m_bItemPending) return;
    BaseStage* stage = usedStage();
    // Copied because the member is cleared below, while the flight and the popup still need the
    // tag seconds later.
    const std::string tag = m_sPendingTag;
    // Stored before the stage is tested and before any animation, so leaving during the flight
    // doesn't lose the item.
    const bool added = VipHooks::get().addVipItem(tag);
    // Cleared whatever the outcome, so a second stop event can't store or announce the same item
    // twice.
    m_bItemPending = false;
    m_sPendingTag.clear();
    if (!added) {
        // Held meanwhile, or the store cannot take it: nothing flies and nothing is announced.
        for (Sprite* onReels : {m_pItemSprite.get(), m_pReelBackdrop.get()}) {
            if (onReels) onReels->removeFromParentAndCleanup(true);
        }
        m_pItemSprite = nullptr;
        m_pReelBackdrop = nullptr;
        return;
    }
    holdNextItemPictures();
    if (!stage) return;
    // From here the spin waits. Each path below has to reach releaseSpinHold: through the close
    // button, through leaving the hall, or through a popup or hall that couldn't be made.
    takeSpinHold(stage);

    RefPtr<Sprite> item = m_pItemSprite;
    // Without a picture there is no flight; the popup opens right away and takes over the hold.
    if (!item) {
        openItemPopup(tag);
        return;
    }
    // Worked out before the sprite leaves its symbol, as the position is relative to that parent.
    // Converted to the stage's coordinates, it lets the item change parents without a visible
    // jump.
    const Vec2 world = item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition())
                                         : stage->convertToWorldSpace(at(stage, 0.5f, 0.5f));
    // Removal with cleanup also ends a node's actions, so the flight's actions are started only
    // after the move to the stage.
    item->removeFromParentAndCleanup(true);
    stage->addExternalNode(item.get(), kFlyingItemTag, stage->convertToNodeSpace(world), kPopupZOrder);
    playSound("vip_collection_item_found_on_reels.mp3");

    if (Sprite* backdrop = m_pReelBackdrop.get()) {
        backdrop->runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([] {
                                                 playSound("vip_collection_item_fly_from_reels_to_center.mp3");
                                             }),
                                             FadeOut::create(1.5f), RemoveSelf::create(), nullptr));
        // Runs alongside the fade, so the backdrop has shrunk to nothing at 2.5 s, just as the
        // other sequence removes it.
        backdrop->runAction(Sequence::create(DelayTime::create(1.f), ScaleBy::create(1.5f, 0.f), nullptr));
    }
    item->runAction(Sequence::create(DelayTime::create(1.f), ScaleTo::create(1.5f, 1.f), nullptr));
    // The item rests for 1 s, glides to the centre in 1.5 s and stays there for 2.2 s, so
    // flyToSideButton starts 4.7 s after the stop event. The popup is asked for 1 s after that.
    item->runAction(Sequence::create(
        DelayTime::create(1.f), EaseInOut::create(MoveTo::create(1.5f, at(stage, 0.5f, 0.5f)), 2.f),
        DelayTime::create(2.2f), TZFuncHelper::create([this, tag] { flyToSideButton(tag); }), nullptr));
}

void VipCollectionManager::flyToSideButton(const std::string& tag) {
    BaseStage* stage = usedStage();
    Sprite* item = m_pItemSprite.get();
    // Unregistering clears m_pItemSprite, so a late call after the machine was left ends here.
    if (!stage || !item) return;
    playSound("vip_collection_item_fly_from_center_to_side_slider.mp3");
    // Three actions of 1 s run together: the item shrinks to nothing, makes two full turns (-720
    // degrees) and moves to the side button at the left edge.
    item->runAction(ScaleBy::create(1.f, 0.f));
    item->runAction(RotateBy::create(1.f, -720.f));
    item->runAction(Sequence::create(EaseInOut::create(MoveTo::create(1.f, at(stage, 0.04f, 0.545f)), 2.f),
                                     TZFuncHelper::create([this, tag] {
                                         if (Sprite* flown = m_pItemSprite.get())
                                             flown->removeFromParentAndCleanup(true);
                                         m_pItemSprite = nullptr;
                                         m_pReelBackdrop = nullptr;
                                         // The new count appears only now, when the item has
                                         // arrived at the button, although it was stored at the
                                         // stop event.
                                         refreshVipCollectionSideSliderItemsNumberLabel();
                                         openItemPopup(tag);
                                     }),
                                     nullptr));
}

// ---- the popups -------------------------------------------------------------------------------------------

Sprite* VipCollectionManager::addPopup(int tag, const std::string& art, int touchPriority) {
    BaseStage* stage = usedStage();
    if (!stage) return nullptr;
    ModalLayer* layer = ModalLayer::create();
    Sprite* picture = Sprite::create(image(art));
    // Checked before anything is added: nullptr means the stage is unchanged, and a caller holding
    // the spin must then release it.
    if (!layer || !picture) {
        SmartLogger::log("VipCollectionManager - the popup %s cannot be made", art.c_str());
        return nullptr;
    }
    if (touchPriority != ModalLayer::kTouchPriority) layer->setPriority(touchPriority);
    const Size window = Director::getInstance()->getWinSize();
    picture->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
    layer->addChild(picture);
    // The tag goes on the layer, not on the returned picture, so removePopup takes away the
    // picture and its buttons together.
    stage->addChild(layer, kPopupZOrder, tag);
    return picture;
}

// The caller passes a null menu for the first button; the menu is made here and handed back
// through the reference, so later buttons join it. The menu lies at the parent's origin, which
// makes x and y plain coordinates of the popup's art.
MenuItem* VipCollectionManager::addButton(Node* parent, Menu*& menu, int tag, const std::string& art, float x, float y,
                                          SEL_MenuHandler handler, int touchPriority) {
    const std::vector<std::string> pictures = buttonPictures(art);
    auto* button = MenuItemImage::create(pictures[0], pictures[1], this, handler);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setPosition(Vec2(x, y));
    if (!menu) {
        menu = Menu::create();
        if (!menu) return nullptr;
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(touchPriority);
        parent->addChild(menu, 1);
    }
    menu->addChild(button);
    return button;
}

void VipCollectionManager::removePopup(int tag) {
    // Does nothing once the machine has been left, as the popup went with its stage.
    if (BaseStage* stage = usedStage()) stage->removeChildByTag(tag, true);
}

// Must name the pictures the popup will really use: a change to the art or buttons in the two
// popup methods belongs here too. With one item held that is the first item's art and the view
// button; with three, the general art plus the close button; for the last item, the celebration
// art and its button.
std::vector<std::string> VipCollectionManager::itemPopupPictures(const std::string& tag) {
    const ItemPopup popup = itemPopupNow();
    std::vector<std::string> names = {image(tag), image(popup.last        ? kLastItemArt
                                                        : popup.held == 1 ? kFirstItemArt
                                                                          : kItemArt)};
    std::vector<const char*> buttons;
    if (popup.last) {
        buttons = {kCelebrateButtonArt};
    } else {
        buttons = {kViewButtonArt};
        if (popup.held > 1) buttons.push_back(kCloseButtonArt);
    }
    for (const char* button : buttons) {
        for (std::string& picture : buttonPictures(button)) names.push_back(std::move(picture));
    }
    // The count's font draws from pictures of its own, which have to be ready along with the art.
    BMFontConfiguration::addPagePicturesOf(names, font("vip_collection_miso_title_font"));
    return names;
}

void VipCollectionManager::openItemPopup(const std::string& tag) {
    // The tag is captured by value because the popup is built later, after this call has returned.
    openScreenWhenDecoded(this, itemPopupPictures(tag), [this, tag] { onVipCollectionItemCollectedPopup(tag); });
}

void VipCollectionManager::onVipCollectionItemCollectedPopup(const std::string& tag) {
    // Repeated here for the case without a flight, where nothing else has updated the side
    // button's count.
    refreshVipCollectionSideSliderItemsNumberLabel();
    const ItemPopup popup = itemPopupNow();
    if (popup.last) {
        onVipCollectionLastItemCollectedPopup(tag);
        return;
    }
    const int held = popup.held;
    Sprite* art =
        m_bActive ? addPopup(kItemCollectedPopupTag, held == 1 ? kFirstItemArt : kItemArt, kTouchPriority) : nullptr;
    // Without its popup nothing could give the spin back.
    if (!art) {
        releaseSpinHold(usedStage());
        return;
    }
    addItemAndCount(art, tag, 0.96f, 0.48f, 0.575f, 0.55f, 0.47f);
    Menu* menu = nullptr;
    const Vec2 view = at(art, 0.48f, 0.34f);
    addButton(art, menu, kViewCollectionButtonTag, kViewButtonArt, view.x, view.y,
              menu_selector(VipCollectionManager::removeVipCollectionItemCollectedPopupAndOpenVipCollectionHall),
              kTouchPriority);
    // For the first item the view button is the only way on, so that spin resumes when the player
    // comes back from the hall.
    if (held > 1) {
        addButton(art, menu, kCloseButtonTag, kCloseButtonArt, art->getContentSize().width * 0.657f,
                  art->getBoundingBox().size.height * 0.865f,
                  menu_selector(VipCollectionManager::removeVipCollectionItemCollectedPopupAndContinueSpinning),
                  kTouchPriority);
    }
}

void VipCollectionManager::onVipCollectionLastItemCollectedPopup(const std::string& tag) {
    // This popup has a single button, and it leads into the hall; the hold is therefore released
    // on the way out of the hall, or right here when the popup can't be made.
    Sprite* art = m_bActive ? addPopup(kLastItemPopupTag, kLastItemArt, kTouchPriority) : nullptr;
    if (!art) {
        releaseSpinHold(usedStage());
        return;
    }
    addItemAndCount(art, tag, 1.f, 0.475f, 0.55f, 0.9f, 0.4f);
    Menu* menu = nullptr;
    const Vec2 celebrate = at(art, 0.475f, 0.28f);
    addButton(
        art, menu, kCelebrateButtonTag, kCelebrateButtonArt, celebrate.x, celebrate.y,
        menu_selector(
            VipCollectionManager::removeVipCollectionLastItemCollectedPopupAndOpenVipCollectionHallForCelebration),
        kTouchPriority);
}

void VipCollectionManager::removeVipCollectionItemCollectedPopup(bool continueSpin) {
    removePopup(kItemCollectedPopupTag);
    // With continueSpin false the hold stays in place and passes to the hall, whose exit releases
    // it.
    if (continueSpin) releaseSpinHold(usedStage());
}

void VipCollectionManager::removeVipCollectionLastItemCollectedPopup() {
    // Doesn't touch the hold, because its caller opens the hall next.
    removePopup(kLastItemPopupTag);
}

void VipCollectionManager::removeVipCollectionItemCollectedPopupAndOpenVipCollectionHall(Ref*) {
    removeVipCollectionItemCollectedPopup(false);
    openVipCollectionHall(false);
}

void VipCollectionManager::removeVipCollectionItemCollectedPopupAndContinueSpinning(Ref*) {
    removeVipCollectionItemCollectedPopup(true);
}

void VipCollectionManager::removeVipCollectionLastItemCollectedPopupAndOpenVipCollectionHallForCelebration(Ref*) {
    removeVipCollectionLastItemCollectedPopup();
    openVipCollectionHall(true);
}

// ---- the hall -----------------------------------------------------------------------------------------------

void VipCollectionManager::openVipCollectionHall(bool celebrate) {
    BaseStage* stage = usedStage();
    // Reached from the side button as well as from the popups, so a spin isn't necessarily being
    // held at this point.
    if (!m_bActive || !stage) return;
    SmartLogger::log("Opening Collection Hall");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopAllEffects();
    VipHooks& hooks = VipHooks::get();
    // Noted before the hall is built, so that the celebration is already due when the hall is
    // made.
    if (celebrate) hooks.dueCompletionCelebration();
    // Made the frame after its pictures are decoded, over the machine, while this manager is still on it.
    const std::vector<std::string> pictures = hooks.collectionHallPictures();
    openScreenWhenDecoded(this, pictures, [this] {
        // Asked for again because decoding takes time and the machine may have been left
        // meanwhile; the outer variable could then point to a stage that is gone.
        BaseStage* stage = usedStage();
        if (!stage) return;
        Node* hall = makeCollectionHall();
        if (!hall) {
            SmartLogger::log("VipCollectionManager::openVipCollectionHall - the hall cannot open, back to the machine");
            // Takes the same way out as a normal return, so the count is refreshed and a held spin
            // isn't left waiting for a hall that never opened.
            onExitedVipCollectionHallBackToMachine();
            return;
        }
        // Posted only once the hall exists; this manager listens to it as well and stops the
        // machine's music.
        NotificationCenter::getInstance()->postNotification(kEnteredHallEvent);
        stage->addChild(hall, kPopupZOrder);
    });
}

Node* VipCollectionManager::makeCollectionHall() {
    return VipHooks::get().makeCollectionHall(nullptr, nullptr);
}

void VipCollectionManager::onEnteredVipCollectionHall(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
}

// The last link of the chain: runs on the hall's exit event and when the hall couldn't be made,
// and gives back a spin held since the stop event.
void VipCollectionManager::onExitedVipCollectionHallBackToMachine(Ref*) {
    refreshVipCollectionSideSliderItemsNumberLabel();
    releaseSpinHold(usedStage());
}

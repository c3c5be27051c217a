// The VIP suits on the reels: the draw, the ride, the landing, the hold, the flight into the special spin
// button, the prize show and the prize handed over, the resumed stop and the suits' paytable page.

#include "vip/VIPSuitsStageManager.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/RotatingEventsService.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The notifications that drive the suits. registerStageManager subscribes to them and
// stopObserving walks the same names, so a name added to one has to be added to the other.
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kPrepareToExit = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";
constexpr const char* kSpinPressed = "BASESTAGE_SPIN_PRESSED";
constexpr const char* kSpinStart = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kSymbolAnimationEnded = "BASESTAGE_SYMBOL_ANIMATION_ENDED";
constexpr const char* kBonusRemoved = "BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE";
constexpr const char* kMysteryBoxRemoved = "BASESTAGE_ON_MYSTERY_BOX_LAYER_REMOVE";
constexpr const char* kCoinsWin = "BASESTAGE_ON_SIMULATE_FREE_COINS_WIN";
constexpr const char* kFreeSpinsWin = "BASESTAGE_ON_SIMULATE_FREE_SPINS_WIN";
constexpr const char* kInfoPressed = "BASESTAGE_ON_INFO_PRESSED";
constexpr const char* kPollOdds = "BASESTAGE_POLL_SERVER_ODDS_EVENT";
constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kSpinEnd = "BASESTAGE_PROCESS_SPIN_END_EVENT";
// Takes the place of kSpinEnd on a cascading machine; one visit listens to one of the two, chosen
// by the cascading flag.
constexpr const char* kCascadingSpinEnd = "CASCADING_PROCESS_SPIN_END_EVENT";
constexpr const char* kDispMatchingInfo = "BASESTAGE_DISP_MATCHING_INFO_EVENT";
constexpr const char* kBonusEnd = "BASESTAGE_BONUS_END";

// The locks' distance from the cube's centre, as a fraction of its size: closed and open.
constexpr float kLockClosed = 0.475f;
// On a cube 400 high the top lock sits 190 above the centre when closed and 210 when open, so
// opening moves it by 20.
constexpr float kLockOpen = 0.525f;

// Indexed by suit number, like kButtonOffsets below and the suitWon, suitSprites and suitShown
// arrays. Reordering one alone would send a suit to another suit's corner.
constexpr const char* kSuitPictures[] = {"VIPSuits_heart", "VIPSuits_spade", "VIPSuits_diamond", "VIPSuits_club"};
// Where each suit settles on the special spin button, as fractions of its size from its centre.
constexpr float kButtonOffsets[][2] = {{0.39f, 0.37f}, {0.38f, -0.30f}, {-0.35f, -0.31f}, {-0.37f, 0.37f}};

// Compared whole and case-sensitively with the theme's tag, so a new version of a machine under
// another tag needs its own entry.
constexpr const char* kHandledThemes[] = {"kitties",       "epic_zeus",       "ski_style",        "richaliens",
                                          "glamorous_70",  "royal_garden",    "tsars_wealth",     "peking_opera",
                                          "vegas_victory", "enchanted_india", "pyramid_princess", "tiger_blizzard_2"};

// The special spin button's name (its static and pressed pictures), the prize show's pictures and its font.
constexpr const char* kSpecialSpinButton = "VIPSuits_special_spin_button";
// Read by position: startWinExperience takes the first five by index and the last four as the
// locks, which must stay in the order top, right, left, bottom that moveLocks uses.
constexpr const char* kShowPictures[] = {"VIPSuits_cube_bg",    "VIPSuits_bg",        "VIPSuits_cube",
                                         "VIPSuits_cube_gemed", "VIPSuits_ring",      "VIPSuits_lock_top",
                                         "VIPSuits_lock_right", "VIPSuits_lock_left", "VIPSuits_lock_bottom"};
constexpr const char* kPrizeFont = "VIPSuits_prize_font";
// The suits' page of the paytable: its board, its close button's pictures and the name of its paytable button
// (its play button on the welcome page), whose pressed picture ends in "_active".
constexpr const char* kInfoBoard = "VIPSuits_info";
constexpr const char* kInfoClose[] = {"gift_button_X_static", "gift_button_X_pressed"};

// Gives the name without an ending: the page loads it as it is for the normal state and with
// "_active" for the pressed one, unlike button(), which adds "_static" and "_pressed".
std::string infoPlayButton(bool welcome) {
    return welcome ? "btn_play" : "btn_pay_table";
}

std::string picture(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, VIPSuitsStageManager::kStage);
}

std::string prizeFont() {
    return Tools::fontNameByStageWithStageWithNoCache(kPrizeFont, VIPSuitsStageManager::kStage);
}

// A node's position is in its parent's space, so the parent does the conversion. A node without a
// parent gives its bare position, and a null node gives the origin.
Vec2 worldPosition(Node* node) {
    Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : (node ? node->getPosition() : Vec2());
}

// Returns nullptr when the item cannot be made; animateSuits relies on that to choose the show
// that starts without a button.
MenuItem* button(const std::string& name, Ref* target, SEL_MenuHandler selector, int tag) {
    MenuItem* item = MenuItemImage::create(picture(name + "_static"), picture(name + "_pressed"), target, selector);
    if (!item) {
        SmartLogger::log("VIPSuitsStageManager - missing button %s", picture(name + "_static").c_str());
        return nullptr;
    }
    item->setTag(tag);
    return item;
}

}  // namespace

// Built on the first call and kept for the life of the program. If init fails, nullptr is stored
// too, so later calls do not try again.
VIPSuitsStageManager* VIPSuitsStageManager::sharedManager() {
    static VIPSuitsStageManager* instance = [] {
        auto* manager = new (std::nothrow) VIPSuitsStageManager();
        if (manager && !manager->init()) {
            delete manager;
            manager = nullptr;
        }
        return manager;
    }();
    return instance;
}

// Lets go of the references the manager holds itself: the suit markers through reset, the show
// layer through removeShow, then the info page and the service.
VIPSuitsStageManager::~VIPSuitsStageManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    reset();
    removeShow();
    if (infoPage) infoPage->release();
    if (service) service->release();
}

bool VIPSuitsStageManager::init() {
    if (!Node::init()) return false;
    armed = false;
    coinsWon = 0;
    freeSpinsWon = 0;
    reset();
    service = VIPSuitsStageManagerService::create();
    if (!service) return false;
    // The manager's own reference, given back in the destructor; without it the service would go
    // with the autorelease pool.
    service->retain();
    return true;
}

// The currency is looked up for the open theme and the name is compared for the given tag. A bet
// currency of 2 rules the suits out before the list is read.
bool VIPSuitsStageManager::doesStageManagerHandleTheme(std::string tag) {
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) return false;
    for (const char* handled : kHandledThemes) {
        if (tag == handled) return true;
    }
    return false;
}

// The stage the suits may touch: nullptr when not attached, and also when another stage has become
// the current one. The handlers ask again each time instead of using the stage field, which could
// outlive its machine.
BaseStage* VIPSuitsStageManager::usedStage() const {
    if (!attached) return nullptr;
    return BaseStage::Instance() == stage ? stage : nullptr;
}

void VIPSuitsStageManager::registerStageManager() {
    // A visit that was not closed is taken down first, otherwise its observers would be added a
    // second time and its sprites would stay behind.
    if (attached) unregisterStageManager();
    StageManager::registerStageManager();
    stage = BaseStage::Instance();
    attachToStage(stage, 0);
    attached = true;
    // Has to be known before the observers are added, since it picks the spin end notification,
    // and must not change until stopObserving has used it for the same choice.
    cascading = dynamic_cast<CascadingSymbolsStage*>(stage) != nullptr;
    toldPackageMissing = false;
    clearSuits();
    service->pollServer();
    if (isLoungePackageOnDevice()) preloadSuitPictures();

    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::unregisterStageManager), kExited);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::removeSceneCache), kPrepareToExit);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onSpinPressed), kSpinPressed);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onProcessSpinStart), kSpinStart);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onSymbolAnimationEnded),
                        kSymbolAnimationEnded);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBasestageBonusWinLayerRemove),
                        kBonusRemoved);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBasestageMysteryBoxLayerRemove),
                        kMysteryBoxRemoved);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBasestageSimulateFreeCoinsWin), kCoinsWin);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBasestageSimulateFreeSpinsWin),
                        kFreeSpinsWin);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::displayVipSuitsInfoScreen), kInfoPressed);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBaseStagePollServerOddsEvent), kPollOdds);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onProcessStopSpinStartEvent), kStopSpinStart);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onProcessSpinEnd),
                        cascading ? kCascadingSpinEnd : kSpinEnd);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onDispMatchingInfo), kDispMatchingInfo);
    centre->addObserver(this, notification_selector(VIPSuitsStageManager::onBasestageBonusEnd), kBonusEnd);
}

bool VIPSuitsStageManager::isLoungePackageOnDevice() {
    return AppSettings::getStageAssetsAvailable(kStage);
}

void VIPSuitsStageManager::preloadSuitPictures() {
    // A spin lays its suits on the reels in the frame it starts: their pictures are decoded on the workers
    // ahead, and kept while the machine is open.
    suitPictures.letGo();
    // Lets go of the earlier pictures first, so calling this again replaces the held set and does
    // not add to it.
    std::vector<std::string> suits;
    for (const char* suit : kSuitPictures) suits.push_back(picture(suit));
    suitPictures.decode(suits);
}

void VIPSuitsStageManager::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Removed name by name, so an observer registered on this object under another name stays in
    // place.
    for (const char* name : {kExited, kPrepareToExit, kSpinPressed, kSpinStart, kSymbolAnimationEnded, kBonusRemoved,
                             kMysteryBoxRemoved, kCoinsWin, kFreeSpinsWin, kInfoPressed, kPollOdds, kStopSpinStart,
                             cascading ? kCascadingSpinEnd : kSpinEnd, kDispMatchingInfo, kBonusEnd}) {
        centre->removeObserver(this, name);
    }
}

void VIPSuitsStageManager::unregisterStageManager(Ref* object) {
    // An exit notice can come from a stage other than the one attached; it must not tear down the
    // suits of the machine that is open now. A second call after the teardown ends here too.
    if (!attached || isAnotherStagesExit(object)) return;
    stopObserving();
    unschedule(schedule_selector(VIPSuitsStageManager::updateItemSprite));
    unschedule(schedule_selector(VIPSuitsStageManager::resumeAfterBonusWithoutWin));
    stopActionByTag(kPrizeWithoutButtonActionTag);
    // The machine and everything the suits put on it go: nothing of this visit is held over to the next.
    reset();
    removeSpecialSpinMenu();
    // A show cut short by the machine closing: its timeline goes with it.
    stopAllActions();
    // Has to come before attached and stage are cleared: removeShow turns the back key on again
    // through usedStage, which gives nullptr once they are gone.
    removeShow();
    armed = false;
    // Nothing is resumed on the closing stage. The hold is simply forgotten, so that the next
    // machine does not receive a continueStopSpin for a stop it never delayed.
    stopHeld = false;
    heldThisSpin = false;
    awaitingPayment = false;
    attached = false;
    stage = nullptr;
    suitPictures.letGo();
    StageManager::unregisterStageManager(object);
}

// ---- the suit flags and sprites -------------------------------------------------------------------------

bool VIPSuitsStageManager::didWinAnySuit() const {
    for (bool won : suitWon) {
        if (won) return true;
    }
    return false;
}

bool VIPSuitsStageManager::didWinAllSuits() const {
    for (bool won : suitWon) {
        if (!won) return false;
    }
    return true;
}

// The range check comes first, so a suit number outside the array answers false and reads nothing.
bool VIPSuitsStageManager::didWinSuit(int suit) const {
    return isSuit(suit) && suitWon[suit];
}

void VIPSuitsStageManager::setSuitWon(int suit, bool won) {
    if (isSuit(suit)) suitWon[suit] = won;
}

Node* VIPSuitsStageManager::getSuitMarker(int suit) const {
    return isSuit(suit) ? suitSprites[suit] : nullptr;
}

bool VIPSuitsStageManager::isSuitMarkerShown(int suit) const {
    return isSuit(suit) && suitSprites[suit] && suitShown[suit];
}

// Empty as soon as no suit is won, even if markers are still held. With suits 0 and 2 won and
// shown, it gives those two in suit order.
std::vector<Node*> VIPSuitsStageManager::shownSuitMarkers() const {
    std::vector<Node*> markers;
    if (!didWinAnySuit()) return markers;
    for (int suit = 0; suit < kSuitCount; ++suit) {
        if (isSuitMarkerShown(suit)) markers.push_back(suitSprites[suit]);
    }
    return markers;
}

// Takes a reference of its own to the marker, so the pointer stays valid even when the stage drops
// its children.
void VIPSuitsStageManager::setSuitMarker(int suit, Node* marker, bool shown) {
    if (!isSuit(suit)) return;
    // Retained before the old one is released: when the same marker is set again, its count must
    // not touch zero in between.
    if (marker) marker->retain();
    if (suitSprites[suit]) suitSprites[suit]->release();
    suitSprites[suit] = marker;
    // A missing marker is never recorded as shown, whatever the caller asks for.
    suitShown[suit] = marker && shown;
}

void VIPSuitsStageManager::setSuitMarkerShown(int suit, bool shown) {
    if (isSuit(suit)) suitShown[suit] = suitSprites[suit] && shown;
}

// Takes down the markers whether or not their suit is flagged as won, unlike
// removeSuitsExperience, which skips suits that are not won. It plays no effects, which suits init
// and the teardown.
void VIPSuitsStageManager::reset() {
    for (int suit = 0; suit < kSuitCount; ++suit) {
        if (suitSprites[suit]) suitSprites[suit]->removeFromParentAndCleanup(true);
        setSuitMarker(suit, nullptr, false);
        suitSymbols[suit] = nullptr;
    }
    clearSuits();
}

void VIPSuitsStageManager::clearSuits() {
    for (bool& won : suitWon) won = false;
}

void VIPSuitsStageManager::playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kStage);
}

// ---- one spin -------------------------------------------------------------------------------------------

void VIPSuitsStageManager::onProcessSpinStart(Ref*) {
    BaseStage* open = usedStage();
    // A free spin costs nothing: it is valid whatever the balance.
    if (!open || !(open->isFreeSpinMode() || open->isValidSpin())) return;
    // Must run before clearSuits: it only removes sprites whose suit is still flagged as won, so
    // with the flags cleared first the last spin's markers would stay on the reels.
    removeSuitsExperience();
    heldThisSpin = false;
    clearSuits();
    // Every picture of the suits, of their prize show and of the lounge's bonus game is the lounge
    // package's: without it on the device no suit is drawn, so no set opens a show or a game nobody can see.
    // The draws start with the first spin after the package is in.
    if (!isLoungePackageOnDevice()) {
        if (!toldPackageMissing) SmartLogger::log("VIPSuitsStageManager - no lounge package on the device: no suits");
        // Limits the log line to one per visit; registerStageManager sets the flag back.
        toldPackageMissing = true;
        return;
    }
    // Covers a package that arrived during the visit: registerStageManager had nothing to decode
    // then, so the first spin with the package does it.
    if (!suitPictures.isHolding()) preloadSuitPictures();
    for (int suit = 0; suit < kSuitCount; ++suit) {
        // Each suit is asked for on its own, so a spin can bring none, some or all four. The
        // result is settled here, before the reels stop, and the rest of the spin only shows it.
        suitWon[suit] = service->shouldWinSuit(static_cast<VIPSuitType>(suit));
    }
    if (didWinAllSuits()) preloadSetPictures();
}

void VIPSuitsStageManager::preloadSetPictures() {
    // The whole set flies into the special spin button once the reels stop, and its press opens the prize
    // show: their pictures and the prize's font are decoded on the workers while the reels run.
    std::vector<std::string> names = {picture(std::string(kSpecialSpinButton) + "_static"),
                                      picture(std::string(kSpecialSpinButton) + "_pressed")};
    for (const char* name : kShowPictures) names.push_back(picture(name));
    BMFontConfiguration::addPagePicturesOf(names, prizeFont());
    // Only the decoding is started here and nothing is kept by this class, unlike suitPictures,
    // which holds its textures for the visit.
    TextureCache::getInstance()->preloadImages(names);
}

SymbolSprite* VIPSuitsStageManager::popRandomSymbolFromAllReelSymbolsArray(std::vector<SymbolSprite*> symbols) {
    // An empty list is answered first, since the index below is drawn modulo the list's size and
    // must not be drawn modulo 0.
    if (symbols.empty()) return nullptr;
    const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(symbols.size()));
    SymbolSprite* symbol = symbols[index];
    symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(index));
    return symbol;
}

void VIPSuitsStageManager::onProcessSpinEnd(Ref*) {
    BaseStage* open = usedStage();
    // A spin without suits ends here, so neither sprites nor the per-frame tracking are set up for
    // it.
    if (!open || !didWinAnySuit()) return;
    const std::vector<SymbolSprite*> symbols = open->getAllNextResultSymbolsArray();
    for (int suit = 0; suit < kSuitCount; ++suit) {
        if (!suitWon[suit]) continue;
        suitSymbols[suit] = popRandomSymbolFromAllReelSymbolsArray(symbols);
        Sprite* sprite = Sprite::create(picture(kSuitPictures[suit]));
        if (!sprite) {
            SmartLogger::log("VIPSuitsStageManager - missing picture %s", picture(kSuitPictures[suit]).c_str());
            // The suit stays won without a marker. A full set therefore still leads to the prize,
            // and later code has to expect a null entry in suitSprites.
            continue;
        }
        if (ParticleSystemQuad* marker = Tools::emitterByStageWithStage("VIPSuits_marker", kStage)) {
            const Size size = sprite->getContentSize();
            marker->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            // The marker's glow runs without end while the suit rides and is grouped, so its
            // particles move with the sprite instead of trailing behind it. removeSuitsExperience
            // stops it.
            marker->setAutoRemoveOnFinish(false);
            marker->setPositionType(ParticleSystem::PositionType::GROUPED);
            marker->setDuration(ParticleSystem::DURATION_INFINITY);
            sprite->addChild(marker, 1, kMarkerTag);
        }
        const Size size = sprite->getContentSize();
        // Off the screen until the first tracking step puts it on its symbol.
        sprite->setPosition(Vec2(-size.width, -size.height));
        open->addChild(sprite, kSuitZOrder);
        // The stage holds the sprite as a child and this adds the manager's own reference, which
        // removeSuitsExperience or reset gives back.
        setSuitMarker(suit, sprite, true);
    }
    // Runs updateItemSprite every frame until the symbols have landed, so that the suits follow
    // the moving reels.
    schedule(schedule_selector(VIPSuitsStageManager::updateItemSprite));
}

void VIPSuitsStageManager::updateItemSprite(float) {
    BaseStage* open = usedStage();
    if (!open) return;
    for (int suit = 0; suit < kSuitCount; ++suit) {
        Node* sprite = suitSprites[suit];
        SymbolSprite* symbol = suitSymbols[suit];
        // suitSymbols is a plain pointer with no reference held, so it is read only together with
        // a won suit and a live sprite, and it is cleared along with them.
        if (!suitWon[suit] || !sprite || !symbol) continue;
        Sprite* shown = symbol->getSprite();
        Node* space = shown ? shown->getParent() : nullptr;
        if (!space) continue;
        const Rect r = symbol->getRect();
        const Rect s = symbol->getSymbolRect();
        // Left of the symbol rect by a quarter of the symbol's width, and a quarter of its height
        // above its top. With s.x 100, r.y 40 and r 80 by 80 this gives (80, 140).
        const Vec2 point(s.origin.x - 0.25f * r.size.width, r.origin.y + 1.25f * r.size.height);
        const Vec2 world = space->convertToWorldSpace(point);
        Node* parent = sprite->getParent();
        // The suit and the symbol have different parents, so the point goes from the symbol's
        // space to the world and then into the space of the suit's parent.
        sprite->setPosition(parent ? parent->convertToNodeSpace(world) : world);
        // While riding, the suit takes the symbol's own z order, so it is layered with the reels;
        // raiseSpritesAboveReel lifts it after the landing.
        if (parent) parent->reorderChild(sprite, shown->getZOrder());
    }
}

void VIPSuitsStageManager::onSymbolAnimationEnded(Ref*) {
    // Armed, the set has landed already: a cascading machine lands again after each of its cascades.
    if (!usedStage() || !didWinAnySuit() || armed) return;
    // Stopped before the last update and the raise. A further tracking step would put the sprites
    // back to their symbols' z order, and the suits' flight would be overwritten each frame.
    unschedule(schedule_selector(VIPSuitsStageManager::updateItemSprite));
    updateItemSprite();
    raiseSpritesAboveReel();
    // A partial set stays on the landed symbols until the next spin start makes it vanish; only
    // the full set goes on to the button and the prize.
    if (!didWinAllSuits()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect("VIPSuits_on_win_any_suit.mp3", kStage);
        sound->playStageBackgroundMusic("VIPSuits_on_win_all_suits.mp3", kStage, false);
    }
    service->raiseDidEverWinVIPSuits();
    animateSuits();
}

void VIPSuitsStageManager::onProcessStopSpinStartEvent(Ref*) {
    BaseStage* open = usedStage();
    // Once per spin: the stop is announced again when the last hold on it is let go.
    if (!open || !didWinAllSuits() || heldThisSpin) return;
    // Keeps the spin's stop open so the prize is paid within this spin. Each delay needs one
    // continueStopSpin, which resumeHeldStop makes when stopHeld is set.
    open->delayStopSpin();
    heldThisSpin = true;
    stopHeld = true;
}

void VIPSuitsStageManager::raiseSpritesAboveReel() {
    for (Node* sprite : suitSprites) {
        if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, kSuitZOrder);
    }
}

void VIPSuitsStageManager::raiseSpritesAboveAll() {
    for (Node* sprite : suitSprites) {
        if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, kFlyingZOrder);
    }
}

void VIPSuitsStageManager::animateSuits() {
    BaseStage* open = usedStage();
    if (!open) return;
    // The counterpart of stopWaiting in handOverPrize. From here each path to the prize has to end
    // there, or the machine stays waiting.
    open->startWaiting();
    // Marks the set as landed and due for its prize. removeSuitsExperience clears it as it starts
    // the show, so one set opens one show.
    armed = true;

    removeSpecialSpinMenu();
    stopActionByTag(kPrizeWithoutButtonActionTag);
    const Vec2 spinButtonAt = worldPosition(open->getSpinButton());
    specialSpinButton = button(kSpecialSpinButton, this, menu_selector(VIPSuitsStageManager::onSpecialSpinPressed),
                               kSpecialSpinButtonTag);
    Vec2 at = spinButtonAt;
    Size size;
    if (specialSpinButton) {
        specialSpinButton->setPosition(open->convertToNodeSpace(spinButtonAt));
        // Shown at once but not pressable until the suits have had time to fly in; the action
        // below turns it on.
        specialSpinButton->setEnabled(false);
        size = specialSpinButton->getContentSize();
        if (ParticleSystemQuad* particle = Tools::emitterByStageWithStage("VIP_Suits_spin_button_particle", kStage)) {
            particle->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            specialSpinButton->addChild(particle, -2, kButtonParticleTag);
        }
        specialSpinMenu = Menu::create();
        specialSpinMenu->addChild(specialSpinButton);
        specialSpinMenu->setPosition(Vec2::ZERO);
        open->addChild(specialSpinMenu, kFlyingZOrder, kSpecialSpinMenuTag);
        // Measured again after the button is in the menu, because only then does its parent chain
        // lead to the world position.
        at = worldPosition(specialSpinButton);
        size = specialSpinButton->getBoundingBox().size;
    } else if (Node* spinButton = open->getSpinButton()) {
        size = spinButton->getBoundingBox().size;
    }
    // The left margin is taken off here and added back when the targets are worked out, so the
    // stored x is free of the margin.
    buttonRect[0] = at.x - Tools::getLeftMargin();
    buttonRect[1] = at.y;
    buttonRect[2] = size.width;
    buttonRect[3] = size.height;

    for (int suit = 0; suit < kSuitCount; ++suit) {
        Node* sprite = suitSprites[suit];
        if (!sprite || !sprite->getParent()) continue;
        // A button 200 by 100 at world (900, 80) sends the heart, with offsets 0.39 and 0.37, to
        // (978, 117), its upper right corner.
        const Vec2 target(buttonRect[0] + Tools::getLeftMargin() + kButtonOffsets[suit][0] * buttonRect[2],
                          buttonRect[1] + kButtonOffsets[suit][1] * buttonRect[3]);
        const Vec2 local = sprite->getParent()->convertToNodeSpace(target);
        // Both actions wait one second and then run together for one second, so each suit shrinks
        // to half size while it flies.
        sprite->runAction(Sequence::create(DelayTime::create(1.f), MoveTo::create(1.f, local), nullptr));
        sprite->runAction(Sequence::create(DelayTime::create(1.f), ScaleTo::create(1.f, 0.5f), nullptr));
    }
    if (specialSpinButton) {
        MenuItem* pressable = specialSpinButton;
        specialSpinMenu->runAction(Sequence::create(DelayTime::create(kButtonDisabledSeconds),
                                                    TZFuncHelper::create([pressable] { pressable->setEnabled(true); }),
                                                    nullptr));
    } else {
        // Without its pictures there is no button to see or to hit, and the stop of the spin and the next
        // spin would stay held for good: the prize show starts by itself when the suits have flown in.
        Action* show =
            runAction(Sequence::create(DelayTime::create(kButtonDisabledSeconds), TZFuncHelper::create([this] {
                                           // Checked again when the delay is over, so a set that
                                           // has been taken down in the meantime does not start a
                                           // show.
                                           if (armed) removeSuitsExperience();
                                       }),
                                       nullptr));
        show->setTag(kPrizeWithoutButtonActionTag);
    }
    raiseSpritesAboveAll();
}

void VIPSuitsStageManager::onSpecialSpinPressed(Ref*) {
    // Turned off first, as the button stays on screen while it shrinks and could be pressed again.
    if (specialSpinButton) specialSpinButton->setEnabled(false);
    if (armed) removeSuitsExperience();
}

void VIPSuitsStageManager::removeSpecialSpinMenu() {
    if (specialSpinMenu) specialSpinMenu->removeFromParentAndCleanup(true);
    specialSpinMenu = nullptr;
    specialSpinButton = nullptr;
}

// Takes the suits off the stage in three situations: the next spin start, the press of the special
// button, and the delayed start without a button. Only an armed set goes on to the prize show.
void VIPSuitsStageManager::removeSuitsExperience() {
    const bool all = didWinAllSuits();
    const bool any = didWinAnySuit();
    for (int suit = 0; suit < kSuitCount; ++suit) {
        Node* sprite = suitSprites[suit];
        if (!suitWon[suit] || !sprite) continue;
        Node* parent = sprite->getParent();
        // A partial set bursts where it stands. The effect is added to the parent, not to the
        // sprite, because the sprite is removed a few lines further down.
        if (!all && parent) {
            if (ParticleSystemQuad* poof = Tools::emitterByStageWithStage("VIPSuits_poof", kStage)) {
                poof->setAutoRemoveOnFinish(true);
                poof->setPosition(parent->convertToNodeSpace(worldPosition(sprite)));
                parent->addChild(poof, kFlyingZOrder);
            }
        }
        if (auto* marker = dynamic_cast<ParticleSystem*>(sprite->getChildByTag(kMarkerTag))) {
            marker->setAutoRemoveOnFinish(true);
            marker->stopSystem();
        }
        sprite->removeFromParentAndCleanup(true);
        setSuitMarker(suit, nullptr, false);
        suitSymbols[suit] = nullptr;
    }
    if (any && !all) playSound("VIPSuits_on_poof.mp3");
    // Not armed means there is no full set waiting for its prize: the suits are gone and nothing
    // else follows.
    if (!armed) return;
    armed = false;
    if (!specialSpinMenu) {
        startWinExperience();
        return;
    }
    specialSpinMenu->runAction(ScaleTo::create(0.25f, 0.f));
    if (Node* particle = specialSpinButton ? specialSpinButton->getChildByTag(kButtonParticleTag) : nullptr) {
        particle->runAction(EaseBackIn::create(ScaleTo::create(0.25f, 0.f)));
    }
    // The shrinking takes a quarter of a second and the show opens after half a second, so the
    // button is gone from view before the menu is removed.
    specialSpinMenu->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] {
                                                    removeSpecialSpinMenu();
                                                    startWinExperience();
                                                }),
                                                nullptr));
}

// ---- the prize show, the prize and the resumed stop ---------------------------------------------------------

void VIPSuitsStageManager::startWinExperience() {
    BaseStage* open = usedStage();
    if (!open) return;
    SmartLogger::log("user won vip suits. start win experience");
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) sound->playStageBackgroundMusic("VIPSuits_theme.mp3", kStage, false);
    // Clears a show that may still be up, so its layer is released before the pointer is replaced
    // below.
    removeShow();
    showLayer = Layer::create();
    container = showLayer ? Sprite::create() : nullptr;
    if (!container) {
        // This layer has not been retained yet, so the pointer is dropped without a release; left
        // set, removeShow would release a reference the manager does not own.
        showLayer = nullptr;
        // With no textNode, generatePrize still draws and stores the prize and only skips the
        // labels, so the player is paid even when nothing can be shown.
        generatePrize();
        handOverPrize();
        return;
    }
    // Held until removeShow releases it, so the layer stays valid for the delayed steps even if
    // the stage drops it.
    showLayer->retain();
    showLayer->setTag(kShowLayerTag);
    const Size window = Director::getInstance()->getWinSize();
    // The layer's origin is the middle of the window, which is why the parts of the show are
    // placed at zero.
    showLayer->setPosition(open->convertToNodeSpace(Vec2(window.width / 2.f, window.height / 2.f)));
    open->addChild(showLayer, kShowZOrder);
    blockInput();
    // Nor does the back key: its leave dialog would take the player off the machine before the prize is paid.
    open->setKeypadEnabled(false);
    Tools::initCenteredOpaqueBGEffect(showLayer, 0.5f, 200.f);

    container->setPosition(Vec2::ZERO);
    showLayer->addChild(container);
    // The order of adding is the order of drawing: the cube's background, then the rolling texts,
    // then the frame, effects, cube and locks over them.
    addShowSprite(kShowPictures[0]);
    textNode = Node::create();
    container->addChild(textNode);
    showBackdrop = addShowSprite(kShowPictures[1]);
    if (showBackdrop) showBackdrop->setOpacity(0);
    for (const char* name : {"VIPSuits_ingoing_particles", "VIPSuits_outgoing_particles"}) {
        if (ParticleSystemQuad* effect = Tools::emitterByStageWithStage(name, kStage)) {
            effect->setPosition(Vec2::ZERO);
            container->addChild(effect);
        }
    }
    generatePrize();
    if (!prizeLabel) {
        // Nothing to roll: the prize goes to the machine as it is.
        SmartLogger::log("VIPSuitsStageManager - no prize label, the prize is handed over at once");
        removeShow();
        handOverPrize();
        return;
    }
    Sprite* cube = addShowSprite(kShowPictures[2]);
    cubeGemed = addShowSprite(kShowPictures[3]);
    ring = addShowSprite(kShowPictures[4]);
    const Size cubeArea = cube ? cube->getContentSize() : Size();
    // Needed by moveLocks, so it is set before the first call. Without the cube's picture it is 0
    // by 0 and the locks gather at the centre.
    cubeSize[0] = cubeArea.width;
    cubeSize[1] = cubeArea.height;
    // The locks: the last four of the show's pictures.
    const char* const* lockNames = kShowPictures + std::size(kShowPictures) - 4;
    for (int lock = 0; lock < 4; ++lock) locks[lock] = addShowSprite(lockNames[lock]);
    moveLocks(kLockClosed, false);

    // Starts from nothing, so the whole show grows out of the centre in one second; the locks and
    // texts are children and scale with it.
    container->setScale(0.f);
    container->runAction(EaseBackOut::create(ScaleTo::create(1.f, 1.f)));
    if (showBackdrop) showBackdrop->runAction(FadeIn::create(1.f));
    fadeInTextNode();
    if (cubeGemed) {
        cubeGemed->setOpacity(0);
        cubeGemed->runAction(FadeIn::create(1.f));
    }
    // 7200 degrees are 20 full turns, spread over the same time as the roll, so the ring comes to
    // rest with the prize.
    if (ring) ring->runAction(RotateBy::create(kRollSeconds, 7200.f));
    startRolling();
}

// A missing picture is logged and gives nullptr, and the show goes on without that part; that is
// why the callers test each sprite they use later.
Sprite* VIPSuitsStageManager::addShowSprite(const char* name) {
    Sprite* sprite = Sprite::create(picture(name));
    if (!sprite) {
        SmartLogger::log("VIPSuitsStageManager - missing picture %s", picture(name).c_str());
        return nullptr;
    }
    sprite->setPosition(Vec2::ZERO);
    container->addChild(sprite);
    return sprite;
}

// An item as large as the window with no target of its own takes the touches meant for the machine
// beneath while the show is up.
void VIPSuitsStageManager::blockInput() {
    if (!showLayer) return;
    MenuItem* blocker = MenuItem::create();
    blocker->setContentSize(Director::getInstance()->getWinSize());
    blocker->setTag(kShowBlockerTag);
    Menu* menu = Menu::createWithItem(blocker);
    menu->setPosition(Vec2::ZERO);
    showLayer->addChild(menu);
}

// Turns a prize into its text and, with store set, also records the amount to pay. Only the real
// prize stores; a filler that stored would change what giveReward pays.
std::string VIPSuitsStageManager::prizeText(VIPSuitPrizeType type, bool store) {
    char text[96];
    switch (type) {
        case VIP_SUIT_PRIZE_FREE_SPINS: {
            const int spins = static_cast<int>(service->getFreeSpins());
            // Read from the service once and used for both the text and the stored amount, so the
            // label and the payment show the same number.
            if (store) freeSpinsWon = spins;
            std::snprintf(text, sizeof(text), "%d FREE SPINS", spins);
            return text;
        }
        case VIP_SUIT_PRIZE_FREE_COINS: {
            const int64_t coins = service->getWin();
            if (store) coinsWon = coins;
            // Only the text is shortened to an order of magnitude; coinsWon keeps the exact
            // amount.
            std::snprintf(text, sizeof(text), "%s COINS",
                          Tools::convertDoubleToStringWithOrderOfMagnitude(static_cast<double>(coins)).c_str());
            return text;
        }
        default:
            return VIPSuitsStageManagerService::VIPSuitPrizeTypeEnumToName(type);
    }
}

// Returns nullptr without the font. For the prize itself that ends the show early, while a filler
// is just left out.
LabelBMFont* VIPSuitsStageManager::makePrizeLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, prizeFont());
    if (!label) return nullptr;
    label->getTexture()->setAntiAliasTexParameters();
    label->setScale(0.7f);
    return label;
}

void VIPSuitsStageManager::generatePrize() {
    // Cleared first, because a label that is still null afterwards tells startWinExperience there
    // is nothing to roll. The amounts are cleared too, so an earlier prize cannot be paid again.
    prizeLabel = nullptr;
    coinsWon = 0;
    freeSpinsWon = 0;
    prize = service->getRandomPrize();
    const std::string text = prizeText(prize, true);
    if (!textNode) return;
    prizeLabel = makePrizeLabel(text);
    if (!prizeLabel) return;
    const float height = prizeLabel->getContentSize().height;
    const float y = -0.1f * height;
    prizeLabel->setPosition(Vec2(0.f, y));
    textNode->addChild(prizeLabel);
    // Below the prize, then above it: each filler an independent draw, spaced by its own height.
    for (int filler = 0; filler < kFillersBelow + kFillersAbove; ++filler) {
        const bool below = filler < kFillersBelow;
        // Counts from 1 away from the prize on both sides: the first filler above starts at 1
        // again, next to the prize, although its loop index is kFillersBelow.
        const int j = below ? filler + 1 : filler - kFillersBelow + 1;
        LabelBMFont* label = makePrizeLabel("1");
        const std::string fillerText = prizeText(service->getRandomPrize(), false);
        if (!label) continue;
        label->setString(fillerText);
        const float own = label->getContentSize().height;
        // With labels 50 high the prize lies at -5, the first filler below it at -55 and the first
        // one above at 45.
        label->setPosition(Vec2(0.f, below ? y - j * own : y + j * own));
        textNode->addChild(label);
    }
    // The column starts shifted by kRollStartFiller prize heights; the roll brings it back to
    // zero, which puts the prize itself into the cube's window.
    textNode->setPosition(Vec2(0.f, -kRollStartFiller * height));
}

void VIPSuitsStageManager::startRolling() {
    if (!showLayer || !textNode) return;
    openLocks();
    // Moves fast at first and slows towards the end. The stop at zero is fixed, so the prize is
    // decided before the roll and not by it.
    textNode->runAction(EaseOut::create(MoveTo::create(kRollSeconds, Vec2::ZERO), 2.f));
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) sound->playStageEffectLooped("VIPSuits_wheel_tick.mp3", kStage);
    Node* self = this;
    // The delays add up: the ticking starts to fade at 0.5 seconds, the win music comes at 6.5,
    // and the effects are stopped at 7.9. The last delay is what remains of kRollSeconds, so it
    // has to stay longer than 7.9 for stopRolling to meet the end of the roll.
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([self] {
                                   if (SoundHelper* s = getSharedSoundHelper()) s->fadeOutEffects(7.f, self);
                               }),
                               DelayTime::create(6.f), TZFuncHelper::create([] {
                                   if (SoundHelper* s = getSharedSoundHelper())
                                       s->playStageBackgroundMusic("VIPSuits_on_win.mp3", kStage, false);
                               }),
                               DelayTime::create(1.4f), TZFuncHelper::create([self] {
                                   if (SoundHelper* s = getSharedSoundHelper()) {
                                       s->stopAllEffects();
                                       // The fade left the effects quiet, so their volume is
                                       // brought back once the looped tick has been stopped.
                                       s->fadeInEffects(0.1f, self);
                                   }
                               }),
                               DelayTime::create(kRollSeconds - 7.9f), TZFuncHelper::create([this] { stopRolling(); }),
                               nullptr));
}

void VIPSuitsStageManager::stopRolling() {
    lockLocks();
    // Leaves the prize to be read behind the closed locks for kLockedSeconds before the show folds
    // up.
    runAction(Sequence::create(DelayTime::create(kLockedSeconds),
                               TZFuncHelper::create([this] { finishWinExperience(); }), nullptr));
}

// Puts the locks at a distance given as a fraction of the cube's size, at once for the first
// layout or in a quarter of a second when they open and close. A lock whose picture is missing is
// skipped.
void VIPSuitsStageManager::moveLocks(float offset, bool animated) {
    // Top, right, left, bottom: each on its own axis and side of the cube.
    const Vec2 places[] = {Vec2(0.f, offset * cubeSize[1]), Vec2(offset * cubeSize[0], 0.f),
                           Vec2(-offset * cubeSize[0], 0.f), Vec2(0.f, -offset * cubeSize[1])};
    for (int lock = 0; lock < 4; ++lock) {
        if (!locks[lock]) continue;
        if (animated) {
            locks[lock]->runAction(EaseIn::create(MoveTo::create(0.25f, places[lock]), 2.f));
        } else {
            locks[lock]->setPosition(places[lock]);
        }
    }
}

void VIPSuitsStageManager::openLocks() {
    playSound("VIPSuits_unlock.mp3");
    moveLocks(kLockOpen, true);
}

void VIPSuitsStageManager::lockLocks() {
    playSound("VIPSuits_unlock.mp3");
    moveLocks(kLockClosed, true);
}

// Takes a function and not an action, because one action object can run on one node only and each
// label needs its own.
void VIPSuitsStageManager::fadeTextNode(uint8_t from, const std::function<Action*()>& fade) {
    if (!textNode) return;
    for (Node* child : textNode->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        if (!label) continue;
        label->setOpacity(from);
        label->runAction(fade());
    }
}

void VIPSuitsStageManager::fadeInTextNode() {
    // Waits out the second in which the container grows, then fades in, so the texts are not seen
    // while the cube is still small.
    fadeTextNode(0, [] { return Sequence::create(DelayTime::create(1.f), FadeIn::create(1.f), nullptr); });
}

void VIPSuitsStageManager::fadeOutTextNode() {
    fadeTextNode(255, [] { return FadeOut::create(0.125f); });
}

void VIPSuitsStageManager::finishWinExperience() {
    if (!showLayer) return;
    if (showBackdrop) showBackdrop->runAction(FadeOut::create(kFoldSeconds));
    fadeOutTextNode();
    container->runAction(EaseBackIn::create(ScaleTo::create(kFoldSeconds, 0.f)));
    // Run on the manager and not on the show's nodes, because removeShow takes those nodes down in
    // this very callback. The show goes first, then the prize is handed over to a clear screen.
    runAction(Sequence::create(DelayTime::create(kFoldSeconds), TZFuncHelper::create([this] {
                                   removeShow();
                                   if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeInMusic(this);
                                   handOverPrize();
                               }),
                               nullptr));
}

// Does nothing without a show, so callers need not check. The other pointers belong to children of
// the layer and are not retained, so they are cleared together with it.
void VIPSuitsStageManager::removeShow() {
    if (!showLayer) return;
    // Undoes the back key's lock from startWinExperience. If another stage is open by now, its key
    // setting is left alone.
    if (BaseStage* open = usedStage()) open->setKeypadEnabled(true);
    showLayer->removeFromParentAndCleanup(true);
    showLayer->release();
    showLayer = nullptr;
    container = nullptr;
    showBackdrop = nullptr;
    cubeGemed = nullptr;
    ring = nullptr;
    for (Sprite*& lock : locks) lock = nullptr;
    textNode = nullptr;
    prizeLabel = nullptr;
}

void VIPSuitsStageManager::handOverPrize() {
    BaseStage* open = usedStage();
    if (!open) return;
    open->setScatterBackgroundSoundDefaultState();
    open->stopWaiting();
    // The set is used up. With the flags still set and armed already off, the next landing in the
    // same spin would pass the checks in onSymbolAnimationEnded and bring up a second button.
    clearSuits();
    giveReward();
}

void VIPSuitsStageManager::giveReward() {
    BaseStage* open = usedStage();
    if (!open) return;
    open->setCurrentlyReportedWinSource(String::create(kWinSource));
    // Before the call: the machine may report the prize paid from inside it.
    awaitingPayment = true;
    // Each branch makes the machine pay in its own way, and each is answered by a notification of
    // its own, which leads to resumeHeldStop with the same prize type.
    switch (prize) {
        case VIP_SUIT_PRIZE_FREE_COINS:
            SmartLogger::log("VIPSuitsStageManager - user won %lld coins", static_cast<long long>(coinsWon));
            open->simulateCoinsWin(static_cast<double>(coinsWon), true);
            break;
        case VIP_SUIT_PRIZE_FREE_SPINS:
            open->simulateFreeSpinsWin(freeSpinsWon);
            break;
        case VIP_SUIT_PRIZE_BONUS:
            SmartLogger::log("VIPSuitsStageManager - user won a bonus game");
            open->simulateBonusWin();
            break;
        case VIP_SUIT_PRIZE_MYSTERY_BOX:
            SmartLogger::log("VIPSuitsStageManager - user won a mystery box");
            open->simulateMysteryBoxWin();
            break;
    }
}

// Ends the wait for the payment and lets the held stop of the spin go on, once for each prize.
void VIPSuitsStageManager::resumeHeldStop(VIPSuitPrizeType paid) {
    BaseStage* open = usedStage();
    // These notifications also come from wins that have nothing to do with the suits. While free
    // coins are awaited, a closing mystery box is ignored because its type differs.
    if (!open || !awaitingPayment || prize != paid) return;
    // Both flags are cleared before the stage is called, since continuing the stop can send
    // notifications back into this class; a repeated one then finds nothing to do.
    awaitingPayment = false;
    const bool held = stopHeld;
    stopHeld = false;
    // A prize can be paid with no stop held, and a continueStopSpin without its delayStopSpin
    // would let go of something else's hold.
    if (held) open->continueStopSpin();
    open->resetCurrentlyReportedWinSource();
}

void VIPSuitsStageManager::onBasestageSimulateFreeCoinsWin(Ref*) {
    resumeHeldStop(VIP_SUIT_PRIZE_FREE_COINS);
}

void VIPSuitsStageManager::onBasestageSimulateFreeSpinsWin(Ref*) {
    resumeHeldStop(VIP_SUIT_PRIZE_FREE_SPINS);
}

void VIPSuitsStageManager::onBasestageBonusWinLayerRemove(Ref*) {
    resumeHeldStop(VIP_SUIT_PRIZE_BONUS);
}

void VIPSuitsStageManager::onBasestageMysteryBoxLayerRemove(Ref*) {
    resumeHeldStop(VIP_SUIT_PRIZE_MYSTERY_BOX);
}

void VIPSuitsStageManager::onBasestageBonusEnd(Ref*) {
    // A bonus that scored nothing is settled as its win popup closes, with no "bonus win layer removed" after
    // it: what the machine did is known once the closing is through.
    if (!awaitingPayment || prize != VIP_SUIT_PRIZE_BONUS) return;
    // Even a delay of 0 moves the check out of the current notification, to a later step of the
    // action, after the closing has run through.
    runAction(Sequence::create(DelayTime::create(0.f), TZFuncHelper::create([this] { resumeAfterBonusWithoutWin(); }),
                               nullptr));
}

void VIPSuitsStageManager::resumeAfterBonusWithoutWin(float) {
    BaseStage* open = usedStage();
    // A win still being shown resumes the stop by its own notification, after its delay.
    if (!open || open->isBonusDisplayed()) return;
    // If the win layer's own notification was faster, awaitingPayment is already false and this
    // call does nothing.
    resumeHeldStop(VIP_SUIT_PRIZE_BONUS);
}

void VIPSuitsStageManager::onBaseStagePollServerOddsEvent(Ref*) {
    service->pollServer();
}

// ---- the suits' page ------------------------------------------------------------------------------------

void VIPSuitsStageManager::displayVipSuitsInfoScreen(Ref*) {
    displayVipSuitsScreen(false);
}

void VIPSuitsStageManager::displayVipSuitsWelcomeScreen() {
    displayVipSuitsScreen(true);
}

// Lists the paytable version of the page, not the welcome one, so btn_play is not among the
// pictures. Without a stage in use the list is empty.
std::vector<std::string> VIPSuitsStageManager::infoPagePictures() const {
    if (!usedStage()) return {};
    const std::string play = infoPlayButton(false);
    return {picture(kInfoBoard), picture(kInfoClose[0]), picture(kInfoClose[1]), picture(play),
            picture(play + "_active")};
}

// Builds the same page for both uses: only the picture of the play button differs, while the
// handlers and tags are the same. The board is made first, so a missing picture leaves nothing to
// undo.
void VIPSuitsStageManager::displayVipSuitsScreen(bool welcome) {
    BaseStage* open = usedStage();
    if (!open) return;
    // The page covers the paytable and takes every touch: without its picture (the lounge's package not on
    // the device) it would be an empty window over the paytable's exit, so there is none.
    Sprite* board = Sprite::create(picture(kInfoBoard));
    if (!board) {
        SmartLogger::log("VIPSuitsStageManager - missing picture %s, no suits page", picture(kInfoBoard).c_str());
        return;
    }
    // A page of the machine's info screen, not a popup of its own: not counted among the open popups.
    ModalLayer* page = ModalLayer::createWithoutPopupNotify();
    if (!page) return;
    page->setTag(kInfoPageTag);
    page->setPosition(Vec2(0.f, open->getPositionY()));
    const Size stageSize = open->getContentSize();
    board->setPosition(Vec2(stageSize.width / 2.f, stageSize.height / 2.f));
    page->addChild(board, 1);
    const Size boardSize = board->getContentSize();

    // The page's ways back: stand-ins where their art is missing.
    MenuItem* close = PictureButton::create(picture(kInfoClose[0]), picture(kInfoClose[1]), this,
                                            menu_selector(VIPSuitsStageManager::onCloseVipSuitsInfoPressed),
                                            PictureButton::fingerSize(), "VIPSuitsStageManager");
    const std::string playName = infoPlayButton(welcome);
    MenuItem* play = PictureButton::create(picture(playName), picture(playName + "_active"), this,
                                           menu_selector(VIPSuitsStageManager::onPlaySuitsInfoPressed),
                                           PictureButton::fingerSize(), "VIPSuitsStageManager");
    // Places are fractions of the board: on one 1000 by 600 the close button is at (765, 564) and
    // the play button at (500, 60).
    const std::pair<MenuItem*, Vec2> menus[] = {{close, Vec2(0.765f, 0.94f)}, {play, Vec2(0.5f, 0.1f)}};
    for (const auto& [item, at] : menus) {
        if (!item) continue;
        item->setTag(item == close ? kInfoCloseButtonTag : kInfoPlayButtonTag);
        Menu* menu = Menu::create();
        menu->addChild(item);
        menu->setPosition(Vec2(at.x * boardSize.width, at.y * boardSize.height));
        menu->setTouchPriority(-259);
        board->addChild(menu, 1);
    }
    // The new page is retained before the old one is released. The reference outlives the page's
    // removal from the stage, so infoPage stays a valid object for the button handlers until the
    // next page replaces it.
    page->retain();
    if (infoPage) infoPage->release();
    infoPage = page;
    open->addInfoScreenPage(page);
}

void VIPSuitsStageManager::onPlaySuitsInfoPressed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // Takes only this page away and leaves the rest of the info screen open, unlike the close
    // button, which also posts VIP_CLOSE_INFO_SCREEN.
    if (infoPage) infoPage->removeFromParentAndCleanup(true);
}

void VIPSuitsStageManager::onCloseVipSuitsInfoPressed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (infoPage) infoPage->removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification("VIP_CLOSE_INFO_SCREEN");
}

void VIPSuitsStageManager::onEnterTransitionDidFinish() {
    StageManager::onEnterTransitionDidFinish();
    // Done after the scene change has finished, so the welcome page is not put up during the
    // transition.
    onFirstEntrance();
}

void VIPSuitsStageManager::onFirstEntrance() {
    BaseStage* open = usedStage();
    if (!open) return;
    const std::string theme = g_sCurrentTheme;
    // The welcome belongs to the machine the rotating events service names as its mini jackpot
    // theme; on other machines nothing is shown or stored.
    if (theme != RotatingEventsService::sharedRotatingEventsService()->getMiniJackpotThemeTag()) return;
    // The page is the lounge package's: without it the welcome waits for a visit that can show it.
    if (!isLoungePackageOnDevice()) return;
    // One key for each theme, for example the prefix followed by "_kitties", so having seen the
    // page on one machine does not suppress it on another.
    const std::string key = std::string(kWelcomeKeyPrefix) + "_" + theme;
    KeyValueStore* store = KeyValueStore::getInstance();
    if (store->getBoolForKey(key, false)) return;
    store->setBoolForKey(key, true);
    // Written out before the page opens, so a program that ends while the page is up does not show
    // it again next time.
    store->flush();
    displayVipSuitsWelcomeScreen();
}

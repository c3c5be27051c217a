/*
 * Drives a slot machine whose stops are cut from fixed symbol strips, with the theme in
 * g_sCurrentTheme choosing the family and so the rules. A spin first runs through the base stage,
 * then new strips are fetched, a random start is drawn per reel and three symbols are written into
 * each reel before it is set moving again. In the choice family, free spins begin with a popup
 * whose answer sets the reel configuration, the strips and the number of spins, and these hold
 * until the free-spins event resets them. During such a series wilds spin under the picture of a
 * normal symbol and are revealed before the base evaluates the stop. The remaining overrides bend
 * the base's scoring, match counts and screens to the family.
 */
#include "machines/reels/ConstantReelsStage.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "side_experiences/SymbolCollectionBar.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/DrawLine.h"
#include "stage/OddsType.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFreeSpinsStartEndEvent = "BASESTAGE_FREE_SPINS_START_END_EVENT";
constexpr int kWildFrameCount = 15;
// Indexed by the disguise number, so the order must agree with the values 0 to 2 that
// getSymbolTypeToReplaceWildTo returns.
constexpr const char* const kWildFrameStems[3] = {"wild_01", "wild_02", "wild_03"};
constexpr int kVariableReelFreeSpins = 7;
constexpr int kLeprechaunFreeSpins = 15;
constexpr int kRetriggerFreeSpins = 5;
// Compared for equality in both the trigger test and scatterCalculation, so the two must keep
// using the same number.
constexpr int kVariableReelFreeSpinScatters = 9;

// One entry per symbol type, with the type as the index. getSymbolsMatchesArray reads exactly 16
// entries from whichever table it picks, so a shorter table would be read past its end.
const char* const kVariableReelMatches[16] = {"4", "4", "3", "3", "3", "3", "3", "3",
                                              "3", "0", "0", "3", "0", "0", "0", "4"};
const char* const kLeprechaunMatches[16] = {"4", "3", "3", "3", "3", "3", "3", "3",
                                            "3", "3", "0", "4", "3", "2", "3", "4"};
const char* const kChoiceMatches[16] = {"4", "3", "3", "3", "3", "3", "3", "3", "3", "3", "0", "3", "0", "3", "0", "0"};

// The sizes of the popups' pictures (design points), kept by their stand-ins while the machine's package is
// not on the device: the player still sees the choice and the paytable's close, and taps them where they would be.
constexpr const char* kOwner = "ConstantReelsStage";
const Size kChoiceTitleSize(600.f, 80.f);
const Size kChoiceButtonSize(300.f, 260.f);
const Size kPaytableSize(1100.f, 620.f);
const Size kCloseButtonSize(88.f, 88.f);

// Gives -1 for an empty cell or a symbol without info, so callers can compare the result with a
// type without checking for null first.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// Returns -1 for null, for an object that is not a WinInfo and for a win without symbol info. A
// match with a real type therefore proves that the object is a WinInfo with info, which
// getAdditionalWinsFromExternalSources relies on.
int winTypeOf(Ref* object) {
    auto* win = dynamic_cast<WinInfo*>(object);
    return win && win->getSymInfo() ? win->getSymInfo()->getNType() : -1;
}

// Loads the image through a temporary sprite and takes over its frame. No reference is taken for
// the caller, so a frame needed after the current step has to be retained or handed to a cache.
// Null means that the image could not be loaded.
SpriteFrame* frameOfImage(const std::string& image) {
    Sprite* sprite = Sprite::create(image);
    return sprite ? sprite->displayFrame() : nullptr;
}

}  // namespace

// Gives null rather than an empty scene when the stage cannot be built, so the caller has to check
// the result.
Scene* ConstantReelsStage::innerScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    ConstantReelsStage* stage = ConstantReelsStage::create();
    if (!stage) {
        SmartLogger::log("ConstantReelsStage::innerScene - the machine of %s cannot open", g_sCurrentTheme.c_str());
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}

// The stage is handed out autoreleased, so it lives on only if the caller retains it or adds it to
// a parent, as innerScene does. A stage whose init fails is deleted here and never reaches the
// caller.
ConstantReelsStage* ConstantReelsStage::create() {
    auto* stage = new (std::nothrow) ConstantReelsStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

bool ConstantReelsStage::init() {
    // The family decides hooks that the base's init already calls (the match counts, the odds service).
    m_eFamily = ConstantReelsConsts::familyOfTheme(g_sCurrentTheme);
    if (!BaseStage::init()) return false;
    m_pSideBar = nullptr;
    m_bChoicePopupShowing = false;
    removeJackpotBar();
    if (g_sCurrentTheme == "three_dragons") {
        // Loads the reveal pictures while the machine opens, 3 stems of 15 frames, instead of
        // first reading them when a wild is uncovered.
        for (const char* stem : kWildFrameStems) registerWildFrames(stem);
    }
    // No spins can be awarded until the player has chosen; getNumberOfFreeSpinsFromMatchNumber
    // returns this field as it stands.
    if (isChoiceMachine()) m_nFreeSpinsToAward = 0;
    if (SymbolCollectionBar::doesThemeHaveSideBar(g_sCurrentTheme)) {
        m_pSideBar = SymbolCollectionBar::createWithStage(this);
        if (m_pSideBar) addChild(m_pSideBar, kSideBarZOrder);
    }
    // NONE means that no series has been chosen. processSpin then uses the odds id announced by
    // the server instead of the fixed one.
    m_eReelConfiguration = REEL_CONFIGURATION_NONE;
    return true;
}

ConstantReelsStage::~ConstantReelsStage() {
    if (m_pSideBar && m_pSideBar->getParent()) m_pSideBar->removeFromParentAndCleanup(true);
    m_pSideBar = nullptr;
    // Gives back the reference taken in initSymbolRatesService.
    if (m_pConstantReels) m_pConstantReels->release();
    m_pConstantReels = nullptr;
}

void ConstantReelsStage::onEnter() {
    BaseStage::onEnter();
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(ConstantReelsStage::saveServerOddsID),
                        SymbolRatesService::kSetSymbolOddsEvent);
    if (isChoiceMachine()) {
        centre->addObserver(this, notification_selector(ConstantReelsStage::onFreeSpinsEnd), kFreeSpinsStartEndEvent);
    }
    // Remembers that the observers are in place, so that onExit removes them once per entry.
    m_bObserving = true;
}

void ConstantReelsStage::onExit() {
    // Before the base's exit, whose last step may give back the stage's last reference.
    if (m_bObserving) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        centre->removeObserver(this, SymbolRatesService::kSetSymbolOddsEvent);
        centre->removeObserver(this, kFreeSpinsStartEndEvent);
        m_bObserving = false;
    }
    BaseStage::onExit();
}

// ---- odds and the spin ------------------------------------------------------------------------------------

void ConstantReelsStage::initSymbolRatesService() {
    // Builds the odds service and the strips together. If the service cannot be created, both
    // members keep what they held before.
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_CONSTANT_REELS);
    if (!service) {
        SmartLogger::log("ConstantReelsStage::initSymbolRatesService - no odds service for %s",
                         g_sCurrentTheme.c_str());
        return;
    }
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
    ConstantReelsConsts* reels = ConstantReelsConsts::createWithConstantReelStage(g_sCurrentTheme);
    // The new strips are retained before the old ones are released, so the replacement stays alive
    // even if both pointers name the same object. A failed creation leaves m_pConstantReels null,
    // which layStripsOfSpin and the other users check for.
    if (reels) reels->retain();
    if (m_pConstantReels) m_pConstantReels->release();
    m_pConstantReels = reels;
    // With the override on, processSpin lays the local strips on ordinary spins too; with it off,
    // only a chosen series would use them.
    service->setShouldOverrideServerOdds(true);
}

// Only stores the id. It reaches the odds service at the next spin of a choice machine outside a
// chosen series, so an announcement during a series does not disturb the id in use. A malformed
// announcement keeps the previous id.
void ConstantReelsStage::saveServerOddsID(Ref* dictionary) {
    auto* values = dynamic_cast<Dictionary*>(dictionary);
    auto* odds = values ? dynamic_cast<String*>(values->objectForKey("oddsID")) : nullptr;
    if (!odds) {
        SmartLogger::log("ConstantReelsStage::saveServerOddsID - no odds id in the announcement");
        return;
    }
    m_sServerOddsID = odds->getCString();
}

void ConstantReelsStage::processSpin() {
    // The odds id goes in before the base records the spin, so that the record of the first spin of a
    // series already carries the series' id.
    if (isChoiceMachine() && m_pSymbolRatesService) {
        if (m_eReelConfiguration == REEL_CONFIGURATION_NONE) {
            // Until an id has been announced, the service keeps the one it already has.
            if (!m_sServerOddsID.empty()) m_pSymbolRatesService->setOddsID(m_sServerOddsID);
        } else {
            m_pSymbolRatesService->setOddsID(kConstantReelsOddsID);
        }
    }
    BaseStage::processSpin();
    // If the base did not leave the spin flag set, no spin is under way, so the reels and the stop
    // state stay untouched.
    if (!m_bSpinFlag) return;
    // Cleared for each new spin, otherwise processStopSpin would skip the reveal after the first
    // one.
    m_bWildsRevealed = false;
    const bool serverOdds = m_pSymbolRatesService && !m_pSymbolRatesService->getShouldOverrideServerOdds();
    // With server odds in force, the reels prepared by the base stand, except in a chosen series,
    // whose strips must be used whatever the service says.
    if (serverOdds && !isChosenSeries()) return;
    // The reels are halted before their symbols are swapped and scheduled again afterwards. The
    // restart happens even when no strips could be laid, otherwise the reels would stay stopped.
    for (int reel = 0; reel < kReelCount; ++reel) unschedule(reelStepSelector(reel));
    layStripsOfSpin();
    for (int reel = 0; reel < kReelCount; ++reel) continueSpinReel(reel);
}

// Fetches the strips for this spin and writes a window into every reel. False means that nothing
// was changed and the symbols already on the reels remain the result.
bool ConstantReelsStage::layStripsOfSpin() {
    if (!m_pConstantReels) return false;
    ConstantReelsConsts::ReelStrips strips =
        m_pConstantReels->getConstantReelsAndReplaceVariableSymbol(m_bFreeSpinMode);
    if (strips.size() != static_cast<size_t>(kReelCount)) {
        SmartLogger::log("ConstantReelsStage::layStripsOfSpin - no strips for %s: the drawn reels stay",
                         g_sCurrentTheme.c_str());
        return false;
    }
    // The strips, the zeroed scatter count and the sized stop list must be ready before the loop:
    // each reel reads its strip, adds its scatters to the count and stores its start only if the
    // list has a place for it.
    m_vSpinStrips = std::move(strips);
    m_nScatterCount = 0;
    m_vStopPositions.assign(kReelCount, 0);
    for (int reel = 0; reel < kReelCount; ++reel) {
        setConstantSymbolsOnReel(reel);
        // Disguising comes after the window is written, because it looks for wilds among the
        // symbols now on the reel.
        if (isChoiceMachine()) drawWildsAsNormalItemsOnReel(reel);
    }
    return true;
}

// Draws a new random start on every call, so asking twice for the same reel gives two different
// windows and overwrites the recorded stop. An unknown reel or an empty strip gives an empty list,
// which setConstantSymbolsOnReel turns away by its size check.
std::vector<int> ConstantReelsStage::getConstantSymbolsOfReel(int reel) {
    if (reel < 0 || static_cast<size_t>(reel) >= m_vSpinStrips.size() || m_vSpinStrips[reel].empty()) return {};
    const std::vector<int>& strip = m_vSpinStrips[reel];
    const int start = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(strip.size())));
    if (static_cast<size_t>(reel) < m_vStopPositions.size()) m_vStopPositions[reel] = start;
    return getResultSymbolsFromConstantReel(strip, start, 3);
}

std::vector<int> ConstantReelsStage::getResultSymbolsFromConstantReel(const std::vector<int>& strip, int start,
                                                                      int count) {
    std::vector<int> symbols;
    if (strip.empty() || count <= 0 || start < 0) return symbols;
    // The strip is a ring. With 5 symbols, start 4 and count 3, the positions read are 4, 0 and 1.
    // A strip shorter than the count simply repeats.
    for (int i = 0; i < count; ++i) symbols.push_back(strip[(static_cast<size_t>(start) + i) % strip.size()]);
    return symbols;
}

void ConstantReelsStage::setConstantSymbolsOnReel(int reel) {
    if (reel < 0 || reel >= kReelCount) return;
    const std::vector<int> window = getConstantSymbolsOfReel(reel);
    const int length = m_nReelLength[reel];
    // The lowest cell written is length - 4, so a reel needs at least four cells. Returning here
    // also means that the reel adds no scatters to the count.
    if (window.size() != 3 || length < 4) return;
    // Top, middle, bottom of the window.
    for (int row = 0; row < 3; ++row) {
        const int type = window[row];
        // Counted from the strip's window rather than from the sprites;
        // getAdditionalWinsFromExternalSources turns this total into a score.
        if (type == SCATTER_SYMBOL) ++m_nScatterCount;
        // The window goes just below the last cell. On a reel of 30 cells, rows 0, 1 and 2 land in
        // cells 28, 27 and 26, and cell 29 is left alone.
        SymbolSprite* symbol = replaceReelSymbol(reel, length - 2 - row, type);
        // A kept symbol may carry the tag of an earlier disguise.
        if (Sprite* picture = symbol ? symbol->getM_sprite() : nullptr) picture->setTag(INVALID_TAG);
    }
}

// Picks which normal symbol a wild pretends to be. The more spins were chosen, the fewer the
// disguises: 15 spins always use 2, 10 spins use 1 or 2, and 5 spins use 0, 1 or 2. Results must
// stay within 0 to 2, since revealDisguisedWilds ignores other values and uses them as an index
// into the frame stems.
int ConstantReelsStage::getSymbolTypeToReplaceWildTo() {
    switch (m_eReelConfiguration) {
        case REEL_CONFIGURATION_15_FREE_SPINS:
            return 2;
        case REEL_CONFIGURATION_10_FREE_SPINS:
            return (RandomSource::next() & 1u) ? 1 : 2;
        case REEL_CONFIGURATION_5_FREE_SPINS:
            return 2 - static_cast<int>(RandomSource::nextModulo(3));
        default:
            return 2;
    }
}

bool ConstantReelsStage::shouldForceUsingConstantReelsInCurrentSpin() {
    return isChosenSeries();
}

// Changes only the picture: the symbol's type stays wild, so evaluation is not affected. The first
// reel is never disguised, and neither are cells 0 to 2 of the others.
void ConstantReelsStage::drawWildsAsNormalItemsOnReel(int reel) {
    if (!isChosenSeries() || reel < 1 || reel >= kReelCount) return;
    int disguise = getSymbolTypeToReplaceWildTo();
    bool inRun = false;
    const int length = m_nReelLength[reel];
    for (int cell = 3; cell < length; ++cell) {
        SymbolSprite* symbol = m_pReelSymbols[reel][cell];
        if (typeOf(symbol) != WILD_SYMBOL) {
            // Consecutive wilds share one disguise; the next run draws its own.
            if (inRun) disguise = getSymbolTypeToReplaceWildTo();
            inRun = false;
            continue;
        }
        inRun = true;
        Sprite* old = symbol->getM_sprite();
        Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage(getSymbolName(disguise), g_sCurrentTheme));
        // Without a picture the wild keeps its own look, which is better than an empty cell.
        if (!picture) continue;
        // The disguise travels in the tag: revealDisguisedWilds subtracts the base value to learn
        // which symbol was shown.
        picture->setTag(kDisguisedWildTag + disguise);
        Node* parent = this;
        int zOrder = 2;
        if (old) {
            // Position, z-order and parent are all read before the old sprite is removed, since
            // removal detaches it from its parent and may free it. The new picture then takes
            // exactly the same place.
            picture->setPosition(old->getPosition());
            zOrder = old->getZOrder();
            if (old->getParent()) parent = old->getParent();
            old->removeFromParentAndCleanup(true);
        }
        parent->addChild(picture, zOrder);
        symbol->setM_sprite(picture);
    }
}

// Sets how often the reel takes a step. Once the free-spin reels have started, their rate of 52
// steps a second overrides the speed setting. Otherwise a flying sack or diamond that is due holds
// the reel at 48 steps even at speed 1 or 2, which would give 60 or 70. Any other speed state
// falls back to 48.
void ConstantReelsStage::continueSpinReel(int reel) {
    if (reel < 0 || reel >= kReelCount) return;
    float interval = 1.f / 48.f;
    const int speed = getSpinSpeedState();
    if (m_bFreeSpinMode && m_bFreeSpinReelsStarted) {
        interval = 1.f / 52.f;
    } else if (speed == 0 || m_bFlyingSackDue || m_bFlyingDiamondDue) {
        interval = 1.f / 48.f;
    } else if (speed == 1) {
        interval = 1.f / 60.f;
    } else if (speed == 2) {
        interval = 1.f / 70.f;
    }
    schedule(reelStepSelector(reel), interval);
}

void ConstantReelsStage::processStopSpin() {
    if (!isChosenSeries() || m_bWildsRevealed) {
        BaseStage::processStopSpin();
        return;
    }
    // The wilds are revealed before the stop is announced, so that the features acting at the stop see the
    // real window; the base then announces it once and evaluates (or waits for their holds).
    m_bWildsRevealed = true;
    if (revealDisguisedWilds() > 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wild_to_normal.mp3", g_sCurrentTheme);
        // The base's stop is held back until the delay has passed, which gives the player time to
        // see the wilds turn. When nothing was disguised, the base is called at once.
        runAction(Sequence::create(DelayTime::create(kRevealDelay),
                                   TZFuncHelper::create([this] { BaseStage::processStopSpin(); }), nullptr));
        return;
    }
    BaseStage::processStopSpin();
}

// Uncovers the wilds in cells 0 to 2 of every reel but the first, and returns how many there were
// so that processStopSpin knows whether to wait.
int ConstantReelsStage::revealDisguisedWilds() {
    int revealed = 0;
    for (int reel = 1; reel < kReelCount; ++reel) {
        for (int cell = 0; cell < 3 && cell < m_nReelLength[reel]; ++cell) {
            SymbolSprite* symbol = m_pReelSymbols[reel][cell];
            Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
            if (!picture || typeOf(symbol) != WILD_SYMBOL) continue;
            const int disguise = picture->getTag() - kDisguisedWildTag;
            // Wilds that never wore a disguise carry some other tag and are passed over here, so
            // they neither animate nor cause a delay.
            if (disguise < 0 || disguise > 2) continue;
            // Clearing the tag marks the wild as revealed, so another pass would not count or
            // animate it again.
            picture->setTag(INVALID_TAG);
            ++revealed;
            if (g_sCurrentTheme == "three_dragons") {
                if (Animate* reveal = getWildToNormalSymbolFrameAnimation(kWildFrameStems[disguise])) {
                    picture->runAction(reveal);
                }
                // The wild counts as revealed even if its animation could not be built, so the
                // sound and the delay still follow.
                continue;
            }
            SpriteFrame* wild = frameOfImage(Tools::imageNameByStageWithStage("wild", g_sCurrentTheme));
            // The frame is first used 0.2 seconds later, when nothing else may be holding it, so a
            // reference is kept for the callbacks; the last one gives it back.
            if (wild) wild->retain();
            // The picture shrinks to nothing, changes to the wild while it cannot be seen, then
            // grows to 1.1 and settles at 1. The steps take 0.2, 0.17 and 0.03 seconds, 0.4 in
            // all. If the wild image is missing, the movement still plays with the old picture.
            picture->runAction(Sequence::create(ScaleTo::create(0.2f, 0.f), TZFuncHelper::create([picture, wild] {
                                                    if (wild) picture->setDisplayFrame(wild);
                                                }),
                                                ScaleTo::create(0.17f, 1.1f), ScaleTo::create(0.03f, 1.f),
                                                TZFuncHelper::create([wild] {
                                                    if (wild) wild->release();
                                                }),
                                                nullptr));
        }
    }
    return revealed;
}

// Stores frames 1 to 15 under names such as wild_01_1 and wild_01_15. The theme is used to find
// the image but is not part of the cache name. Images that cannot be loaded are left out without
// an error.
void ConstantReelsStage::registerWildFrames(const std::string& stem) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kWildFrameCount; ++i) {
        const std::string name = stem + "_" + std::to_string(i);
        if (SpriteFrame* frame = frameOfImage(Tools::imageNameByStageWithStage(name, g_sCurrentTheme))) {
            cache->addSpriteFrame(frame, name);
        }
    }
}

Animate* ConstantReelsStage::getWildToNormalSymbolFrameAnimation(const std::string& stem) {
    if (g_sCurrentTheme != "three_dragons") return nullptr;
    // The frames are registered again even though init did so, so the animation does not depend on
    // the cache having kept them since the machine opened.
    registerWildFrames(stem);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int i = 1; i <= kWildFrameCount; ++i) {
        // Missing frames are skipped, so the animation can be shorter than 15 frames but keeps its
        // order.
        if (SpriteFrame* frame = cache->spriteFrameByName(stem + "_" + std::to_string(i))) frames->addObject(frame);
    }
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 1.0f);
    if (!animation) return nullptr;
    // The picture must stay on the last frame; restoring the original would bring the disguise
    // back after the reveal.
    animation->setRestoreOriginalFrame(false);
    Animate* animate = Animate::create(animation);
    if (animate) animate->setTag(0);
    return animate;
}

// ---- free spins and the choice ----------------------------------------------------------------------------

void ConstantReelsStage::dispFreeSpinWonLayer(int scatterCount) {
    // The fixed-strip families announce a set number of spins, 7 or 15, in place of the scatter
    // count the base would be given. The choice family leaves the switch, because its number
    // depends on the player.
    switch (m_eFamily) {
        case ConstantReelsConsts::Family::VariableReels:
            BaseStage::dispFreeSpinWonLayer(kVariableReelFreeSpins);
            return;
        case ConstantReelsConsts::Family::Leprechaun:
            BaseStage::dispFreeSpinWonLayer(kLeprechaunFreeSpins);
            return;
        case ConstantReelsConsts::Family::Choice:
            break;
        default:
            BaseStage::dispFreeSpinWonLayer(scatterCount);
            return;
    }
    if (!m_bFreeSpinMode) {
        // The flag keeps a repeated call from opening the popup again while the player has not yet
        // answered.
        if (!m_bChoicePopupShowing) dispChooseYour3DragonsFreeGamesPopup();
        return;
    }
    // A re-trigger inside a chosen series keeps its strips and adds spins without asking again. The base's
    // award reports the "SCATTER" event with this number.
    m_nFreeSpinsToAward = kRetriggerFreeSpins;
    setScatterIsDisplayed(false);
    processFreeWonSpin();
}

// The match number matters only to the base's rule. Two families give a fixed number plus the
// external addition, so an addition of 3 makes 10 or 18 spins. The choice family returns the
// stored award without any addition.
int ConstantReelsStage::getNumberOfFreeSpinsFromMatchNumber(int matchNum) {
    switch (m_eFamily) {
        case ConstantReelsConsts::Family::VariableReels:
            return kVariableReelFreeSpins + m_nExternalFreeSpinsAddition;
        case ConstantReelsConsts::Family::Leprechaun:
            return kLeprechaunFreeSpins + m_nExternalFreeSpinsAddition;
        case ConstantReelsConsts::Family::Choice:
            return m_nFreeSpinsToAward;
        default:
            return BaseStage::getNumberOfFreeSpinsFromMatchNumber(matchNum);
    }
}

bool ConstantReelsStage::isScattersReceivedAreEnoughToTriggerFreeSpins(int count) {
    // Exactly nine scatters are needed: eight do not trigger the spins, and neither would ten.
    if (isVariableReelMachine()) return count == kVariableReelFreeSpinScatters;
    return BaseStage::isScattersReceivedAreEnoughToTriggerFreeSpins(count);
}

bool ConstantReelsStage::shouldCancelFreeSpinProcessing() {
    if (!isChoiceMachine()) return BaseStage::shouldCancelFreeSpinProcessing();
    // Outside free spins a choice machine always cancels. Inside them it cancels only while a
    // jackpot, bonus or mystery win is waiting to be handled.
    return !m_bFreeSpinMode || m_bJackpotWinPending || m_bBonusPending || m_bMysteryWinPending;
}

void ConstantReelsStage::dispChooseYour3DragonsFreeGamesPopup() {
    // The tag marks the open popup, so a second one is never stacked on top of it.
    if (getChildByTag(kChoicePopupTag)) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("ConstantReelsStage::dispChooseYour3DragonsFreeGamesPopup - the popup cannot be built");
        return;
    }
    layer->setPosition(Vec2(0.f, 0.f));
    layer->setTag(kChoicePopupTag);
    addChild(layer, kPopupZOrder);
    Tools::initOpaqueBGEffect(layer, 0.1f, 192.f, true);

    const Size window = Director::getInstance()->getWinSize();
    const float w = window.width;
    const float h = window.height;
    if (Sprite* title =
            StandInPicture::create(Tools::imageNameByStageWithStage("choose_your_free_spins_title", g_sCurrentTheme),
                                   kChoiceTitleSize, kOwner)) {
        // The title's centre sits 2.2 of its own heights above the middle of the screen, which is
        // 176 points for a title 80 points high.
        title->setPosition(Vec2(w / 2.f, h / 2.f + 2.2f * title->getContentSize().height));
        layer->addChild(title);
    }
    const bool dragons = g_sCurrentTheme == "three_dragons";
    struct Button {
        const char* dragonImage;
        const char* phoenixImage;
        float offset;  // in button widths from the centre
        int tag;
    };
    // The tag is what on3DragonsFreeGamesChosen receives as the answer, so each picture has to
    // stay paired with its own tag. Offsets are in widths: buttons 300 points wide stand 330
    // apart, which leaves gaps of 30.
    const Button buttons[3] = {
        {"green_dragon_15_free_spins", "purple_phoenix_15_free_spins", -1.1f, kChoice15Tag},
        {"red_dragon_10_free_spins", "blue_phoenix_10_free_spins", 0.f, kChoice10Tag},
        {"blue_dragon_5_free_spins", "yellow_phoenix_5_free_spins", 1.1f, kChoice5Tag},
    };
    Menu* menu = Menu::create();
    if (menu) {
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setHandlerPriority(ModalLayer::kTouchPriority);
        layer->addChild(menu);
        for (const Button& button : buttons) {
            const std::string image =
                Tools::imageNameByStageWithStage(dragons ? button.dragonImage : button.phoenixImage, g_sCurrentTheme);
            MenuItem* item = PictureButton::createShown(image, image, this,
                                                        menu_selector(ConstantReelsStage::on3DragonsFreeGamesChosen),
                                                        kChoiceButtonSize, kOwner);
            // A button that cannot be built is left out; the others keep their places, because
            // each is positioned from the centre and not from its neighbour.
            if (!item) continue;
            const Size size = item->getContentSize();
            item->setPosition(Vec2(w / 2.f + button.offset * size.width, h / 2.f - 0.1f * size.height));
            item->setTag(button.tag);
            menu->addChild(item);
        }
    }
    m_bChoicePopupShowing = true;
    // Starts the sum of the series' wins, which onFreeSpinsEnd reports as win_amount.
    setShouldCalcFreeSpinsWinSum(true);
    if (g_sCurrentTheme == "phoenix_synergy") {
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->playStageEffect("bonus_win_sound_phoenix.mp3", g_sCurrentTheme);
        }
    }
}

void ConstantReelsStage::on3DragonsFreeGamesChosen(Ref* button) {
    // One choice per popup: a second button pressed before the popup has gone must not award again.
    if (!m_bChoicePopupShowing) return;
    m_bChoicePopupShowing = false;
    if (m_pSideBar) m_pSideBar->moveSideBarAway();
    auto* item = dynamic_cast<Node*>(button);
    // A sender that is not a node gets tag 0 and falls into the last branch, the one with 5 spins.
    const int tag = item ? item->getTag() : 0;
    if (tag == kChoice15Tag) {
        m_eReelConfiguration = REEL_CONFIGURATION_15_FREE_SPINS;
        m_nFreeSpinsToAward = 15;
    } else if (tag == kChoice10Tag) {
        m_eReelConfiguration = REEL_CONFIGURATION_10_FREE_SPINS;
        m_nFreeSpinsToAward = 10;
    } else {
        m_eReelConfiguration = REEL_CONFIGURATION_5_FREE_SPINS;
        m_nFreeSpinsToAward = 5;
    }
    addNewBackground();
    // The strips are switched before the award at the end, so the first free spin is already laid
    // from the chosen set.
    if (m_pConstantReels) m_pConstantReels->setNewConstantReelsForReelConfiguration(m_eReelConfiguration);
    // The popup holds the pressed button, which is why the tag was read above, before the popup is
    // taken away.
    if (Node* popup = getChildByTag(kChoicePopupTag)) popup->removeFromParentAndCleanup(true);
    // The base's award reports the "SCATTER" event with the chosen number.
    setScatterIsDisplayed(false);
    processFreeWonSpin();
}

// Closes a chosen series. The report comes first because it still needs the configuration, which
// is set back to NONE further down together with the strips.
void ConstantReelsStage::onFreeSpinsEnd(Ref*) {
    if (!isChoiceMachine()) return;
    Dictionary* parameters = Dictionary::create();
    // Turns the configuration back into its number of spins: value 0 gives 15, 1 gives 10 and 2
    // gives 5. This ties the formula to the order of the enum, and NONE must stay above the three
    // choices to be reported as 0.
    const int freeSpins = m_eReelConfiguration < REEL_CONFIGURATION_NONE ? 15 - 5 * m_eReelConfiguration : 0;
    parameters->setObject(Integer::create(freeSpins), "free_spins");
    parameters->setObject(String::create(m_sCurrentlyReportedWinSource), "winSource");
    parameters->setObject(Double::create(getFreeSpinsWinSum()), "win_amount");
    AnalyticX::reportQXEvent("FREE_SPINS_WITH_EXTRA_WILDS_EXPERIENCE_ENDED",
                             m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : std::string(), "parameters",
                             parameters);
    if (m_pSideBar) m_pSideBar->moveSideBarBackIn();
    if (m_pConstantReels) m_pConstantReels->setNewConstantReelsForReelConfiguration(REEL_CONFIGURATION_NONE);
    m_eReelConfiguration = REEL_CONFIGURATION_NONE;
    removeNewBackground();
}

// Lays the free-spin table and board as centred children over the normal ones, which stay
// underneath and show again when removeNewBackground runs. The tags keep a repeated call from
// adding a second copy.
void ConstantReelsStage::addNewBackground() {
    if (m_pTableSprite && !m_pTableSprite->getChildByTag(kFreeSpinTableTag)) {
        if (Sprite* table = Sprite::create(Tools::imageNameByStage("Bg_table2"))) {
            const Size size = m_pTableSprite->getContentSize();
            table->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            table->setTag(kFreeSpinTableTag);
            m_pTableSprite->addChild(table);
        }
    }
    if (m_pBoardSprite && !m_pBoardSprite->getChildByTag(kFreeSpinBoardTag)) {
        // The board is large and opaque: the 16-bit format halves its memory.
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
        Sprite* board = Sprite::create(Tools::imageNameByStage("Bg_board2"));
        // The pixel format is a global default, so it is put back straight after the load and
        // before the result is checked; otherwise later textures would also lose their alpha and
        // colour depth.
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        if (board) {
            const Size size = m_pBoardSprite->getContentSize();
            board->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            board->setTag(kFreeSpinBoardTag);
            m_pBoardSprite->addChild(board);
        }
    }
}

void ConstantReelsStage::removeNewBackground() {
    // A background that was never added is simply not found, so onFreeSpinsEnd can call this
    // without knowing whether both pictures had loaded.
    if (m_pTableSprite) {
        if (Node* table = m_pTableSprite->getChildByTag(kFreeSpinTableTag)) table->removeFromParentAndCleanup(true);
    }
    if (m_pBoardSprite) {
        if (Node* board = m_pBoardSprite->getChildByTag(kFreeSpinBoardTag)) board->removeFromParentAndCleanup(true);
    }
}

// ---- evaluation -------------------------------------------------------------------------------------------

void ConstantReelsStage::scatterCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) {
    if (!isVariableReelMachine()) {
        BaseStage::scatterCalculation(count, symbol, cells);
        return;
    }
    // Only a full count of nine is recorded as a win; any other count adds nothing to the list.
    // The win is also left out when the scatter already counts as valid.
    if (!symbol || !m_pWinInfoArray || count != kVariableReelFreeSpinScatters || isValidSymbol(SCATTER_SYMBOL)) {
        return;
    }
    WinInfo* win = WinInfo::create();
    if (!win) return;
    win->setSymInfo(symbol);
    win->setNMatchNum(count);
    win->setNLineIdx(1);
    // Cells beyond the slots of a WinInfo are dropped rather than written past its end.
    for (size_t k = 0; k < cells.size() && k < static_cast<size_t>(WinInfo::kSlots); ++k) {
        win->setSlotIdx(static_cast<int>(k), cells[k]);
    }
    m_pWinInfoArray->addObject(win);
    makeSymbolLog(SCATTER_SYMBOL);
}

void ConstantReelsStage::jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) {
    // A choice machine records no jackpot win at all. Together with isNormalSymbol,
    // symbolBehavesLikeJackpot, handleJackpotWinInfo and drawLineMode this makes the jackpot
    // symbol an ordinary line symbol, so these overrides should change together.
    if (isChoiceMachine()) return;
    BaseStage::jackpotCalculation(count, symbol, cells);
}

// Adds the scatter score that lines do not cover. It needs both scatters counted in the strips'
// window and a scatter win in the list; without either the result is 0.
double ConstantReelsStage::getAdditionalWinsFromExternalSources() {
    if (m_nScatterCount < 1 || !m_pWinInfoArray) return 0.0;
    // The score table runs 5, 4, 3, 2 matches; more than five scatters pay as three.
    const int entry = m_nScatterCount >= 2 && m_nScatterCount <= 5 ? 5 - m_nScatterCount : 2;
    const double lineBet = getLineBetInCurrentCurrency();
    double sum = 0.0;
    for (Ref* object : *m_pWinInfoArray) {
        if (winTypeOf(object) != SCATTER_SYMBOL) continue;
        // The plain cast is valid because winTypeOf has already checked the object's class and its
        // symbol info.
        sum += lineBet * static_cast<WinInfo*>(object)->getSymInfo()->returnScoreInfo(entry);
    }
    return sum;
}

float ConstantReelsStage::freeSpinWinMultiplier() {
    if (m_eFamily == ConstantReelsConsts::Family::Leprechaun || m_eFamily == ConstantReelsConsts::Family::None) {
        return BaseStage::freeSpinWinMultiplier();
    }
    // The variable-reel and choice families pay free-spin wins without a multiplier.
    return 1.f;
}

bool ConstantReelsStage::isNormalSymbol(int type) {
    // Both ends of the range count as normal, and the jackpot symbol is added to them.
    if (isChoiceMachine()) return (type >= NORMAL_SYMBOL1 && type <= RANDOM_SYMBOL) || type == JACKPOT_SYMBOL;
    return BaseStage::isNormalSymbol(type);
}

bool ConstantReelsStage::symbolBehavesLikeJackpot(SymbolInfo* symbol) {
    if (isChoiceMachine()) return false;
    return BaseStage::symbolBehavesLikeJackpot(symbol);
}

void ConstantReelsStage::handleJackpotWinInfo(SymbolInfo* symbol, int index) {
    if (!isChoiceMachine()) {
        BaseStage::handleJackpotWinInfo(symbol, index);
        return;
    }
    // A line of jackpot symbols pays as a line; the machine has no jackpot.
    m_dSpinWin += getScoreFromWinInfo(symbol, index);
}

bool ConstantReelsStage::isValidSymbol(int type) {
    if (!isChoiceMachine()) return BaseStage::isValidSymbol(type);
    // In a choice machine, valid means that the current win list holds a win of this type. Types
    // other than scatter, bonus and mystery box are refused without a search.
    if ((type != SCATTER_SYMBOL && type != BONUS_SYMBOL && type != MYSTERYBOX_SYMBOL) || !m_pWinInfoArray) return false;
    for (Ref* object : *m_pWinInfoArray) {
        if (winTypeOf(object) == type) return true;
    }
    return false;
}

void ConstantReelsStage::drawLineMode() {
    // The base runs first, so that the flags are set on the lines as it leaves them.
    BaseStage::drawLineMode();
    if (!isChoiceMachine()) return;
    // Bounded by the machine's line count and by the size of the array, whichever is smaller;
    // empty places are skipped.
    for (int i = 0; i < m_nMaxLines && i < kMaxDrawLines; ++i) {
        if (m_pDrawLines[i]) m_pDrawLines[i]->setShouldDrawSpecialSymbolAsLineWinWithType(JACKPOT_SYMBOL, true);
    }
}

std::string ConstantReelsStage::getMatchingJackpotAsString() {
    if (isChoiceMachine()) return "3";
    return BaseStage::getMatchingJackpotAsString();
}

// Wraps the family's table as an array of strings in which the position is the symbol type. Other
// families use the base's array.
Array* ConstantReelsStage::getSymbolsMatchesArray() {
    const char* const* matches = nullptr;
    switch (m_eFamily) {
        case ConstantReelsConsts::Family::VariableReels:
            matches = kVariableReelMatches;
            break;
        case ConstantReelsConsts::Family::Leprechaun:
            matches = kLeprechaunMatches;
            break;
        case ConstantReelsConsts::Family::Choice:
            matches = kChoiceMatches;
            break;
        default:
            return BaseStage::getSymbolsMatchesArray();
    }
    Array* array = Array::createWithCapacity(16);
    for (int type = 0; type < 16; ++type) array->addObject(String::create(matches[type]));
    return array;
}

// ---- screens ----------------------------------------------------------------------------------------------

void ConstantReelsStage::dispSymbolLayer() {
    // The tag allows one paytable at a time, and onInfoPopupClosed finds the window by the same
    // tag.
    if (getChildByTag(kPaytableTag)) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("ConstantReelsStage::dispSymbolLayer - the paytable cannot be built");
        return;
    }
    layer->setPosition(Vec2(0.f, 0.f));
    layer->setTag(kPaytableTag);
    addChild(layer, kPopupZOrder);
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    const Size size = layer->getContentSize();
    if (Sprite* picture = StandInPicture::create(Tools::imageNameByStageWithStage("paytable", g_sCurrentTheme),
                                                 kPaytableSize, kOwner)) {
        picture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        layer->addChild(picture);
    }
    // The close button stays (a stand-in) while the machine's package is not on the device: the window's
    // only way out.
    MenuItem* close =
        PictureButton::createShown(Tools::imageNameByStageWithStage("btn_x_static", g_sCurrentTheme),
                                   Tools::imageNameByStageWithStage("btn_x_pressed", g_sCurrentTheme), this,
                                   menu_selector(ConstantReelsStage::onInfoPopupClosed), kCloseButtonSize, kOwner);
    if (close) {
        // Placed relative to the layer and not to the picture, near the top right corner at 90
        // percent of the width and 95 percent of the height.
        close->setPosition(Vec2(0.9f * size.width, 0.95f * size.height));
        if (Menu* menu = Menu::create(close, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setHandlerPriority(ModalLayer::kTouchPriority);
            layer->addChild(menu);
        }
    }
}

void ConstantReelsStage::onInfoPopupClosed(Ref*) {
    // Looking the window up by its tag means that a second press after it has closed does nothing.
    if (Node* popup = getChildByTag(kPaytableTag)) popup->removeFromParentAndCleanup(true);
}

/*
 * Runs a reel stage on which a matching first reel starts a run of re-spins, by overriding the
 * steps of BaseStage and calling the base version where nothing differs. processSpin lets the base
 * start the reels and then edits the result rows; processStopSpin writes stuck symbols back, then
 * either goes on to the base stop or starts a run. m_bInReSpin is the switch the overrides share:
 * while it is set, coin wins go to the run's total, the spin's charge is dropped and the surprises
 * are skipped.
 */
#include "machines/reels/ReSpinMachine.h"

#include <new>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "features/MagicalChest.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/LevelComplete.h"
#include "stage/OddsType.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

ReSpinMachine* s_pInstance = nullptr;

bool isReSpinTheme(const std::string& tag) {
    return tag == "wonderland" || tag == "street_racer" || tag == "double_dragon" || tag == "christmas_star";
}

// Both ends are included. The wild, type 15, lies outside, so wilds survive the replacement of
// special symbols.
bool isSpecialType(int type) {
    return type >= 11 && type <= 14;
}

// Answers -1 for a missing symbol or info. That equals no type tested here, so callers compare
// without null checks.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

constexpr int kBigSymbolAward = 8;
constexpr int kSecondBigSymbolAward = 5;
// A normal type for the rare case that every redraw is special.
constexpr int kFallbackNormalType = 7;
// Bounds the redraws, so the loop ends even when the weights yield nothing but special types.
constexpr int kMaxNormalRedraws = 100;

}  // namespace

Scene* ReSpinMachine::scene() {
    return sceneHoldingStage<ReSpinMachine>("ReSpinMachine");
}

ReSpinMachine* ReSpinMachine::create() {
    auto* machine = new (std::nothrow) ReSpinMachine();
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    delete machine;
    return nullptr;
}

ReSpinMachine* ReSpinMachine::Instance() {
    return s_pInstance;
}

ReSpinMachine::~ReSpinMachine() {
    // If a newer machine was initialised before this one is destroyed, the pointer is already the
    // newer one's and must stay.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool ReSpinMachine::init() {
    if (!BaseStage::init()) return false;
    m_fAssetScale = Tools::isHighRes() ? 1.f : 0.5f;
    s_pInstance = this;
    m_bInReSpin = false;
    m_nReSpinsLeft = 0;
    m_nReSpinsAddition = 0;
    m_dReSpinTotal = 0.0;
    // No run has been awarded yet, so nothing is owed.
    m_bReSpinTotalPaid = true;
    // One empty slot for each visible position, 5 x row + reel, so positions 0 to 14 can be
    // indexed from the start.
    m_vStickySymbols.assign(kStickyPositions, RefPtr<SymbolSprite>());
    // The defaults go in before the poll, so there are usable odds whether or not a reply arrives.
    loadDefaultReSpinOdds();
    pollServerForReSpinOdds();
    preloadReSpinAnimations();
    return true;
}

void ReSpinMachine::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_RESPIN);
    // On failure the service already in place, if there is one, stays in use.
    if (!service) {
        SmartLogger::log("ReSpinMachine::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    service->setShouldOverrideServerOdds(true);
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

void ReSpinMachine::loadSymbolRatesFromServer() {
    BaseStage::loadSymbolRatesFromServer();
    // The first call comes from inside the stage's init, before the defaults are set; init polls itself.
    if (!m_vStackSymbolWeights.empty()) pollServerForReSpinOdds();
}

bool ReSpinMachine::isValidSpin() {
    if (m_bInReSpin) return true;
    return BaseStage::isValidSpin();
}

void ReSpinMachine::onSpin(Ref* sender) {
    if (m_bInReSpin) return;
    BaseStage::onSpin(sender);
}

void ReSpinMachine::processFlyingSack() {
    if (m_bInReSpin) return;
    BaseStage::processFlyingSack();
}

void ReSpinMachine::processFlyingDiamond() {
    if (m_bInReSpin) return;
    BaseStage::processFlyingDiamond();
}

void ReSpinMachine::stopAutoSpinOnLevelUp() {
    if (m_bInReSpin) return;
    BaseStage::stopAutoSpinOnLevelUp();
}

bool ReSpinMachine::isScatterSoundPlaying() {
    return (m_bFreeSpinMode || m_bInReSpin) && m_nScatterMusicState != 0;
}

// During a run the base gets false whatever the caller asks. If the player's own auto spin was on,
// its stop button is disabled where it is; otherwise the disabled spin button is shown in its
// place, because the auto spin then belongs to the run and not to the player.
void ReSpinMachine::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled && !m_bInReSpin);
    if (m_bInReSpin) {
        if (m_bAutoSpinWasOn) {
            if (m_pStopAutoSpinButton) m_pStopAutoSpinButton->setEnabled(false);
        } else if (m_pSpinButton) {
            m_pSpinButton->setEnabled(false);
            m_pSpinButton->setVisible(true);
            if (m_pStopAutoSpinButton) m_pStopAutoSpinButton->setVisible(false);
        }
    }
    // The second condition covers the time after the last re-spin: m_bInReSpin may be off by then,
    // but m_bReSpinsEnded holds until the next spin starts.
    if (m_bInReSpin || (m_nReSpinsLeft <= 0 && m_bReSpinsEnded)) scaleOutDoubleOrNothingBtn();
}

// Does nothing after an ordinary spin, since processSpin clears m_bReSpinsEnded. It calls the base
// version directly and so passes by this class's processAutoSpin, which handles the end of a run.
void ReSpinMachine::resumeAutoSpinAfterRun() {
    if (m_bReSpinsEnded && m_bAutoSpinWasOn) BaseStage::processAutoSpin();
}

void ReSpinMachine::removeWinLayer() {
    setM_fBigWin(false);
    BaseStage::removeWinLayer();
    resumeAutoSpinAfterRun();
}

void ReSpinMachine::removeMegaWinLayer() {
    setM_fBigWin(false);
    BaseStage::removeMegaWinLayer();
    resumeAutoSpinAfterRun();
}

void ReSpinMachine::removeVelloraWinLayer() {
    setM_fBigWin(false);
    BaseStage::removeVelloraWinLayer();
    resumeAutoSpinAfterRun();
}

void ReSpinMachine::dispLevelComplete() {
    BaseStage::dispLevelComplete();
    // A level reached during a run must not take the player to another machine; the popup of a spin's
    // level-up is built in the next frame from the content.
    if (!m_bInReSpin) return;
    // Both forms are covered: the data of a popup still to be built and a layer that already
    // exists.
    m_levelCompletePopup.allowOpenTheme = false;
    if (m_pLevelComplete) m_pLevelComplete->setShouldAllowToOpenTheme(false);
}

void ReSpinMachine::processBehindReels() {
    if (m_bInReSpin) return;
    BaseStage::processBehindReels();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeInMusic(this);
}

void ReSpinMachine::processGenie() {
    if (m_bInReSpin) return;
    BaseStage::processGenie();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeInMusic(this);
}

void ReSpinMachine::processLeprechaunSurprise() {
    if (m_bInReSpin) return;
    BaseStage::processLeprechaunSurprise();
}

void ReSpinMachine::processHotMachineSurprise() {
    if (m_bInReSpin) return;
    BaseStage::processHotMachineSurprise();
}

void ReSpinMachine::processRotatingSantaSurprise() {
    if (m_bInReSpin) return;
    BaseStage::processRotatingSantaSurprise();
}

void ReSpinMachine::displayAllWinningLinesTogether() {
    if (m_bInReSpin) return;
    BaseStage::displayAllWinningLinesTogether();
}

void ReSpinMachine::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // Between two spins of a free-spin or re-spin series the music plays on; it fades when neither
    // has spins left.
    if (m_nFreeSpinsLeft <= 0 && m_nReSpinsLeft <= 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void ReSpinMachine::playScatterStopEffect(const std::string&) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playReelStopEffect();
}

void ReSpinMachine::setCurrentSpinType(int type) {
    BaseStage::setCurrentSpinType(m_bInReSpin ? 2 : type);
}

void ReSpinMachine::dispBigWinLayer(double win) {
    if (m_bHoldBigWinLayer) return;
    BaseStage::dispBigWinLayer(win);
}

void ReSpinMachine::processBigWin() {
    if (m_bHoldBigWinLayer) return;
    BaseStage::processBigWin();
}

void ReSpinMachine::dispWinLabel(double value) {
    // In a run the label shows the sum so far: after wins of 100 and 200 it reads 300, though the
    // last call passed 200.
    BaseStage::dispWinLabel(m_bInReSpin ? m_dReSpinTotal : value);
}

void ReSpinMachine::addToBalanceAndSave(double amount, const char* source) {
    if (!m_bInReSpin) {
        BaseStage::addToBalanceAndSave(amount, source);
        return;
    }
    // The stage's own charge of the re-spin is dropped; every other amount is a win of the run.
    if (amount == -(m_dTotalBet + m_dAdditionalTotalBet)) return;
    addToReSpinTotal(amount);
}

void ReSpinMachine::addToGemsAndSave(int64_t amount, const char* source) {
    // Only the charge is dropped. Gem wins of a run go straight on to the base and are not
    // gathered in the total as coins are.
    if (m_bInReSpin && amount == -static_cast<int64_t>(m_dBet + m_dAdditionalTotalBet)) return;
    BaseStage::addToGemsAndSave(amount, source);
}

void ReSpinMachine::processSpin() {
    m_bReSpinsEnded = false;
    m_bChestShown = false;
    m_bFirstReSpinPending = false;
    m_bNewStickySymbol = false;
    m_bShaken = false;
    m_bReSpinStopHandled = false;

    BaseStage::processSpin();
    // Stops before the counter and the result are touched, so a spin that did not start uses up no
    // re-spin.
    if (!m_bSpinFlag) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
        return;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        if (!sound->isCurrentBackgroundMusicForTheme(m_sThemeTag) && !isScatterSoundPlaying()) {
            // The new track is started and paused at once, so that a fresh track and one already
            // current both become audible through the resume below.
            sound->playBackgroundMusic(m_sThemeTag);
            sound->pauseBackgroundMusic();
        }
        sound->resumeBackgroundMusic(this);
    }

    bool resultChanged = false;
    if (m_bInReSpin) {
        // Counted down before the popup is chosen: with 3 left it becomes 2 and RESPINS_LEFT is
        // shown, with 1 left it becomes 0 and RESPINS_LAST is shown.
        --m_nReSpinsLeft;
        resultChanged = replaceResultSpecialSymbolsWithNormalSymbols();
        processScatterSpinSound();
        popRespinsAwardPopupWithName(m_nReSpinsLeft <= 0 ? RESPINS_LAST : RESPINS_LEFT);
    }
    if (isReSpinTheme(m_sThemeTag)) {
        moveSymbolsToZorder(0, 2);
        moveSymbolsToZorder(1, 2);
    }
    // The call has to stand left of the ||. On the right it would be skipped whenever the result
    // had changed already, and the spin would get no stacks. The same holds for the next line.
    resultChanged = handleStackedSymbolAddition() || resultChanged;
    // Tested after the stacks, because a stack on the first reel can itself complete the trigger.
    // The specials are cleared from a result that is about to start a run.
    if (isRespinTriggerMatched(false)) resultChanged = replaceResultSpecialSymbolsWithNormalSymbols() || resultChanged;
    // The reels' start read the result for the screens it may open before the stacks and the cleared
    // specials were written into it: read again, a big win a stack makes has its win screens decoded while
    // the reels run, not in the frame that opens them.
    if (resultChanged) preloadSpinResultPictures();
}

bool ReSpinMachine::isRespinTriggerMatched(bool afterStop) {
    if (!isReSpinTheme(m_sThemeTag)) return false;
    const int length = m_nReelLength[0];
    // In a new strip of 30 entries the rows checked are 26, 27 and 28; after the stop they are 0,
    // 1 and 2. A strip too short for three rows never matches.
    const int first = afterStop ? 0 : length - 4;
    if (first < 0 || first + 2 >= length) return false;
    const int type = typeOf(m_pReelSymbols[0][first]);
    if (type != 0 && type != 1) return false;
    // All three rows need the same type: 0, 0, 0 matches, 0, 0, 1 does not.
    return typeOf(m_pReelSymbols[0][first + 1]) == type && typeOf(m_pReelSymbols[0][first + 2]) == type;
}

int ReSpinMachine::getRespinTrigger(bool afterStop) {
    if (!isReSpinTheme(m_sThemeTag)) return kFallbackNormalType;
    const int entry = afterStop ? 0 : m_nReelLength[0] - 2;
    if (entry < 0 || entry >= m_nReelLength[0]) return kFallbackNormalType;
    // One row is enough once isRespinTriggerMatched has answered true, as the three are then
    // equal. Without that check this can be any type, or -1 for a missing symbol.
    return typeOf(m_pReelSymbols[0][entry]);
}

bool ReSpinMachine::replaceResultSpecialSymbolsWithNormalSymbols() {
    bool replaced = false;
    for (int reel = 0; reel < kReelCount; ++reel) {
        const int length = m_nReelLength[reel];
        // Covers the three result rows and the entry after them: 26 to 29 in a strip of 30. A
        // strip shorter than four is checked from its start.
        for (int entry = length < 4 ? 0 : length - 4; entry < length; ++entry) {
            if (!isSpecialType(typeOf(m_pReelSymbols[reel][entry]))) continue;
            int type = kFallbackNormalType;
            for (int attempt = 0; attempt < kMaxNormalRedraws; ++attempt) {
                SymbolInfo* drawn = getSymbolInfoAt(generateRandomIdx());
                // A draw without info counts as special, so it leads to another draw and -1 is
                // never written to the reel.
                const int drawnType = drawn ? drawn->getNType() : 11;
                if (!isSpecialType(drawnType)) {
                    type = drawnType;
                    break;
                }
            }
            replaceReelSymbol(reel, entry, type);
            replaced = true;
        }
    }
    return replaced;
}

void ReSpinMachine::moveSymbolsToZorder(int type, int zOrder) {
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int entry = 0; entry < 3 && entry < m_nReelLength[reel]; ++entry) {
            SymbolSprite* symbol = m_pReelSymbols[reel][entry];
            // Also guards the dereference below: a missing symbol has type -1, and the callers
            // here pass 0 and 1.
            if (typeOf(symbol) != type) continue;
            Sprite* picture = symbol->getM_sprite();
            // Only a direct child of the stage can be reordered by it, so a picture with another
            // parent keeps its place.
            if (picture && picture->getParent() == this) reorderChild(picture, zOrder);
        }
    }
}

void ReSpinMachine::processStopSpin() {
    // Comes before both branches, because the trigger check and the base stop read the visible
    // symbols.
    if (isThereStickySymbolsOnReels()) replaceResultSymbolsWithStickySymbols();
    if (m_bInReSpin) {
        continueToSuperProcessStopSpin();
    } else {
        processReSpinStart();
    }
}

void ReSpinMachine::processReSpinStart() {
    if (!isRespinTriggerMatched(true)) {
        continueToSuperProcessStopSpin();
        return;
    }
    // Type 0 gives 8 and type 1 gives 5; with an addition of 2 the run has 10 or 7 re-spins.
    const int award = (getRespinTrigger(true) == 0 ? kBigSymbolAward : kSecondBigSymbolAward) + m_nReSpinsAddition;
    // The base stop is not called on this path: the award's presentation evaluates the triggering
    // stop when it ends.
    startReSpinExperience(award);
}

// Goes on to the base stop, unless a chest is shown first. In that case the stop is held back, and
// each way out of dispMagicalChest has to make up for it once: at once when no chest can be built,
// otherwise in onMagicalChestClose. If it were left out, the spin would never be evaluated.
void ReSpinMachine::continueToSuperProcessStopSpin() {
    if (!m_bInReSpin && AppSettings::isClassicEventsSupported(m_sThemeTag) && m_pSymbolRatesService) {
        const int odds = m_pSymbolRatesService->returnMagicalChestAppearanceOdds();
        if (RandomSource::oneChanceIn(odds) && m_pSymbolRatesService->returnMagicalChestIsEnabled() && !m_bChestShown &&
            isGemMachine()) {
            // Allows one chest per spin; processSpin clears it.
            m_bChestShown = true;
            dispMagicalChest();
            return;
        }
    }
    stopHighlightSpin();
    BaseStage::processStopSpin();
}

void ReSpinMachine::dispMagicalChest() {
    // Feature packages hold only the high-resolution pictures, whatever the device.
    if (!Tools::doesFeatureFolderContainAsset("bg_magical_chest-hd.png", MagicalChest::kFeatureTag)) {
        SmartLogger::log("ReSpinMachine::dispMagicalChest - no chest picture, the stop goes on");
        BaseStage::processStopSpin();
        stopHighlightSpin();
        return;
    }
    Node* balanceParent = m_pBalanceLabel ? m_pBalanceLabel->getParent() : nullptr;
    // The position handed to the chest is that of the balance label's parent, or the origin when
    // there is no label.
    const Vec2 target = balanceParent ? balanceParent->getPosition() : Vec2();
    MagicalChest* chest = MagicalChest::createWithResponder(this, callfunc_selector(ReSpinMachine::onMagicalChestClose),
                                                            callfuncO_selector(ReSpinMachine::onMagicalChestCollected),
                                                            target, getBet(), 1, m_pSymbolRatesService);
    if (!chest) {
        BaseStage::processStopSpin();
        stopHighlightSpin();
        return;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // onMagicalChestClose finds the chest by this tag and does nothing without it.
    chest->setTag(kMagicalChestTag);
    addChild(chest, kMagicalChestZOrder);
}

void ReSpinMachine::onMagicalChestCollected(Ref* prizes) {
    // The chest has paid its prize: the coins only join the spin's win on screen.
    auto* array = dynamic_cast<Array*>(prizes);
    if (!array || array->count() < 2) return;
    double coinPrize = 0.0;
    if (ParseUtils::readNumber(array->objectAtIndex(0), 0.0, static_cast<double>(AppSettings::kMaxWalletAmount),
                               coinPrize) &&
        coinPrize > 0) {
        // A last win of 200 and a prize of 50 show 250. The balance is not touched here, as adding
        // the prize again would pay it twice.
        m_dLastWin += coinPrize;
        dispWinLabel(m_dLastWin);
    }
}

void ReSpinMachine::onMagicalChestClose() {
    // Once: a chest that is already gone has closed before.
    if (!getChildByTag(kMagicalChestTag)) return;
    removeChildByTag(kMagicalChestTag, true);
    // The stop held back when the chest opened goes on from here; a second pass would evaluate the
    // same spin twice.
    stopHighlightSpin();
    BaseStage::processStopSpin();
}

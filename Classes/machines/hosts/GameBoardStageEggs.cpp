// GameBoardStage: the egg hunt on the reels, the egg's flight and the egg screens that hold the spin.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/DataHooks.h"
#include "data/SmartLogger.h"
#include "machines/hosts/EasterEggCollectedScreen.h"
#include "machines/hosts/EasterEggCollectionCompleted.h"
#include "machines/hosts/EasterEggGallery.h"
#include "machines/hosts/EasterEggScreens.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/reels/BarStage.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The visible window: 5 reels by 3 rows, as addEggToWinningSymbols() splits it.
constexpr int kCells = 15;
// Has to match the number of eggs in the catalogue: completing the hunt compares the won list's
// size with this, while isHuntComplete() goes through the catalogue itself.
constexpr int kHuntLength = 10;
// Shared by the overlay, the flight, the growth, the symbol's fade and the wait before the popup,
// so that they stay in step.
constexpr float kFlightTime = 3.0f;
constexpr const char* kCollectSound = "Sound/EasterEggs/easter_egg_collect_sound.mp3";

Sprite* eggPicture(const std::string& tag) {
    return BarStage::themePicture(EasterEggScreens::eggImageName(AppSettings::getEasterStageIndex(tag)),
                                  Size(60.f, 75.f), "GameBoardStage");
}

// The hunt's catalogue of eggs, its shared collection record reread first; nothing without a record.
std::optional<std::vector<std::string>> huntItems() {
    return DataHooks::get().collectionItems(GameBoardStage::kHuntCollection);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Every egg of the catalogue is held; an empty catalogue is complete.
bool isHuntComplete(const std::vector<std::string>& hunt) {
    const std::vector<std::string> held = AppSettings::getCollection(GameBoardStage::kHuntCollection);
    return std::all_of(hunt.begin(), hunt.end(), [&held](const std::string& egg) { return contains(held, egg); });
}

}  // namespace

// ---- the egg to find ---------------------------------------------------------------------------------------------

bool GameBoardStage::hasCollectionToFind(const std::string& tag) {
    return tag == "easter";
}

// Catalogue order is the order of the hunt: with A, B and C listed and A held, B is chosen. With
// no record, or with all held, the current egg stays as it was, and addEasterSymbolsToReels() does
// its own check before drawing for it.
void GameBoardStage::loadCurrentEgg() {
    if (const std::optional<std::vector<std::string>> hunt = huntItems()) {
        const std::vector<std::string> held = AppSettings::getCollection(kHuntCollection);
        for (const std::string& item : *hunt) {
            if (!contains(held, item)) {
                m_sCurrentEgg = item;
                break;
            }
        }
    }
    m_nEggChance = AppSettings::getProbabilityForEasterEgg(m_sCurrentEgg);
    m_eggPictures.letGo();
    if (!m_sCurrentEgg.empty()) {
        std::vector<std::string> pictures = EasterEggCollectedScreen::pictures(m_sCurrentEgg);
        // One egg short of the end (9 + 1 >= 10), the next find also brings the completed-hunt
        // popup, so its pictures are decoded along with the egg's.
        if (AppSettings::getEasterEggThemesWon().size() + 1 >= static_cast<size_t>(kHuntLength) &&
            !AppSettings::getEasterEggHuntingCompleted()) {
            const std::vector<std::string> completed = EasterEggCollectionCompleted::pictures();
            pictures.insert(pictures.end(), completed.begin(), completed.end());
        }
        m_eggPictures.decode(pictures);
    }
    SmartLogger::log("GameBoardStage::loadCurrentEgg - %s, 1 in %d", m_sCurrentEgg.c_str(), m_nEggChance);
}

bool GameBoardStage::shouldWinEgg() {
    // Without a chance there is no egg (a draw below 0 would always answer 0).
    if (m_nEggChance <= 0) return false;
    // A chance of 40 draws 0 to 39, and only 0 wins.
    return RandomSource::nextModulo(static_cast<uint32_t>(m_nEggChance)) == 0;
}

bool GameBoardStage::shouldEggShowOnReels() {
    return RandomSource::nextModulo(100) < 20;
}

// ---- the spin's die or egg ---------------------------------------------------------------------------------------

void GameBoardStage::addEasterSymbolsToReels() {
    m_bDieSymbolThisSpin = false;
    // Draws 0 to 24 of 100 bring the die; 25 is the first that does not.
    if (RandomSource::nextModulo(100) <= 24) {
        // A die spin never brings an egg, nor a decoy.
        m_bEggWon = false;
        placeDieOnADrawnNormalCell();
        return;
    }
    const std::optional<std::vector<std::string>> hunt = huntItems();
    // m_bEggWon is written on each path of this method, because processStopSpin() reads it: a true
    // left from an earlier spin would start the egg screens without an egg on the reels.
    if (!hunt || isHuntComplete(*hunt)) {
        m_bEggWon = false;
    } else {
        m_bEggWon = shouldWinEgg();
        if (m_bEggWon) addEggToWinningSymbols();
    }
    // Drawn separately from the egg, so a won egg and a decoy can share a spin. Draws 0 to 29 of
    // 50 pass, three in five of the spins without a die.
    if (RandomSource::nextModulo(50) <= 29) addDecoyToReels();
}

void GameBoardStage::addEggToWinningSymbols() {
    clearEggMarks();
    const int cell = static_cast<int>(RandomSource::nextModulo(kCells));
    m_nEggCell = cell;
    // Cell 7 is reel 2, row 1; on a reel of 30 symbols its position is 30 - 2 - 1 = 27. The last
    // symbol, 29, is never chosen, and a reel too short for the row gives a negative position and
    // so no symbol.
    const int reel = cell % 5;
    const int position = m_nReelLength[reel] - 2 - cell / 5;
    SymbolSprite* symbol = position >= 0 ? m_pReelSymbols[reel][position] : nullptr;
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    // Without the symbol's picture the egg is still won; it flies from the window's centre.
    if (!picture) return;
    Sprite* egg = eggPicture(m_sCurrentEgg);
    if (!egg) return;
    const Size size = picture->getContentSize();
    egg->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    picture->addChild(egg);
    // The egg is a child of this picture and so moves with the symbol. The opacity comes back
    // through the fade in startEggWin() or through clearEggMarks().
    picture->setOpacity(0);
    m_pReelEgg = egg;
    m_pEggCoveredPicture = picture;
}

void GameBoardStage::clearEggMarks() {
    if (m_pReelEgg) m_pReelEgg->removeFromParentAndCleanup(true);
    m_pReelEgg.reset();
    if (m_pEggCoveredPicture) {
        // The fade from startEggWin() may still be running, and its next step would overwrite the
        // full opacity set below.
        m_pEggCoveredPicture->stopAllActions();
        m_pEggCoveredPicture->setOpacity(255);
    }
    m_pEggCoveredPicture.reset();
}

// ---- the egg's flight ----------------------------------------------------------------------------------------------

void GameBoardStage::startEggWin() {
    SmartLogger::log("GameBoardStage::startEggWin - the egg of %s", m_sCurrentEgg.c_str());
    stopBackgroundMusic();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCollectSound);

    if (Node* overlay = Tools::initOpaqueBGEffect(this, kFlightTime, 180.f, true)) {
        reorderChild(overlay, kEggZOrder);
        m_pEggOverlay = overlay;
    }

    const Size window = Director::getInstance()->getWinSize();
    Vec2 from(0.5f * window.width, 0.5f * window.height);
    // The start point has to be read before the reel egg is removed further down, since it needs
    // the egg's parent. It is kept in world coordinates because the reel egg and the flying egg
    // have different parents.
    if (m_pReelEgg && m_pReelEgg->getParent()) {
        from = m_pReelEgg->getParent()->convertToWorldSpace(m_pReelEgg->getPosition());
    }
    if (Sprite* big = eggPicture(m_sCurrentEgg)) {
        big->setPosition(convertToNodeSpace(from));
        addChild(big, kEggZOrder);
        big->runAction(ScaleTo::create(kFlightTime, 2.0f));
        big->runAction(
            MoveTo::create(kFlightTime, convertToNodeSpace(Vec2(0.5f * window.width, 0.5f * window.height))));
        m_pBigEgg = big;
    }
    // The covered picture stays remembered after this, so that the next clearEggMarks() can finish
    // a fade that was cut short.
    if (m_pEggCoveredPicture) m_pEggCoveredPicture->runAction(FadeTo::create(kFlightTime, 255));
    if (m_pReelEgg) m_pReelEgg->removeFromParentAndCleanup(true);
    m_pReelEgg.reset();

    // The popup opens after 3 + 1 = 4 seconds, and the overlay and the big egg go 0.1 seconds
    // later, once the popup has been put up over them.
    runAction(Sequence::create(DelayTime::create(kFlightTime), DelayTime::create(1.0f),
                               TZFuncHelper::create([this] { showEggCollectedScreen(); }), DelayTime::create(0.1f),
                               TZFuncHelper::create([this] {
                                   if (m_pEggOverlay) m_pEggOverlay->removeFromParentAndCleanup(true);
                                   m_pEggOverlay.reset();
                                   if (m_pBigEgg) m_pBigEgg->removeFromParentAndCleanup(true);
                                   m_pBigEgg.reset();
                               }),
                               nullptr));
}

// ---- the egg screens
// -------------------------------------------------------------------------------------------------

void GameBoardStage::showEggCollectedScreen() {
    EasterEggCollectedScreen* screen = EasterEggCollectedScreen::create(m_sCurrentEgg);
    if (!screen) {
        // No popup to wait for: the spin goes on at once.
        SmartLogger::log("GameBoardStage::showEggCollectedScreen - no popup");
        eggGalleryRemoved();
        return;
    }
    m_pEggCollectedScreen = screen;
    addChild(screen, kEggZOrder);
}

// The spin stays held here; only releaseEggHold() ends the hold, after the next screen.
void GameBoardStage::eggCollectedRemoved() {
    m_pEggCollectedScreen.reset();
    showEggGallery();
}

// Called when the egg is recorded and again before the gallery. Once the completed flag is set,
// later calls stop at it, so the prize is owed once until a start-over clears the flag.
bool GameBoardStage::completeHuntIfEveryEggIsWon() {
    if (AppSettings::getEasterEggThemesWon().size() != static_cast<size_t>(kHuntLength) ||
        AppSettings::getEasterEggHuntingCompleted()) {
        return false;
    }
    // The flag's commit carries the prize owed just before.
    EasterEggCollectionCompleted::owePrize();
    AppSettings::setEasterEggHuntingCompleted(true);
    m_bHuntCompletionDue = true;
    return true;
}

void GameBoardStage::showEggGallery() {
    // A hunt whose last egg an older version stored without completing it completes here.
    completeHuntIfEveryEggIsWon();
    if (m_bHuntCompletionDue) {
        // Cleared before the popup is created, so one completion asks for the popup once, even if
        // creating it fails.
        m_bHuntCompletionDue = false;
        if (EasterEggCollectionCompleted* completed = EasterEggCollectionCompleted::create()) {
            addChild(completed, kEggZOrder);
            return;
        }
        SmartLogger::log("GameBoardStage::showEggGallery - no completed-hunt popup");
        // A path that puts up no screen has to make this call itself: no screen is left to call
        // back, and the spin would stay held.
        eggGalleryRemoved();
        return;
    }
    EasterEggGallery* gallery = EasterEggGallery::create();
    if (!gallery) {
        SmartLogger::log("GameBoardStage::showEggGallery - no gallery");
        eggGalleryRemoved();
        return;
    }
    // The board under the gallery already is the machine that the play button would lead to.
    gallery->showToMachineButton(false);
    gallery->registerListenerOnBack(this, callfunc_selector(GameBoardStage::onBackFromGallery));
    m_pEggGallery = gallery;
    addChild(gallery, kEggZOrder);
}

bool GameBoardStage::releaseEggHold(const char* caller) {
    m_pEggGallery.reset();
    m_pEggCollectedScreen.reset();
    // A second call back (another screen, a second press) must not evaluate and pay the spin again.
    if (!m_bSpinHeldForEgg) {
        SmartLogger::log("%s - no spin is held for an egg", caller);
        return false;
    }
    // Both flags have to be cleared before processStopSpin(). With the hold still set it would
    // return at once, and with the egg still marked as won it would record it again and restart
    // the flight.
    m_bSpinHeldForEgg = false;
    m_bEggWon = false;
    processStopSpin();
    return true;
}

void GameBoardStage::eggGalleryRemoved() {
    // The next egg is loaded only after the held spin's stop has been processed, and only by the
    // call that released it, so a repeated call back leaves the current egg alone.
    if (releaseEggHold("GameBoardStage::eggGalleryRemoved")) loadCurrentEgg();
}

void GameBoardStage::onBackFromGallery() {
    if (releaseEggHold("GameBoardStage::onBackFromGallery")) loadCurrentEgg();
}

void GameBoardStage::resumeSpin() {
    releaseEggHold("GameBoardStage::resumeSpin");
}

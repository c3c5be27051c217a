// The behind-reels experience: the reels slide off to the left over the money train and come back when it
// has ended; the spin finishes only then.

#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "net/FeatureDownloadManager.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/BehindReels.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageHooks.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Holds the value of g_nSpinCount when the last train was shown; processBehindReels measures the
// gap between trains from it. It starts at 0, so the first gap is counted from spin 0.
int g_nSpinsCountOnBehindReels = 0;

namespace {

const char* const kMoneyTrainFeature = "money_train";
// The slide distance in board widths: a board 1000 wide travels 1200, out and back alike.
constexpr float kSlideFactor = 1.2f;
constexpr float kReturnTime = 5.0f;
// Longer than kReturnTime, so the train stays in place until the reels are back over it.
constexpr float kOverlayRemoveDelay = 5.5f;

void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

// The train opens a second after the spin's end that brings it: its pictures are decoded on the workers meanwhile.
void preloadMoneyTrainPictures() {
    StageHooks::get().preloadMoneyTrainPictures();
}

void startSmoke(Node* smoke[2]) {
    for (int i = 0; i < 2; ++i) {
        // The cast of a null pointer gives null, so an empty slot is skipped along with anything
        // that is not an emitter.
        if (auto* emitter = dynamic_cast<ParticleSystemQuad*>(smoke[i])) emitter->resetSystem();
    }
}

}  // namespace

bool BaseStage::doesSupportBehindReels() {
    return AppSettings::isClassicEventsSupported(m_sThemeTag) && m_sThemeTag != "goaltime" &&
           m_sThemeTag != "valentine";
}

// Decides whether this spin brings the train. A winning spin makes no roll and relies on
// m_bBehindReelsDue as it already stands; any other spin settles the flag anew, and each way out
// of that branch without a train leaves it false.
void BaseStage::processBehindReels() {
    if (!doesSupportBehindReels()) {
        SmartLogger::log("error - Money Train is not supported");
        return;
    }
    if (m_bWinningSpin) {
        if (!m_bBehindReelsDue) return;
    } else {
        const int probability = m_pSymbolRatesService ? m_pSymbolRatesService->returnBehindReelsProbability() : 0;
        const int spinsWithout = m_pSymbolRatesService ? m_pSymbolRatesService->returnSpinsWithoutBehindReels() : 0;
        // The roll is drawn before the package check, so a spin without the downloaded files still
        // uses up one draw.
        const bool rolled = RandomSource::oneChanceIn(probability);
        FeatureDownloadManager* downloads = FeatureDownloadManager::sharedDownloadManager();
        if (downloads && !downloads->isPackageOnDevice(kMoneyTrainFeature)) {
            SmartLogger::log("error - the files of Money Train are missing");
            m_bBehindReelsDue = false;
            return;
        }
        if (!rolled) {
            m_bBehindReelsDue = false;
            return;
        }
        // The gap must be strictly larger than the limit. With the last train at spin 100 and a
        // limit of 20, spin 120 is still refused and spin 121 is the first one allowed.
        m_bBehindReelsDue = g_nSpinCount - g_nSpinsCountOnBehindReels > spinsWithout;
        if (!m_bBehindReelsDue) return;
    }
    // State 1 makes processScatterSpinSound start the scatter music afresh. State 0 is left alone,
    // since there the ordinary background music is playing.
    if (m_bFreeSpinMode && m_nScatterMusicState != 0) m_nScatterMusicState = 1;
    // Set one second before the overlay exists, so the stage counts as showing the train during
    // the delay too. dispBehindReels takes it back if no overlay can be made.
    m_bBehindReelsDisplayed = true;
    preloadForThisSpin(preloadMoneyTrainPictures);
    scheduleOnce(schedule_selector(BaseStage::onDispBehindReelsDelay), 1.0f);
}

void BaseStage::onDispBehindReelsDelay(float) {
    dispBehindReels();
}

BehindReels* BaseStage::GetBehindReelsExperience() {
    const int weight = m_pSymbolRatesService ? m_pSymbolRatesService->returnMoneyTrainAppearanceOdds() : 0;
    // One candidate: the money train. A weight of 0 or less chooses nothing.
    if (weight <= 0) {
        SmartLogger::log("BaseStage::GetBehindReelsExperience - money train weight %d, no experience", weight);
        return nullptr;
    }
    const std::vector<int> weights = {weight};
    // A weighted pick: the draw is reduced by each weight until it falls below zero. With a weight
    // of 5 and a draw of 3, the first step gives -2 and chooses entry 0. The modulus has to be the
    // sum of all weights, which for a single candidate is its own weight.
    int r = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(weight)));
    int chosen = -1;
    for (size_t i = 0; i < weights.size() && chosen < 0; ++i) {
        r -= weights[i];
        if (r < 0) chosen = static_cast<int>(i);
    }
    if (chosen != 0) return nullptr;
    // A package can be present and still lack its pictures, so one background is looked up before
    // the train is built. Returning null lets dispBehindReels end the spin normally.
    if (!Tools::doesFeatureFolderContainAsset(Tools::imageNameForName("money-train_bg_2"), kMoneyTrainFeature)) {
        return nullptr;
    }
    // The train reports back through these two callbacks: the collected one credits the reward,
    // and the closed one brings the reels back. Without the closed call the reels would stay away
    // and the buttons disabled.
    BehindReels* train = StageHooks::get().createMoneyTrain(this, callfuncO_selector(BaseStage::onBehindReelsClosed),
                                                            callfuncO_selector(BaseStage::onBehindReelsCollected),
                                                            m_dTotalBet, m_eBetCurrencyType, m_pSymbolRatesService);
    if (train) train->setTag(BehindReels::kStageChildTag);
    return train;
}

// Fills the caller's two slots, with null where no emitter could be made. On a stage of 1000 by
// 800 the emitters sit at (500, 760) and (550, 40), turned 180 degrees from each other.
void BaseStage::addBehindReelsSmoke(Node* smoke[2]) {
    const Size size = getContentSize();
    const Vec2 points[2] = {Vec2(0.5f * size.width, 0.95f * size.height),
                            Vec2(0.55f * size.width, 0.05f * size.height)};
    const float angles[2] = {0.f, 180.f};
    for (int i = 0; i < 2; ++i) {
        smoke[i] = nullptr;
        ParticleSystemQuad* emitter = Tools::emitterForName("smokeUp");
        if (!emitter) continue;
        // Stopped at once so that no smoke shows yet; startSmoke resets it when the steam sound
        // plays. Once finished, the emitter removes itself from the stage.
        emitter->stopSystem();
        emitter->setAutoRemoveOnFinish(true);
        emitter->setPosition(points[i]);
        emitter->setAngle(angles[i]);
        addChild(emitter, 98);
        smoke[i] = emitter;
    }
}

// Runs one leg of the journey. Away: shrink from 1.0 to 1.5 seconds, then slide left from 1.8 to
// 4.3. Back: slide right from 1.8 to 3.8, then grow to full size until 4.3, when the steam
// follows. Board, symbols and markers are separate nodes, so their delays and durations must stay
// equal or they drift apart.
void BaseStage::moveBehindReels(bool away) {
    Node* smoke[2] = {};
    addBehindReelsSmoke(smoke);
    // The emitters are the stage's children; the lambdas reach them through the stage's own actions, which
    // end with the stage. A smoke that removed itself in between has nothing left to start.
    Node* first = smoke[0];
    Node* second = smoke[1];
    auto startBoth = [this, first, second]() {
        Node* both[2] = {first && first->getParent() == this ? first : nullptr,
                         second && second->getParent() == this ? second : nullptr};
        startSmoke(both);
    };
    const float boardWidth = m_pBoardSprite ? m_pBoardSprite->getContentSize().width : 0.f;
    // The moves are relative, so the way back ends at the starting point only because both legs
    // use the same distance. The content size ignores scaling, which keeps it equal while the
    // board is shrunk. Without a board the shift is 0.
    const float shift = kSlideFactor * boardWidth;
    if (away) {
        if (m_pBoardSprite) {
            // The two sequences run side by side on the same node, and their delays put them in
            // order.
            m_pBoardSprite->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.99f), nullptr));
            m_pBoardSprite->runAction(Sequence::create(DelayTime::create(1.8f),
                                                       CallFunc::create([]() { playEffect("Sound/mechanical.mp3"); }),
                                                       MoveBy::create(2.5f, Vec2(-shift, 0.f)), nullptr));
        }
        runAction(Sequence::create(DelayTime::create(1.3f), CallFunc::create([startBoth]() {
                                       playEffect("Sound/steam.mp3");
                                       startBoth();
                                   }),
                                   nullptr));
    } else {
        if (m_pBoardSprite) {
            m_pBoardSprite->runAction(Sequence::create(DelayTime::create(1.8f),
                                                       CallFunc::create([]() { playEffect("Sound/mechanical.mp3"); }),
                                                       MoveBy::create(2.0f, Vec2(shift, 0.f)), nullptr));
            m_pBoardSprite->runAction(Sequence::create(DelayTime::create(3.8f), ScaleTo::create(0.5f, 1.0f), nullptr));
        }
        runAction(Sequence::create(DelayTime::create(4.3f), CallFunc::create([startBoth]() {
                                       playEffect("Sound/steam.mp3");
                                       startBoth();
                                   }),
                                   nullptr));
    }

    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
            if (!symbol) continue;
            if (away) {
                // Frees the symbol from its reel's positioning for the time of the slide;
                // onBehindReelsReturned takes this back. It is set even for a symbol that has no
                // picture.
                symbol->setIsSymbolPositionFree(true);
                if (!picture) continue;
                // Puts the picture on its symbol's own point first, so that the relative move
                // starts from the exact place.
                picture->setPosition(symbol->getM_pt());
                picture->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.983f), nullptr));
                picture->runAction(
                    Sequence::create(DelayTime::create(1.8f), MoveBy::create(2.5f, Vec2(-shift, 0.f)), nullptr));
            } else {
                if (picture) {
                    picture->runAction(
                        Sequence::create(DelayTime::create(1.8f), MoveBy::create(2.0f, Vec2(shift, 0.f)), nullptr));
                    picture->runAction(Sequence::create(DelayTime::create(3.8f), ScaleTo::create(0.5f, 1.0f), nullptr));
                }
            }
        }
    }

    // On the VIP lounge's machines the shown suit markers stand over the board and travel like symbols.
    const std::vector<Node*> markers = StageHooks::get().shownVipSuitMarkers();
    if (!AppSettings::isVipLoungeTheme(m_sThemeTag)) return;
    for (Node* marker : markers) {
        if (!marker) continue;
        // The order is taken from the board, not from the marker, so repeated trains do not push
        // the marker higher each time.
        if (m_pBoardSprite && marker->getParent())
            marker->getParent()->reorderChild(marker, m_pBoardSprite->getZOrder() + 1);
        if (away) {
            marker->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.983f), nullptr));
            marker->runAction(
                Sequence::create(DelayTime::create(1.8f), MoveBy::create(2.5f, Vec2(-shift, 0.f)), nullptr));
        } else {
            marker->runAction(
                Sequence::create(DelayTime::create(1.8f), MoveBy::create(2.0f, Vec2(shift, 0.f)), nullptr));
            marker->runAction(Sequence::create(DelayTime::create(3.8f), ScaleTo::create(0.5f, 1.0f), nullptr));
        }
    }
}

void BaseStage::dispBehindReels() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_BEHIND_REELS_EVENT_START");
    Tools::logEvent("Got behindReels");
    BehindReels* overlay = GetBehindReelsExperience();
    // With no train to show, both flags are cleared before processStopSpin, so the spin ends as
    // one without the experience.
    if (!overlay) {
        SmartLogger::log("Error parsing behind reels experience");
        m_bBehindReelsDisplayed = false;
        m_bBehindReelsDue = false;
        processStopSpin();
        return;
    }
    addChild(overlay, 0, BehindReels::kStageChildTag);
    m_bBehindReelsDue = false;
    // The controls are locked while the reels are away; onBehindReelsReturned enables the buttons
    // again.
    setSpinOptionsButtonsEnabled(false);
    setBtnEnabled(false);
    setBtnStates(false);
    // The gap to the next train is counted from the moment one is really shown, so a failed
    // attempt does not restart it.
    g_nSpinsCountOnBehindReels = g_nSpinCount;
    moveBehindReels(true);
}

// The coins are expected as the first entry of the array, and further entries are not read. An
// empty array, another type or a number that readNumber rejects for the range from 0 to
// kMaxWalletAmount is logged and credits nothing.
void BaseStage::onBehindReelsCollected(Ref* sender) {
    auto* rewards = dynamic_cast<Array*>(sender);
    auto* coins = rewards && rewards->count() > 0 ? dynamic_cast<Number*>(rewards->objectAtIndex(0)) : nullptr;
    double value = 0.0;
    if (!coins || !ParseUtils::readNumber(coins, 0.0, static_cast<double>(AppSettings::kMaxWalletAmount), value)) {
        SmartLogger::log("BaseStage::onBehindReelsCollected - no coin reward");
        return;
    }
    if (value > 0.0) addToCurrentWin(value);
}

// The return leg starts first, while the train is still on the stage behind the reels; its removal
// is only scheduled. Auto spin is stopped so that no further spin starts by itself.
// m_bBehindReelsDisplayed is still true when processStopSpin is called here.
void BaseStage::onBehindReelsClosed(Ref*) {
    removeBehindReels();
    scheduleOnce(schedule_selector(BaseStage::onRemoveBehindReelsOverlay), kOverlayRemoveDelay);
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->stopAutoSpin();
    stopHighlightSpin();
    processStopSpin();
}

void BaseStage::onRemoveBehindReelsOverlay(float) {
    removeChildByTag(BehindReels::kStageChildTag, true);
}

// Does nothing unless a train is on display. The flag is not cleared here but in
// onBehindReelsReturned, because the reels are still travelling.
void BaseStage::removeBehindReels() {
    if (!m_bBehindReelsDisplayed) return;
    moveBehindReels(false);
    scheduleOnce(schedule_selector(BaseStage::onBehindReelsReturned), kReturnTime);
}

void BaseStage::onBehindReelsReturned(float) {
    // The reels are back: the symbols follow their reels again.
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            if (SymbolSprite* symbol = getSymbolAtRow(row, reel)) symbol->setIsSymbolPositionFree(false);
        }
    }
    // Both flags must be down before processStopSpin, since this call, unlike the one in
    // onBehindReelsClosed, finishes the spin with the reels in place. The buttons come last, after
    // the spin has been dealt with.
    m_bBehindReelsDisplayed = false;
    m_bBehindReelsDue = false;
    processStopSpin();
    setBtnEnabled(true);
}

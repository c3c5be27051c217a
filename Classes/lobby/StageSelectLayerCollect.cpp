// The lobby's collect bonus and its hourly wheel: the countdown display, the collect press, the super spin
// every fifth collect, the coin shower and the wheel's rebuild on a boost change.
//
// The countdown g_nBonusTimeSec is ticked once a second by GameConstants::onBonusTimer alone; everything
// here only reads it (and clamps it for display).

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "bonus/common/CollectWinLayer.h"
#include "bonus/common/SuperSpinLayer.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/GameConstants.h"
#include "data/OwedPrizes.h"
#include "data/Rewards.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "store/BundleBoostsService.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/HourlyCollectLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The wheel's repeating action runs on this layer under this tag, so it can be looked up, stopped
// and tested for without a pointer being kept to it.
constexpr int kWheelLoopTag = 9110;
// A collect that brings the count to 5 gives the super spin. With the countdown out,
// dispCollectLabel holds the count at 4 or below, so the following collect can still land exactly
// on 5.
constexpr int kSuperSpinEvery = 5;
constexpr int kTurboCollectEventType = 2;
constexpr const char* kCoinsDropSound = "Sound/StageSelect/coins_drop_multiple.mp3";
constexpr const char* kCoinCollectSound = "Sound/StageSelect/coin_collect.mp3";
constexpr const char* kCollectWinSound = "Sound/AllSound/collect-bonus-win-sound.mp3";
constexpr const char* kTurboCollectSound = "Sound/StageSelect/turbo_collect_fire.mp3";
constexpr const char* kCoinFrameBase = "Others/HourlyCollect/hourly_collect_coin";
constexpr int kCoinFrames = 6;

// The name of one of the collect's coin frames, from 1.
std::string coinFrameName(int frame) {
    // The zero in the format is a literal and no padding: frame 3 gives "..._03", while a frame of
    // 10 would give "..._010". The names hold for frames 1 to 9.
    return String::createWithFormat("%s_0%d", kCoinFrameBase, frame)->getString();
}

// The clamp is written back to the global as well as returned, so later readers see the value the
// label was built from.
int clampedBonusTime() {
    if (g_nBonusTimeSec < 0) g_nBonusTimeSec = 0;
    if (g_nBonusTimeSec > StageSelectLayer::kMaxBonusTimeSec) g_nBonusTimeSec = StageSelectLayer::kMaxBonusTimeSec;
    return g_nBonusTimeSec;
}

// Whole hours, then the minutes and seconds left over, both padded to two digits: 7325 gives 7325
// / 3600 = 2, 125 / 60 = 2 and 7325 % 60 = 5, shown as "2:02:05". Callers pass a value that is not
// negative.
std::string countdownText(int seconds) {
    return String::createWithFormat("%01d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60)->getString();
}

// Without a sound helper the effect is skipped silently, so callers need no check of their own.
void playEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

// What a collect stores with its coins: its date, the next one's (now plus the interval, for the next launch and
// the local notification), whether it was a turbo collect and the count towards the super spin.
struct CollectRecord {
    std::string now;
    std::string next;
    bool turbo = false;
    int superSpinCount = 0;

    // The four values go to the wallet in the same call as the coins. A value added here has to be
    // added to queue() too, or the fallback path would lose it.
    Wallet::Records records() const {
        return {{AppSettings::kNextCollectDateKey, next},
                {AppSettings::kIsCollectTurboKey, turbo},
                {AppSettings::kLastCollectDateKey, now},
                {AppSettings::kSuperSpinCountKey, static_cast<int32_t>(superSpinCount)}};
    }
    // A store that cannot write now: each value queued for it to retry, as its writers do.
    void queue() const {
        AppSettings::setNextCollectDate(next);
        AppSettings::setIsCollectTurbo(turbo);
        AppSettings::setLastCollectDate(now.c_str());
        AppSettings::setSuperSpinCount(superSpinCount);
    }
};

// Fills all but superSpinCount, which stays 0 until the caller sets it; that has to happen before
// records() or queue() is used. It also passes the turbo state on to the constants, where
// onCollection reads it back to decide on the burn-down.
CollectRecord nextCollect(GameConstants* constants) {
    CollectRecord record;
    record.now = Rewards::currentDateStr();
    const int interval = constants->returnBonusInitSec();
    // A negative interval counts as zero, so the next date is not set earlier than the collect
    // itself.
    record.next = Rewards::addIntervalToDate(record.now, interval > 0 ? interval : 0);
    record.turbo = SpecialTimedEventManager::sharedManager()->isEventTypeActive(kTurboCollectEventType);
    constants->setIsCurrentCollectTurbo(record.turbo);
    return record;
}

// {"collect_amount": total}, written by the JSON writer.
std::string superSpinParameters(double total) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("collect_amount");
    // The total is a double and is rounded to the nearest whole number, not cut: 1499.6 is
    // reported as 1500.
    writer.Int64(static_cast<int64_t>(std::llround(total)));
    writer.EndObject();
    return buffer.GetString();
}

}  // namespace

// Puts the button and wheel straight into the state that fits the countdown, then starts the
// polling. The opacities set here matter: onBonusTimer tells from 255 or not 255 which state is on
// show and acts only when that no longer fits the countdown.
void StageSelectLayer::startBonusTimer() {
    if (g_nBonusTimeSec < 1) {
        collecting = false;
        if (collectButton) {
            collectButton->setVisible(true);
            collectButton->setEnabled(true);
            collectButton->setOpacity(255);
        }
        if (hourlyCollectLayer) {
            hourlyCollectLayer->untintWheel();
            hourlyCollectLayer->btnCollectFadeIn();
        }
        rotateHourlyCollectWheel();
    } else {
        if (collectButton) {
            collectButton->setVisible(false);
            collectButton->setEnabled(false);
            collectButton->setOpacity(0);
        }
        if (hourlyCollectLayer) {
            hourlyCollectLayer->tintWheel();
            hourlyCollectLayer->btnCollectFadeOut();
        }
    }
    // Polling at half a second looks at the countdown twice for each of its one-second ticks, so
    // the label is not a whole second behind.
    schedule(schedule_selector(StageSelectLayer::onBonusTimer), 0.5f);
}

// Detects the change between counting down and ready to collect. There is no separate state flag:
// the button's opacity, read only while no action runs on it, stands for the state last shown.
void StageSelectLayer::onBonusTimer(float) {
    const int seconds = g_nBonusTimeSec;
    if (collectButton) {
        const bool idle = collectButton->getNumberOfRunningActions() == 0;
        if (seconds < 1) {
            // Holds only at the change to ready. Once the button rests at 255, later ticks skip
            // this block, so the fade and the wheel's loop are not started again twice a second.
            if (idle && collectButton->getOpacity() != 255) {
                collecting = false;
                if (hourlyCollectLayer) {
                    hourlyCollectLayer->btnCollectFadeIn();
                    hourlyCollectLayer->untintWheel();
                }
                rotateHourlyCollectWheel();
            }
            // Set on each tick at zero, because startBonusTimer hides the button during a
            // countdown and an invisible button would not show its fade.
            collectButton->setVisible(true);
        } else if (idle && collectButton->getOpacity() == 255) {
            // The button is still fully shown although a countdown runs, as after a collect: it
            // fades out, the wheel is tinted and its loop ends until the countdown is out again.
            if (hourlyCollectLayer) {
                hourlyCollectLayer->btnCollectFadeOut();
                hourlyCollectLayer->tintWheel();
            }
            stopActionByTag(kWheelLoopTag);
            hourlyCollectWheelLoop = false;
        }
    }
    // The branches above used the value from before the clamp. That makes no difference to them,
    // as a negative value and zero both fall under "less than 1".
    clampedBonusTime();
    dispCollectLabel();
}

// Called on each timer tick and after a rebuild, so it has to be harmless when repeated. Above
// zero it writes the time; at zero it reopens the collect and starts the label's animation once.
void StageSelectLayer::dispCollectLabel() {
    // During the turbo burn-down the label belongs to burnDownCollectTime; writing the real
    // countdown here as well would make the two values flicker against each other.
    if (turboBurnDown) return;
    const int seconds = clampedBonusTime();
    if (seconds > 0) {
        if (!collectTimeLabel) return;
        if (seconds == 1) collectTimeLabel->runAction(FadeOut::create(1.f));
        collectTimeLabel->setString(countdownText(seconds));
        collectTimeLabel->setVisible(true);
        if (Texture2D* texture = collectTimeLabel->getTexture()) texture->setAntiAliasTexParameters();
        return;
    }
    // From here on onCollection accepts a press again.
    collecting = false;
    // A stored count of 5 means a super spin that was started but not settled. Taking it back to 4
    // lets the next collect count 4 + 1 = 5 and bring the spin again; left at 5 it would go to 6
    // and miss the comparison.
    if (g_nSuperSpinCount > kSuperSpinEvery - 1) {
        g_nSuperSpinCount = kSuperSpinEvery - 1;
        AppSettings::setSuperSpinCount(g_nSuperSpinCount);
    }
    if (!collectTimeLabel) return;
    collectTimeLabel->setString("");
    // The pulse and the arrow switch repeat forever, so a label with running actions already has
    // them and must not get a second set. A fade that is still running merely puts the start off
    // to a later tick.
    if (collectTimeLabel->getNumberOfRunningActions() == 0) startCollectLabel();
}

// Starts two endless actions on the label, so it must be called only when none are running there;
// dispCollectLabel checks this. The button and arrow are handled first, since they are needed even
// without a label.
void StageSelectLayer::startCollectLabel() {
    if (collectButton) collectButton->setEnabled(true);
    if (currentCollectArrow) {
        currentCollectArrow->setVisible(true);
        currentCollectArrow->runAction(FadeIn::create(0.1f));
    }
    if (!collectTimeLabel) return;
    collectTimeLabel->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.5f, 1.2f), ScaleTo::create(1.5f, 1.f), nullptr)));
    // The arrow switch concerns this layer but runs on the label on purpose: the label's
    // stopAllActions in onCollection then ends the pulse and the switching together. The two
    // arrows take turns, one second each.
    collectTimeLabel->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(this, callfunc_selector(StageSelectLayer::switchArrowSprite)), DelayTime::create(1.f),
        CallFunc::create(this, callfunc_selector(StageSelectLayer::switchArrowSprite)), DelayTime::create(1.f),
        nullptr)));
}

// With no current arrow the choice falls on collectArrow0, so the switching recovers from a null
// pointer by itself.
void StageSelectLayer::switchArrowSprite() {
    if (currentCollectArrow) currentCollectArrow->setVisible(false);
    currentCollectArrow = currentCollectArrow == collectArrow0 ? collectArrow1 : collectArrow0;
    if (currentCollectArrow) currentCollectArrow->setVisible(true);
}

// Runs four seconds after a collect, well after the arrow's one-second fade, and hides the arrow
// that was current.
void StageSelectLayer::shutDownCollectLabel() {
    if (currentCollectArrow) currentCollectArrow->setVisible(false);
}

// Ties a newly built wheel to this layer: progress, arrows, label, turbo icon and button size.
// hourlyCollectLayer and collectButton must already point at the new wheel's parts, as they are
// read here.
void StageSelectLayer::loadCollectButton(const Vec2& position) {
    g_nSuperSpinCount = AppSettings::getSuperSpinCount();
    if (hourlyCollectLayer) {
        // One dark segment is lifted for each collect already counted: a stored count of 3 lifts
        // segments 0, 1 and 2. The second bound keeps a larger stored count within the wheel's
        // segments.
        for (int i = 0; i < g_nSuperSpinCount && i < HourlyCollectLayer::kDarkSegmentCount; ++i) {
            hourlyCollectLayer->removeDarkLayerAt(i);
        }
    }
    // A rebuilt wheel gets new arrows.
    for (Sprite* arrow : {collectArrow0, collectArrow1}) {
        if (arrow) arrow->removeFromParentAndCleanup(true);
    }
    // Cleared before the new arrows are made, because a creation below can fail and the old
    // pointers would then refer to removed sprites.
    collectArrow0 = nullptr;
    collectArrow1 = nullptr;
    currentCollectArrow = nullptr;
    const float wheelHeight = hourlyCollectLayer && hourlyCollectLayer->getWheel()
                                  ? hourlyCollectLayer->getWheel()->getContentSize().height
                                  : 0.f;
    Sprite** arrows[2] = {&collectArrow0, &collectArrow1};
    for (int i = 0; i < 2; ++i) {
        Sprite* arrow = Sprite::create(Tools::imageNameForName(
            String::createWithFormat("Others/SelectThemeScreen/collectArrow_%d", i)->getString()));
        // A missing picture gives an empty sprite instead of null, so the switching goes on with
        // nothing to see.
        if (!arrow) arrow = Sprite::create();
        if (!arrow) continue;
        // Both arrows share one place, half a wheel's height above the given position, and start
        // hidden; switchArrowSprite shows one at a time.
        arrow->setPosition(Vec2(position.x, position.y + 0.5f * wheelHeight));
        arrow->setVisible(false);
        addChild(arrow, kCollectArrowZOrder);
        *arrows[i] = arrow;
    }
    currentCollectArrow = collectArrow0;
    // The label comes from the wheel, so this pointer is good only as long as that wheel and has
    // to be fetched again after a rebuild.
    collectTimeLabel = hourlyCollectLayer ? hourlyCollectLayer->getCollectTimeLabel() : nullptr;
    refreshTurboCollectButton();
    if (collectButton && hourlyCollectLayer && hourlyCollectLayer->getWheel()) {
        // The button takes the wheel's size, which makes the whole wheel the area to press.
        collectButton->setContentSize(hourlyCollectLayer->getWheel()->getContentSize());
    }
    // Last, because it may start the label's animation at once, which uses the label, button and
    // arrows set above.
    dispCollectLabel();
}

// Lifts only the newest segment: a count of 3 lifts index 2, and a count of 0 lifts nothing. The
// earlier ones are expected to be gone already, through loadCollectButton or previous collects.
void StageSelectLayer::refreshCollectButton() {
    g_nSuperSpinCount = AppSettings::getSuperSpinCount();
    if (g_nSuperSpinCount > 0 && hourlyCollectLayer) hourlyCollectLayer->removeDarkLayerAt(g_nSuperSpinCount - 1);
}

// The order is: refuse what is not due, block further presses, restart the countdown, store coins
// and record together, then run the effects. Nothing visual comes between setting the coins and
// storing them, and the super spin is only prepared here; animateCollectSprites brings it later.
void StageSelectLayer::onCollection(Ref*) {
    // Stops a second press of the same collect. The flag is cleared again only where the countdown
    // is found to have run out.
    if (collecting) return;
    // The button only shows once the countdown has run out; a press that comes earlier (a stale
    // notification, a second lobby) must not pay a collect that is not due.
    if (g_nBonusTimeSec > 0) {
        SmartLogger::log("StageSelectLayer::onCollection - refused, %d s left", g_nBonusTimeSec);
        return;
    }
    if (hourlyCollectLayer) hourlyCollectLayer->flashCollectButton();
    if (collectButton) collectButton->setEnabled(false);
    collecting = true;

    GameConstants* constants = GameConstants::sharedGameConstants();
    CollectRecord record = nextCollect(constants);
    // Restarting the countdown here also closes the guard above, so a repeated call is refused by
    // the time left as well as by the flag.
    g_nBonusTimeSec = constants->returnBonusInitSec();
    Tools::setLocalNotification(g_nBonusTimeSec);
    constants->setIsCollectSoundPlayed(false);

    if (collectTimeLabel) {
        // Ends the pulse and the arrow switching. The scale is reset because the stop can catch
        // the pulse anywhere between 1 and 1.2.
        collectTimeLabel->stopAllActions();
        collectTimeLabel->setScale(1.f);
        collectTimeLabel->runAction(FadeIn::create(4.f));
    }
    if (currentCollectArrow) currentCollectArrow->runAction(FadeOut::create(1.f));
    runAction(Sequence::create(DelayTime::create(4.f),
                               CallFunc::create(this, callfunc_selector(StageSelectLayer::shutDownCollectLabel)),
                               nullptr));

    const int value = constants->returnBonusCollectionValue();
    int multiplier = hourlyCollectLayer ? hourlyCollectLayer->getMultiplier() : 1;
    // A multiplier of zero or less would wipe out or reverse the payment, so the base amount is
    // paid instead.
    if (multiplier < 1) multiplier = 1;
    g_nSuperSpinCount += 1;
    // Kept in a local, as the global is read back from the settings further down and then reset
    // for a super spin; both the record and the super spin test need this collect's own number.
    const int count = g_nSuperSpinCount;
    // The coins, the next collect's date and the count towards the super spin land in one commit: a stop
    // never leaves a collect spent and not paid, nor paid and due again.
    record.superSpinCount = count;
    Wallet::Credit credit;
    // Multiplied as doubles, so a large value times the multiplier cannot overflow an int. A value
    // of 1500 with a multiplier of 3 credits 4500.
    credit.coins = static_cast<double>(value) * static_cast<double>(multiplier);
    if (!Wallet::creditWithRecords(credit, record.records(), "StageSelectLayer::onCollection hourly collect")) {
        SmartLogger::log("StageSelectLayer::onCollection - the collect could not be stored at once: queued");
        // The fallback splits what the commit does in one go: the four record values are queued
        // first, then the coins are added to the balance.
        record.queue();
        Wallet::addToBalance(credit.coins, "StageSelectLayer::onCollection hourly collect");
    }
    SmartLogger::log("StageSelectLayer::onCollection - hourly collect of %d x %d coins", value, multiplier);

    playEffect(kCoinsDropSound);
    shootCoinsAtBalanceWithAnimation(9);
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);

    g_nSuperSpinCount = AppSettings::getSuperSpinCount();
    if (g_nSuperSpinCount > 0 && hourlyCollectLayer) hourlyCollectLayer->removeDarkLayerAt(g_nSuperSpinCount - 1);

    const bool superSpin = count == kSuperSpinEvery;
    if (superSpin) {
        // With a turbo collect the label first runs down quickly from the full interval.
        // turboBurnDown is set before the schedule so that the half-second timer leaves the label
        // alone from the start.
        if (constants->isCurrentCollectTurbo()) {
            turboBurnDown = true;
            turboDisplayedSeconds = constants->getCollectInterval();
            playTurboCollectSound();
            schedule(schedule_selector(StageSelectLayer::burnDownCollectTime), 0.05f);
        }
        // The stored count stays at its fifth collect until the wheels rest: the commit that owes the spin's
        // prize spends it, and a stop before then brings the spin again at the next collect.
        g_nSuperSpinCount = 0;
        SmartLogger::log("Got super spin !");
        // The wheels come once the collect's coins have flown: their pictures are decoded meanwhile.
        SuperSpinLayer::preloadPictures();
        // Input stays off through the flight of the coins, the spin and the win popup.
        // removeCollectWinLayer is where it comes back on, so each way out of the super spin has
        // to end there.
        setBtnEnable(false);
        setTouchEnabled(false);
        schedule(schedule_selector(StageSelectLayer::animateCollectSprites), 0.5f);
    }

    const bool boosted = hourlyCollectLayer && hourlyCollectLayer->getIsBoosted();
    AnalyticX::reportQXEvent("HOURLY_COLLECT",
                             String::createWithFormat("collect_amount=%d&super_spin=%d&is_boosted=%d"
                                                      "&multiplier=%d",
                                                      value, superSpin ? 1 : 0, boosted ? 1 : 0, multiplier)
                                 ->getString());
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    // Switched off before the placement is asked for, so that a promotion does not come up over
    // the spin. removeSuperSpinLayer switches the display on again.
    if (superSpin) promotions->disableDisplay();
    promotions->getPromoByPlacement("collected_hourly_bonus");
}

void StageSelectLayer::animateCollectSprites(float) {
    const int before = superSpinTicks--;
    if (before > 0) return;
    // Set back for the next super spin, as the decrement has left it at -1.
    superSpinTicks = 4;
    unschedule(schedule_selector(StageSelectLayer::animateCollectSprites));
    runAction(Sequence::create(DelayTime::create(2.f),
                               CallFunc::create(this, callfunc_selector(StageSelectLayer::dispSuperSpin)), nullptr));
}

void StageSelectLayer::dispSuperSpin() {
    g_fSuperSpinDisp = true;
    SuperSpinLayer* layer = SuperSpinLayer::create();
    if (!layer) {
        SmartLogger::log("StageSelectLayer::dispSuperSpin - no super spin layer");
        // Without the layer the flow still goes on with amount 0 and multiplier 1: the prize is
        // owed and shown, and input is turned on again at the end.
        removeSuperSpinLayer(nullptr, 0, 1);
        return;
    }
    layer->setPositionX(-Tools::getLeftMargin());
    addChild(layer, kSuperSpinZOrder);
    layer->runAction(FadeTo::create(2.f, 100));
    // The segments lifted over the past collects go dark again, so the progress towards the next
    // super spin starts over.
    if (hourlyCollectLayer) hourlyCollectLayer->resetDarkLayers();
}

// Takes over when the wheels are done, or when there were none. It makes sure that a prize is
// recorded as owed, then hands its id to the win popup, or pays it here if the popup cannot be
// made.
void StageSelectLayer::removeSuperSpinLayer(SuperSpinLayer* layer, int amount, int multiplier) {
    // Lowers the music to 0.15 for the popup. A player's setting at or below that is left alone,
    // since setting it here would make the music louder.
    if (AppSettings::getMusicVolume() > 0.15f) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->setBackgroundMusicVolume(0.15f);
    }
    PromotionsManager::getPromotionsManager()->enableDisplay();
    // The rest owed the prize; a super spin that never turned owes what the popup is about to show.
    std::string prizeId = layer ? layer->getPrizeId() : std::string();
    if (prizeId.empty()) prizeId = SuperSpinLayer::oweSpin(amount, multiplier);
    if (layer) layer->removeFromParentAndCleanup(true);
    const int levelValue = GameConstants::sharedGameConstants()->returnBonusCollectionValue();
    superSpinTotal = SuperSpinLayer::prizeFor(amount, multiplier);
    SmartLogger::log("StageSelectLayer::removeSuperSpinLayer - %d x (%d + %d) = %.0f", multiplier, amount, levelValue,
                     superSpinTotal);
    CollectWinLayer* win = CollectWinLayer::create();
    if (win) {
        win->setPositionX(-Tools::getLeftMargin());
        win->setBalanceLocation(getGlobalBalancePosition());
        // The popup gets the total as a whole number, cut by the cast, while the analytics event
        // rounds the double.
        win->setLabelsBonus(amount, levelValue, multiplier, static_cast<int>(superSpinTotal), prizeId);
        playEffect(kCollectWinSound);
        win->setScale(0.7f);
        addChild(win, kSuperSpinZOrder);
        win->runAction(ScaleTo::create(0.35f, 1.f));
    } else {
        SmartLogger::log("StageSelectLayer::removeSuperSpinLayer - no collect win layer");
    }
    AnalyticX::reportQXEvent("SUPER_SPIN", Tools::mapToPOST({{"parameters", superSpinParameters(superSpinTotal)}}));
    if (!win) {
        // No popup to collect it: what is owed is paid at once rather than left to the next launch.
        OwedPrizes::pay(prizeId, "StageSelectLayer::removeSuperSpinLayer super spin without its popup");
        removeCollectWinLayer(nullptr);
    }
}

// The common end of the super spin, with the popup or, given null, without it. It undoes what
// onCollection and dispSuperSpin switched: touch, buttons and the display flag.
void StageSelectLayer::removeCollectWinLayer(CollectWinLayer* layer) {
    if (layer) layer->removeFromParentAndCleanup(true);
    setTouchEnabled(true);
    setBtnEnable(true);
    superSpinTotal = 0.0;
    g_fSuperSpinDisp = false;
    // Takes the count from the settings again instead of relying on the zero that onCollection put
    // in the global.
    refreshCollectButton();
}

// The coin names are built just as getCoinFrameAnimation builds them. They have to stay the same,
// or the preloaded pictures would not be the ones the shower asks for.
std::vector<std::string> StageSelectLayer::hourlyCollectPicturesAhead() const {
    std::vector<std::string> pictures;
    for (int i = 1; i <= kCoinFrames; ++i) pictures.push_back(Tools::imageNameForUniAssetSizeName(coinFrameName(i)));
    if (hourlyCollectLayer) {
        const std::vector<std::string> cycle = hourlyCollectLayer->picturesOfItsCycle();
        pictures.insert(pictures.end(), cycle.begin(), cycle.end());
    }
    return pictures;
}

// A frame whose picture cannot be loaded is left out and the animation runs with the rest. Null
// comes back only if none loaded, and the coins then fly without animation.
Animation* StageSelectLayer::getCoinFrameAnimation() {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kCoinFrames; ++i) {
        const std::string name = coinFrameName(i);
        Sprite* sprite = Sprite::create(Tools::imageNameForUniAssetSizeName(name));
        SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        if (!frame) continue;
        cache->addSpriteFrame(frame, name);
        frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    return Tools::buildAnimationWithSpriteFrames(frames, 0.3f);
}

void StageSelectLayer::shootCoinsAtBalanceWithAnimation(int count) {
    Animation* animation = getCoinFrameAnimation();
    for (int i = 0; i < count; ++i) {
        Sprite* coin =
            Sprite::create(Tools::imageNameForUniAssetSizeName("Others/HourlyCollect/hourly_collect_coin_01"));
        if (!coin) coin = Sprite::create();
        if (!coin) continue;
        addChild(coin, kCoinShowerZOrder);
        // The animation is shared by the coins, but each coin needs its own Animate, because an
        // action runs on one node at a time.
        if (animation) coin->runAction(RepeatForever::create(Animate::create(animation)));
        shootCoinAtBalance(coin);
    }
}

// The same flight with a single still picture. As in the animated version, the coin is added to
// this layer first, because shootCoinAtBalance works in the layer's coordinates.
void StageSelectLayer::shootCoinsAtBalance(int count) {
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(Tools::imageNameForName("Others/SelectThemeScreen/collectCoin"));
        if (!coin) coin = Sprite::create();
        if (!coin) continue;
        addChild(coin, kCoinShowerZOrder);
        shootCoinAtBalance(coin);
    }
}

// Builds one chain of curves: six low hops from right to left, a last one up to the balance, then
// the removal. The coin must already be a child of this layer.
void StageSelectLayer::shootCoinAtBalance(Sprite* coin) {
    Vec2 start;
    if (collectButton && collectButton->getParent()) {
        // The button sits under another parent, so its position goes through world coordinates
        // into this layer's. Without a button the coin starts at the origin.
        start = convertToNodeSpace(collectButton->getParent()->convertToWorldSpace(collectButton->getPosition()));
    }
    coin->setPosition(start);
    const float h = coin->getBoundingBox().size.height;
    // One hop: two control points and the x where it ends. The end height is not stored, as each
    // of these hops ends at half the coin's height, so that the coin seems to rest on the bottom
    // edge.
    struct Move {
        float c1x, c1y, c2x, c2y, endX;
    };
    // Unscaled values, multiplied by g_rX and g_rY below. The end moves left from 190 to 115 in
    // steps of 15, and the control heights fall from 89 to 20, which makes the bounces flatten
    // out.
    static const Move kMoves[6] = {{200, 89, 195, 89, 190}, {185, 51, 180, 50, 175}, {170, 44, 165, 40, 160},
                                   {155, 35, 150, 35, 145}, {140, 24, 135, 24, 130}, {125, 20, 120, 20, 115}};
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 6; ++i) {
        const Move& m = kMoves[i];
        const float r = static_cast<float>(RandomSource::nextModulo(5));
        // A new random r from 0 to 4 for each hop pulls the coins apart. The first hop takes 1
        // second at r = 0 and 0.2 at r = 4, the others 0.5 down to 0.1, so the six hops take
        // between 0.7 and 3.5 seconds.
        const float duration = (i == 0 ? 1.f : 0.5f) / (r + 1.f);
        steps.push_back(BezierTo::create(
            duration, Tools::buildBezierWithEndPoint(Vec2(m.endX * g_rX, h / 2.f), Vec2(m.c1x * g_rX, m.c1y * g_rY),
                                                     Vec2(m.c2x * g_rX, m.c2y * g_rY))));
    }
    // The last curve ends half the background's width and height to the left of and below its
    // position. Without a background the coin is removed where the sixth hop ended.
    if (balanceBackground) {
        const Vec2 b = balanceBackground->getPosition();
        const Size box = balanceBackground->getBoundingBox().size;
        const float r = static_cast<float>(RandomSource::nextModulo(5));
        steps.push_back(BezierTo::create(
            0.5f / (r + 1.f), Tools::buildBezierWithEndPoint(Vec2(b.x - box.width / 2.f, b.y - box.height / 2.f),
                                                             Vec2(b.x - 150.f * g_rX, 141.f * g_rY),
                                                             Vec2(b.x - 100.f * g_rX, 201.f * g_rY))));
    }
    // Must be the last step, since it removes the coin that runs the sequence.
    steps.push_back(CallFuncND::create(this, callfuncND_selector(StageSelectLayer::removeSprite), coin));
    coin->runAction(Sequence::create(steps));
}

// The sound is tied to a coin's arrival, so a shower of nine gives nine sounds, spread by their
// random flight times.
void StageSelectLayer::removeSprite(Node* node, void*) {
    if (node) node->removeFromParentAndCleanup(true);
    playEffect(kCoinCollectSound);
}

void StageSelectLayer::refreshTurboCollectButton() {
    // Removed before the checks, so a repeated call does not stack icons and one made after the
    // event has ended clears the old icon.
    removeChildByTag(kTurboCollectIconTag, true);
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    if (!events->isEventTypeActive(kTurboCollectEventType)) return;
    SpecialTimedEvent* event = events->getActiveEventOfType(kTurboCollectEventType);
    Sprite* icon = event ? event->getIconCopyAsASprite() : nullptr;
    if (!icon) return;
    Size wheel;
    if (hourlyCollectLayer && hourlyCollectLayer->getWheel()) wheel = hourlyCollectLayer->getWheel()->getContentSize();
    icon->setTag(kTurboCollectIconTag);
    // Set to the upper right of the collect position by parts of the wheel's size. collectPosition
    // has to be set before this runs; without a wheel the size is zero and the icon sits on the
    // position itself.
    icon->setPosition(Vec2(collectPosition.x + 0.4f * wheel.width, collectPosition.y + 0.3f * wheel.height));
    addChild(icon, 9);
}

// Moves the emitter to the button, then down by its own height, and stops it with its
// sub-emitters. Clearing turboBurnDown gives the label back to dispCollectLabel.
void StageSelectLayer::stopTurboCollectEffect() {
    if (!turboCollectEmitter) return;
    if (collectButton) {
        turboCollectEmitter->setPosition(
            Vec2(collectButton->getPositionX(), 0.7f * collectButton->getContentSize().height));
    }
    turboCollectEmitter->setPositionY(turboCollectEmitter->getPositionY() -
                                      turboCollectEmitter->getContentSize().height);
    turboBurnDown = false;
    turboCollectEmitter->stopAllActions();
    Tools::stopAndRemoveAllSubEmitters(turboCollectEmitter);
}

// The accelerated countdown after a turbo super spin: the label runs from the full interval down to the
// real countdown in steps of a twentieth of what the turbo saved, then the normal display takes over.
void StageSelectLayer::burnDownCollectTime(float) {
    // The whole division gives, for a real countdown of 3600, (7200 - 3600) / 20 = 180. A display
    // starting at 7200 then needs about 20 ticks of 0.05 seconds, roughly one second. A step of
    // zero or less becomes 1, so the display still comes down and the burn-down ends.
    const int step = (7200 - g_nBonusTimeSec) / 20;
    turboDisplayedSeconds -= step > 0 ? step : 1;
    const int target = clampedBonusTime();
    if (turboDisplayedSeconds <= target) {
        // Has to come before dispCollectLabel, which returns at once while turboBurnDown is set.
        onTurboCollectEnd();
        dispCollectLabel();
        return;
    }
    if (collectTimeLabel) collectTimeLabel->setString(countdownText(turboDisplayedSeconds));
}

void StageSelectLayer::playTurboCollectSound() {
    playEffect(kTurboCollectSound);
}

// Stops the schedule and clears the flag together: the flag left set would freeze the label, and
// the schedule left running would keep writing to it.
void StageSelectLayer::onTurboCollectEnd() {
    unschedule(schedule_selector(StageSelectLayer::burnDownCollectTime));
    turboBurnDown = false;
}

void StageSelectLayer::removeTurboCollectEmitters() {
    if (turboCollectEmitter) Tools::stopAndRemoveAllSubEmitters(turboCollectEmitter);
}

// The pointer comes untyped from a callback action and the cast is unchecked, so whoever sets up
// the action must pass a ParticleSystem. Null is ignored.
void StageSelectLayer::startSystem(Node*, void* emitter) {
    if (auto* system = static_cast<ParticleSystem*>(emitter)) system->resetSystem();
}

void StageSelectLayer::stopSystem(Node*, void* emitter) {
    if (auto* system = static_cast<ParticleSystem*>(emitter)) system->stopSystem();
}

// Does not remove a previous wheel; updateHourlyCollectBoostedStatus does that before calling. If
// creation fails, it returns before changing any member.
void StageSelectLayer::loadHourlyCollectLayer() {
    HourlyCollectLayer* wheel = HourlyCollectLayer::create();
    if (!wheel) {
        SmartLogger::log("StageSelectLayer::loadHourlyCollectLayer - no wheel");
        return;
    }
    wheel->setPosition(Vec2(wheel->getPositionX() - 47.f, 0.f));
    wheel->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(wheel, kHourlyCollectZOrder);
    hourlyCollectLayer = wheel;
    ++hourlyCollectLayerBuilds;
    hourlyCollectWheelLoop = false;

    HourlyCollectBundleBoost* boost = BundleBoostsService::sharedService()->getActiveHourlyCollectBundleBoost();
    activeHourlyCollectBoost = boost;
    // Only a boosted wheel takes the boost: the service keeps an hourly boost listed after it has ended (and
    // its remaining time is the one it arrived with), so the plain wheel built once the boost was deactivated
    // or counted out on the wheel pays the base amount.
    if (boost && wheel->getIsBoosted()) {
        wheel->setRemaining(boost->getRemainingSeconds());
        wheel->setMultiplier(boost->getMultiplier());
    }
    // The position and button are set before loadCollectButton, which places the turbo icon by the
    // one and sizes the other.
    collectPosition = Vec2(_centerPoint.x, _centerPoint.y + 27.f * g_rY);
    collectButton = wheel->getBtnCollection();
    loadCollectButton(collectPosition);
    // A wheel built in the lobby's own build has them asked for after the purge that follows it.
    if (isRunning()) TextureCache::getInstance()->preloadImages(hourlyCollectPicturesAhead());
}

// Replaces the wheel as a whole. The loop is stopped first, then the old wheel goes, and the new
// one is filled with the boost and the progress before the loop starts again.
void StageSelectLayer::updateHourlyCollectBoostedStatus(Ref* object) {
    stopActionByTag(kWheelLoopTag);
    hourlyCollectWheelLoop = false;
    if (hourlyCollectLayer) {
        hourlyCollectLayer->removeFromParentAndCleanup(true);
        hourlyCollectLayer = nullptr;
        // Button and label belonged to the removed wheel. They are cleared because a failed
        // rebuild would otherwise leave them pointing at removed nodes.
        collectButton = nullptr;
        collectTimeLabel = nullptr;
    }
    loadHourlyCollectLayer();
    // The argument may be null or another kind of object; the new wheel then keeps what
    // loadHourlyCollectLayer gave it. A real boost passed in takes precedence over the one the
    // service reported.
    auto* boost = dynamic_cast<HourlyCollectBundleBoost*>(object);
    if (boost && hourlyCollectLayer && hourlyCollectLayer->getIsBoosted()) {
        activeHourlyCollectBoost = boost;
        hourlyCollectLayer->setRemaining(boost->getRemainingSeconds());
        hourlyCollectLayer->setMultiplier(boost->getMultiplier());
    }
    if (hourlyCollectLayer) {
        for (int i = 0; i < g_nSuperSpinCount && i < HourlyCollectLayer::kDarkSegmentCount; ++i) {
            hourlyCollectLayer->removeDarkLayerAt(i);
        }
    }
    refreshCollectButton();
    rotateHourlyCollectWheel();
}

// May be called again while the loop runs. The flag alone is not enough for the early return,
// since the action can be stopped without the flag being cleared; the action must still be there
// as well.
void StageSelectLayer::rotateHourlyCollectWheel() {
    if (hourlyCollectWheelLoop && getActionByTag(kWheelLoopTag)) return;
    stopActionByTag(kWheelLoopTag);
    // One round takes 7.5 seconds: the multiplier is hidden at 4, the arrow added at 4.5 and the
    // wheel turned at 7.5. The callbacks read hourlyCollectLayer when they fire, so they find the
    // current wheel or, with none, do nothing.
    Action* loop = RepeatForever::create(Sequence::create(DelayTime::create(4.f), CallFunc::create([this]() {
                                                              if (hourlyCollectLayer)
                                                                  hourlyCollectLayer->hideMultiplier();
                                                          }),
                                                          DelayTime::create(0.5f), CallFunc::create([this]() {
                                                              if (hourlyCollectLayer)
                                                                  hourlyCollectLayer->addArrowOnce();
                                                          }),
                                                          DelayTime::create(3.f), CallFunc::create([this]() {
                                                              if (hourlyCollectLayer)
                                                                  hourlyCollectLayer->rotateWheelOnce();
                                                          }),
                                                          nullptr));
    loop->setTag(kWheelLoopTag);
    runAction(loop);
    hourlyCollectWheelLoop = true;
}

void StageSelectLayer::stopHourlyCollectWheel() {
    stopActionByTag(kWheelLoopTag);
    hourlyCollectWheelLoop = false;
}

bool StageSelectLayer::isHourlyCollectWheelRunning() const {
    return hourlyCollectWheelLoop && getActionByTag(kWheelLoopTag) != nullptr;
}

// Stopped and at opacity 0, the button looks to onBonusTimer like one in a countdown, so a later
// tick at zero would fade it in again. The wheel's loop and the timer are not touched here.
void StageSelectLayer::collectBonusTeardown() {
    if (collectButton) {
        collectButton->stopAllActions();
        collectButton->setOpacity(0);
    }
}

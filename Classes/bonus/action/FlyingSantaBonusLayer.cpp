/*
 * Runs a catch game in which items stream in from the right and Santa, steered by touch, scores by
 * overlapping them. init builds the scene and leaves it waiting under the help screen;
 * notifyIntroRemoval then starts the per-frame update, which spawns, eases the speed, scans for
 * catches and counts the clock down. endGame freezes everything, and after a delay
 * removeAndDisplayBonusWin passes the score on. An item in flight is both a child of the layer and
 * an entry in m_pCollectables, so launch and removeCollectable change the two together. The
 * playing, ended and handed-over flags make each stage happen once.
 */
#include "bonus/action/FlyingSantaBonusLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "bonus/action/Collectable.h"
#include "bonus/action/FlyingSantaIntro.h"
#include "bonus/action/ParallaxBackground.h"
#include "bonus/action/Santa.h"
#include "bonus/action/SpecialGift.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kSoundStage = "christmas";
constexpr const char* kFont = "Arial";
constexpr float kFontSize = 40.f;
// Drawing order in the layer: sky 0, flying items 1, Santa 2, panels and their labels 5, the
// rising pick-up label 9, the help screen 20 on top of them.
constexpr int kPanelZ = 5;
constexpr int kPickupLabelZ = 9;
constexpr int kIntroZ = 20;
constexpr float kPickupRise = 100.f;
constexpr float kPickupTime = 0.5f;
constexpr const char* kScorePanel = "christmas_bonus_2_win";
constexpr const char* kTimePanel = "christmas_bonus_2_time";

// The format must hold exactly one int conversion. The longest int takes 11 characters, so 32
// bytes hold the results of the short formats used here, and snprintf would cut off a longer one
// rather than overrun.
std::string text(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// The names from the sky and the help screen go in as those classes return them; only the six
// listed here are mapped to the stage's picture names. A new picture used by this layer has to be
// added here to be decoded ahead.
std::vector<std::string> FlyingSantaBonusLayer::pictures() {
    std::vector<std::string> names = ParallaxBackground::pictures();
    for (const char* name : {Santa::kPicture, Collectable::kGiftPicture, Collectable::kPowerUpPicture,
                             SpecialGift::kPicture, kScorePanel, kTimePanel})
        names.push_back(Tools::imageBonusNameByStage(name));
    const std::vector<std::string> intro = FlyingSantaIntro::pictures();
    names.insert(names.end(), intro.begin(), intro.end());
    return names;
}

FlyingSantaBonusLayer* FlyingSantaBonusLayer::create() {
    return createWith(new (std::nothrow) FlyingSantaBonusLayer());
}

Sprite* FlyingSantaBonusLayer::createPicture(const std::string& name, const Size& fallbackSize) {
    return BonusArt::spriteOrStandIn(name, "FlyingSantaBonusLayer::createPicture", name, fallbackSize);
}

FlyingSantaBonusLayer::~FlyingSantaBonusLayer() {
    // This release pairs with the retain in init. The pointer is still null when init gave up
    // before making the array.
    if (m_pCollectables) m_pCollectables->release();
    m_pCollectables = nullptr;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The same three sounds that init preloads, under the same stage name; a new sound belongs
        // in both lists.
        for (const char* name : {kHoHoHoSound, kPickupSound, kMusic}) sound->unloadStageEffect(name, kSoundStage);
    }
}

// Returns false as soon as a required piece cannot be made. The order matters: the time panel's
// height fixes the playing area, which fixes the lanes and Santa's start, so the panels have to
// exist before those are worked out.
bool FlyingSantaBonusLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_nScore = 0;
    m_fTimeLeft = kGameTime;
    m_fCurrentSpeed = kStartSpeed;
    m_fTargetSpeed = kStartSpeed;
    m_fSpawnCountdown = kSpawnInterval;
    m_fSpawnInterval = kSpawnInterval;
    m_bBonusSpeed = false;

    m_pCollectables = Array::create();
    if (!m_pCollectables) return false;
    // Array::create gives an autoreleased object, so without this retain the array would be gone
    // while the layer still uses it.
    m_pCollectables->retain();
    std::vector<std::string> items;
    for (const char* name : {Collectable::kGiftPicture, Collectable::kPowerUpPicture, SpecialGift::kPicture})
        items.push_back(Tools::imageBonusNameByStage(name));
    m_itemPictures.decode(items);

    const Size size = getContentSize();
    m_pBackground = ParallaxBackground::create();
    if (!m_pBackground) return false;
    m_pBackground->setAnchorPoint(Vec2::ZERO);
    m_pBackground->setPosition(Vec2::ZERO);
    addChild(m_pBackground, 0);

    m_pSanta = Santa::create();
    if (!m_pSanta) return false;
    m_pSanta->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pSanta->setAcceleration(kSantaAcceleration);
    m_pSanta->setTag(kSantaTag);
    addChild(m_pSanta, 2);

    m_pScorePanel = createPicture(Tools::imageBonusNameByStage(kScorePanel), Size(300.f, 90.f));
    m_pTimePanel = createPicture(Tools::imageBonusNameByStage(kTimePanel), Size(260.f, 90.f));
    if (!m_pScorePanel || !m_pTimePanel) return false;
    const Size scoreSize = m_pScorePanel->getContentSize();
    const Size timeSize = m_pTimePanel->getContentSize();
    // Puts the panel flush in the top left corner, the time panel likewise at the top right. In a
    // layer 640 high, a 300 by 90 score panel is centred at (150, 595) and its label goes to (200,
    // 580).
    m_pScorePanel->setPosition(Vec2(scoreSize.width / 2.f, size.height - scoreSize.height / 2.f));
    m_pTimePanel->setPosition(Vec2(size.width - timeSize.width / 2.f, size.height - timeSize.height / 2.f));
    addChild(m_pScorePanel, kPanelZ);
    addChild(m_pTimePanel, kPanelZ);
    m_pScoreLabel = LabelTTF::create(text("%d", m_nScore), kFont, kFontSize);
    m_pTimeLabel = LabelTTF::create(text("00:%d", static_cast<int>(m_fTimeLeft)), kFont, kFontSize);
    if (!m_pScoreLabel || !m_pTimeLabel) return false;
    m_pScoreLabel->setAnchorPoint(Vec2(0.5f, 0.1f));
    m_pScoreLabel->setPosition(Vec2(m_pScorePanel->getPositionX() + scoreSize.width / 6.f,
                                    m_pScorePanel->getPositionY() - scoreSize.height / 6.f));
    m_pTimeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
    m_pTimeLabel->setPosition(Vec2(m_pTimePanel->getPositionX() + timeSize.width / 6.f, m_pTimePanel->getPositionY()));
    addChild(m_pScoreLabel, kPanelZ);
    addChild(m_pTimeLabel, kPanelZ);

    // The floor of 1 keeps the height positive even in a layer no taller than the panel, so the
    // lanes stay apart and the clamp in moveSanta keeps a valid range.
    m_playArea = Size(size.width, std::max(size.height - timeSize.height, 1.f));
    const float h = m_playArea.height;
    m_lanes.clear();
    // Each lane runs through the middle of one of seven equal bands, lane 0 lowest: a playing area
    // 700 high gives 50, 150 and so on up to 650.
    for (int i = 0; i < kLaneCount; ++i) m_lanes.emplace_back(0.f, h / 14.f + i * h / 7.f);
    const Vec2 start(0.5f * size.width, 0.4f * h);
    m_pSanta->setPosition(start);
    m_pSanta->moveTo(start);

    FlyingSantaIntro* intro = FlyingSantaIntro::create();
    if (!intro) return false;
    intro->setTag(kIntroTag);
    addChild(intro, kIntroZ);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* name : {kHoHoHoSound, kPickupSound, kMusic}) sound->preloadStageEffect(name, kSoundStage);
    }
    // Like every bonus: no offer may cover the game while it runs.
    PromotionsHook::get().disableDisplay();
    // Set as the last step of init, so an init that failed earlier has held nothing back and
    // leaves nothing to undo.
    m_bPromotionsHeld = true;
    return true;
}

void FlyingSantaBonusLayer::onExit() {
    // Taken off the screen before handing its score over (the machine closed under it): the promotions
    // would otherwise stay held back for the rest of the session.
    if (m_bPromotionsHeld) {
        // The hand-over clears the flag before the layer is removed, so at a normal end this
        // branch is skipped and each disableDisplay is matched by one enableDisplay.
        SmartLogger::log("FlyingSantaBonusLayer::onExit - left before its end, promotions shown again");
        PromotionsHook::get().enableDisplay();
        m_bPromotionsHeld = false;
    }
    Layer::onExit();
}

FlyingSantaIntro* FlyingSantaBonusLayer::getIntro() const {
    return dynamic_cast<FlyingSantaIntro*>(getChildByTag(kIntroTag));
}

const Vec2& FlyingSantaBonusLayer::getLane(int index) const {
    // The index is tested while still signed, as a negative one cast to size_t would become huge.
    // The spawn code relies on this fallback, since its lane sums can leave 0..6. It needs the
    // lanes that init fills: back() on an empty vector is undefined.
    if (index < 0 || index >= static_cast<int>(m_lanes.size())) return m_lanes.back();
    return m_lanes[static_cast<size_t>(index)];
}

void FlyingSantaBonusLayer::notifyIntroRemoval() {
    // A repeated call must not start the music and timers again. m_bEnded is tested too because
    // endGame clears m_bPlaying, which alone would let a late call restart a finished game.
    if (m_bPlaying || m_bEnded) return;
    m_bPlaying = true;
    SmartLogger::log("FlyingSantaBonusLayer::notifyIntroRemoval - the game starts");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFlyingSantaBkSound();
    schedule(schedule_selector(FlyingSantaBonusLayer::updateTimeLabel), kTimeLabelInterval);
    scheduleUpdate();
}

void FlyingSantaBonusLayer::updateTimeLabel(float) {
    // The fraction is dropped, so 9.7 s left reads 00:09 and the last second reads 00:00.
    const int seconds = static_cast<int>(m_fTimeLeft);
    if (m_pTimeLabel) m_pTimeLabel->setString(text(seconds < 10 ? "00:0%d" : "00:%d", seconds));
}

// One frame of play. Catches are scored before the clock is checked, so an item caught in the
// frame that ends the game still counts.
void FlyingSantaBonusLayer::update(float dt) {
    m_fSpawnCountdown -= dt;
    if (m_fSpawnCountdown < 0.f) {
        // The overshoot below zero is not carried over, so two spawns are never closer together
        // than the interval in force.
        m_fSpawnCountdown = m_fSpawnInterval;
        spawnCollectable();
    }
    if (m_fTargetSpeed != m_fCurrentSpeed) {
        // Closes a share of the remaining gap each frame, so the speed changes quickly at first
        // and then gently. At 60 frames a second the share is 5%: going from 320 to 800, the first
        // frame adds 24 and gives 344. Items already flying are updated here; new ones get the
        // current speed in launch.
        m_fCurrentSpeed += (m_fTargetSpeed - m_fCurrentSpeed) * dt * 3.f;
        for (Ref* object : *m_pCollectables) static_cast<Collectable*>(object)->setSpeed(m_fCurrentSpeed);
    }
    // The scan runs over a copy: removals change the array.
    const std::vector<Ref*> items(m_pCollectables->begin(), m_pCollectables->end());
    std::vector<Collectable*> caught;
    const Rect santa = m_pSanta->getBounds();
    for (Ref* object : items) {
        auto* item = static_cast<Collectable*>(object);
        // An item that has reached the left edge is dropped before the overlap test, so it can no
        // longer be caught.
        if (item->getPositionX() <= 0.f) {
            removeCollectable(item);
        } else if (item->getBounds().intersectsRect(santa)) {
            caught.push_back(item);
        }
    }
    for (Collectable* item : caught) pickupCollectable(item);
    m_fTimeLeft -= dt;
    if (m_fTimeLeft < 0.f) endGame();
}

void FlyingSantaBonusLayer::spawnCollectable() {
    // The kind is drawn during bonus speed as well, although the result is then a gift whatever
    // comes out; this keeps the sequence of draws the same.
    const uint32_t kind = RandomSource::nextModulo(100);
    Collectable* item = kind >= static_cast<uint32_t>(kPowerUpChance) || m_bBonusSpeed ? Collectable::createGift()
                                                                                       : Collectable::createPowerUp();
    int lane = 0;
    bool bonusSpawned = false;
    if (m_bBonusSpeed && m_nBonusSpawnsLeft > 0) {
        // The stream of a power-up zigzags over the lanes, bouncing off the bottom and the top.
        --m_nBonusSpawnsLeft;
        // Draws 0 to 50 step down and 51 to 99 step up. From the starting lane 0 both lead to lane
        // 1, since -1 is folded back to 1. At the top the index may reach 7, which getLane places
        // on lane 6, and 8 is folded back to 6.
        m_nBonusLane += RandomSource::nextModulo(100) <= 50 ? -1 : 1;
        if (m_nBonusLane > kLaneCount) {
            m_nBonusLane -= 2;
        } else if (m_nBonusLane < 0) {
            m_nBonusLane += 2;
        }
        lane = m_nBonusLane;
        bonusSpawned = true;
    } else {
        lane = static_cast<int>(RandomSource::nextModulo(kLaneCount));
    }
    if (item) {
        item->setIsBonusSpawned(bonusSpawned);
        launch(item, lane, m_fCurrentSpeed);
    }
    if (RandomSource::nextModulo(100) < static_cast<uint32_t>(kSpecialGiftChance))
        spawnSpecialGift(lane, m_fCurrentSpeed);
}

// Picks a lane relative to the item just spawned. Beside lane 0 the index is 2 to 8, and 7 and 8
// fly on lane 6. Beside a middle lane it lies above or below: lane 3 with offset 1 gives 5 or 1,
// while offset 4 gives 8 or -2, both flown on lane 6. Beside the top lane it is 6 down to 0.
void FlyingSantaBonusLayer::spawnSpecialGift(int lane, float speed) {
    const int offset = static_cast<int>(RandomSource::nextModulo(kLaneCount));
    int giftLane = 0;
    if (lane <= 0) {
        giftLane = offset + 2;
    } else if (lane <= 5) {
        giftLane = RandomSource::nextModulo(100) < 50 ? lane + offset + 1 : lane - offset - 1;
    } else {
        giftLane = 6 - offset;
    }
    if (SpecialGift* gift = SpecialGift::create()) launch(gift, giftLane, speed);
}

void FlyingSantaBonusLayer::launch(Collectable* item, int lane, float speed) {
    // Adding the item's own width starts it wholly beyond the right edge, so it slides into view
    // instead of popping up.
    item->setPosition(Vec2(m_playArea.width + item->getBounds().size.width, getLane(lane).y));
    item->setSpeed(speed);
    addChild(item, 1);
    m_pCollectables->addObject(item);
}

void FlyingSantaBonusLayer::removeCollectable(Collectable* item) {
    // The layer and the array each hold a reference and both are given up here; this one keeps the
    // item alive until the two removals are done.
    RefPtr<Collectable> keep(item);
    item->removeFromParentAndCleanup(true);
    m_pCollectables->removeObject(item);
}

void FlyingSantaBonusLayer::pickupCollectable(Collectable* item) {
    // Only an item still in the array counts, so one already taken cannot score twice.
    if (!item || !m_pCollectables->containsObject(item)) return;
    const int value = item->getValue();
    m_nScore += value;
    if (LabelTTF* label = LabelTTF::create(text("+%d", value), kFont, kFontSize)) {
        label->setColor(Color3B(255, 255, 255));
        label->setPosition(item->getPosition());
        addChild(label, kPickupLabelZ);
        label->runAction(Sequence::create(
            Spawn::create(MoveBy::create(kPickupTime, Vec2(0.f, kPickupRise)), FadeTo::create(kPickupTime, 0), nullptr),
            RemoveSelf::create(), nullptr));
    }
    // A power-up caught while bonus speed is on adds its value but neither prolongs nor stacks the
    // effect.
    if (item->isPowerUp() && !m_bBonusSpeed) startBonusSpeed();
    playOpenMachineEffect(kPickupSound);
    removeCollectable(item);
    if (m_pScoreLabel) m_pScoreLabel->setString(text("%d", m_nScore));
}

float FlyingSantaBonusLayer::limitSpawnInterval(float interval) {
    if (interval > kMinSpawnInterval && interval < kMaxSpawnInterval) return interval;
    return interval < kMinSpawnInterval ? kMinSpawnInterval : kMaxSpawnInterval;
}

// Speeds up sky, items and spawning together. stopBonusSpeed takes the same constants off again,
// so the two must change in step, and the flag keeps a second start from adding them twice.
void FlyingSantaBonusLayer::startBonusSpeed() {
    if (m_bBonusSpeed) return;
    playOpenMachineEffect(kHoHoHoSound);
    m_nBonusSpawnsLeft = kBonusSpawns;
    m_nBonusLane = 0;
    m_pBackground->addSpeed(kBonusSpeed);
    m_fTargetSpeed += kBonusSpeed;
    // Pulls the next spawn forward. With 0.30 s left the countdown becomes -0.18, so the next
    // frame spawns at once, and the interval is worked out from -0.66 and limited to 0.15.
    m_fSpawnCountdown -= kBonusSpawnShift;
    m_fSpawnInterval = limitSpawnInterval(m_fSpawnCountdown - kBonusSpawnShift);
    m_bBonusSpeed = true;
    scheduleOnce(schedule_selector(FlyingSantaBonusLayer::stopBonusSpeed), kBonusSpeedTime);
}

void FlyingSantaBonusLayer::stopBonusSpeed(float) {
    if (!m_bBonusSpeed) return;
    m_pBackground->removeSpeed(kBonusSpeed);
    m_fTargetSpeed -= kBonusSpeed;
    m_fSpawnCountdown += kBonusSpawnShift;
    // From 0.15 the sum is 0.63, which the limit brings back to the normal 0.5.
    m_fSpawnInterval = limitSpawnInterval(m_fSpawnInterval + kBonusSpawnShift);
    m_bBonusSpeed = false;
}

void FlyingSantaBonusLayer::endGame() {
    if (m_bEnded) return;
    m_bEnded = true;
    m_bPlaying = false;
    SmartLogger::log("FlyingSantaBonusLayer::endGame - score %d", m_nScore);
    // Every timer of the layer goes, the time label's and a pending end of bonus speed among them; the
    // hand-over scheduled next still runs (the scheduler keeps what is scheduled after the clear).
    unscheduleAllSelectors();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    m_pSanta->stop();
    m_pBackground->stop();
    for (Ref* object : *m_pCollectables) static_cast<Collectable*>(object)->stop();
    // The score is owed from the clock's end, before the delay to the hand-over.
    if (BaseStage* machine = getMachine()) machine->oweBonusScore(static_cast<double>(m_nScore));
    scheduleOnce(schedule_selector(FlyingSantaBonusLayer::removeAndDisplayBonusWin), kEndDelay);
    // Touches stop too, otherwise a drag during the delay would set the stopped Santa moving
    // again.
    setTouchEnabled(false);
}

void FlyingSantaBonusLayer::removeAndDisplayBonusWin(float) {
    if (m_bScoreHandedOver) return;
    m_bScoreHandedOver = true;
    if (m_bPromotionsHeld) {
        PromotionsHook::get().enableDisplay();
        // Cleared before the layer is removed, because the removal runs onExit, which would
        // otherwise enable the promotions a second time.
        m_bPromotionsHeld = false;
    }
    // The machine removes (and so frees) this layer.
    RefPtr<FlyingSantaBonusLayer> keep(this);
    // update no longer runs after endGame, so this is the same score that was recorded there as
    // owed.
    if (BaseStage* machine = getMachine()) machine->removeBonusLayer(static_cast<double>(m_nScore));
    if (getParent()) {
        // Nobody else takes it off, and left on screen it would hold every touch.
        SmartLogger::log("FlyingSantaBonusLayer::removeAndDisplayBonusWin - no Christmas machine took the game");
        removeFromParentAndCleanup(true);
    }
}

BaseStage* FlyingSantaBonusLayer::getMachine() const {
    ChristmasMachine* machine = ChristmasMachine::of(getParent());
    if (!machine) machine = StageHooks::get().christmasMachine();
    return machine ? machine->asStage() : nullptr;
}

void FlyingSantaBonusLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool FlyingSantaBonusLayer::ccTouchBegan(Touch* touch, Event*) {
    moveSanta(convertTouchToNodeSpace(touch));
    // Claiming the touch is what brings its later moves to ccTouchMoved and, as the handler
    // swallows, keeps it from handlers of lower priority.
    return true;
}

void FlyingSantaBonusLayer::ccTouchMoved(Touch* touch, Event*) {
    moveSanta(convertTouchToNodeSpace(touch));
}

// A point outside is pulled to the nearest edge instead of being ignored: with a playing area 550
// high, a touch at (-20, 600) sends Santa to (0, 550).
void FlyingSantaBonusLayer::moveSanta(const Vec2& point) {
    const float x = std::min(std::max(point.x, 0.f), m_playArea.width);
    const float y = std::min(std::max(point.y, 0.f), m_playArea.height);
    m_pSanta->moveTo(Vec2(x, y));
}

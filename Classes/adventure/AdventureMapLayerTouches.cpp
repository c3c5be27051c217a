// The adventure map's touches and its frame (a part of AdventureMapLayer; its header lists the other files): a touch
// turns the wheel, and a tap is handed to the top bar and the menu, a stage, a gate or a special area; each frame runs
// the zoom, the wheel's inertia, the counters, the chapter in view (and its tune) and the download bars.

#include <algorithm>
#include <cmath>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Touch.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"

namespace {
// A gate is hit inside its box shrunk about the centre to these fractions.
constexpr float kGateHitWidth = 0.83f;
// The cut is shared by both sides: a gate 100 wide and 100 high is hit from 8.5 to 91.5 across and
// from 10 to 90 up.
constexpr float kGateHitHeight = 0.8f;

// A stage without a drawn size is hit within a square of this side about its position.
constexpr float kStageTouchSide = 110.f;

// Both ends of the touch, from the layer's space into the element's parent's space, inside the rectangle.
bool bothEndsIn(const qx::Node* layer, const qx::Node* element, const qx::Rect& box, const qx::Vec2& began,
                const qx::Vec2& ended) {
    const qx::Node* parent = element->getParent();
    // An element off the tree has no parent space to compare in, so it counts as missed.
    if (!parent) return false;
    const qx::Vec2 a = parent->convertToNodeSpace(layer->convertToWorldSpace(began));
    const qx::Vec2 b = parent->convertToNodeSpace(layer->convertToWorldSpace(ended));
    return box.containsPoint(a) && box.containsPoint(b);
}
}  // namespace

// ---- touches -----------------------------------------------------------------------------------------

bool AdventureMapLayer::ccTouchBegan(qx::Touch* touch, qx::Event*) {
    // The start point and the travel are reset before the enabled check, so a refused touch also
    // clears what the last one left.
    pt_TouchBegan = convertTouchToNodeSpace(touch);
    f_TouchTravel = 0.f;
    if (!b_IsTouchEnabled) return false;
    // While this is set, frameUpdateInertia measures the wheel's speed instead of spending it, and
    // rotateWorldBy stops at an end instead of bouncing.
    b_IsTouching = true;
    // A turn begun by rotateWorldViewToStage carries this tag; left running, it would pull the
    // wheel against the finger.
    p_World->stopActionByTag(kWorldRotationActionTag);
    n_LastTouchX = n_TouchBeganX = static_cast<int>(pt_TouchBegan.x);
    return true;
}

void AdventureMapLayer::ccTouchMoved(qx::Touch* touch, qx::Event*) {
    if (!b_IsTouchEnabled) return;
    const qx::Vec2 point = convertTouchToNodeSpace(touch);
    // A finger moving left gives a positive dx and turns the wheel forward. From 300 to 280.6, dx
    // is 19.4, moveWorldBy uses 19 of it, and 280 is kept for the next move.
    const float dx = static_cast<float>(n_LastTouchX) - point.x;
    n_LastTouchX = static_cast<int>(point.x);
    moveWorldBy(std::fabs(dx), dx > 0.f);
}

void AdventureMapLayer::ccTouchEnded(qx::Touch* touch, qx::Event*) {
    pt_TouchEnded = convertTouchToNodeSpace(touch);
    onTouchEnded();
    if (b_IsTouchEnabled) b_IsTouching = false;
}

void AdventureMapLayer::onTouchEnded() {
    // The travel is in degrees and adds up in both directions, so a drag that comes back to its
    // start is still a drag and presses nothing.
    if (f_TouchTravel <= kTapDegrees) {
        processAnyElementTouch();
    } else if (b_IsMenuOpen && b_IsMenuIdle) {
        onMenuPressed();
    }
}

bool AdventureMapLayer::processAnyElementTouch() {
    // The order is the priority: the first handler to return true ends the search, so a button
    // lying over a stage wins. A handler returning false lets the tap fall through to the next.
    return processUIElementsTouch() || processStageElementsTouch() || processGateElementsTouch() ||
           processMiscElementsTouch();
}

bool AdventureMapLayer::processUIElementsTouch() {
    for (qx::Ref* object : *p_UIElements) {
        auto* element = static_cast<qx::Node*>(object);
        // A button of the closed menu is matched as well; onUIElementPressed then ignores it, but
        // the tap is used up and reaches nothing beneath.
        if (!bothEndsIn(this, element, element->getBoundingBox(), pt_TouchBegan, pt_TouchEnded)) continue;
        onUIElementPressed(element);
        return true;
    }
    return false;
}

void AdventureMapLayer::onUIElementPressed(qx::Node* element) {
    if (!b_IsTouchEnabled || !element) return;
    switch (element->getTag()) {
        case kMenuButtonTag:
            onMenuPressed();
            break;
        case kLobbyButtonTag:
            if (b_IsMenuOpen) onLobbyPressed();
            break;
        case kConnectButtonTag:
            if (!b_IsMenuOpen || !b_IsConnectEnabled) break;
            // With the connection already made, the press skips the sound and the connecting and
            // goes straight on to onMenuPressed.
            if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
                playSoundUIMenuItemTouched();
                connectToFB();
            }
            onMenuPressed();
            break;
        case kInfoButtonTag:
            if (b_IsMenuOpen) onInfo();
            break;
        case kBuyButtonTag:
            if (!b_IsMenuOpen) break;
            playSoundUIMenuItemTouched();
            onBuy();
            break;
        case kHomeButtonTag:
            if (!b_IsBusy) onHomePressed();
            break;
        case kMoreCoinsButtonTag:
            playSoundUIMenuItemTouched();
            onBuy();
            break;
        case kMoreGemsButtonTag:
            playSoundUIMenuItemTouched();
            onBuyGems();
            break;
        case kMoreBlackDiamondsButtonTag:
            onBuyBlackDiamonds();
            break;
        default:
            break;
    }
}

bool AdventureMapLayer::processStageElementsTouch() {
    for (qx::Ref* object : *p_Stages) {
        auto* stage = static_cast<AdventureMapStage*>(object);
        if (!stage->getIsInView() || !stage->getParent()) continue;
        qx::Rect box = stage->getBoundingBox();
        if (box.size.width <= 0.f || box.size.height <= 0.f) {
            const qx::Vec2 at = stage->getPosition();
            box = qx::Rect(at.x - kStageTouchSide * 0.5f, at.y - kStageTouchSide * 0.5f, kStageTouchSide,
                           kStageTouchSide);
        }
        if (!bothEndsIn(this, stage, box, pt_TouchBegan, pt_TouchEnded)) continue;
        SmartLogger::log("stage pressed %d", stage->getStageNumber());
        // A locked stage ends the search among the stages but does not use up the tap, so a gate
        // or special area at the same spot can still take it.
        if (stage->isLocked()) return false;
        // A completed stage only shows its tip: touch stays on, and neither the selected nor the
        // last visited stage changes.
        if (stage->isComplete()) {
            showStageCompleteToolTip(stage);
            return true;
        }
        // While a challenge window is on its way, a tap on another open stage is used up without
        // selecting it.
        if (b_ChallengeWindowPending) return true;
        markLastStageVisitedByUser(stage);
        getSharedSoundHelper()->playStageEffect("adventure_map_sound_touch_stage.mp3", kStage);
        disableTouch();
        p_SelectedStage = stage;
        decodeChallengeWindowAhead(stage);
        stage->showCurrentChallenge();
        b_ChallengeWindowPending = true;
        return true;
    }
    return false;
}

bool AdventureMapLayer::processGateElementsTouch() {
    for (int chapter = 0; chapter < static_cast<int>(p_Gates->count()); ++chapter) {
        // getGate gives null for a slot that holds no sprite, so the loop index stays equal to the
        // chapter index.
        qx::Sprite* gate = getGate(chapter);
        if (!gate || !gate->getParent()) continue;
        const qx::Rect box = gate->getBoundingBox();
        const float w = box.size.width * kGateHitWidth;
        const float h = box.size.height * kGateHitHeight;
        const qx::Rect hit(box.origin.x + (box.size.width - w) * 0.5f, box.origin.y + (box.size.height - h) * 0.5f, w,
                           h);
        if (!bothEndsIn(this, gate, hit, pt_TouchBegan, pt_TouchEnded)) continue;
        if (b_GateTouched) return true;
        b_GateTouched = true;
        // The gate at index n guards chapter n + 1: gate 0 asks about chapter 1.
        if (AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter + 1)) {
            getSharedSoundHelper()->playButtonClickSound();
            showGatePopup(gate, chapter);
        }
        return true;
    }
    return false;
}

bool AdventureMapLayer::processMiscElementsTouch() {
    for (qx::Ref* object : *p_MiscElements) {
        auto* element = static_cast<qx::Node*>(object);
        if (!element->getParent()) continue;
        if (!bothEndsIn(this, element, element->getBoundingBox(), pt_TouchBegan, pt_TouchEnded)) continue;
        onMiscElementPressed(element);
        return true;
    }
    return false;
}

void AdventureMapLayer::onMiscElementPressed(qx::Node* element) {
    onSpecialAreaPressed(element);
}

// ---- the frame ---------------------------------------------------------------------------------------

void AdventureMapLayer::update(float dt) {
    // The inertia turns the wheel before the chapter in view is worked out, so the tune follows
    // the angle reached in this same frame.
    frameUpdateZoom(dt);
    frameUpdateInertia(dt);
    frameUpdateCounters(dt);
    frameUpdateChapterInView();
    frameUpdateDownloads();
}

void AdventureMapLayer::frameUpdateInertia(float dt) {
    const float r = p_World->getRotation();
    if (b_IsTouching) {
        // Turning forward lowers the rotation, so last minus current is positive when going
        // forward.
        const float delta = f_LastWorldRotation - r;
        b_RotatingForward = delta >= 0.f;
        // Speed is in units of the wheel's rim per second: 3.6 degrees in 0.02 s on a
        // circumference of 10000 is 100 units, so 5000. A finger held still brings it to 0, so
        // letting go then gives no spin.
        f_RotationSpeed = dt > 0.f ? std::fabs(delta) / 360.f * f_WorldCircumference / dt : 0.f;
    } else if (f_RotationSpeed > 5.f) {
        // At speed 1000 and dt 0.02 this is 20 units, or 0.576 degrees on a circumference of
        // 10000. Below one unit a frame the wheel stands still while the speed goes on falling.
        rotateWorldBy(std::floor(f_RotationSpeed * dt) / f_WorldCircumference * 360.f * 0.8f, b_RotatingForward);
        // The friction is applied per frame, not per second. If the turn above hit an end,
        // bounceWorldBack has already cut the speed and changed the friction: 1000 becomes 200,
        // then 194.
        f_RotationSpeed *= f_RotationFriction;
    }
    f_LastWorldRotation = r;
}

void AdventureMapLayer::frameUpdateChapterInView() {
    const int c = getCurrentVisibleChapter(p_World->getRotation());
    // The last index is the place under construction and never counts as seen: with 10 chapters
    // the highest value is 8.
    if (c > n_MaxChapterSeen) n_MaxChapterSeen = std::min(c, std::max(0, n_ChapterCount - 2));
    // With music off the current chapter is not updated, so once music is on again a chapter that
    // differs from the recorded one still gets its tune.
    if (c == n_CurrentChapter || !b_IsMusicEnabled) return;
    if (c < n_ChapterCount - 1) {
        getSharedSoundHelper()->stopBackgroundMusic();
        playBackgroundTuneForChapter(c);
    } else {
        playUnderConstructionTune();
    }
    n_CurrentChapter = c;
}

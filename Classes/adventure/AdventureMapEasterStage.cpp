/*
 * Sets up a map stage whose one visible medal is the gold sprite, driven by the challenge found
 * for the bronze medal. setChallenges draws the lock, the medal and the complete flag from that
 * challenge and hands the lock to changeStageState, which has the last word on the medal's
 * visibility. showCompletedState reaches the unlocked, won look without reading a challenge.
 */
#include "adventure/AdventureMapEasterStage.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "sprites/Sprite.h"

using namespace qx;

AdventureMapEasterStage* AdventureMapEasterStage::createWithMapTag(const std::string& mapTag) {
    auto* stage = new (std::nothrow) AdventureMapEasterStage();
    if (stage && stage->initWithMapTag(mapTag)) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

bool AdventureMapEasterStage::initWithMapTag(const std::string& mapTag) {
    if (!AdventureMapStage::initWithMapTag(mapTag)) return false;
    // The base init has to succeed first, since placeBunny uses p_GoldMedal.
    placeBunny();
    return true;
}

void AdventureMapEasterStage::placeBunny() {
    // Half the medal's own height above its parent's origin: a 60 high medal goes to (0, 30).
    p_GoldMedal->setPosition(Vec2(0.f, 0.5f * p_GoldMedal->getContentSize().height));
}

void AdventureMapEasterStage::changeStageState(bool enabled) {
    changeBtnStageToEnabled(enabled);
    if (enabled) showStageNumber();
    p_GoldMedal->setVisible(enabled);
}

void AdventureMapEasterStage::setChallenges(Array* challenges) {
    replaceChallenges(challenges);
    p_SilverMedal->setVisible(false);
    p_BronzeMedal->setVisible(false);
    AdventureModeChallenge* first = getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_BRONZE);
    if (first) {
        changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_GOLD, first->isCompletedSuccessfully());
        b_IsLocked = first->isLocked();
    } else {
        p_GoldMedal->setVisible(false);
        b_IsLocked = true;
    }
    // Comes after changeMedalState, so a locked stage hides its medal whatever that call did.
    changeStageState(!b_IsLocked);
    b_IsComplete = first && first->isCompletedSuccessfully();
}

void AdventureMapEasterStage::showCompletedState() {
    changeStageState(true);
    changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_GOLD, true);
}

Vec2 AdventureMapEasterStage::getBunnyMedalPositionGlobal() const {
    Node* parent = p_GoldMedal->getParent();
    return parent ? parent->convertToWorldSpace(p_GoldMedal->getPosition()) : p_GoldMedal->getPosition();
}

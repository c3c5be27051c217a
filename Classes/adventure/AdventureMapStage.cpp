#include "adventure/AdventureMapStage.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "data/Array.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

AdventureMapStage* AdventureMapStage::createWithMapTag(const std::string& mapTag) {
    auto* stage = new (std::nothrow) AdventureMapStage();
    if (stage && stage->initWithMapTag(mapTag)) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

bool AdventureMapStage::initWithMapTag(const std::string& mapTag) {
    if (!qx::Node::init()) return false;
    s_MapTag = mapTag;
    g_isInChallenge = true;
    return true;
}

AdventureMapStage::~AdventureMapStage() {
    QX_SAFE_RELEASE_NULL(p_Challenges);
}

void AdventureMapStage::setStageNumber(int number) {
    n_StageNumber = number;
    qx::Array* challenges = AdventureModeChallengeManager::sharedManager()->getChallengesForStage(number - 1);
    QX_SAFE_RETAIN(challenges);
    QX_SAFE_RELEASE(p_Challenges);
    p_Challenges = challenges;
}

bool AdventureMapStage::isLocked() const {
    return AdventureModeChallengeManager::sharedManager()->isStageLocked(n_StageNumber - 1);
}

bool AdventureMapStage::isComplete() const {
    if (!p_Challenges || p_Challenges->count() == 0) return false;
    for (qx::Ref* object : *p_Challenges) {
        if (!static_cast<AdventureModeChallenge*>(object)->isCompletedSuccessfully()) return false;
    }
    return true;
}

AdventureModeChallenge* AdventureMapStage::currentChallenge() const {
    return AdventureModeChallengeManager::sharedManager()->getCurrentChallengeForStage(n_StageNumber - 1);
}

void AdventureMapStage::startCurrentChallenge() {
    if (AdventureModeChallenge* challenge = currentChallenge()) {
        AdventureModeChallengeManager::sharedManager()->openChallenge(challenge);
    }
}

void AdventureMapStage::showCurrentChallenge() {
    scheduleOnce(
        [this](float) {
            AdventureModeChallenge* challenge = currentChallenge();
            if (!challenge) return;
            AdventureModeChallengeManager::sharedManager()->showChallengeScreenOnAdventureMap(
                challenge, convertToWorldSpace(qx::Vec2::ZERO));
        },
        kShowChallengeDelay, "showCurrentChallenge");
}

void AdventureMapStage::showCurrentChallengeForFirstExperience() {
    AdventureModeChallenge* challenge = currentChallenge();
    if (!challenge) return;
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    manager->showChallengeScreenOnAdventureMap(challenge, convertToWorldSpace(qx::Vec2::ZERO));
    manager->disableProgressPopupButtonsForFirstExperience();
}

std::string AdventureMapStage::getCurrentChallengeThemeTag() const {
    AdventureModeChallenge* challenge = currentChallenge();
    return challenge ? challenge->getThemeTag() : "";
}

void AdventureMapStage::markCurrentChallenge() {
    AdventureModeChallenge* challenge = currentChallenge();
    if (!challenge || getChildByTag(kMedalHaloTag)) return;
    qx::Sprite* halo = qx::Sprite::create(Tools::imageNameByStageWithStage("popup-medal_halo", "adventure_world"));
    if (!halo) return;
    // The medals sit side by side under the marker, bronze, silver, gold.
    const float step = halo->getContentSize().width;
    halo->setPosition(qx::Vec2(step * static_cast<float>(challenge->getIndexInStage() - 1), 0.f));
    halo->setTag(kMedalHaloTag);
    addChild(halo, -1);
}

/*
 * Stateless building blocks for a collecting tank's animation. A fill shoots particles from the
 * symbols, pulses the head and adds a swarm; a drain adds an endless stream that a repeating
 * action keeps aimed; both end in settling the head. The caller owns the state: it passes in its
 * retained action pointer, its remaining count and its sound id, and these methods update them in
 * place. Missing nodes or particle files make a step do nothing, so an animation can lose a part
 * without stopping the rest.
 */
#include "stage/StageTank.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "data/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

// atan2 gets x before y, so it measures clockwise from straight up; subtracting from 90 turns that
// into the counterclockwise-from-right angle emitters use. A target straight above gives 90 - 0 =
// 90, one to the right 90 - 90 = 0, one to the left 90 + 90 = 180.
float StageTank::aimAngle(const Vec2& from, const Vec2& to) {
    return static_cast<float>(90.0 - std::atan2(to.x - from.x, to.y - from.y) * kDegreesPerRadian);
}

// Rounded up so the count ends within the given ticks: 7 units in 3 ticks give a step of 3, and
// countDown goes 7, 4, 1, then finishes on the third tick. Without ticks the whole amount is one
// step.
int StageTank::labelStep(int n, float ticks) {
    if (ticks <= 0.f) return std::max(n, 1);
    return std::max(static_cast<int>(std::ceil(static_cast<float>(n) / ticks)), 1);
}

bool StageTank::countDown(int& remaining, int step) {
    // The last step may overshoot below zero, hence the reset to exactly 0 for a label that shows
    // the remainder.
    remaining -= step;
    if (remaining > 0) return false;
    remaining = 0;
    return true;
}

// The former action is released but not stopped on its node. The new one is retained even when the
// node is null, so the caller's pointer stays valid for a later stopAction; passing a null action
// just empties the slot.
void StageTank::runKept(Node* node, Action* action, Action*& kept) {
    if (kept) kept->release();
    kept = action;
    if (action) {
        action->retain();
        if (node) node->runAction(action);
    }
}

void StageTank::startPulse(Node* head, Action*& kept) {
    runKept(head,
            RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 1.1f), ScaleTo::create(0.15f, 1.f), nullptr)),
            kept);
}

void StageTank::addSwarm(Node* head, const std::string& emitter, float duration) {
    if (!head) return;
    ParticleSystemQuad* swarm = Tools::emitterForName(emitter);
    if (!swarm) return;
    const Size size = head->getContentSize();
    swarm->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
    // Grouped particles move along with the head, so the swarm stays round it while the pulse
    // scales it.
    swarm->setPositionType(ParticleSystem::PositionType::GROUPED);
    swarm->setDuration(duration);
    swarm->setPosVar(Vec2(size.width / 3.f, size.height / 6.f));
    swarm->setAutoRemoveOnFinish(true);
    head->addChild(swarm);
}

// The pulse can be stopped anywhere between 1.0 and 1.1, so the scale has to be set back by hand.
// The pointer comes by value: the caller keeps its reference, which the next runKept on that slot
// releases.
void StageTank::settleHead(Node* head, Action* kept) {
    if (!head) return;
    if (kept) head->stopAction(kept);
    Tools::stopAndRemoveAllSubEmitters(head);
    head->setScale(1.f);
}

void StageTank::resetHead(Node* head) {
    if (!head) return;
    head->stopAllActions();
    Tools::stopAndRemoveAllSubEmitters(head);
    head->setScale(1.f);
}

// The emitter sits in the head's own coordinates, while the speed is worked out from the head's
// position and the target, both in the parent's space. No angle is set here; the caller aims the
// stream, for instance through keepAiming, and must see to its removal because its duration is
// infinite.
ParticleSystemQuad* StageTank::addDrainStream(Node* head, const std::string& emitter, const Vec2& target) {
    if (!head) return nullptr;
    ParticleSystemQuad* stream = Tools::emitterForName(emitter);
    if (!stream) return nullptr;
    const Size size = head->getContentSize();
    stream->setDuration(ParticleSystem::DURATION_INFINITY);
    stream->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
    stream->setPosVar(Vec2(size.width / 6.f, size.height / 6.f));
    stream->setLife(kDrainLife);
    stream->setLifeVar(0.f);
    stream->setSpeed(Tools::speedFromSource(head->getPosition(), target, kDrainLife));
    head->addChild(stream, 21);
    return stream;
}

void StageTank::keepAiming(Node* head, std::function<void()> aim, Action*& kept) {
    runKept(head,
            RepeatForever::create(
                Sequence::create(DelayTime::create(kLabelTick), TZFuncHelper::create(std::move(aim)), nullptr)),
            kept);
}

void StageTank::shootFromSymbol(BaseStage* stage, SymbolSprite* symbol, const std::string& emitter, const Vec2& target,
                                int wonPerSymbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!stage || !picture) return;
    ParticleSystemQuad* shot = Tools::emitterForName(emitter);
    if (!shot) return;
    const Vec2 from = picture->getPosition();
    const Size size = picture->getContentSize();
    shot->setPosition(from);
    shot->setPosVar(Vec2(size.width / 6.f, size.height / 6.f));
    shot->setLife(kShotLife);
    shot->setLifeVar(0.f);
    shot->setSpeed(Tools::speedFromSource(from, target, kShotLife));
    // A win of 20 units per symbol keeps the particle file's own rate; 5 units give a quarter of
    // it and 40 double it.
    shot->setEmissionRate(shot->getEmissionRate() * (static_cast<float>(wonPerSymbol) / 20.f));
    shot->setAngle(aimAngle(from, target));
    shot->setAutoRemoveOnFinish(true);
    stage->addChild(shot, 21);
    // The emitter also removes itself on finishing, so this reference keeps it alive until the
    // delayed removal has run.
    RefPtr<ParticleSystemQuad> held(shot);
    stage->runAction(Sequence::create(
        DelayTime::create(kShotLife),
        TZFuncHelper::create([stage, held] { stage->removeBackgroundEmitter(stage, held.get()); }), nullptr));
}

void StageTank::shootCoinsAtBalance(BaseStage* stage, Node* from, int count, const std::string& sound,
                                    const std::string& theme, const char* owner) {
    if (!stage || !from) return;
    const Vec2 target = stage->getGlobalBalancePosition();
    const Vec2 start = stage->getGlobalPositionForNode(from);
    const std::string file = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(file);
        if (!coin) {
            SmartLogger::log("%s::shootCoinsAtBalance - no picture %s", owner, file.c_str());
            return;
        }
        coin->setPosition(start);
        coin->setVisible(false);
        coin->setScale(0.6f);
        if (coin->getTexture()) coin->getTexture()->setAntiAliasTexParameters();
        stage->addChild(coin, 9);
        BezierConfig flight;
        flight.controlPoint_1 = Vec2(target.x + 60.f, target.y);
        flight.controlPoint_2 = Vec2(target.x + 20.f, target.y);
        flight.endPosition = target;
        // Flights last 1, 1/2, 1/3, 1/4 or 1/5 of a second, so coins can overtake: the first may
        // land after 1 s, the second after 0.1 + 0.2 = 0.3 s.
        const float seconds = 1.f / static_cast<float>(RandomSource::next() % 5 + 1);
        coin->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
                                         BezierTo::create(seconds, flight), TZFuncHelper::create([sound, theme] {
                                             if (SoundHelper* helper = getSharedSoundHelper()) {
                                                 helper->playStageEffect(sound, theme);
                                             }
                                         }),
                                         RemoveSelf::create(), nullptr));
    }
}

// Id 0 means no sound is playing. The id is cleared even without a sound helper, so a second call
// does nothing.
void StageTank::stopSound(unsigned int& id) {
    if (id == 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(id);
    id = 0;
}

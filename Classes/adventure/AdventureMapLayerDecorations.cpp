// The adventure map's decorations (a part of AdventureMapLayer; its header lists the other files): the space map's
// comets and stars, the chapters' scheduled effects, blinking lights, candles, floating pictures, the llama and the
// butterflies.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapDecorations.h"
#include "adventure/AdventureMapLayer.h"
#include "base/Scheduler.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

namespace {

// The chapter 0 butterfly's frames.
constexpr const char* kChapter0Butterfly = "adventure_map_chapter_0_effect_butterfly";
// addAnimationToEffect and chapter0ButterflyPictures both append _0 to _3 to the base name from
// this count, so it must match the number of pictures that exist.
constexpr int kChapter0ButterflyFrames = 4;

}  // namespace

// ---- decorations -------------------------------------------------------------------------------------

void AdventureMapLayer::initMapDecorations() {
    // Other maps leave here, before a timer or a particle system is made.
    if (s_MapTag != "adventure_space") return;
    // One draw serves as both the first delay and the interval: with 7 seconds the comets come at
    // 7, 14, 21 and so on. The repeat count excludes the first run, hence kCometCount - 1 for
    // kCometCount comets.
    const float every = randomFloatBetween(5.f, 15.f);
    scheduleForChapter(
        0, "addCommets", every, [this] { addCommets(); }, every, kCometCount - 1);
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    for (const char* name : {"adventure_space_galaxy", "adventure_space_stars"}) {
        qx::ParticleSystemQuad* particles = createMapParticleSystem(name);
        // A particle system that can't be made is skipped, and the other one is still tried.
        if (!particles) continue;
        particles->setAutoRemoveOnFinish(true);
        // Grouped particles move along with their emitter, so they stay in place on the background
        // when the map turns.
        particles->setPositionType(qx::ParticleSystem::PositionType::GROUPED);
        particles->setPosition(qx::Vec2(sz_WinSize.width * 0.52f, sz_WinSize.height * 0.8f));
        bg->addChild(particles, 0);
    }
}

void AdventureMapLayer::addSpecialEffectForChapter(int chapter, qx::Sprite* chapterBg, const std::string& effectName,
                                                   const qx::Vec2& pos) {
    AdventureMapDecorations::build(this, chapter, chapterBg, effectName, pos);
}

// Chapter 4 with "popLlamaRandomly" gives "decorations_4_popLlamaRandomly". Having the chapter in
// the name lets two chapters use the same key without stopping each other's timer.
std::string AdventureMapLayer::chapterTimerKey(int chapter, const std::string& key) {
    return "decorations_" + std::to_string(chapter) + "_" + key;
}

// Runs a call on a timer that belongs to a chapter. The full timer name goes into v_ChapterTimers
// next to its chapter, so a chapter's timers can be found again without knowing their keys.
void AdventureMapLayer::scheduleForChapter(int chapter, const std::string& key, float delay,
                                           const std::function<void()>& call, float interval, unsigned int repeat) {
    const std::string timer = chapterTimerKey(chapter, key);
    // Scheduling a key that runs would only change its interval: it starts afresh instead.
    unschedule(timer);
    const std::pair<int, std::string> entry(chapter, timer);
    // A timer is listed once however often it is started. The llama starts its own key again after
    // each pop, and without this test the list would grow by one entry each time.
    if (std::find(v_ChapterTimers.begin(), v_ChapterTimers.end(), entry) == v_ChapterTimers.end()) {
        v_ChapterTimers.push_back(entry);
    }
    // The lambda holds its own copy of the call, so the caller's function object may be gone by
    // the time the timer fires.
    schedule([call](float) { call(); }, interval, repeat, delay, timer);
}

// Collects all the frames first and starts the action last, so the sprite either gets the whole
// animation or stays a still picture.
void AdventureMapLayer::addAnimationToEffect(qx::Sprite* sprite, const std::string& baseName, int frameCount,
                                             float duration, float minPause, float maxPause) {
    if (!sprite || frameCount <= 0) return;
    qx::Array* frames = qx::Array::create();
    for (int i = 0; i < frameCount; ++i) {
        const std::string name = baseName + "_" + std::to_string(i);
        qx::SpriteFrame* display = decorationFrame(name);
        if (!display) {
            SmartLogger::log("ERROR: Sprite [%s] was not found in cache! aborting...", name.c_str());
            // Nothing has been started on the sprite yet, so one missing frame leaves it showing
            // its own picture.
            return;
        }
        frames->addObject(display);
    }
    qx::Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration);
    if (!animation) return;
    // After each pass the sprite goes back to the picture it had before, and that is what it shows
    // during the pause.
    animation->setRestoreOriginalFrame(true);
    // Drawn once, outside the repeated sequence: one sprite keeps the same pause in all its
    // cycles, while two sprites with the same limits can get different ones. The butterflies pass
    // 0 and 0 and so flap without a pause.
    const float pause = randomFloatBetween(minPause, maxPause);
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::DelayTime::create(pause), qx::Animate::create(animation),
                              TZFuncHelper::create([this](qx::Node* node) { addAnimationToEffectCallBlock(node); })})));
}

void AdventureMapLayer::addAnimationToEffectCallBlock(qx::Node*) {}

qx::SpriteFrame* AdventureMapLayer::decorationFrame(const std::string& name) {
    // Made once a visit: a chapter built again shows the same frames.
    if (!_decorationFrames) {
        // The new dictionary is autoreleased. The retain on the next line keeps it beyond this
        // call, and the layer then owes it one release.
        _decorationFrames = qx::Dictionary::create();
        _decorationFrames->retain();
    }
    // A name not asked for before gives null from the cast, and the picture is loaded below.
    if (auto* known = dynamic_cast<qx::SpriteFrame*>(_decorationFrames->objectForKey(name))) return known;
    // This sprite serves just to load the picture and lend its frame; it is never added to the
    // map. The frame outlives it because the dictionary holds it.
    qx::Sprite* frame = qx::Sprite::create(getMapImageFullPathWithName(name));
    qx::SpriteFrame* display = frame ? frame->displayFrame() : nullptr;
    // A failed load isn't stored, so the next request for the same name tries again.
    if (!display) return nullptr;
    if (frame->getTexture()) frame->getTexture()->setAntiAliasTexParameters();
    _decorationFrames->setObject(display, name);
    return display;
}

void AdventureMapLayer::addBlinkingEffect(qx::Sprite* sprite, bool keepVisible) {
    if (!sprite) return;
    // Without keepVisible the sprite starts transparent and is first seen at its first flash.
    // Otherwise it keeps its present opacity through the first pause.
    if (!keepVisible) sprite->setOpacity(0);
    // Drawn once per call: a sprite repeats its own rhythm, and several blinking sprites don't
    // flash together.
    const float pauses[] = {randomFloatBetween(3.f, 6.f), randomFloatBetween(2.f, 4.5f), randomFloatBetween(0.1f, 0.5f),
                            randomFloatBetween(1.f, 3.f)};
    std::vector<qx::FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(qx::DelayTime::create(pauses[i]));
        steps.push_back(qx::FadeIn::create(0.05f));
        steps.push_back(qx::DelayTime::create(0.02f));
        steps.push_back(qx::FadeOut::create(0.05f));
    }
    steps.push_back(qx::DelayTime::create(pauses[3]));
    sprite->runAction(qx::RepeatForever::create(qx::Sequence::create(steps)));
}

// Turns a node so that its lower side points at the centre of the world. Straight above the centre
// the direction to it is -90 degrees, which gives 270 + 90 = 360, upright; straight to the right
// it is 180, which gives 90, a quarter turn clockwise. Both are before the background's own
// rotation is taken off.
void AdventureMapLayer::turnToFaceCentre(qx::Node* system, qx::Sprite* chapterBg, float scaleX, float scaleY) {
    if (!system || !chapterBg || !p_World || !p_World->getParent()) return;
    const float r = p_World->getRotation();
    // Both points are measured with the world unturned, so the result doesn't depend on the angle
    // the map stands at during the call. The old rotation is put back at the end, before anything
    // is drawn.
    p_World->setRotation(0.f);
    const qx::Vec2 a = p_World->getParent()->convertToWorldSpace(p_World->getPosition());
    const qx::Vec2 b = chapterBg->convertToWorldSpace(system->getPosition());
    const float angle = std::atan2(a.y - b.y, a.x - b.x);
    // The system's position is read in the background's coordinates, so it also turns with the
    // background; that share is subtracted.
    system->setRotation(270.f - angle * kDegreesPerRadian - chapterBg->getRotation());
    system->setScale(scaleX, scaleY);
    p_World->setRotation(r);
}

// Runs two endless actions side by side, both two seconds long and so in step: the opacity goes
// from 255 to 200 and back while the size goes from 1 to 0.95 and back. The scales are absolute
// and replace any scale the sprite had.
void AdventureMapLayer::startCandleGlow(qx::Sprite* sprite) {
    if (!sprite) return;
    sprite->runAction(
        qx::RepeatForever::create(qx::Sequence::create({qx::EaseInOut::create(qx::FadeTo::create(1.f, 200), 2.f),
                                                        qx::EaseInOut::create(qx::FadeTo::create(1.f, 255), 2.f)})));
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::ScaleTo::create(1.f, 0.95f), qx::ScaleTo::create(1.f, 1.f)})));
}

void AdventureMapLayer::startFloating(qx::Sprite* sprite) {
    if (!sprite) return;
    // A tenth of the unscaled height: a picture 300 high rises by 30. The equal way down cancels
    // it, so the sprite doesn't drift over many cycles.
    const float rise = 0.1f * sprite->getContentSize().height;
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::EaseInOut::create(qx::MoveBy::create(8.f, qx::Vec2(0.f, rise)), 2.f),
                              qx::EaseInOut::create(qx::MoveBy::create(8.f, qx::Vec2(0.f, -rise)), 2.f)})));
}

// Shows one llama at a random hole and starts the next one when it is done. Two sequences run on
// the sprite at once, one for moving and turning and one for squashing, and their durations have
// to match.
void AdventureMapLayer::popLlamaRandomly() {
    static constexpr struct {
        // The hidden and raised points are positions on the chapter's background. The llama climbs
        // from the first to the second and later drops back to the first.
        float hiddenX, hiddenY, raisedX, raisedY, anchorX;
        bool mirrored;
        // The climb takes rise seconds and the drop half of that. The llama rests at scale and
        // dips briefly to squash while it turns.
        float rise, scale, squash;
    } kHoles[] = {
        {1130.f, 171.f, 1036.f, 335.f, 1.f, false, 0.5f, 0.9f, 0.85f},
        {0.f, 121.f, 0.f, 366.f, 0.f, true, 1.f, 0.65f, 0.6f},
        {190.f, 499.f, 204.f, 551.f, 0.f, true, 0.25f, 0.35f, 0.325f},
    };
    qx::Sprite* bg = getChapterBg(4);
    // Leaving here schedules no further pop, so the chain ends when the chapter's background is
    // gone and has to be started again from outside.
    if (!bg) return;
    qx::Sprite* llama = createMapSpriteWithName("adventure_map_chapter_4_llama");
    if (!llama) return;
    if (llama->getTexture()) llama->getTexture()->setAntiAliasTexParameters();
    // The bound must equal the number of rows in kHoles.
    const auto& hole = kHoles[RandomSource::nextModulo(3)];
    const qx::Vec2 hidden(hole.hiddenX, hole.hiddenY);
    const float d = hole.rise;
    llama->setPosition(hidden);
    llama->setScale(hole.scale);
    llama->setFlipX(hole.mirrored);
    // With the anchor on the lower edge, the llama turns and shrinks about its foot instead of its
    // middle.
    llama->setAnchorPoint(qx::Vec2(hole.anchorX, 0.f));
    bg->addChild(llama, 1);
    auto turn = [](float seconds, float degrees, float rate) {
        return qx::EaseInOut::create(qx::RotateTo::create(seconds, degrees), rate);
    };
    // The whole sequence takes 5 + 1.5 * d seconds: 5.75 for the first hole, where d is 0.5, and
    // 6.5 for the second, where d is 1.
    llama->runAction(qx::Sequence::create(
        {qx::EaseIn::create(qx::MoveTo::create(d, qx::Vec2(hole.raisedX, hole.raisedY)), 2.f), turn(0.4f, -10.f, 3.f),
         qx::DelayTime::create(0.5f), turn(0.4f, 10.f, 3.f), qx::DelayTime::create(0.5f), turn(0.2f, 0.f, 2.f),
         qx::DelayTime::create(0.5f), qx::EaseIn::create(qx::MoveTo::create(d / 2.f, hidden), 2.f),
         qx::DelayTime::create(2.5f), TZFuncHelper::create([this] {
             // The next pop goes through the chapter's timer instead of a direct call, so it is
             // listed with chapter 4 like the other effects. The tiny delay lets this llama be
             // removed first.
             scheduleForChapter(4, "popLlamaRandomly", 0.001f, [this] { popLlamaRandomly(); });
         }),
         qx::RemoveSelf::create(true)}));
    const float scale = hole.scale;
    const float squash = hole.squash;
    // Takes twice the seconds given, down and back up: squashed(0.2) lasts 0.4 seconds, as long as
    // the turn it goes with.
    auto squashed = [scale, squash](float seconds) {
        return qx::Sequence::create({qx::EaseInOut::create(qx::ScaleTo::create(seconds, squash), 2.f),
                                     qx::EaseInOut::create(qx::ScaleTo::create(seconds, scale), 2.f)});
    };
    // The first delay equals the climb, so the squashing begins together with the first turn.
    llama->runAction(qx::Sequence::create({qx::DelayTime::create(d), squashed(0.2f), qx::DelayTime::create(0.5f),
                                           squashed(0.2f), qx::DelayTime::create(0.5f), squashed(0.1f),
                                           qx::DelayTime::create(d), qx::DelayTime::create(0.5f)}));
}

std::vector<std::string> AdventureMapLayer::chapter0ButterflyPictures() {
    std::vector<std::string> frames;
    for (int i = 0; i < kChapter0ButterflyFrames; ++i)
        frames.push_back(getMapImageFullPathWithName(std::string(kChapter0Butterfly) + "_" + std::to_string(i)));
    return frames;
}

// The first butterfly flies at once. With start 10 and every 14 the next ones follow after 24, 38
// and 52 seconds.
void AdventureMapLayer::runButterflyWithStopForChapter0() {
    buildButterflyWithStopForChapter0();
    const float start = randomFloatBetween(8.f, 12.f);
    const float every = randomFloatBetween(12.f, 16.f);
    scheduleForChapter(
        0, "buildButterflyWithStopForChapter0", start + every, [this] { buildButterflyWithStopForChapter0(); }, every,
        qx::Scheduler::REPEAT_FOREVER);
}

void AdventureMapLayer::buildButterflyWithStopForChapter0() {
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    qx::Sprite* butterfly = createMapSpriteWithName(std::string(kChapter0Butterfly) + "_0");
    if (!butterfly) return;
    if (butterfly->getTexture()) butterfly->getTexture()->setAntiAliasTexParameters();
    butterfly->setPosition(qx::Vec2(1358.f, 1112.f));
    butterfly->setScale(0.8f);
    bg->addChild(butterfly, 5);
    // The wings run as an endless action of their own beside the flight, and stop when the
    // flight's last step removes the sprite.
    addAnimationToEffect(butterfly, kChapter0Butterfly, kChapter0ButterflyFrames, 0.2f, 0.f, 0.f);
    const float in = randomFloatBetween(2.f, 3.f);
    const float rest = randomFloatBetween(1.f, 4.f);
    const float out = randomFloatBetween(2.f, 3.f);
    // Flight in, rest and flight out take 5 to 10 seconds together. The timer's interval is at
    // least 12, so one butterfly is gone before the next appears. The last point lies left of the
    // background's edge.
    butterfly->runAction(qx::Sequence::create(
        {qx::EaseOut::create(
             qx::BezierTo::create(in, Tools::buildBezierWithEndPoint(qx::Vec2(609.f, 597.f), qx::Vec2(1161.f, 572.f),
                                                                     qx::Vec2(829.f, 804.f))),
             2.f),
         qx::DelayTime::create(rest),
         qx::EaseIn::create(
             qx::BezierTo::create(out, Tools::buildBezierWithEndPoint(qx::Vec2(-100.f, 609.f), qx::Vec2(333.f, 900.f),
                                                                      qx::Vec2(192.f, 200.f))),
             2.f),
         qx::RemoveSelf::create(true)}));
}

// Flies one of three routes and then builds its own successor, so a single call keeps that route
// busy for as long as the background and the picture can be had.
void AdventureMapLayer::buildChapter5Butterfly(int which) {
    static constexpr struct {
        const char* image;
        float startX, startY, endX, endY, c1x, c1y, c2x, c2y;
    } kButterflies[] = {
        {"adventure_map_chapter_5_effect_butterfly_0", 0.f, 1000.f, 1178.f, 1200.f, 448.f, 470.f, 1233.f, 648.f},
        {"adventure_map_chapter_5_effect_butterfly_1", 0.f, 1185.f, 800.f, 0.f, 668.f, 400.f, 1048.f, 665.f},
        {"adventure_map_chapter_5_effect_butterfly_1", 777.f, 23.f, 0.f, 0.f, 720.f, 800.f, 423.f, 500.f},
    };
    qx::Sprite* bg = getChapterBg(5);
    if (!bg || which < 0 || which > 2) return;
    const auto& b = kButterflies[which];
    qx::Sprite* butterfly = createMapSpriteWithName(b.image);
    if (!butterfly) return;
    if (butterfly->getTexture()) butterfly->getTexture()->setAntiAliasTexParameters();
    butterfly->setPosition(qx::Vec2(b.startX, b.startY));
    bg->addChild(butterfly, 3);
    // All routes flap through the same two pictures; the row's image is just the one the sprite
    // starts with.
    addAnimationToEffect(butterfly, "adventure_map_chapter_5_effect_butterfly", 2, 0.05f, 0.f, 0.f);
    const float flight = randomFloatBetween(8.f, 12.f);
    const float rest = randomFloatBetween(8.f, 12.f);
    // A round lasts 16 to 24 seconds. The successor is built before this sprite is removed and
    // draws its own flight and rest times.
    butterfly->runAction(qx::Sequence::create(
        {qx::BezierTo::create(flight, Tools::buildBezierWithEndPoint(qx::Vec2(b.endX, b.endY), qx::Vec2(b.c1x, b.c1y),
                                                                     qx::Vec2(b.c2x, b.c2y))),
         qx::DelayTime::create(rest), TZFuncHelper::create([this, which] { buildChapter5Butterfly(which); }),
         qx::RemoveSelf::create(true)}));
}

void AdventureMapLayer::buildButterfly0WithStopForChapter5() {
    buildChapter5Butterfly(0);
}

void AdventureMapLayer::buildButterfly1WithStopForChapter5() {
    buildChapter5Butterfly(1);
}

void AdventureMapLayer::buildButterfly2WithStopForChapter5() {
    buildChapter5Butterfly(2);
}

void AdventureMapLayer::addCommets() {
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    // One draw decides picture, height and depth together, so the lower comet has its own picture
    // and passes in front of children of the background that have a smaller z-order.
    const bool low = RandomSource::nextModulo(2) == 1;
    qx::Sprite* comet = createMapSpriteWithName(low ? "adventure_space_commet2" : "adventure_space_commet1");
    if (!comet) return;
    if (comet->getTexture()) comet->getTexture()->setAntiAliasTexParameters();
    comet->setPosition(low ? qx::Vec2(1300.f, 600.f) : qx::Vec2(1300.f, 800.f));
    bg->addChild(comet, low ? 3 : 0);
    // The path is given in window sizes: in a window of 1024 by 768 it is 1228.8 to the left and
    // 537.6 down, in 3 seconds.
    comet->runAction(qx::MoveBy::create(3.f, qx::Vec2(-1.2f * sz_WinSize.width, -0.7f * sz_WinSize.height)));
}

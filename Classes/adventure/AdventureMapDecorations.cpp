/*
 * Builds the small living decorations on an adventure map chapter's picture from a table of rows,
 * each pairing a set, a chapter and an entry name with a builder function. build() turns the map's
 * tag and chapter into a set name, finds the matching row and hands its builder a short-lived Deco
 * that carries the map, the picture, the name and the point. The builders use Deco's helpers to
 * create sprites, frame loops and particle systems, add them to the picture and start actions that
 * then run without further calls. Nothing here keeps a decoration after it is built; the node tree
 * owns it, and work that starts later goes through a pointer to the map or the node. A missing
 * picture or particle file makes a builder leave out that piece, and build() still reports
 * success.
 */
#include "adventure/AdventureMapDecorations.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"

using qx::Vec2;

namespace {

constexpr const char* kWorld = "world";
constexpr const char* kHalloween = "halloween";
constexpr const char* kSpace = "space";
// setFor turns away world chapters above this number, so rows added for a further chapter are not
// reached until it is raised.
constexpr int kLastWorldChapter = 10;

using Actions = std::initializer_list<qx::FiniteTimeAction*>;
using PositionType = qx::ParticleSystem::PositionType;

qx::ActionInterval* seq(Actions actions) {
    return qx::Sequence::create(actions);
}

// The rate shapes the easing at both ends, so a move starts and stops softly; the duration stays
// that of the wrapped action.
qx::ActionInterval* eio(qx::ActionInterval* action, float rate) {
    return qx::EaseInOut::create(action, rate);
}

qx::ActionInterval* wait(float seconds) {
    return qx::DelayTime::create(seconds);
}

// The sequence is built once and then repeated, so a random wait passed in keeps its value in each
// round. Every action must be finite, because an endless one inside the sequence would stop the
// steps after it from running.
void forever(qx::Node* node, Actions actions) {
    node->runAction(qx::RepeatForever::create(seq(actions)));
}

// One entry being built: the map, the chapter's picture, the entry's name and point.
struct Deco {
    // A Deco lives for one builder call: build() makes it as a temporary, and the name is a
    // reference to the caller's string. Callbacks that run later must therefore copy out what they
    // need, such as the map pointer, and must not capture the Deco itself.
    AdventureMapLayer* map;
    int chapter;
    qx::Sprite* bg;
    const std::string& name;
    Vec2 p;

    float rnd(float a, float b) const { return map->randomFloatBetween(a, b); }

    // The picture, linearly filtered, at the point; not yet added.
    qx::Sprite* make(const std::string& image, const Vec2& at) const {
        // Gives null when the map has no sprite for the image, so the callers test the result
        // before using it. It does not add the sprite to the tree, which lets a builder set the
        // anchor and choose the drawing order first.
        qx::Sprite* sprite = map->createMapSpriteWithName(image);
        if (!sprite) return nullptr;
        sprite->setPosition(at);
        if (qx::Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
        return sprite;
    }
    // The picture added to the chapter's picture (or to the parent given).
    qx::Sprite* sprite(const std::string& image, const Vec2& at, int z, qx::Node* parent = nullptr) const {
        // With a parent given, the point is in that parent's own space, measured from its lower
        // left corner, and no longer in the chapter picture's space.
        qx::Sprite* sprite = make(image, at);
        if (sprite) (parent ? parent : bg)->addChild(sprite, z);
        return sprite;
    }
    // With autoRemove set, the system takes itself out of the tree once it has finished emitting.
    // A system that is to be restarted later must pass false, as magmaBurst does.
    qx::ParticleSystemQuad* particles(const std::string& file, const Vec2& at, int z, bool autoRemove,
                                      PositionType type) const {
        qx::ParticleSystemQuad* system = map->createMapParticleSystem(file);
        if (!system) return nullptr;
        system->setAutoRemoveOnFinish(autoRemove);
        system->setPositionType(type);
        system->setPosition(at);
        bg->addChild(system, z);
        return system;
    }
    // A particle system that emits toward the world's centre.
    void facing(const std::string& file, int z, bool autoRemove, float scaleX = 1.f, float scaleY = 1.f) const {
        if (qx::ParticleSystemQuad* system = particles(file, p, z, autoRemove, PositionType::RELATIVE)) {
            map->turnToFaceCentre(system, bg, scaleX, scaleY);
        }
    }
    // A picture whose frame loop runs forever.
    qx::Sprite* looping(const std::string& still, const std::string& frames, int count, float duration, float minPause,
                        float maxPause, int z, float scale = 1.f) const {
        // The still picture is what shows before the frame loop takes over, so it is created and
        // scaled first. The two pauses are handed on as the lower and upper bound of the rest
        // between rounds.
        qx::Sprite* s = sprite(still, p, z);
        if (!s) return nullptr;
        s->setScale(scale);
        map->addAnimationToEffect(s, frames, count, duration, minPause, maxPause);
        return s;
    }
    // The trailing number of the entry's name ("lava_steam_3": 3).
    int number() const {
        // A name without an underscore gives 0, and so does one whose tail is not a number,
        // because atoi returns 0 for both an empty and a non-numeric text.
        const size_t cut = name.find_last_of('_');
        return cut == std::string::npos ? 0 : std::atoi(name.c_str() + cut + 1);
    }
};

// Takes null so that it can wrap a call to sprite() directly. The filter is a setting of the
// texture, so it replaces the linear one that make() has just set and must be applied after it.
void nearestFiltering(qx::Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
}

// ---- world map, chapters 0 and 1 ----

// The lids of chapter 0 show at first, those of chapter 1 do not.
void blinkingEyes(const Deco& d, bool keepVisible) {
    const std::string cover = "adventure_map_chapter_" + std::to_string(d.chapter) + "_effect_blinking_eyes_cover";
    if (qx::Sprite* lids = d.sprite(cover, d.p, 1)) d.map->addBlinkingEffect(lids, keepVisible);
}

// One round is a wait, a spin, a second wait and a second spin, each spin of 720 to 1440 degrees,
// which is two to four full turns. A sign of -1 turns the flower the other way, and the eased end
// lets it run down slowly.
void rotatingFlower(const Deco& d, float wait1a, float wait1b, float wait2a, float wait2b, float sign) {
    qx::Sprite* flower = d.sprite("adventure_map_chapter_0_effect_flower", d.p, 1);
    if (!flower) return;
    // The values are drawn into locals one by one, which fixes the order of the draws. Two draws
    // written as arguments of one create() call could be evaluated in either order.
    const float w1 = d.rnd(wait1a, wait1b);
    const float turn1 = sign * d.rnd(720.f, 1440.f);
    const float t1 = d.rnd(1.f, 2.f);
    const float w2 = d.rnd(wait2a, wait2b);
    const float turn2 = sign * d.rnd(720.f, 1440.f);
    const float t2 = d.rnd(1.f, 2.f);
    forever(flower, {wait(w1), qx::EaseOut::create(qx::RotateBy::create(t1, turn1), 3.f), wait(w2),
                     qx::EaseOut::create(qx::RotateBy::create(t2, turn2), 3.f)});
}

// ---- world map, chapter 3 ----

void bobbing(qx::Node* node, float amplitude, float seconds, float rate) {
    forever(node, {eio(qx::MoveBy::create(seconds, Vec2(0.f, -amplitude)), rate),
                   eio(qx::MoveBy::create(seconds, Vec2(0.f, amplitude)), rate)});
}

// The three pieces are made first and added last, in the order shadow, tail, body. They share one
// z value, so the order of adding decides what covers what, and the body has to come last to hide
// the tail's root.
void seal(const Deco& d) {
    qx::Sprite* body = d.make("adventure_map_chapter_3_seal_body", d.p);
    if (!body) return;
    const qx::Size b = body->getContentSize();
    qx::Sprite* shadow = d.make("adventure_map_chapter_3_seal_shadow", Vec2(d.p.x, d.p.y - 0.35f * b.height));
    qx::Sprite* tail = d.make("adventure_map_chapter_3_seal_tail", d.p);
    if (tail) {
        // The anchor at the middle of the left edge makes the tail swing about the end that meets
        // the body. The position is set again afterwards because it now places that edge and not
        // the tail's centre.
        tail->setAnchorPoint(Vec2(0.f, 0.5f));
        tail->setPosition(Vec2(d.p.x + 0.2f * b.width, d.p.y - 0.45f * tail->getContentSize().height));
        // The flick uses absolute angles, -30 and then 0 degrees, so rounding cannot add up from
        // round to round. The rest of one to two seconds is drawn once for this seal.
        forever(tail, {eio(qx::RotateTo::create(0.1f, -30.f), 3.f), eio(qx::RotateTo::create(0.1f, 0.f), 3.f),
                       wait(d.rnd(1.f, 2.f))});
    }
    if (shadow) d.bg->addChild(shadow, 1);
    if (tail) d.bg->addChild(tail, 1);
    d.bg->addChild(body, 1);
}

// Each call makes new actions, because one action object cannot stand at several places in a
// sequence. A peck lasts 0.075 seconds and leaves the bird at 3 degrees, from where the next one
// starts.
qx::FiniteTimeAction* peck() {
    return seq({qx::RotateTo::create(0.025f, -35.f), qx::RotateTo::create(0.05f, 3.f)});
}

void icePecker(const Deco& d) {
    qx::Sprite* pecker = d.make("adventure_map_chapter_3_ice_pecker", d.p);
    if (!pecker) return;
    // The pivot a quarter of the way in from the left makes the far end travel the most when the
    // bird pecks. The point now marks that pivot, so changing the anchor would also shift the
    // picture.
    pecker->setAnchorPoint(Vec2(0.25f, 0.5f));
    d.bg->addChild(pecker, 1);
    const float w1 = d.rnd(1.f, 3.f);
    const float w2 = d.rnd(1.f, 3.f);
    // Two pecks, a rest, three pecks and another rest make one round. Both rests are drawn
    // separately, so the two gaps differ within one bird and between birds.
    forever(pecker, {peck(), peck(), wait(w1), peck(), peck(), peck(), wait(w2)});
}

void frozenFish(const Deco& d) {
    qx::Sprite* fish = d.make("adventure_map_chapter_3_frozen_fish", d.p);
    if (!fish) return;
    // The other offsets are fractions of the fish's height, so they follow the picture's size:
    // with a height of 100 the reflection sits 55 below the point and the ripples 35 below. The
    // fish is added after both and so covers them.
    const float h = fish->getContentSize().height;
    qx::Sprite* reflection = d.make("adventure_map_chapter_3_frozen_fish_reflection", Vec2(d.p.x, d.p.y - 0.55f * h));
    qx::Sprite* ripples = d.make("adventure_map_chapter_3_ripples_0", Vec2(d.p.x, d.p.y - 0.35f * h));
    if (reflection) d.bg->addChild(reflection, 1);
    if (ripples) d.bg->addChild(ripples, 1);
    d.bg->addChild(fish, 1);
    // Fish and reflection use the same 1.25 seconds and the same easing, which keeps them
    // mirrored. Changing one duration alone would let them slide out of step.
    bobbing(fish, 0.05f * h, 1.25f, 3.f);
    // The reflection moves against the fish.
    if (reflection) bobbing(reflection, -0.15f * reflection->getContentSize().height, 1.25f, 3.f);
    if (ripples) d.map->addAnimationToEffect(ripples, "adventure_map_chapter_3_ripples", 7, 1.f, 0.f, 0.f);
}

// Goes to the given scale and back to 1, taking twice the given seconds in all. It suits nodes
// whose resting scale is 1, since the second step would otherwise resize them.
qx::FiniteTimeAction* squash(float scale, float seconds) {
    return seq({eio(qx::ScaleTo::create(seconds, scale), 2.f), eio(qx::ScaleTo::create(seconds, 1.f), 2.f)});
}

// The penguin is a child of the mask with z -1, so the mask's picture is drawn over it and hides
// its lower part. Without the mask there is nothing to hide behind, and the penguin is not built
// at all.
void poppingPenguin(const Deco& d) {
    qx::Sprite* mask = d.sprite("adventure_map_chapter_3_popping_penguin_mask", d.p, 1);
    if (!mask) return;
    const qx::Size m = mask->getContentSize();
    qx::Sprite* penguin = d.make("adventure_map_chapter_3_popping_penguin", Vec2::ZERO);
    if (!penguin) return;
    penguin->setAnchorPoint(Vec2(0.5f, 0.f));
    // The anchor is at the feet, so taking off half the penguin's height puts its middle at half
    // the mask's height in the resting pose. For a mask 200 high and a penguin 120 high, the feet
    // are at 100 - 60 = 40, and the jump lifts them by 80 to 120.
    penguin->setPosition(Vec2(0.4f * m.width, 0.5f * m.height - 0.5f * penguin->getContentSize().height));
    mask->addChild(penguin, -1);
    const float r = d.rnd(2.f, 4.f);
    // The rise and the drop are both 0.4 of the mask's height, so the bird ends each round where
    // it began. The last turn goes back to 0 degrees before it drops.
    forever(penguin, {eio(qx::MoveBy::create(0.5f, Vec2(0.f, 0.4f * m.height)), 2.f),
                      eio(qx::RotateTo::create(0.4f, -10.f), 3.f), wait(0.5f),
                      eio(qx::RotateTo::create(0.4f, 10.f), 3.f), wait(0.5f), eio(qx::RotateTo::create(0.2f, 0.f), 3.f),
                      wait(0.5f), eio(qx::MoveBy::create(0.5f, Vec2(0.f, -0.4f * m.height)), 2.f), wait(r)});
    // Runs beside the movement above: one loop changes position and rotation, the other changes
    // scale, so neither overwrites the other's values.
    forever(penguin, {wait(0.5f), squash(0.95f, 0.2f), wait(0.5f), squash(0.95f, 0.2f), wait(0.5f), squash(0.95f, 0.2f),
                      wait(0.5f), wait(0.5f), wait(r)});
}

// ---- world map, chapters 4 and 10 ----

void fire(const Deco& d, float scaleX) {
    for (const char* file : {"adventure_map_chapter_4_effect_fire", "adventure_map_chapter_4_effect_smoke"}) {
        if (qx::ParticleSystemQuad* system = d.particles(file, d.p, 1, true, PositionType::GROUPED)) {
            system->setScaleX(scaleX);
        }
    }
}

void toad(const Deco& d) {
    qx::Sprite* toad = d.sprite("adventure_map_chapter_4_effect_toad", d.p, 1);
    if (!toad) return;
    const qx::Size t = toad->getContentSize();
    // The cover is a child of the toad, so its point is a fraction of the toad's size measured
    // from the corner: for a toad 100 by 80 it lies at 10, 20. Being a child, it also goes
    // wherever the toad goes.
    nearestFiltering(
        d.sprite("adventure_map_chapter_4_effect_toad_cover", Vec2(0.1f * t.width, 0.25f * t.height), 0, toad));
    d.map->addAnimationToEffect(toad, "adventure_map_chapter_4_effect_toad", 5, 0.3f, 2.f, 4.f);
}

void canoe(const Deco& d) {
    qx::Sprite* shadow = d.sprite("adventure_map_chapter_4_canoe_shadow", d.p, 1);
    if (!shadow) return;
    const qx::Size s = shadow->getContentSize();
    // The boat hangs on the shadow and starts at its centre. Just the boat bobs, by a twentieth of
    // its height, while the shadow stays still and makes the lift visible.
    if (qx::Sprite* boat =
            d.sprite("adventure_map_chapter_4_canoe", Vec2(0.5f * s.width, 0.5f * s.height), 0, shadow)) {
        bobbing(boat, 0.05f * boat->getContentSize().height, 1.f, 2.f);
    }
}

// ---- world map, chapter 5 ----

void glowing(const Deco& d, const char* image, bool shadow) {
    qx::Sprite* glow = d.sprite(image, d.p, 1);
    if (!glow) return;
    if (shadow) {
        glow->setOpacity(128);
        forever(glow, {qx::FadeTo::create(1.5f, 0), qx::FadeTo::create(1.5f, 128), wait(3.f)});
    } else {
        glow->setOpacity(0);
        forever(glow, {qx::FadeIn::create(1.5f), qx::FadeOut::create(1.5f), wait(3.f)});
    }
}

// The first butterfly is built at once, the second after 2 to 4 seconds and the third 2 to 4
// seconds after the second, so 4 to 8 seconds from now. Their way is the map's affair; the entry's
// point is not used.
void butterflies(const Deco& d) {
    // Copied out because the callbacks below run after the Deco is gone.
    AdventureMapLayer* map = d.map;
    const float second = d.rnd(2.f, 4.f);
    const float third = second + d.rnd(2.f, 4.f);
    map->buildButterfly0WithStopForChapter5();
    map->scheduleForChapter(5, "buildButterfly1WithStopForChapter5", second,
                            [map] { map->buildButterfly1WithStopForChapter5(); });
    map->scheduleForChapter(5, "buildButterfly2WithStopForChapter5", third,
                            [map] { map->buildButterfly2WithStopForChapter5(); });
}

// ---- world map, chapter 6 ----

void pumpkin(const Deco& d, bool left) {
    qx::Sprite* pumpkin = d.sprite("adventure_map_chapter_7_effect_pumpkin_0", d.p, left ? 1 : 0);
    if (!pumpkin) return;
    if (left) {
        // The mask is placed relative to the left pumpkin and reaches past its edges: for a
        // picture 100 by 100 its point is 109, -22.5, to the right of it and below it.
        const qx::Size s = pumpkin->getContentSize();
        nearestFiltering(d.sprite("adventure_map_chapter_7_effect_pumpkin_mask",
                                  Vec2(1.09f * s.width, -0.225f * s.height), 0, pumpkin));
    }
    // The right pumpkin's pause is drawn between 4.4 and 4 (its bounds the other way round).
    d.map->addAnimationToEffect(pumpkin, "adventure_map_chapter_7_effect_pumpkin", 29, 1.2f, left ? 3.6f : 4.4f, 4.f);
}

// ---- world map, chapter 7 ----

void magmaBurst(const Deco& d) {
    qx::ParticleSystemQuad* burst =
        d.particles("adventure_map_chapter_8_effect_magma_burst", d.p, 3, false, PositionType::GROUPED);
    if (!burst) return;
    forever(burst, {wait(d.rnd(1.5f, 3.f)), TZFuncHelper::create([burst] { burst->resetSystem(); })});
}

void flyingDragon(const Deco& d) {
    qx::Sprite* dragon = d.looping("adventure_map_chapter_8_effect_flying_dragon_0",
                                   "adventure_map_chapter_8_effect_flying_dragon", 26, 1.f, 0.f, 0.01f, 0);
    if (!dragon) return;
    const Vec2 start = d.p;
    // The targets are fixed points in the chapter picture's space, not offsets from the entry's
    // point. One flight takes 15.2 seconds up to the end of the fade, and then a pause of 4 to 8
    // seconds follows unseen.
    forever(dragon, {qx::EaseOut::create(qx::MoveTo::create(5.f, Vec2(400.f, 800.f)), 1.25f), wait(3.2f),
                     qx::MoveTo::create(6.5f, Vec2(860.f, 840.f)), qx::FadeOut::create(0.5f), wait(d.rnd(4.f, 8.f)),
                     TZFuncHelper::create([dragon, start] {
                         // The fade has left the dragon at opacity 0 and at the far end of its
                         // way. Both have to be put back here, or the following rounds would run
                         // unseen from the wrong place.
                         dragon->setOpacity(255);
                         dragon->setPosition(start);
                     })});
}

// ---- world map, chapter 8 ----

void greenTrex(const Deco& d) {
    qx::Sprite* body = d.sprite("Prehistoric_Green_Rex_", d.p, 1);
    if (!body) return;
    if (qx::Sprite* jaw = d.make("Prehistoric_Green_Rex_Jaw", Vec2::ZERO)) {
        // The jaw is a child of the body behind its picture (z -1). The fixed numbers 293 and 218
        // are points within the body's picture, so they have to change if that picture is redrawn
        // at another size.
        const qx::Size j = jaw->getContentSize();
        jaw->setPosition(Vec2(293.f - 0.45f * j.width, 218.f + 0.4f * j.height));
        jaw->setAnchorPoint(Vec2(0.1f, 0.8f));
        body->addChild(jaw, -1);
        // The turns are relative and cancel out, 25 against -25 and 20 against -20. A change to
        // one needs the same change to its partner, or the jaw would open further with each round.
        forever(jaw, {wait(2.4f), qx::RotateBy::create(0.4f, 25.f), wait(0.5f), qx::RotateBy::create(0.4f, -25.f),
                      wait(1.f), qx::RotateBy::create(0.4f, 20.f), wait(0.5f), qx::RotateBy::create(0.4f, -20.f)});
    }
    // The tilt and the breathing below both take 6.4 seconds a round: 1.9 + 0.4 + 3.7 + 0.4 and
    // 3.2 + 3.2. They act on rotation and on scale, so they can run side by side.
    forever(body, {wait(1.9f), qx::RotateBy::create(0.4f, 3.f), wait(3.7f), qx::RotateBy::create(0.4f, -3.f)});
    forever(body, {qx::ScaleTo::create(3.2f, 1.f, 1.02f), qx::ScaleTo::create(3.2f, 1.f, 0.98f)});
}

// The spinosaurus's jaw and head: the same waits, their own turns and durations.
void chewing(qx::Node* node, const float (&turns)[4], const float (&seconds)[4]) {
    forever(node, {wait(1.8f), qx::RotateBy::create(seconds[0], turns[0]), wait(0.8f),
                   qx::RotateBy::create(seconds[1], turns[1]), wait(1.5f), qx::RotateBy::create(seconds[2], turns[2]),
                   wait(0.6f), qx::RotateBy::create(seconds[3], turns[3])});
}

void brownSpinosaurus(const Deco& d) {
    qx::Sprite* body = d.sprite("Prehistoric_Brown_Dino", d.p, 1);
    if (!body) return;
    // Shared by the head and the jaw, so both open and close at the same moments even though their
    // angles differ.
    constexpr float kSeconds[4] = {0.4f, 0.4f, 0.5f, 0.4f};
    if (qx::Sprite* head = d.make("Prehistoric_Brown_Dino_Head", Vec2::ZERO)) {
        const qx::Size h = head->getContentSize();
        head->setPosition(Vec2(160.f - 0.5f * h.width, 144.f - 0.5f * h.height));
        body->addChild(head, 2);
        chewing(head, {-2.f, 2.f, -1.f, 1.f}, kSeconds);
    }
    if (qx::Sprite* jaw = d.make("Prehistoric_Brown_Dino_Jaw", Vec2::ZERO)) {
        jaw->setAnchorPoint(Vec2(0.9f, 0.8f));
        jaw->setPosition(Vec2(175.f - 0.45f * jaw->getContentSize().width, 105.f));
        // The relative turns start from this angle: the jaw goes from 15 to -10 and back, then
        // from 15 to -5 and back.
        jaw->setRotation(15.f);
        body->addChild(jaw, 0);
        chewing(jaw, {-25.f, 25.f, -20.f, 20.f}, kSeconds);
    }
    forever(body, {qx::ScaleTo::create(2.1f, 1.f, 0.98f), qx::ScaleTo::create(2.5f, 1.f, 1.02f)});
}

// ---- world map, chapters 2, 3, 7 and 9: pieces several names share ----

void shark(const Deco& d, float scale) {
    qx::Sprite* fin = d.sprite("adventure_map_shark_fin_0", d.p, 1);
    if (!fin) return;
    fin->setScale(scale);
    // About half of the fins face the other way, so sharks built from the same frames do not all
    // look alike.
    fin->setFlipX(RandomSource::nextModulo(2) == 1);
    d.map->addAnimationToEffect(fin, "adventure_map_shark_fin", 30, d.rnd(2.f, 2.5f), 0.f, 0.f);
}

void penguin(const Deco& d, float scale) {
    d.looping("adventure_map_chapter_3_penguin_0", "adventure_map_chapter_3_penguin", 12, d.rnd(0.5f, 0.75f), 1.f, 2.f,
              1, scale);
}

// The number at the end of the entry's name picks the particle file, so "lava_steam_2" uses the
// file that ends in "lava_steam_2". A new row needs a name whose number has such a file.
void lavaSteam(const Deco& d) {
    d.particles("adventure_map_chapter_8_effect_lava_steam_" + std::to_string(d.number()), d.p, 3, true,
                PositionType::GROUPED);
}

void bubbles(const Deco& d, float scale) {
    d.facing("adventure_map_chapter_9_effect_particle_bubbles", 0, true, scale, scale);
}

// ---- the Halloween map ----

void ghost(const Deco& d) {
    qx::Sprite* ghost = d.sprite("ghost_hover", d.p, 3);
    if (!ghost) return;
    ghost->setOpacity(0);
    const qx::Size g = ghost->getContentSize();
    // One wait is drawn for both loops. The fade takes 3.5 + 3.5 seconds and the drift 7, so they
    // stay in step, and the jump back to the point happens while the ghost is invisible. Separate
    // waits would let that jump be seen.
    const float t = d.rnd(7.f, 10.f);
    forever(ghost, {wait(t), qx::FadeIn::create(3.5f), qx::FadeOut::create(3.5f)});
    forever(ghost, {wait(t), qx::MoveBy::create(7.f, Vec2(-0.2f * g.width, -0.1f * g.height)), qx::Place::create(d.p)});
}

// The glow stays invisible until its own delay of 0.1 to 2 seconds has passed, so the candles of
// one map do not flicker together. The sequence runs once and then leaves the glow to the map's
// startCandleGlow.
void candleGlow(const Deco& d, const char* image, const Vec2& at) {
    qx::Sprite* glow = d.sprite(image, at, 3);
    if (!glow) return;
    glow->setOpacity(0);
    AdventureMapLayer* map = d.map;
    glow->runAction(seq({wait(d.rnd(0.1f, 2.f)), TZFuncHelper::create([map, glow] { map->startCandleGlow(glow); })}));
}

void smallCandle(const Deco& d) {
    candleGlow(d, "candle_glow_small", d.p);
}

void bigCandle(const Deco& d) {
    candleGlow(d, "candle_glow_big", d.p + Vec2(130.f, 0.f));
}

// Lasts 0.17 seconds in all and leaves the node at opacity 0, ready for another flash.
qx::FiniteTimeAction* flash() {
    return seq({qx::FadeIn::create(0.05f), wait(0.02f), qx::FadeOut::create(0.1f)});
}

// The callback keeps the bare pointer and plays the sound again in each round, so the text has to
// live as long as the loop. String literals do; the c_str() of a temporary would not.
qx::FiniteTimeAction* thunder(const char* sound) {
    return TZFuncHelper::create([sound] { getSharedSoundHelper()->playStageEffect(sound, "adventure_halloween"); });
}

void lightning(const Deco& d) {
    qx::Sprite* glow = d.sprite("lightning_glow", d.p, 0);
    if (!glow) return;
    glow->setOpacity(0);
    // Four separate rests give an uneven rhythm: one strike with the short thunder, then a double
    // flash under a single long one. The sound step comes before its flash, so both start
    // together.
    const float w1 = d.rnd(3.f, 6.f);
    const float w2 = d.rnd(2.f, 4.5f);
    const float w3 = d.rnd(0.1f, 0.5f);
    const float w4 = d.rnd(1.f, 3.f);
    forever(glow, {wait(w1), thunder("thunder_short.mp3"), flash(), wait(w2), thunder("thunder_long.mp3"), flash(),
                   wait(w3), flash(), wait(w4)});
}

// ---- the space map ----

void floating(const Deco& d, const Vec2& at, int z) {
    qx::Sprite* piece = d.sprite("adventure_space_" + d.name, at, z);
    if (!piece) return;
    AdventureMapLayer* map = d.map;
    piece->runAction(seq({wait(d.rnd(0.1f, 5.f)), TZFuncHelper::create([map, piece] { map->startFloating(piece); })}));
}

void spacePiece(const Deco& d) {
    floating(d, d.p, 1);
}

// ---- the table ----

struct Row {
    const char* set;
    int chapter;
    const char* name;
    void (*build)(const Deco& d);
};

// build() takes the first row that matches set, chapter and name, so a second row with the same
// three would never run, though namesOf would list it twice. Names are compared letter for letter,
// upper and lower case included, as in "snow_Storm" or "Yellow_Raptor".
const Row kRows[] = {
    // World map, chapter 0.
    {kWorld, 0, "blinking_eyes", [](const Deco& d) { blinkingEyes(d, true); }},
    {kWorld, 0, "growling_toad",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_0_effect_toad_0", "adventure_map_chapter_0_effect_toad", 7, 0.3f, 2.f, 4.f,
                   1);
     }},
    {kWorld, 0, "flower_powder",
     [](const Deco& d) { d.facing("adventure_map_chapter_0_effect_flower_powder", 1, false); }},
    {kWorld, 0, "rotating_flower_1", [](const Deco& d) { rotatingFlower(d, 2.f, 4.f, 1.f, 8.f, 1.f); }},
    {kWorld, 0, "rotating_flower_2", [](const Deco& d) { rotatingFlower(d, 1.f, 6.f, 3.f, 7.f, -1.f); }},
    {kWorld, 0, "rotating_flower_3", [](const Deco& d) { rotatingFlower(d, 4.f, 8.f, 2.f, 9.f, -1.f); }},
    {kWorld, 0, "falling_leaves_green",
     [](const Deco& d) { d.facing("adventure_map_chapter_0_effect_falling_leaves_green", 1, false); }},
    {kWorld, 0, "falling_leaves_purple",
     [](const Deco& d) { d.facing("adventure_map_chapter_0_effect_falling_leaves_purple", 1, false); }},
    {kWorld, 0, "flying_butterfly_with_stop",
     [](const Deco& d) {
         AdventureMapLayer* map = d.map;
         // Scheduled through the map for chapter 0, with a first delay of 3 to 9 seconds. The
         // entry's point is not passed on, so it has no effect on this butterfly.
         map->scheduleForChapter(0, "runButterflyWithStopForChapter0", d.rnd(3.f, 9.f),
                                 [map] { map->runButterflyWithStopForChapter0(); });
     }},
    // World map, chapter 1.
    {kWorld, 1, "sand_storm",
     [](const Deco& d) {
         d.particles("adventure_map_chapter_1_effect_sand_storm", d.p, 1, false, PositionType::RELATIVE);
     }},
    {kWorld, 1, "jumping_fish",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_1_effect_jumping_fish_0", "adventure_map_chapter_1_effect_jumping_fish", 19,
                   1.f, 3.f, 5.f, 1);
     }},
    {kWorld, 1, "blinking_eyes", [](const Deco& d) { blinkingEyes(d, false); }},
    {kWorld, 1, "licking_lizard",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_1_effect_lizard_0", "adventure_map_chapter_1_effect_lizard", 4, 0.2f, 1.f,
                   5.f, 1);
     }},
    // World map, chapter 2.
    {kWorld, 2, "parrot",
     [](const Deco& d) {
         d.looping("adventure_effects_chapter_2_parrot_0", "adventure_effects_chapter_2_parrot", 17, 1.f, 5.f, 8.f, 1);
     }},
    {kWorld, 2, "shark_big", [](const Deco& d) { shark(d, 1.f); }},
    {kWorld, 2, "shark_small", [](const Deco& d) { shark(d, 0.65f); }},
    {kWorld, 2, "waterfall",
     [](const Deco& d) {
         if (qx::Sprite* s = d.sprite("adventure_map_chapter_2_waterfall", d.p, 1)) {
             // Fades out and in within one second, over and over, which makes the water shimmer.
             forever(s, {qx::FadeOut::create(0.5f), qx::FadeIn::create(0.5f)});
         }
     }},
    {kWorld, 2, "pirate_ship",
     [](const Deco& d) {
         d.looping("adventure_map_pirate_ship_0", "adventure_map_pirate_ship", 26, d.rnd(1.5f, 2.f), 0.f, 0.f, 1);
     }},
    {kWorld, 2, "waterfall_foam_top",
     [](const Deco& d) { d.facing("adventure_map_chapter_2_effect_particle_waterfall_foam_up", 3, false); }},
    {kWorld, 2, "waterfall_foam_bottom",
     [](const Deco& d) { d.facing("adventure_map_chapter_2_effect_particle_waterfall_foam_down", 3, false); }},
    // World map, chapter 3.
    {kWorld, 3, "seal", seal},
    {kWorld, 3, "life_boat",
     [](const Deco& d) {
         if (qx::Sprite* s = d.sprite("adventure_map_chapter_3_life_boat", d.p, 1)) {
             bobbing(s, 0.05f * s->getContentSize().height, 1.f, 2.f);
         }
     }},
    {kWorld, 3, "snow_Storm",
     [](const Deco& d) {
         if (qx::ParticleSystemQuad* s =
                 d.particles("adventure_map_chapter_3_efeect_snow_storm", d.p, 3, true, PositionType::GROUPED)) {
             s->setRotation(-20.f);
         }
     }},
    {kWorld, 3, "ice_pecker", icePecker},
    {kWorld, 3, "frozen_fish", frozenFish},
    {kWorld, 3, "penguin_big", [](const Deco& d) { penguin(d, 1.f); }},
    {kWorld, 3, "penguin_medium", [](const Deco& d) { penguin(d, 0.8f); }},
    {kWorld, 3, "penguin_small", [](const Deco& d) { penguin(d, 0.7f); }},
    {kWorld, 3, "popping_penguin", poppingPenguin},
    // World map, chapter 4.
    {kWorld, 4, "toad", toad},
    {kWorld, 4, "fire", [](const Deco& d) { fire(d, 1.f); }},
    {kWorld, 4, "canoe", canoe},
    {kWorld, 4, "llama",
     [](const Deco& d) {
         AdventureMapLayer* map = d.map;
         map->scheduleForChapter(4, "popLlamaRandomly", 1.f, [map] { map->popLlamaRandomly(); });
     }},
    {kWorld, 4, "well_cover", [](const Deco& d) { d.sprite("adventure_map_chapter_4_well_cover", d.p, 3); }},
    {kWorld, 4, "front_cover", [](const Deco& d) { d.sprite("adventure_map_chapter_4_front_cover", d.p, 3); }},
    // World map, chapter 5.
    {kWorld, 5, "shadow", [](const Deco& d) { glowing(d, "adventure_map_chapter_5_shadow", true); }},
    {kWorld, 5, "sparkles",
     [](const Deco& d) {
         d.particles("adventure_map_chapter_5_effect_sparkels", d.p, 1, true, PositionType::GROUPED);
     }},
    {kWorld, 5, "butterfly", butterflies},
    {kWorld, 5, "trees_glow", [](const Deco& d) { glowing(d, "adventure_map_chapter_5_trees_glow", false); }},
    {kWorld, 5, "mashrooms_glow", [](const Deco& d) { glowing(d, "adventure_map_chapter_5_mashrooms_glow", false); }},
    // World map, chapter 6 (its pictures carry the number 7).
    {kWorld, 6, "drop",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_7_effect_drop_0", "adventure_map_chapter_7_effect_drop", 16, 0.9f, 2.f, 2.5f,
                   1);
     }},
    {kWorld, 6, "sheep",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_7_effect_sheep_0", "adventure_map_chapter_7_effect_sheep", 36, 1.6f, 0.f, 0.f,
                   1);
     }},
    {kWorld, 6, "corn_field",
     [](const Deco& d) {
         d.particles("adventure_map_chapter_7_effect_corn_field", d.p, 3, true, PositionType::GROUPED);
     }},
    {kWorld, 6, "left_pumpkin", [](const Deco& d) { pumpkin(d, true); }},
    {kWorld, 6, "right_pumpkin", [](const Deco& d) { pumpkin(d, false); }},
    // World map, chapter 7 (its pictures carry the number 8).
    {kWorld, 7, "magma_burst", magmaBurst},
    {kWorld, 7, "magma_smoke",
     [](const Deco& d) {
         d.particles("adventure_map_chapter_8_effect_magma_smoke", d.p, 3, true, PositionType::GROUPED);
     }},
    {kWorld, 7, "lava_steam_1", lavaSteam},
    {kWorld, 7, "lava_steam_2", lavaSteam},
    {kWorld, 7, "lava_steam_3", lavaSteam},
    {kWorld, 7, "lava_steam_4", lavaSteam},
    {kWorld, 7, "flying_dragon", flyingDragon},
    // World map, chapter 8.
    {kWorld, 8, "rocks", [](const Deco& d) { d.sprite("Prehistoric_Rocks", d.p, 3); }},
    {kWorld, 8, "Yellow_Raptor",
     [](const Deco& d) {
         d.looping("world_trail_raptor_idle_prehistoric_0", "world_trail_raptor_idle_prehistoric", 28, 3.f, 0.f, 0.01f,
                   0);
     }},
    {kWorld, 8, "Green_Trex", greenTrex},
    {kWorld, 8, "waterfall",
     [](const Deco& d) {
         d.facing("adventure_map_chapter_2_effect_particle_waterfall_foam_down", 0, true, 1.6f, 2.f);
     }},
    {kWorld, 8, "brown_spinosarus", brownSpinosaurus},
    // World map, chapter 9.
    {kWorld, 9, "bubbles1", [](const Deco& d) { bubbles(d, 1.1f); }},
    {kWorld, 9, "bubbles2", [](const Deco& d) { bubbles(d, 1.1f); }},
    {kWorld, 9, "bubbles3", [](const Deco& d) { bubbles(d, 0.5f); }},
    {kWorld, 9, "tentacles",
     [](const Deco& d) {
         d.looping("world_trail_underwater_tentacles_0", "world_trail_underwater_tentacles", 30, 2.5f, 0.f, 0.01f, 0);
     }},
    {kWorld, 9, "sea_monster",
     [](const Deco& d) {
         if (qx::Sprite* s = d.make("adventure_map_chapter_9_sea_monster", d.p)) {
             // The anchor near the upper right corner is the fixed point of the stretching below,
             // so the picture's lower part moves the most.
             s->setAnchorPoint(Vec2(0.9f, 0.8f));
             d.bg->addChild(s, 0);
             forever(s, {qx::ScaleTo::create(1.5f, 1.f, 0.95f), qx::ScaleTo::create(2.f, 1.f, 1.02f)});
         }
     }},
    // World map, chapter 10.
    {kWorld, 10, "fire", [](const Deco& d) { fire(d, 0.6f); }},
    {kWorld, 10, "ship",
     [](const Deco& d) {
         d.looping("adventure_map_chapter_10_effect_ship_0", "adventure_map_chapter_10_effect_ship", 20, 1.5f, 0.f,
                   0.01f, 0);
     }},
    {kWorld, 10, "waterfall_foam_left",
     [](const Deco& d) { d.facing("adventure_map_chapter_2_effect_particle_waterfall_foam_down", 3, true); }},
    {kWorld, 10, "waterfall_foam_right",
     [](const Deco& d) { d.facing("adventure_map_chapter_2_effect_particle_waterfall_foam_down", 3, true); }},
    // The Halloween map, chapter 0.
    {kHalloween, 0, "ghost", ghost},
    {kHalloween, 0, "candles", [](const Deco& d) { d.sprite("candles", d.p + Vec2(130.f, 0.f), 3); }},
    {kHalloween, 0, "candle_1", smallCandle},
    {kHalloween, 0, "candle_2", smallCandle},
    {kHalloween, 0, "candle_3", smallCandle},
    {kHalloween, 0, "candle_4", smallCandle},
    {kHalloween, 0, "candle_5", bigCandle},
    {kHalloween, 0, "candle_6", bigCandle},
    {kHalloween, 0, "candle_7", bigCandle},
    {kHalloween, 0, "candle_8", bigCandle},
    {kHalloween, 0, "pot_ooze",
     [](const Deco& d) {
         d.particles("green_bubble_burst_up", d.p + Vec2(100.f, 0.f), 1, true, PositionType::GROUPED);
     }},
    {kHalloween, 0, "lightning", lightning},
    // The space map, chapter 0.
    {kSpace, 0, "cable", [](const Deco& d) { floating(d, d.p, 0); }},
    {kSpace, 0, "astronaut", spacePiece},
    {kSpace, 0, "planet1", spacePiece},
    {kSpace, 0, "planet2", spacePiece},
    {kSpace, 0, "planet3", spacePiece},
    {kSpace, 0, "planet4", spacePiece},
    {kSpace, 0, "planet5", spacePiece},
    {kSpace, 0, "station", spacePiece},
    {kSpace, 0, "planet6", [](const Deco& d) { floating(d, d.p + Vec2(0.f, 100.f), 1); }},
};

}  // namespace

// The world map has a set for chapters 0 to 10 and the other two maps for chapter 0 alone. So
// "adventure_world" with 10 gives "world", while 11, a negative chapter or an unknown tag gives
// the empty text that build() takes as nothing to build.
std::string AdventureMapDecorations::setFor(const std::string& mapTag, int chapter) {
    if (mapTag == "adventure_world" && chapter >= 0 && chapter <= kLastWorldChapter) return kWorld;
    if (mapTag == "adventure_halloween" && chapter == 0) return kHalloween;
    if (mapTag == "adventure_space" && chapter == 0) return kSpace;
    return "";
}

// Expects the short set name that setFor returns, not the map's tag. An unknown set or a chapter
// without rows gives an empty list.
std::vector<std::string> AdventureMapDecorations::namesOf(const std::string& set, int chapter) {
    std::vector<std::string> names;
    for (const Row& row : kRows) {
        if (set == row.set && chapter == row.chapter) names.push_back(row.name);
    }
    return names;
}

// True means that a row was found and its builder ran, not that something appeared: a builder
// whose picture is missing returns early and the result is still true.
bool AdventureMapDecorations::build(AdventureMapLayer* map, int chapter, qx::Sprite* chapterBg, const std::string& name,
                                    const qx::Vec2& point) {
    if (!map || !chapterBg) return false;
    const std::string set = setFor(map->getMapTag(), chapter);
    if (set.empty()) return false;
    for (const Row& row : kRows) {
        if (set == row.set && chapter == row.chapter && name == row.name) {
            // The Deco exists until the builder returns. Its name member refers to the caller's
            // string, which outlives this call.
            row.build(Deco{map, chapter, chapterBg, name, point});
            return true;
        }
    }
    return false;
}

// The match-any machine's wild shots: during the genie's show the character turns a group of three cells wild
// at a time. It plays its shooting animation and sends one projectile to each cell (a fire ball from the
// dragon, a comet of sparkles from Santa's sack, an ice cube from the cocktail glass); a cell turns wild when
// its projectile arrives. A machine not downloaded yet shows stand-ins of its pictures; a projectile whose
// picture or emitter cannot be made at all still turns its cell wild after its flight: the genie's outcome never
// depends on the art. Every draw goes through RandomSource.

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr const char* kFireBallStage = "dragon_match";
constexpr int kFireBallFrames = 29;
constexpr float kFireBallBurstSeconds = 1.f;
constexpr int kShineFrames = 13;
constexpr float kShineSeconds = 0.5f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kCubeWildDelay = 0.2f;
constexpr float kProjectileLinger = 1.5f;
// The stand-ins' sizes in points (the packaged pictures' halves).
const Size kFireBallSize(20.f, 40.f);
const Size kBurstSize(48.f, 48.f);
const Size kIceCubeSize(24.f, 24.f);
const Size kShineSize(48.f, 48.f);
constexpr const char* kOwner = "MatchAnyMachine";
// The glass's shots leave at this share of the table's height.
constexpr float kIceCubeHeightShare = 0.575f;

enum class ShotKind { FIRE_BALL, SPARKLES, ICE_CUBE };

// One theme's transform: its shooting animation (the character's idle follows), the sound at once and the shot's, and
// when the shots leave (a wait on the machine, then one on the character).
struct ShotTheme {
    const char* theme;
    ShotKind kind;
    const char* shooting;
    const char* atOnce;
    const char* shotEffect;
    float machineDelay;
    float characterDelay;
};

const ShotTheme kShotThemes[] = {
    {"dragon_match", ShotKind::FIRE_BALL, "fire_ball_build_up", "sound_dragon_breath_build_up.mp3",
     "sound_dragon_fire_ball_shot.mp3", 1.0f, 0.35f},
    {"christmas_2015_match", ShotKind::SPARKLES, "sack_shooting", "santa_says_hohoho.mp3", "sparkles_magic_shot.mp3",
     0.f, 0.35f},
    {"casino_match", ShotKind::ICE_CUBE, "shooting_ice_cubes", "", "ice_cube_shoots_from_glass.mp3", 0.f, 0.5f},
};

// A shot's arc: out of the origin 10 to the right and lifted, into the target from 10 to the left and above.
BezierConfig shotCurve(const Vec2& origin, const Vec2& target, float liftOut, float liftIn) {
    BezierConfig curve;
    curve.controlPoint_1 = Vec2(origin.x + 10.f, origin.y + liftOut);
    curve.controlPoint_2 = Vec2(target.x - 10.f, target.y + liftIn);
    curve.endPosition = target;
    return curve;
}

const ShotTheme* shotThemeFor(const std::string& theme) {
    for (const ShotTheme& shot : kShotThemes) {
        if (theme == shot.theme) return &shot;
    }
    return nullptr;
}

void playEffect(const char* name) {
    if (!*name) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

// The frames prefix_1 .. prefix_count of the current theme, from the frame cache (each missing one is loaded
// and kept there under its own name; one the theme lacks, as on a machine not downloaded yet, is left out).
Array* themeFrames(const char* prefix, int count) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        const std::string name = std::string(prefix) + "_" + std::to_string(i);
        SpriteFrame* frame = cache->spriteFrameByName(name);
        const std::string file = Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
        if (!frame && FileUtils::getInstance()->isFileExist(file)) {
            Sprite* sprite = Sprite::create(file);
            frame = sprite ? sprite->displayFrame() : nullptr;
            if (frame) cache->addSpriteFrame(frame, name);
        }
        if (frame && frames) frames->addObject(frame);
    }
    return frames;
}

// A one-shot frame animation on a sprite added to the parent, removed after its last frame (which it keeps
// until then).
void playFramesOnce(Node* parent, const std::string& first, const Size& standIn, const char* prefix, int count,
                    float seconds, const Vec2& at, int zOrder) {
    Sprite* sprite = StandInPicture::create(first, standIn, kOwner);
    if (!sprite) {
        SmartLogger::log("MatchAnyMachine - no picture \"%s\" for its frame animation", first.c_str());
        return;
    }
    sprite->setPosition(at);
    parent->addChild(sprite, zOrder);
    Animation* animation = Tools::buildAnimationWithSpriteFrames(themeFrames(prefix, count), seconds);
    FiniteTimeAction* play =
        animation ? static_cast<FiniteTimeAction*>(Animate::create(animation)) : DelayTime::create(seconds);
    sprite->runAction(Sequence::create(play, RemoveSelf::create(true), nullptr));
}

}  // namespace

float MatchAnyMachine::getAngleForFireBall(const Vec2& from, const Vec2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return -(std::atan2(dy, dx) * kDegreesPerRadian + 90.f);
}

float MatchAnyMachine::randomFloatBetween(float a, float b) {
    const double r = static_cast<double>(RandomSource::next() & 0x7fffffffu) / 2147483648.0;
    return a + (b - a) * static_cast<float>(r);
}

int MatchAnyMachine::shotZOrder() const {
    return m_pCharacter ? m_pCharacter->getZOrder() : kCharacterZOrder;
}

Vec2 MatchAnyMachine::shotTarget(const MatchGridCell* cell) {
    const Sprite* sprite = cell->getSprite();
    if (sprite && sprite->getParent()) {
        return convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    }
    const Vec2 local = getItemPositionAtGridwithIndex(cell->getCoordinate());
    return m_pGrid ? convertToNodeSpace(m_pGrid->convertToWorldSpace(local)) : local;
}

void MatchAnyMachine::playAnimationTransformItemToWild(std::vector<MatchGridCell*> group) {
    if (m_bWildTransformBusy) {
        SmartLogger::log("MatchAnyMachine::playAnimationTransformItemToWild - still shooting: the group is dropped");
        return;
    }
    const ShotTheme* theme = shotThemeFor(g_sCurrentTheme);
    if (!theme) return;
    // Without the shooting animation the shots still go, the character unmarked.
    playCharacterAnimationThenIdle(theme->shooting, &m_bWildTransformBusy);

    const Size size = getContentSize();
    Vec2 origin;
    switch (theme->kind) {
        case ShotKind::FIRE_BALL:
            origin = Vec2(0.4f * size.width, 0.8f * size.height);
            break;
        case ShotKind::SPARKLES:
            origin = Vec2(0.2f * size.width, 0.75f * size.height);
            break;
        case ShotKind::ICE_CUBE: {
            const float tableHeight = m_pTableBackground ? m_pTableBackground->boundingBox().size.height : size.height;
            const float x = m_pCharacter && m_pCharacter->getParent()
                                ? m_pCharacter->getParent()->convertToWorldSpace(m_pCharacter->getPosition()).x
                                : 0.5f * size.width;
            origin = Vec2(x, kIceCubeHeightShare * tableHeight);
            break;
        }
    }
    playEffect(theme->atOnce);

    const ShotKind kind = theme->kind;
    const char* shotEffect = theme->shotEffect;
    CallFunc* fire = TZFuncHelper::create([this, kind, shotEffect, origin, group] {
        playEffect(shotEffect);
        for (size_t i = 0; i < group.size(); ++i) {
            const bool last = i + 1 == group.size();
            switch (kind) {
                case ShotKind::FIRE_BALL:
                    shootFireBallToCellAndTurnItToWild(origin, group[i], last);
                    break;
                case ShotKind::SPARKLES:
                    shootSparklesToCellAndTurnItToWild(origin, group[i], last);
                    break;
                case ShotKind::ICE_CUBE:
                    shootIceCubeToCellAndTurnItToWild(origin, group[i], last);
                    break;
            }
        }
    });
    // The character's wait runs on the character (it belongs to its animation); without one, on the machine.
    Node* shooter = m_pCharacter ? static_cast<Node*>(m_pCharacter) : this;
    const float characterDelay = theme->characterDelay;
    if (theme->machineDelay > 0.f) {
        RefPtr<CallFunc> held(fire);
        runAction(Sequence::create(
            DelayTime::create(theme->machineDelay), TZFuncHelper::create([shooter, held, characterDelay] {
                shooter->runAction(Sequence::create(DelayTime::create(characterDelay), held.get(), nullptr));
            }),
            nullptr));
    } else {
        shooter->runAction(Sequence::create(DelayTime::create(characterDelay), fire, nullptr));
    }
}

void MatchAnyMachine::turnShotCellWild(MatchGridCell* cell, bool last) {
    if (!cell) return;
    cell->setIsWild(true);
    if (last) playEffect("sound_item_wild_reveal.mp3");
    revealWildOnCell(cell);
    // Above the other nodes of its z-order again (the projectiles were added after it).
    if (m_pCharacter && m_pCharacter->getParent() == this) reorderChild(m_pCharacter, m_pCharacter->getZOrder());
}

void MatchAnyMachine::shootFireBallToCellAndTurnItToWild(const Vec2& origin, MatchGridCell* cell, bool last) {
    if (!cell) return;
    const Vec2 target = shotTarget(cell);
    const float flight = randomFloatBetween(0.25f, 0.4f);
    const int zOrder = shotZOrder();
    CallFunc* hit = TZFuncHelper::create([this, target, last, zOrder] {
        if (last) {
            playEffect("sound_dragon_fire_ball_hit.mp3");
            Tools::shakeNode(this, 0.5f, 0.0025f);
        }
        playFramesOnce(this, Tools::imageNameByStageWithStage("fire_ball_0", kFireBallStage), kBurstSize, "fire_ball",
                       kFireBallFrames, kFireBallBurstSeconds, target, zOrder);
    });
    CallFunc* arrive = TZFuncHelper::create([this, cell, last] { turnShotCellWild(cell, last); });
    Sprite* ball =
        StandInPicture::create(Tools::imageNameByStageWithStage("fire_ball", kFireBallStage), kFireBallSize, kOwner);
    if (!ball) {
        SmartLogger::log("MatchAnyMachine::shootFireBallToCellAndTurnItToWild - no fire ball picture");
        runAction(Sequence::create(DelayTime::create(flight), hit, DelayTime::create(kFadeSeconds), arrive, nullptr));
        return;
    }
    ball->setAnchorPoint(Vec2(0.5f, 0.25f));
    ball->setPosition(origin);
    ball->setRotation(getAngleForFireBall(origin, target));
    addChild(ball, zOrder);
    ball->setOpacity(0);
    ball->runAction(FadeIn::create(kFadeSeconds));
    ball->runAction(Sequence::create(MoveTo::create(flight, target), hit, FadeOut::create(kFadeSeconds), arrive,
                                     RemoveSelf::create(true), nullptr));
}

void MatchAnyMachine::shootSparklesToCellAndTurnItToWild(const Vec2& origin, MatchGridCell* cell, bool last) {
    if (!cell) return;
    const Vec2 target = shotTarget(cell);
    const BezierConfig curve = shotCurve(origin, target, 30.f, 10.f);
    const float flight = randomFloatBetween(0.5f, 1.0f);
    ParticleSystemQuad* comet = Tools::emitterByStageWithStage("particle_colorful_commet", g_sCurrentTheme);
    if (!comet) {
        SmartLogger::log("MatchAnyMachine::shootSparklesToCellAndTurnItToWild - no comet emitter");
        runAction(Sequence::create(DelayTime::create(flight),
                                   TZFuncHelper::create([this, cell, last] { turnShotCellWild(cell, last); }),
                                   nullptr));
        return;
    }
    comet->setPosition(origin);
    addChild(comet, shotZOrder() + 1);
    comet->runAction(Sequence::create(BezierTo::create(flight, curve), TZFuncHelper::create([this, cell, last, comet] {
                                          turnShotCellWild(cell, last);
                                          comet->stopSystem();
                                      }),
                                      DelayTime::create(kProjectileLinger), RemoveSelf::create(true), nullptr));
}

void MatchAnyMachine::shootIceCubeToCellAndTurnItToWild(const Vec2& origin, MatchGridCell* cell, bool last) {
    if (!cell) return;
    const Vec2 target = shotTarget(cell);
    const BezierConfig curve = shotCurve(origin, target, 250.f, 250.f);
    const float flight = randomFloatBetween(1.0f, 1.5f);
    const int zOrder = shotZOrder() + 1;

    if (ParticleSystemQuad* trail = Tools::emitterByStageWithStage("particles_bubbles", g_sCurrentTheme)) {
        trail->setPosition(origin);
        addChild(trail, zOrder);
        // Stopped on landing, the trail goes once its last bubbles have died.
        trail->runAction(Sequence::create(BezierTo::create(flight, curve), TZFuncHelper::create([trail] {
                                              trail->setAutoRemoveOnFinish(true);
                                              trail->stopSystem();
                                          }),
                                          nullptr));
    } else {
        SmartLogger::log("MatchAnyMachine::shootIceCubeToCellAndTurnItToWild - no bubble trail emitter");
    }

    const auto land = [this, target, zOrder](Node* cube) {
        playFramesOnce(this, Tools::imageNameByStageWithStage("shining_anim_0", g_sCurrentTheme), kShineSize,
                       "shining_anim", kShineFrames, kShineSeconds, target, zOrder);
        playEffect("ice_cube_hits_floor.mp3");
        if (cube) cube->runAction(ScaleTo::create(0.5f, 0.f));
    };
    CallFunc* arrive = TZFuncHelper::create([this, cell, last] { turnShotCellWild(cell, last); });
    Sprite* cube =
        StandInPicture::create(Tools::imageNameByStageWithStage("ice_cube", g_sCurrentTheme), kIceCubeSize, kOwner);
    if (!cube) {
        SmartLogger::log("MatchAnyMachine::shootIceCubeToCellAndTurnItToWild - no ice cube picture");
        runAction(Sequence::create(DelayTime::create(flight), TZFuncHelper::create([land] { land(nullptr); }),
                                   DelayTime::create(kCubeWildDelay), arrive, nullptr));
        return;
    }
    cube->setPosition(origin);
    addChild(cube, zOrder);
    cube->runAction(Sequence::create(BezierTo::create(flight, curve),
                                     TZFuncHelper::create([land, cube] { land(cube); }),
                                     DelayTime::create(kCubeWildDelay), arrive, DelayTime::create(kProjectileLinger),
                                     RemoveSelf::create(true), nullptr));
}

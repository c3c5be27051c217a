// The match-any machine's character (Santa, the dragon or the cocktail glass beside the board), the one way
// its track 0 is played, and the machine's touches: an item of the board spins, the character celebrates.
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "data/SmartLogger.h"
#include "machines/grid/MatchAnyMachine.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kEnableSkeletonTouchesKey = "MatchAnyMachine::enableSkeletonTouches";
constexpr float kDragonMix = 0.1f;
// The dragon's cross-fades (from, to): every pair its idle, celebrations and fire ball pass through.
constexpr const char* kDragonMixes[][2] = {
    {"Idle", "fire_short_middle"},
    {"Idle", "Idle"},
    {"fire_short_middle", "Idle"},
    {"Idle", "head_node_down"},
    {"head_node_down", "Idle"},
    {"Idle", "head_node_up"},
    {"head_node_up", "Idle"},
    {"Idle", "wings_flap_double"},
    {"wings_flap_double", "Idle"},
    {"wings_flap_double", "wings_flap_double"},
    {"head_node_up", "head_node_up"},
    {"head_node_down", "head_node_down"},
    {"fire_short_middle", "fire_short_middle"},
    {"Idle", "fire_ball_build_up"},
    {"fire_ball_build_up", "Idle"},
    {"fire_ball_build_up", "fire_ball_build_up"},
};

// The point in the node's parent, where its bounding box lives (a node without a parent: the point itself).
bool holdsWorldPoint(const Node* node, const Vec2& world) {
    const Node* parent = node->getParent();
    return node->boundingBox().containsPoint(parent ? parent->convertToNodeSpace(world) : world);
}

}  // namespace

const char* MatchAnyMachine::getCharacterIdleAnimation() {
    return g_sCurrentTheme == "dragon_match" ? "Idle" : "idle";
}

void MatchAnyMachine::initSpineCharacter() {
    const std::string& theme = g_sCurrentTheme;
    std::string name;
    float scale = 1.f;
    if (theme == "christmas_2015_match") {
        name = "spine_santa";
    } else if (theme == "casino_match") {
        name = "spine_cocktail_glass";
        scale = 0.85f;
    } else if (theme == "dragon_match") {
        name = "spine_dragon";
    } else {
        return;
    }
    // Built once per visit; a second build replaces the first rather than standing a twin beside it.
    removeCharacter();

    SkeletonAnimation* character = Tools::createSkeletonWithName(name, theme, scale);
    if (!character) {
        SmartLogger::log("MatchAnyMachine::initSpineCharacter - no skeleton \"%s\" for %s: no character", name.c_str(),
                         theme.c_str());
        return;
    }
    character->setTimeScale(kCharacterTimeScale);
    const Size size = getContentSize();
    if (theme == "dragon_match") {
        for (const auto& pair : kDragonMixes) character->setMix(pair[0], pair[1], kDragonMix);
        character->setAnimation(0, getCharacterIdleAnimation(), true);
        // The dragon stands by the width of its still picture, which is made only to be measured.
        float width = 0.f;
        if (Sprite* still = Sprite::create(Tools::imageNameByStageWithStage("dragon_static", theme))) {
            width = still->getContentSize().width;
        } else {
            SmartLogger::log(
                "MatchAnyMachine::initSpineCharacter - no \"dragon_static\" picture to place the dragon by");
        }
        character->setPosition(Vec2(size.width / 2.f - 0.35f * width, size.height / 2.f));
        addChild(character, kCharacterZOrder);
        m_pCharacter = character;
        if (Sprite* front = Sprite::create(Tools::imageNameByStageWithStage("bg_table_front", theme))) {
            front->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            addChild(front, kCharacterTableFrontZOrder);
            m_pCharacterTableFront = front;
        } else {
            SmartLogger::log("MatchAnyMachine::initSpineCharacter - no \"bg_table_front\" picture over the dragon");
        }
    } else {
        Vec2 offset(300.f, 220.f);
        if (theme == "christmas_2015_match") offset = Tools::isHighRes() ? Vec2(218.f, 195.f) : Vec2(222.f, 205.f);
        character->setAnimation(0, getCharacterIdleAnimation(), true);
        // The runtime leaves the content size at (0, 0): the character stands on its feet at the point.
        character->setPosition(
            Vec2(size.width / 2.f - offset.x, size.height / 2.f - character->getContentSize().height - offset.y));
        addChild(character, kCharacterZOrder);
        m_pCharacter = character;
    }
    playAnimationOnBigWin();
}

void MatchAnyMachine::removeCharacter() {
    // The flags go with the animations they marked.
    clearCharacterTrack();
    if (m_pCharacter) m_pCharacter->removeFromParentAndCleanup(true);
    if (m_pCharacterTableFront) m_pCharacterTableFront->removeFromParentAndCleanup(true);
    m_pCharacter = nullptr;
    m_pCharacterTableFront = nullptr;
}

// ---- track 0 --------------------------------------------------------------------------------------------

void MatchAnyMachine::clearCharacterTrack() {
    m_bSmallWinAnimationPlaying = false;
    m_bMediumWinAnimationPlaying = false;
    m_bBigWinAnimationPlaying = false;
    m_bHugeWinAnimationPlaying = false;
    m_bWildTransformBusy = false;
    if (m_pCharacter) m_pCharacter->clearTrack(0);
}

TrackEntry* MatchAnyMachine::playCharacterAnimationThenIdle(const std::string& animation, bool* flag) {
    if (!m_pCharacter) return nullptr;
    // The entries dropped here end with their listeners, which clear only flags this call clears anyway; the
    // new flag is set after them.
    clearCharacterTrack();
    const char* idle = getCharacterIdleAnimation();
    TrackEntry* once = m_pCharacter->setAnimation(0, animation, false);
    TrackEntry* next = once ? m_pCharacter->addAnimation(0, idle, true, 0.f) : nullptr;
    if (!next) {
        // A flag set now would never be cleared: the character goes back to its idle, unmarked.
        SmartLogger::log("MatchAnyMachine::playCharacterAnimationThenIdle - \"%s\" or \"%s\" missing: back to idle",
                         animation.c_str(), idle);
        m_pCharacter->setAnimation(0, idle, true);
        return nullptr;
    }
    if (!flag) return next;
    *flag = true;
    next->setStartListener([flag](int track) {
        if (track == 0) *flag = false;
    });
    // Dropped before it started (the track cleared or set anew elsewhere): the animation it ended is gone too.
    // Once started, the start listener has cleared the flag, which may by now mark a newer animation.
    next->setEndListener([flag, next](int track) {
        if (track == 0 && !next->isStarted()) *flag = false;
    });
    return next;
}

// ---- touches ---------------------------------------------------------------------------------------------

void MatchAnyMachine::registerWithTouchDispatcher() {
    SmartLogger::log("MatchAnyMachine::registerWithTouchDispatcher");
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    SmartLogger::log("MatchAnyMachine::registerWithTouchDispatcher END");
}

bool MatchAnyMachine::ccTouchBegan(Touch*, Event*) {
    m_bTouchBegan = true;
    return true;
}

void MatchAnyMachine::ccTouchEnded(Touch* touch, Event*) {
    if (!m_bTouchBegan || !m_bTouchEnabled || m_nScatterSpinsLeft >= 1 || !touch) return;
    const Vec2 point = Director::getInstance()->convertToGL(touch->getLocationInView());
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            MatchGridCell* cell = getCellAtRow(row, column);
            if (!cell || !cell->getSprite() || !holdsWorldPoint(cell->getSprite(), point)) continue;
            m_bTouchBegan = false;
            onCellPressed(cell);
            return;
        }
    }
    m_bTouchBegan = false;
    if (m_pCharacter && holdsWorldPoint(m_pCharacter, point)) onSpineAnimationTouched();
}

void MatchAnyMachine::onCellPressed(MatchGridCell*) {
    simulateSpin();
}

void MatchAnyMachine::onSpineAnimationTouched() {
    if (!m_bSkeletonTouchesEnabled || isCharacterCelebrating() || m_bWildTransformBusy) return;
    disableSkeletonTouches();
    scheduleOnce([this](float) { enableSkeletonTouches(); }, kSkeletonTouchPause, kEnableSkeletonTouchesKey);
    const std::string& theme = g_sCurrentTheme;
    if (theme != "christmas_2015_match" && theme != "casino_match" && theme != "dragon_match") return;
    switch (RandomSource::nextModulo(3)) {
        case 0:
            playAnimationOnSmallWin();
            break;
        case 1:
            playAnimationOnMediumWin();
            break;
        default:
            playAnimationOnBigWin();
            break;
    }
}

void MatchAnyMachine::enableSkeletonTouches() {
    m_bSkeletonTouchesEnabled = true;
}

void MatchAnyMachine::disableSkeletonTouches() {
    m_bSkeletonTouchesEnabled = false;
}

// The adventure map's wheel (a part of AdventureMapLayer; its header lists the other files): the widths of the
// chapters, the turn under the finger with its bounce at either end, the turn that brings a stage into view, the angles
// that keep a stage or a picture upright on the wheel, and the stage slots and gates of the chapters built.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/ActionEase.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "data/Array.h"
#include "sprites/Sprite.h"

namespace {
// Widths in degrees of chapters 1 to 9 of the main map; every other chapter takes kDefaultChapterWidth.
constexpr float kWorldChapterWidths[] = {40.f, 37.f, 40.f, 38.f, 37.f, 40.f, 38.f, 38.f, 38.f};
constexpr float kDefaultChapterWidth = 25.f;
}  // namespace

// ---- the wheel ---------------------------------------------------------------------------------------

float AdventureMapLayer::getChapterWidth(int chapter) {
    // Chapter 0 falls outside the table and takes the default; chapter 3 reads entry 2, which is
    // 40.
    if (s_MapTag == kStage && chapter >= 1 && chapter <= 9) return kWorldChapterWidths[chapter - 1];
    return kDefaultChapterWidth;
}

int AdventureMapLayer::getCurrentVisibleChapter(float rotation) {
    // Forward rotation is negative, so its size is used, cut to whole degrees: -65.9 counts as 65.
    int a = std::abs(static_cast<int>(rotation));
    // With fewer than two chapters there are no widths to walk, and the result is held at 0 rather
    // than -1.
    if (n_ChapterCount < 2) return a > 0 ? std::max(0, n_ChapterCount - 1) : 0;
    float left = static_cast<float>(a);
    for (int c = 0; c <= n_ChapterCount - 2; ++c) {
        // On the main map 70 degrees leaves 45 after chapter 0, 5 after chapter 1 and -32 after
        // chapter 2, so chapter 2 is in view. Exactly 65 leaves 0 at chapter 1 and still belongs
        // to it.
        left -= getChapterWidth(c);
        if (left <= 0.f) return c;
    }
    return n_ChapterCount - 1;
}

bool AdventureMapLayer::isCurrentVisibleChapterViewIsToTheRightFromCenter() {
    const float r = p_World->getRotation();
    const int c = getCurrentVisibleChapter(r);
    float middle = 0.f;
    for (int i = 0; i <= c; ++i) middle += getChapterWidth(i);
    // The sum runs to the chapter's far edge, so half its width is taken back: for chapter 1 of
    // the main map, 65 - 20 = 45. At rotation -50 the middle has been passed and the result is
    // true.
    middle -= getChapterWidth(c) * 0.5f;
    return middle < -r;
}

void AdventureMapLayer::rotateWorldBy(float degrees, bool forward) {
    const float d = forward ? -degrees : degrees;
    // Travel is added before the ends are checked, so pushing against an end also counts as a drag
    // and not as a tap.
    f_TouchTravel += std::fabs(d);
    const float r = p_World->getRotation();
    // Each end is checked only when turning towards it, so a wheel standing outside the range can
    // still turn back in.
    const bool pastMin = forward && r + d < f_MinWorldRotation;
    const bool pastMax = !forward && r + d > f_MaxWorldRotation;
    if (pastMin || pastMax) {
        // Under a finger the wheel is set exactly on its end; a free wheel stays where it is and
        // the bounce sends it back.
        if (b_IsTouching) {
            p_World->setRotation(pastMin ? f_MinWorldRotation : f_MaxWorldRotation);
        } else {
            bounceWorldBack();
        }
        return;
    }
    p_World->setRotation(r + d);
}

void AdventureMapLayer::moveWorldBy(float dx, bool forward) {
    // The same conversion as for the inertia, so drag and spin match: 100 units on a circumference
    // of 10000 turn the wheel 2.88 degrees.
    rotateWorldBy(std::floor(dx) / f_WorldCircumference * 360.f * 0.8f, forward);
}

void AdventureMapLayer::bounceWorldBack() {
    // The bounce has no motion of its own: it leaves a fifth of the speed, reversed, for
    // frameUpdateInertia to spend. The weaker friction of 0.97 lets that small speed last, and
    // touch stays off until onBounceEnd restores both.
    f_RotationSpeed *= 0.2f;
    disableTouch();
    b_RotatingForward = !b_RotatingForward;
    f_RotationFriction = 0.97f;
    scheduleOnce([this](float) { onBounceEnd(); }, kBounceSeconds, "bounceEnd");
}

void AdventureMapLayer::onBounceEnd() {
    enableTouch();
    f_RotationFriction = 0.8f;
}

void AdventureMapLayer::rotateWorldViewToStage(AdventureMapStage* stage, float seconds) {
    if (!stage || !p_World) return;
    const float target = std::clamp(stage->getAngleOnWorldMap(), f_MinWorldRotation, f_MaxWorldRotation);
    p_World->stopActionByTag(kWorldRotationActionTag);
    if (seconds <= 0.f) {
        p_World->setRotation(target);
        return;
    }
    // Turning by the signed difference keeps the direction and the full way: from 0 to -300 the
    // wheel passes through all 300 degrees instead of taking the short way round.
    qx::Action* turn = qx::EaseInOut::create(qx::RotateBy::create(seconds, target - p_World->getRotation()), 2.f);
    turn->setTag(kWorldRotationActionTag);
    p_World->runAction(turn);
}

float AdventureMapLayer::calculateAngleFromStartOnWorld(const qx::Vec2& point, int chapter) {
    const qx::Vec2 o = p_World->getParent() ? p_World->getParent()->convertToWorldSpace(p_World->getPosition())
                                            : p_World->getPosition();
    const qx::Vec2 s(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f);
    const qx::Vec2 a = s - o;
    const qx::Vec2 b = point - o;
    const float lengths = a.length() * b.length();
    float cosine = lengths > 0.f ? (a.x * b.x + a.y * b.y) / lengths : 1.f;
    // Rounding can push the cosine just past 1, where acos gives no number.
    cosine = std::clamp(cosine, -1.f, 1.f);
    const float t = std::acos(cosine) * kDegreesPerRadian;
    const int k = chapter / 9;
    const float turns = 360.f * static_cast<float>(k);
    // acos gives only 0 to 180, so the side of the screen's centre decides the rest. In the first
    // nine chapters, 30 degrees to the right gives -30; 170 to the left in chapter 3 is over 20
    // and becomes 170 - 360 = -190.
    if (point.x > s.x) return -(turns + t);
    const float v = chapter % 9 == 0 ? t - turns : turns + t;
    return v > 20.f ? v - (turns + 360.f) : v;
}

void AdventureMapLayer::standUpright(qx::Node* node) {
    const float saved = p_World->getRotation();
    // Positions are read with the wheel at 0 and its rotation is then put back, so the result
    // doesn't depend on how far the wheel is turned. The node must have a parent.
    p_World->setRotation(0.f);
    const qx::Vec2 world = p_World->getParent() ? p_World->getParent()->convertToWorldSpace(p_World->getPosition())
                                                : p_World->getPosition();
    const qx::Vec2 v = world - node->getParent()->convertToWorldSpace(node->getPosition());
    p_World->setRotation(saved);
    const float parentRotation = node->getParent()->getRotation();
    // For a node straight above the wheel's centre, atan2 gives -90 and the sum is 360, which is
    // upright. The parent's own rotation is taken off because the node inherits it.
    node->setRotation(270.f - std::atan2(v.y, v.x) * kDegreesPerRadian - parentRotation);
}

void AdventureMapLayer::rotateStageToFaceCenter(AdventureMapStage* stage, qx::Sprite* chapterBg) {
    if (!stage || !chapterBg || !stage->getParent()) return;
    standUpright(stage);
    // The angle is measured with the wheel at its start, as the stage's place on it.
    const float saved = p_World->getRotation();
    p_World->setRotation(0.f);
    const qx::Vec2 onScreen = stage->getParent()->convertToWorldSpace(stage->getPosition());
    p_World->setRotation(saved);
    // The picture's tag is its chapter index, which settles the turn and side of the angle that
    // rotateWorldViewToStage later aims for.
    stage->setAngleOnWorldMap(calculateAngleFromStartOnWorld(onScreen, chapterBg->getTag()));
}

// ---- stages and gates --------------------------------------------------------------------------------

AdventureMapStage* AdventureMapLayer::createStage() {
    return AdventureMapStage::createWithMapTag(s_MapTag);
}

int AdventureMapLayer::getStageSlotCount() const {
    return p_Stages ? static_cast<int>(p_Stages->count()) : 0;
}

AdventureMapStage* AdventureMapLayer::getStage(int index) {
    const int slots = getStageSlotCount();
    if (slots == 0) return nullptr;
    // An index out of range gives the nearest end: with 20 slots, 25 gives the last stage. Null
    // comes back only when there are no slots.
    index = std::clamp(index, 0, slots - 1);
    return static_cast<AdventureMapStage*>(p_Stages->objectAtIndex(static_cast<size_t>(index)));
}

AdventureMapStage* AdventureMapLayer::getFirstVisibleStage() {
    for (int i = 0; i < getStageSlotCount(); ++i) {
        AdventureMapStage* stage = getStage(i);
        if (stage->getIsInView()) return stage;
    }
    return nullptr;
}

int AdventureMapLayer::getStageForChapter(int index) const {
    for (int turns = 0; index >= kStagesPerChapter; ++turns) {
        // An index beyond the chapters there are gives 0. With two chapters, two full chapters
        // plus 3 leave 3, but three full chapters give 0.
        if (turns >= n_ChapterCount) return 0;
        index -= kStagesPerChapter;
    }
    return index;
}

void AdventureMapLayer::markLastStageVisitedByUser(AdventureMapStage* stage) {
    if (!stage) return;
    // Stage numbers start at 1, slot indices at 0.
    n_LastVisitedStageIndex = stage->getStageNumber() - 1;
}

void AdventureMapLayer::setStageSlot(int index, AdventureMapStage* stage) {
    if (!stage || index < 0 || index >= getStageSlotCount()) return;
    // Removing and inserting at the same index keeps the count and the other stages' indices
    // unchanged.
    p_Stages->removeObjectAtIndex(static_cast<size_t>(index));
    p_Stages->insertObject(stage, static_cast<size_t>(index));
}

qx::Sprite* AdventureMapLayer::getGate(int chapter) const {
    if (!p_Gates || chapter < 0 || chapter >= static_cast<int>(p_Gates->count())) return nullptr;
    // The cast turns a slot holding something other than a sprite into null, so callers must
    // check.
    return dynamic_cast<qx::Sprite*>(p_Gates->objectAtIndex(static_cast<size_t>(chapter)));
}

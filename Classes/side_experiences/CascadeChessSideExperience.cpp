/*
 * Fires when a cascading machine on the "chess" theme shows a knight in its 5 x 3 window. Each
 * knight gets one of eight L-shaped ways, chosen so that it wastes as few cells as possible, and
 * walks it while its own cell and the path's replaceable cells turn wild. All ways are chosen
 * before the first walk starts, and the lists of used and replaced cells are shared by all knights
 * of one firing. The walks run on timed actions; a separate timer sized to outlast them ends the
 * experience and notifies the target once.
 */
#include "side_experiences/CascadeChessSideExperience.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "data/SmartLogger.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/SymbolEffectTools.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "CascadeChessSideExperience";
constexpr const char* kTheme = "chess";
// Both the trigger test and the way cost look for this type, so a knight starts a walk and also
// counts against any other knight's way that crosses it.
constexpr int kKnightType = 0;
constexpr float kHeadSide = 150.f;
constexpr float kGlowSide = 170.f;
constexpr const char* kKnightHead = "knight_head";
constexpr const char* kKnightGlow = "knight_head_glow";

using Way = CascadeChessSideExperience::Way;
using Step = CascadeChessSideExperience::Step;

// The knight's moves: two steps one way, one sideways; the knight must stand in the rows and reels given for
// the whole path to stay in the 5 x 3 window.
constexpr Way kWays[CascadeChessSideExperience::kWayCount] = {
    {{Step::UP, Step::UP, Step::RIGHT}, 2, 2, 0, 3, true},
    {{Step::RIGHT, Step::RIGHT, Step::UP}, 1, 2, 0, 2, true},
    {{Step::RIGHT, Step::RIGHT, Step::DOWN}, 0, 1, 0, 2, true},
    {{Step::DOWN, Step::DOWN, Step::RIGHT}, 0, 0, 0, 3, true},
    {{Step::DOWN, Step::DOWN, Step::LEFT}, 0, 0, 1, 4, false},
    {{Step::LEFT, Step::LEFT, Step::DOWN}, 0, 1, 2, 4, false},
    {{Step::LEFT, Step::LEFT, Step::UP}, 1, 2, 2, 4, false},
    {{Step::UP, Step::UP, Step::LEFT}, 2, 2, 1, 4, false},
};

// Cells are numbered row by row from the top left, five to a row, so a vertical step changes the
// index by 5 and a sideways step by 1. Nothing here stops a step from wrapping into the next row;
// the row and reel limits in kWays do that.
int offsetOf(Step step) {
    switch (step) {
        case Step::UP:
            return -5;
        case Step::DOWN:
            return 5;
        case Step::LEFT:
            return -1;
        case Step::RIGHT:
            return 1;
    }
    return 0;
}

}  // namespace

// Clamps the number, so -1 gives way 0 and 9 gives way 7; the table is never read out of range.
const Way& CascadeChessSideExperience::way(int number) {
    return kWays[std::max(0, std::min(kWayCount - 1, number))];
}

bool CascadeChessSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

std::vector<int> CascadeChessSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == kTheme) return {kKnightType};
    return {};
}

// Depends on the current theme as well as the type: off "chess" the list is empty and no type
// triggers.
bool CascadeChessSideExperience::isSymbolATriggerSymbol(int type) {
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    return std::find(types.begin(), types.end(), type) != types.end();
}

// These types count as a wasted step when a way is chosen, and the walk passes over them without
// changing them.
bool CascadeChessSideExperience::isSpecialSymbol(int type) {
    return type >= 11 && type <= 15;
}

// -1 marks an index outside 0 to 14. Index 13 is row 2, reel 3.
int CascadeChessSideExperience::getRowIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index / 5;
}

int CascadeChessSideExperience::getColumnIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index % 5;
}

// Lists the ways whose whole path stays inside the window, in table order. Index 7 (row 1, reel 2)
// gets ways 1, 2, 5 and 6; the corner 0 gets 2 and 3. Every cell of the window has at least one,
// so an empty list means the index was outside it.
std::vector<int> CascadeChessSideExperience::getValidWaysForSymbolIndex(int index) {
    std::vector<int> ways;
    const int row = getRowIndexFromSymbolIndex(index);
    const int reel = getColumnIndexFromSymbolIndex(index);
    if (row < 0) return ways;
    for (int w = 0; w < kWayCount; ++w) {
        const Way& candidate = kWays[w];
        if (row >= candidate.firstRow && row <= candidate.lastRow && reel >= candidate.firstReel &&
            reel <= candidate.lastReel) {
            ways.push_back(w);
        }
    }
    return ways;
}

// Gives the three cells stepped on, in walking order and without the starting cell: way 1 from
// index 7 gives 8, 9, 4. The index is not checked, so the way must come from
// getValidWaysForSymbolIndex for the path to stay in the window.
std::vector<int> CascadeChessSideExperience::getPathForWay(int number, int index) {
    std::vector<int> path;
    int cell = index;
    for (Step step : way(number).steps) {
        cell += offsetOf(step);
        path.push_back(cell);
    }
    return path;
}

// ---- registration ----------------------------------------------------------------------------------------

bool CascadeChessSideExperience::isListenerOfCascadingMachineType() const {
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// The registered target only proves the kind of machine; the stage itself comes from the
// singleton. Callers test for null each time, because delayed steps may run when there is no host
// any more.
BaseStage* CascadeChessSideExperience::cascadingHost() const {
    if (!isListenerOfCascadingMachineType()) return nullptr;
    return CascadingSymbolStageWithSideExperienceEntryPoints::Instance();
}

void CascadeChessSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The target has to be stored first: the type check on the next line reads it.
    storeTarget(target, selector);
    if (isListenerOfCascadingMachineType()) registerOnCascadingMachine();
}

void CascadeChessSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    // A node can have only one parent, so a repeated registration must not add the layer again.
    if (stage && !getParent()) stage->addChild(this);
    // The knight's head comes in the frame of the cascade that brings it.
    if (stage) m_picturesAhead.decode(knightPictures());
}

std::vector<std::string> CascadeChessSideExperience::knightPictures() {
    return {Tools::imageNameByStageWithStage(kKnightHead, kTheme),
            Tools::imageNameByStageWithStage(kKnightGlow, kTheme)};
}

void CascadeChessSideExperience::unregisterSideExperience() {
    // Disarms an end that is still scheduled, so that its timer does not notify a target that has
    // been left.
    m_bAwaitingEnd = false;
    m_picturesAhead.letGo();
    detachFromHost();
}

int CascadeChessSideExperience::getSpinSpeedState() {
    BaseStage* stage = cascadingHost();
    return stage ? stage->getSpinSpeedState() : 0;
}

// Returns null without a host, for an index outside the window or when the window holds fewer
// symbols, so callers must check the result.
SymbolSprite* CascadeChessSideExperience::symbolAt(int index) {
    BaseStage* stage = cascadingHost();
    if (!stage || index < 0 || index > 14) return nullptr;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    return static_cast<size_t>(index) < window.size() ? window[static_cast<size_t>(index)] : nullptr;
}

// Tells only whether the cell has not been turned wild in this firing; whether its type may be
// replaced is tested separately by the callers.
bool CascadeChessSideExperience::isSymbolIndexReplacable(int index) const {
    return std::find(replacedCells.begin(), replacedCells.end(), index) == replacedCells.end();
}

bool CascadeChessSideExperience::isSymbolPositionIndexUsed(int index) const {
    return std::find(usedCells.begin(), usedCells.end(), index) != usedCells.end();
}

// ---- the firing --------------------------------------------------------------------------------------------

std::map<int, SymbolSprite*> CascadeChessSideExperience::getTriggerSymbolsAsMap() {
    // The map is ordered by cell, which makes the knights choose their ways and walk from the top
    // left, row by row.
    std::map<int, SymbolSprite*> knights;
    BaseStage* stage = cascadingHost();
    if (!stage) return knights;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    for (size_t g = 0; g < window.size() && g < 15; ++g) {
        if (window[g] && isSymbolATriggerSymbol(SymbolEffectTools::typeOf(window[g]))) {
            knights[static_cast<int>(g)] = window[g];
        }
    }
    return knights;
}

// Answers yes at three entry points only, and only if a trigger type is among the result types. It
// reads types while the firing reads sprites, so fireExperience still has to cope with finding no
// knight.
bool CascadeChessSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END &&
        point != ENTRY_POINT_ALL_CASCADES_END) {
        return false;
    }
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
    if (!host || !cascadingHost()) return false;
    const std::vector<int> types = host->getResultSymbolTypes();
    return std::any_of(types.begin(), types.end(), [](int type) { return isSymbolATriggerSymbol(type); });
}

void CascadeChessSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bAwaitingEnd = true;
    const int speed = getSpinSpeedState();
    // Nearly all later timings are multiples of this duration, so it must be set before the walks
    // are planned. Without a host the speed reads 0 and gives 1.3.
    stepDuration = speed == 2 ? 0.5f : speed == 1 ? 1.1f : 1.3f;
    const std::map<int, SymbolSprite*> knights = getTriggerSymbolsAsMap();
    if (knights.empty()) {
        // With no knight to walk, the end still goes through the scheduler, so the target is not
        // called back from inside fireExperience.
        scheduleOnce(schedule_selector(CascadeChessSideExperience::endCurrentExperience), 0.f);
        return;
    }
    startKnightWalkToDestinationAnimation(knights);
}

void CascadeChessSideExperience::endCurrentExperience(float) {
    if (!m_bAwaitingEnd) return;
    // Cleared before the call, so that a new firing started from within the notification keeps its
    // own flag.
    m_bAwaitingEnd = false;
    notifyTarget();
}

void CascadeChessSideExperience::startKnightWalkToDestinationAnimation(const std::map<int, SymbolSprite*>& knights) {
    // The lists belong to one firing; cells left over from the last one would raise the cost of
    // ways and block replacements.
    usedCells.clear();
    replacedCells.clear();
    chosenWays.clear();
    const float d = stepDuration;
    int k = 0;
    for (const auto& knight : knights) {
        const int index = knight.first;
        SmartLogger::log("CascadeChessSideExperience - start knight movement");
        const int chosen = getBestWayForSymbolIndex(index, getValidWaysForSymbolIndex(index));
        // Marked before the next knight chooses, so that later knights are steered away from these
        // cells.
        markWayAsUsed(chosen, index);
        chosenWays[index] = chosen;
        // Walks start 2.3 durations apart and may overlap: at 1.3 the second knight sets off after
        // 2.99 s, while a left-facing first walk lasts 3.73 s.
        runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * 2.3f * d),
                                   TZFuncHelper::create([this, index, chosen]() {
                                       animateJumpingToDestinationWithSymbolIndex(index, chosen);
                                   }),
                                   nullptr));
        ++k;
    }
    // The hops have fixed 0.5 s parts that do not shrink with the speed. At speed 2 (duration 0.5)
    // a single left-facing walk takes 2.05 s, but 3 x 0.5 x 1 is only 1.5 s; the extra unit makes
    // it 3 s.
    const int e = getSpinSpeedState() == 2 ? 1 : 0;
    scheduleOnce(schedule_selector(CascadeChessSideExperience::endCurrentExperience),
                 3.f * d * static_cast<float>(static_cast<int>(knights.size()) + e));
}

// Picks the way with the fewest wasted cells: special symbols, other knights and cells already
// taken by an earlier knight's way. A tie goes to the lower way number, since only a strictly
// smaller cost wins. If every way costs 3, the first valid one stays.
int CascadeChessSideExperience::getBestWayForSymbolIndex(int index, const std::vector<int>& ways) {
    if (ways.empty()) return 0;
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
    const std::vector<int> types = host && cascadingHost() ? host->getResultSymbolTypes() : std::vector<int>();
    int best = ways.front();
    int bestCost = 3;
    for (int candidate : ways) {
        int cost = 0;
        for (int cell : getPathForWay(candidate, index)) {
            // A cell without a known type gets -1, which is neither special nor a trigger and so
            // adds no cost by itself.
            const int type =
                cell >= 0 && static_cast<size_t>(cell) < types.size() ? types[static_cast<size_t>(cell)] : -1;
            if (isSpecialSymbol(type) || isSymbolPositionIndexUsed(cell) || isSymbolATriggerSymbol(type)) ++cost;
        }
        if (cost < bestCost) {
            best = candidate;
            bestCost = cost;
        }
    }
    return best;
}

void CascadeChessSideExperience::markWayAsUsed(int number, int index) {
    for (int cell : getPathForWay(number, index)) usedCells.push_back(cell);
}

Vec2 CascadeChessSideExperience::getPositionOnBaseStageFromSymbolPosition(Node* node) {
    return SymbolEffectTools::positionOnStage(node, BaseStage::Instance());
}

// Turns a path cell wild at most once per firing, even where two ways cross. Other knights are
// left alone here because each changes its own cell when its walk begins.
void CascadeChessSideExperience::checkIfSymbolShouldBeReplaceAndReplaceWithIndex(int index, SymbolSprite* symbol) {
    if (!symbol || !isSymbolIndexReplacable(index)) return;
    const int type = SymbolEffectTools::typeOf(symbol);
    if (isSpecialSymbol(type) || isSymbolATriggerSymbol(type)) return;
    // Recorded before the change starts, so a second knight reaching the cell during the animation
    // does not restart it.
    replacedCells.push_back(index);
    changeSymbolToWild(symbol, false);
}

void CascadeChessSideExperience::changeSymbolToWild(SymbolSprite* symbol, bool) {
    if (!cascadingHost() || !symbol) return;
    // The host is passed as a function, so it is looked up when asked for and not fixed at this
    // moment.
    SymbolEffectTools::shrinkAndPopToWild(
        this, [this]() { return cascadingHost(); }, symbol, nullptr);
}

// Plays one walk: the head grows out of the symbol, gives way to the glow, and the glow hops along
// the path and vanishes. An early return skips only the picture show and this knight's
// replacements; the end of the experience is timed elsewhere and still comes.
void CascadeChessSideExperience::animateJumpingToDestinationWithSymbolIndex(int index, int number) {
    BaseStage* stage = cascadingHost();
    SymbolSprite* knight = symbolAt(index);
    Sprite* image = knight ? knight->getSprite() : nullptr;
    if (!stage || !image) return;
    const std::vector<int> path = getPathForWay(number, index);
    // The symbols are held by reference and their positions taken now, because the hops reach them
    // only later.
    std::vector<RefPtr<SymbolSprite>> cells;
    std::vector<Vec2> at;
    for (int cell : path) {
        SymbolSprite* symbol = symbolAt(cell);
        cells.emplace_back(symbol);
        at.push_back(symbol ? getPositionOnBaseStageFromSymbolPosition(symbol->getSprite()) : Vec2(0.f, 0.f));
    }
    const bool facesRight = way(number).facesRight;
    // Share of the duration before the first hop. Facing left waits longer, since the head first
    // grows for a full duration and then turns.
    const float s = facesRight ? 0.6f : 1.1f;
    const float d = stepDuration;

    const Size size = image->getContentSize();
    const Vec2 centre(0.5f * size.width, 0.5f * size.height);
    Sprite* headSprite = SymbolEffectTools::picture(kKnightHead, kTheme, kHeadSide, kOwner);
    Sprite* glowSprite = SymbolEffectTools::picture(kKnightGlow, kTheme, kGlowSide, kOwner);
    // Checked before the symbol's own picture fades out, so a missing picture does not leave the
    // knight invisible.
    if (!headSprite || !glowSprite) return;
    // These references keep both sprites alive while they have no parent, between leaving the
    // symbol and joining the stage.
    const RefPtr<Sprite> head(headSprite);
    const RefPtr<Sprite> glow(glowSprite);
    const float headWidth = head->getContentSize().width;
    head->setScale(headWidth > 0.f ? size.width / headWidth : 1.f);
    for (Sprite* sprite : {head.get(), glow.get()}) {
        sprite->setOpacity(0);
        sprite->setAnchorPoint(Vec2(0.5f, 0.4f));
        sprite->setPosition(centre);
        image->addChild(sprite, 20);
    }
    image->runAction(FadeOut::create(0.2f));
    // From the knight's picture to the machine screen, at the same place on the screen.
    const Vec2 onStage = stage->convertToNodeSpace(image->convertToWorldSpace(centre));
    head->removeFromParent();
    stage->addExternalNode(head.get(), kHeadTag, onStage, 100);
    glow->removeFromParent();
    stage->addExternalNode(glow.get(), kGlowTag, onStage, 101);

    // The smoke is optional: each later use tests it, and the walk goes on without it.
    RefPtr<ParticleSystemQuad> smoke(Tools::emitterByStageWithStage("knight_smoke_particles", kTheme));
    if (smoke) {
        smoke->setAutoRemoveOnFinish(true);
        smoke->setPositionType(ParticleSystem::PositionType::RELATIVE);
    }

    FiniteTimeAction* grow =
        Spawn::create(FadeIn::create(0.15f), EaseBackOut::create(ScaleTo::create(d, 1.f)), nullptr);
    if (facesRight) {
        head->runAction(grow);
    } else {
        // The glow is mirrored after one full duration, while it is still transparent; it starts
        // to fade in at 1.1 durations.
        head->runAction(Sequence::create(grow, TZFuncHelper::create([glow]() { glow->setScaleX(-1.f); }),
                                         ScaleTo::create(0.4f, -1.f, 1.f), nullptr));
    }

    const float rock = facesRight ? -45.f : 45.f;
    // Runs beside the hop sequence below. The endless rocking is started from a callback because a
    // sequence cannot hold an action that never finishes; it stops when the glow is removed with
    // cleanup.
    glow->runAction(Sequence::create(
        DelayTime::create(s * d), FadeIn::create(0.15f * d), TZFuncHelper::create([head, glow, rock]() {
            head->removeFromParentAndCleanup(true);
            char sound[32];
            std::snprintf(sound, sizeof sound, "knight_to_wild_%u.mp3", 1 + RandomSource::nextModulo(3));
            if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(sound, kTheme);
            glow->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(0.15f, rock), RotateTo::create(0.4f, 0.f), nullptr)));
        }),
        nullptr));

    // The firing's steps reach this layer through a reference: the glow may outlive an unregistering.
    const RefPtr<CascadeChessSideExperience> self(this);
    // Keeps the knight's symbol alive for the callback that turns its own cell wild.
    const RefPtr<SymbolSprite> own(knight);
    // Builds the step placed before each hop, so a cell starts turning wild as the glow sets off
    // towards it, not when it lands.
    auto replaceAndSmoke = [self, smoke, d](int cell, const RefPtr<SymbolSprite>& symbol, Vec2 to) {
        return TZFuncHelper::create([self, smoke, d, cell, symbol, to]() {
            self->checkIfSymbolShouldBeReplaceAndReplaceWithIndex(cell, symbol.get());
            if (smoke) smoke->runAction(MoveTo::create(0.5f * d, to));
        });
    };
    // The knight's own cell is changed here directly, since the check used for path cells refuses
    // trigger symbols. Facing right at duration 1.3, the first hop starts at 0.78 s, the hops take
    // 0.5, 0.5 and 0.65 s, and the shrinking 0.65 s: 3.08 s in all. The smoke's delayed removal
    // runs on the layer, because the glow is gone by then.
    glow->runAction(Sequence::create(
        TZFuncHelper::create([self, smoke, glow, own, index]() {
            BaseStage* host = self->cascadingHost();
            if (smoke && host) host->addExternalNode(smoke.get(), kSmokeTag, glow->getPosition(), 99);
            const int type = SymbolEffectTools::typeOf(own.get());
            if (self->isSymbolIndexReplacable(index) && !isSpecialSymbol(type)) {
                self->replacedCells.push_back(index);
                self->changeSymbolToWild(own.get(), false);
            }
        }),
        DelayTime::create(s * d), replaceAndSmoke(path[0], cells[0], at[0]),
        EaseBackInOut::create(MoveTo::create(0.5f, at[0])), replaceAndSmoke(path[1], cells[1], at[1]),
        EaseBackInOut::create(MoveTo::create(0.5f, at[1])), replaceAndSmoke(path[2], cells[2], at[2]),
        EaseBackInOut::create(MoveTo::create(0.5f * d, at[2])), TZFuncHelper::create([self, smoke, d]() {
            if (!smoke) return;
            smoke->stopSystem();
            self->runAction(Sequence::create(
                DelayTime::create(d), TZFuncHelper::create([smoke]() { smoke->removeFromParentAndCleanup(true); }),
                nullptr));
        }),
        EaseBackIn::create(ScaleTo::create(0.5f * d, 0.f)), RemoveSelf::create(true), nullptr));
}

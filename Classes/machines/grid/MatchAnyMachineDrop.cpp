// The match-any machine's drop and explosion visuals: the new board's fall and its landing sounds, the wilds'
// reveal, the comet outline round each run, the items' explosions, the cascade's amount flying to the win label,
// and the items' frame animations with their frame tables. Every step hands back to the play at a fixed moment;
// with the visual mode off it hands back at once and touches nothing (the simulation's path).

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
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

// The frame counts of the nine kinds under each match theme: explosion (also the special animation) and
// transformation into a wild (none for bonus, scatter and jackpot, which never turn wild).
struct ThemeFrames {
    // Matched in full against g_sCurrentTheme, so a theme name that differs by one letter counts
    // as unknown.
    const char* theme;
    // Indexed directly by the kind's number, so the order of the entries must follow the order of
    // the kinds; the last three are bonus, scatter and jackpot.
    std::array<int, MatchGridCell::kKindCount> explosion;
    std::array<int, MatchGridCell::kKindCount> wildTransform;
};

// A new theme with frame animations needs a row here and a larger array size. Without a row its
// counts are 0 and its items pop instead of playing explosion frames.
constexpr std::array<ThemeFrames, 3> kThemeFrames = {{
    {"dragon_match", {19, 24, 24, 17, 17, 29, 69, 69, 69}, {42, 42, 42, 42, 42, 42, 0, 0, 0}},
    {"christmas_2015_match", {31, 31, 31, 31, 31, 31, 61, 61, 61}, {61, 61, 61, 61, 61, 61, 0, 0, 0}},
    {"casino_match", {29, 29, 29, 28, 29, 28, 45, 45, 45}, {45, 45, 45, 45, 45, 45, 0, 0, 0}},
}};

// Gives a pointer into the constant table, valid for the whole run, or null for a theme without a
// row. The callers read null as "no frame animations".
const ThemeFrames* framesOfTheme(const std::string& theme) {
    for (const ThemeFrames& frames : kThemeFrames) {
        if (theme == frames.theme) return &frames;
    }
    return nullptr;
}

// Guards the table lookups: a kind outside this range would index past the arrays, so the getters
// answer 0 for it.
bool isKind(int kind) {
    return kind >= MATCH_ITEM_1 && kind <= MATCH_ITEM_JACKPOT;
}

constexpr const char* kImpactSoundFormat = "match_any_machine_sound_item_impact_%d.mp3";
constexpr int kImpactSoundCount = 5;
constexpr const char* kWildRevealSound = "sound_item_wild_reveal.mp3";
constexpr const char* kHighlightSound = "sound_highlight_explolding_item_group.mp3";
constexpr const char* kDisappearSound = "match_any_machine_sound_item_disappear.mp3";
constexpr const char* kCometParticle = "particle_commet";
constexpr const char* kPoofParticle = "cascade_machine_poof";
// The pop of an item without an explosion animation (a wild pops faster).
constexpr float kPopGrowTime = 0.1f;
constexpr float kPopShrinkTime = 0.2f;
// Makes a wild's pop last 0.1 + 0.1 + 0.2 = 0.4 seconds, against 0.5 for an item whose kind has no
// explosion animation.
constexpr float kWildPopShrinkTime = 0.1f;
constexpr float kPopScale = 1.1f;
constexpr float kPopSettleTime = 0.2f;
// The amount over the board: it grows, stays, then flies, fades and shrinks at once.
constexpr float kAmountGrowTime = 0.25f;
constexpr float kAmountHoldTime = 0.25f;
constexpr float kAmountFlyTime = 0.25f;
constexpr float kAmountRate = 3.f;
constexpr float kAmountGrownScale = 1.5f;
constexpr float kAmountLandedScale = 0.2f;
constexpr int kRevealedWildZOrder = 4;
// One below the revealed order, so a wild still turning is drawn under those already lifted.
constexpr int kRevealingWildZOrder = 3;
constexpr int kPoofZOrder = 0;

// The result may be null, so the callers test it before playing; a step goes on silently without
// the helper.
SoundHelper* sound() {
    return getSharedSoundHelper();
}

}  // namespace

// ---- frame tables ----------------------------------------------------------------------------------------

bool MatchAnyMachine::isItemHasExplosionAnimation(int kind) {
    // Special kinds have counts in the explosion column too, but those serve the special
    // animation. For explosions they are refused here and get the pop.
    return framesOfTheme(g_sCurrentTheme) && MatchGridCell::isRegularItem(kind);
}

// Besides the special kinds, MATCH_ITEM_3 of casino_match qualifies. The frames come from the same
// column as the explosion, so one set of pictures serves both uses.
bool MatchAnyMachine::isItemHasSpecialAnimation(int kind) {
    if (!framesOfTheme(g_sCurrentTheme)) return false;
    if (MatchGridCell::isSpecialItem(kind)) return true;
    return g_sCurrentTheme == "casino_match" && kind == MATCH_ITEM_3;
}

int MatchAnyMachine::getItemAnimationFramesForExplosion(int kind) {
    const ThemeFrames* frames = framesOfTheme(g_sCurrentTheme);
    if (!frames || !isKind(kind)) return 0;
    return frames->explosion[static_cast<size_t>(kind)];
}

// A count of 0 is a valid answer: the loader then loads nothing and buildItemAnimation returns
// null, so the item keeps its picture.
int MatchAnyMachine::getItemAnimationFramesForWildTransform(int kind) {
    const ThemeFrames* frames = framesOfTheme(g_sCurrentTheme);
    if (!frames || !isKind(kind)) return 0;
    return frames->wildTransform[static_cast<size_t>(kind)];
}

// ---- frame loading and animations ------------------------------------------------------------------------

void MatchAnyMachine::preloadAssets() {
    // Under a theme without a row both tests fail for each kind and nothing is loaded. For bonus,
    // scatter and jackpot the second load has a count of 0 and does no work.
    for (int kind = MATCH_ITEM_1; kind <= MATCH_ITEM_JACKPOT; ++kind) {
        if (!isItemHasExplosionAnimation(kind) && !isItemHasSpecialAnimation(kind)) continue;
        loadAnimationFramesToCacheForItem(kind);
        loadAnimationWildTransformFramesToCacheForItem(kind);
    }
}

// Registers the pictures base_1 to base_N as sprite frames. The picture is looked up under the
// current theme, but the cache key is the bare name without the theme, so one key stands for the
// same item in different themes.
void MatchAnyMachine::loadFramesToCache(const std::string& base, int frames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    char name[96];
    int missing = 0;
    for (int i = 1; i <= frames; ++i) {
        // Numbering starts at 1, and buildItemAnimation must format the names in exactly the same
        // way or its lookups find nothing.
        std::snprintf(name, sizeof(name), "%s_%d", base.c_str(), i);
        // The sprite serves just to load the picture and lend its frame; it is not added to a
        // node.
        Sprite* sprite = Sprite::create(Tools::imageNameByStageWithStage(name, g_sCurrentTheme));
        SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        if (!frame) {
            // A gap does not end the loop, so the pictures after a missing one are still cached.
            ++missing;
            continue;
        }
        cache->addSpriteFrame(frame, name);
    }
    // One line a sequence: a package not downloaded yet misses them all.
    if (missing > 0) {
        SmartLogger::log("MatchAnyMachine::loadFramesToCache - %d of the %d frames of %s of %s have no picture",
                         missing, frames, base.c_str(), g_sCurrentTheme.c_str());
    }
}

void MatchAnyMachine::loadAnimationFramesToCacheForItem(int kind) {
    loadFramesToCache(MatchGridCell::getSpriteNameForItem(kind), getItemAnimationFramesForExplosion(kind));
}

void MatchAnyMachine::loadAnimationWildTransformFramesToCacheForItem(int kind) {
    // The suffix is part of the cache key. getAnimationTransformIntoWildForItem builds the same
    // string, so the two must change together.
    const std::string base = std::string(MatchGridCell::getSpriteNameForItem(kind)) + "_transform_wild";
    loadFramesToCache(base, getItemAnimationFramesForWildTransform(kind));
}

// Builds the action from frames already in the cache, so the matching loader has to run first. It
// can return null, and callers must have another way to go on. With restore set, the sprite
// returns to its earlier picture at the end; otherwise it keeps the last frame.
Action* MatchAnyMachine::buildItemAnimation(const std::string& base, int frames, float duration, bool restore,
                                            bool log) {
    if (frames <= 0) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* list = Array::create();
    char name[96];
    for (int i = 1; i <= frames; ++i) {
        std::snprintf(name, sizeof(name), "%s_%d", base.c_str(), i);
        if (log) SmartLogger::log("frame %d: %s", i, name);
        // Frames absent from the cache are left out and the rest keep their order.
        if (SpriteFrame* frame = cache->spriteFrameByName(name)) list->addObject(frame);
    }
    // The delay per frame is the duration over the frames found, so a missing frame shortens nothing.
    Animation* animation = Tools::buildAnimationWithSpriteFrames(list, duration);
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(restore);
    Animate* animate = Animate::create(animation);
    if (animate) animate->setTag(0);
    return animate;
}

// The picture is restored at the end because the item stays on the board after this animation,
// unlike an exploded one.
Action* MatchAnyMachine::getAnimationSpecialForItem(int kind) {
    // Loading on each call means this works even if preloadAssets has not run for the current
    // theme; the price is that the pictures are requested again.
    loadAnimationFramesToCacheForItem(kind);
    return buildItemAnimation(MatchGridCell::getSpriteNameForItem(kind), getItemAnimationFramesForExplosion(kind),
                              kSpecialAnimationTime, true, true);
}

// Without restoring, the sprite stays on the last explosion frame; restoring would bring the
// intact item back after its explosion.
Action* MatchAnyMachine::getAnimationExplosionForItem(int kind) {
    loadAnimationFramesToCacheForItem(kind);
    return buildItemAnimation(MatchGridCell::getSpriteNameForItem(kind), getItemAnimationFramesForExplosion(kind),
                              kExplosionAnimationTime, false, false);
}

// The last transformation frame has to stay on the sprite, since the cell remains a wild
// afterwards. Null for a kind with no transformation frames.
Action* MatchAnyMachine::getAnimationTransformIntoWildForItem(int kind) {
    loadAnimationWildTransformFramesToCacheForItem(kind);
    const std::string base = std::string(MatchGridCell::getSpriteNameForItem(kind)) + "_transform_wild";
    return buildItemAnimation(base, getItemAnimationFramesForWildTransform(kind), kWildTransformTime, false, false);
}

// ---- the drop --------------------------------------------------------------------------------------------

void MatchAnyMachine::dropAllVisualItemsOnGrid() {
    // The top-right cell has the longest wait of the board, so its landing is taken as the end of
    // the drop.
    MatchGridCell* final = getCell(0, kGridSize - 1);
    if (!m_bVisualMode) {
        if (final) onFinalItemDropAnimationEnded();
        return;
    }
    // Records whether the last cell has a sprite to carry the hand-over; if not, a timer below
    // takes its place.
    bool finalFalls = false;
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            MatchGridCell* cell = getCell(row, column);
            Sprite* sprite = cell ? cell->getSprite() : nullptr;
            if (!sprite) continue;
            const Vec2 place = getItemPositionAtGridwithIndex(cell->getCoordinate());
            // The scaled height is used because the pictures are fitted to their cells. Each item
            // starts kGridSize of its own heights above its place.
            const float height = sprite->getContentSize().height * sprite->getScaleY();
            sprite->setPosition(place + Vec2(0.f, height * static_cast<float>(kGridSize)));
            // The bottom-left item starts at once; each column to the right adds kDropColumnDelay
            // and each row upwards adds kDropRowDelay. The top-right item therefore waits
            // (kGridSize - 1) times both delays.
            const float wait =
                kDropColumnDelay * static_cast<float>(column) + kDropRowDelay * static_cast<float>(kGridSize - 1 - row);
            const bool isFinal = cell == final;
            finalFalls = finalFalls || isFinal;
            // The callback keeps raw pointers to the machine and the cell, so both must outlive
            // the fall. Its landing sound comes before the hand-over.
            sprite->runAction(Sequence::create(DelayTime::create(wait), MoveTo::create(kDropFallTime, place),
                                               TZFuncHelper::create([this, cell, isFinal] {
                                                   if (shouldCellPlayDroppedSound(cell)) playRandomItemHitSound();
                                                   if (isFinal) onFinalItemDropAnimationEnded();
                                               }),
                                               nullptr));
        }
    }
    if (finalFalls || !final) return;
    // The top-right item has no picture: the drop still ends when it would have landed.
    SmartLogger::log("MatchAnyMachine::dropAllVisualItemsOnGrid - the last item has no sprite");
    // The same sum as the top-right cell's wait plus its fall, so the timing of the play does not
    // depend on whether the picture exists. It must follow any change to the formula above.
    const float last = kDropColumnDelay * (kGridSize - 1) + kDropRowDelay * (kGridSize - 1) + kDropFallTime;
    runAction(Sequence::create(DelayTime::create(last),
                               TZFuncHelper::create([this] { onFinalItemDropAnimationEnded(); }), nullptr));
}

// In the top and bottom rows the corners sound and the cells between them are silent; in the inner
// rows it is an even chance. The top-right corner is among the certain ones, so the final landing
// is heard. A random number is drawn just for inner rows.
bool MatchAnyMachine::shouldCellPlayDroppedSound(MatchGridCell* cell) {
    if (!cell) return false;
    const int row = cell->getRow();
    const int column = cell->getColumn();
    if (row == 0 || row == kGridSize - 1) return column == 0 || column == kGridSize - 1;
    return RandomSource::next() % 2 == 0;
}

void MatchAnyMachine::playRandomItemHitSound() {
    // The draw gives 0 to 4 while the files are numbered from 1: a draw of 2 plays the file ending
    // in 3.
    const int k = static_cast<int>(RandomSource::nextModulo(kImpactSoundCount));
    char name[64];
    std::snprintf(name, sizeof(name), kImpactSoundFormat, k + 1);
    if (SoundHelper* helper = sound()) helper->playStageEffect(name, g_sCurrentTheme);
}

// Chooses the next step: the wilds' reveal when this spin made some, otherwise the explosions.
// Without visuals that step runs inside this call; with them it waits for the settle time.
void MatchAnyMachine::onFinalItemDropAnimationEnded() {
    const auto goOn = [this] {
        if (m_bWildsGeneratedThisSpin) {
            revealWildsOnDropEnd();
        } else {
            explodeMatchingCells();
        }
    };
    if (!m_bVisualMode) {
        goOn();
        return;
    }
    Action* settle = Sequence::create(DelayTime::create(kDropSettleTime), TZFuncHelper::create(goOn), nullptr);
    // The tag goes on the whole sequence, so stopping the action by this tag also cancels the step
    // that follows the delay.
    settle->setTag(kDropSettleActionTag);
    runAction(settle);
}

void MatchAnyMachine::revealWildsOnDropEnd() {
    // Goes over the whole board, so each cell that is wild now is turned, whichever step made it
    // so.
    for (MatchGridCell& cell : m_vCells) {
        if (cell.getIsWild()) revealWildOnCell(&cell);
    }
    if (!m_bVisualMode) {
        explodeMatchingCells();
        return;
    }
    if (SoundHelper* helper = sound()) helper->playStageEffect(kWildRevealSound, g_sCurrentTheme);
    // The play waits a fixed time rather than for the transformations themselves, so it goes on
    // even when their frames are missing.
    Action* reveal = Sequence::create(DelayTime::create(kWildRevealTime),
                                      TZFuncHelper::create([this] { explodeMatchingCells(); }), nullptr);
    reveal->setTag(kWildRevealActionTag);
    runAction(reveal);
}

void MatchAnyMachine::revealWildOnCell(MatchGridCell* cell) {
    if (!m_bVisualMode || !cell) return;
    Sprite* sprite = cell->getSprite();
    if (!sprite) return;
    // A wild already lifted (a shot reached it before) stays on top of the ones still turning.
    const int z = sprite->getZOrder() == kRevealedWildZOrder ? kRevealedWildZOrder : kRevealingWildZOrder;
    if (Node* parent = sprite->getParent()) {
        // An attached sprite is moved through its parent, which keeps its children in drawing
        // order.
        parent->reorderChild(sprite, z);
    } else {
        sprite->setZOrder(z);
    }
    // A wild cell still holds its item kind, and that kind picks the frames. With none the sprite
    // just changes its drawing order.
    if (Action* transform = getAnimationTransformIntoWildForItem(cell->getCellType())) sprite->runAction(transform);
}

// ---- the outline of the runs -----------------------------------------------------------------------------

MatchGridCell* MatchAnyMachine::getRightNeighborForExplodingCell(const MatchGridCell* cell) {
    // The four neighbour lookups rely on getCell giving null beyond the edge. A neighbour counts
    // if it is in m_vCellsToExplode, whatever its kind; matching kinds is left to
    // collectRunsFound.
    MatchGridCell* next = cell ? getCell(cell->getRow(), cell->getColumn() + 1) : nullptr;
    return next && std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), next) != m_vCellsToExplode.end()
               ? next
               : nullptr;
}

MatchGridCell* MatchAnyMachine::getLeftNeighborForExplodingCell(const MatchGridCell* cell) {
    MatchGridCell* next = cell ? getCell(cell->getRow(), cell->getColumn() - 1) : nullptr;
    return next && std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), next) != m_vCellsToExplode.end()
               ? next
               : nullptr;
}

MatchGridCell* MatchAnyMachine::getLowerNeighborForExplodingCell(const MatchGridCell* cell) {
    // Rows are numbered from the top down, so the lower neighbour has the higher row.
    MatchGridCell* next = cell ? getCell(cell->getRow() + 1, cell->getColumn()) : nullptr;
    return next && std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), next) != m_vCellsToExplode.end()
               ? next
               : nullptr;
}

MatchGridCell* MatchAnyMachine::getUpperNeighborForExplodingCell(const MatchGridCell* cell) {
    MatchGridCell* next = cell ? getCell(cell->getRow() - 1, cell->getColumn()) : nullptr;
    return next && std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), next) != m_vCellsToExplode.end()
               ? next
               : nullptr;
}

// Rebuilds m_vRunsFound from m_vCellsToExplode, using the cells' counted marks as scratch state,
// which is cleared before and after. With three equal cells in row 2, columns 1 to 3, and none
// exploding above, the start at column 3 collects 3, 2, 1; its upward line has one cell and is
// dropped.
void MatchAnyMachine::collectRunsFound() {
    m_vRunsFound.clear();
    removeMarksFromAllCells();
    // A line from the start cell towards the left or the top, while the cells go on matching it. A collected
    // cell stays free to start a line of the other direction when it has an exploding neighbour that way.
    const auto collect = [this](MatchGridCell* start, bool leftwards) {
        std::vector<MatchGridCell*> line{start};
        MatchGridCell* at = start;
        while (MatchGridCell* next =
                   leftwards ? getLeftNeighborForExplodingCell(at) : getUpperNeighborForExplodingCell(at)) {
            // The comparison is with the start cell, not the previous one. From a plain start, a
            // wild passes and a different kind ends the line. From a wild start no kind ends it,
            // so the line runs on to the last exploding neighbour.
            if (!start->getIsWild() && next->getCellType() != start->getCellType() && !next->getIsWild()) break;
            // Take a run in row 2, columns 1 to 3, and another in column 1, rows 0 to 2. Walking
            // left from column 3, the corner cell has an exploding cell above it, so it stays
            // unmarked and can later start the upward run itself.
            const bool crossed = leftwards ? getUpperNeighborForExplodingCell(next) != nullptr
                                           : getLeftNeighborForExplodingCell(next) != nullptr;
            if (!crossed) next->setIsCounted(true);
            line.push_back(next);
            at = next;
        }
        // The front is the right or bottom end and the back is the left or top end. The highlight
        // takes its corners from that order.
        if (line.size() >= 3) m_vRunsFound.push_back(std::move(line));
    };
    for (MatchGridCell* cell : m_vCellsToExplode) {
        // A marked cell lies on a line already walked; starting from it again would record a
        // shorter piece of the same run.
        if (cell->isCounted()) continue;
        cell->setIsCounted(true);
        collect(cell, true);
        collect(cell, false);
    }
    removeMarksFromAllCells();
}

float MatchAnyMachine::measureItemSideOfTheme() {
    const int kind = MatchGridCell::generateRandomItemType();
    Sprite* probe = StandInPicture::create(
        Tools::imageNameByStageWithStage(MatchGridCell::getSpriteNameForItem(kind), g_sCurrentTheme),
        Size(kItemSize, kItemSize), "MatchAnyMachine");
    // The grid fits every item picture to kItemSize (showItem), whatever the package's resolution.
    if (!probe || probe->getContentSize().width <= 0.f) return kItemSize;
    // The width cancels out: a picture 128 wide gives 128 * (kItemSize / 128). The check above
    // keeps a zero width out of the division.
    return probe->getContentSize().width * (kItemSize / probe->getContentSize().width);
}

// Turns a point of the grid into the machine's own coordinates by way of world space. The comets
// and the win amount are children of the machine, so grid positions would misplace them whenever
// the grid is moved or scaled.
Vec2 MatchAnyMachine::gridPointInMachine(const Vec2& point) const {
    if (!m_pGrid) return point;
    return convertToNodeSpace(m_pGrid->convertToWorldSpace(point));
}

void MatchAnyMachine::highlightExplodingCellsBeforeExploding() {
    if (!m_bVisualMode) {
        explodeCells();
        return;
    }
    if (!m_vRunsFound.empty()) {
        if (SoundHelper* helper = sound()) helper->playStageEffect(kHighlightSound, g_sCurrentTheme);
        for (const std::vector<MatchGridCell*>& run : m_vRunsFound) {
            const float half = measureItemSideOfTheme() * 0.5f;
            const MatchGridCell* first = run.front();
            const MatchGridCell* last = run.back();
            // The cells' places, not their pictures': an item of another column may still be falling.
            const Vec2 lastAt = gridPointInMachine(getItemPositionAtGridwithIndex(last->getCoordinate()));
            const Vec2 firstAt = gridPointInMachine(getItemPositionAtGridwithIndex(first->getCoordinate()));
            // With y growing upwards, take half = 50, the back at (100, 100) and the front at
            // (300, 100). The corners become (50, 150) and (350, 50), a box that encloses the
            // three cells.
            const Vec2 topLeft = lastAt + Vec2(-half, half);
            const Vec2 bottomRight = firstAt + Vec2(half, -half);
            drawHighLightParticleRectangle(topLeft, Vec2(bottomRight.x, topLeft.y), bottomRight,
                                           Vec2(topLeft.x, bottomRight.y));
        }
    }
    // The wait runs even when there is no run to outline, so the explosions come after the same
    // delay either way, and a missing comet effect cannot hold them up.
    Action* wait =
        Sequence::create(DelayTime::create(kHighlightTime), TZFuncHelper::create([this] { explodeCells(); }), nullptr);
    wait->setTag(kHighlightActionTag);
    runAction(wait);
}

void MatchAnyMachine::drawHighLightParticleRectangle(const Vec2& topLeft, const Vec2& topRight, const Vec2& bottomRight,
                                                     const Vec2& bottomLeft) {
    if (!m_bVisualMode) return;
    const auto comet = [this](const Vec2& from, const Vec2& second, const Vec2& third, const Vec2& fourth) {
        ParticleSystemQuad* emitter = Tools::emitterByStageWithStage(kCometParticle, g_sCurrentTheme);
        if (!emitter) {
            SmartLogger::log("MatchAnyMachine::drawHighLightParticleRectangle - no %s for %s", kCometParticle,
                             g_sCurrentTheme.c_str());
            return;
        }
        emitter->setAutoRemoveOnFinish(true);
        // Free particles stay where they were emitted, so the moving emitter leaves a trail
        // instead of dragging its particles along.
        emitter->setPositionType(ParticleSystem::PositionType::FREE);
        emitter->setPosition(from);
        addChild(emitter, kCometZOrder);
        // After three sides the emitter stops producing but stays for kCometFadeTime, so that the
        // living particles can die out before the node is removed.
        emitter->runAction(Sequence::create(
            MoveTo::create(kCometSideTime, second), MoveTo::create(kCometSideTime, third),
            MoveTo::create(kCometSideTime, fourth),
            CallFuncN::create([](Node* node) { static_cast<ParticleSystemQuad*>(node)->stopSystem(); }),
            DelayTime::create(kCometFadeTime), RemoveSelf::create(true), nullptr));
    };
    // Both comets travel the same way round from opposite corners. The first draws the top, right
    // and bottom, the second the bottom, left and top, which closes the box in the time of three
    // sides.
    comet(topLeft, topRight, bottomRight, bottomLeft);
    comet(bottomRight, bottomLeft, topLeft, topRight);
}

// ---- the explosion ---------------------------------------------------------------------------------------

void MatchAnyMachine::explodeVisibleMatchingCells() {
    // A copy: the hand-over of the last cell may start the gravity, which empties the list.
    const std::vector<MatchGridCell*> cells = m_vCellsToExplode;
    // Exactly one cell, the last in the list, gets the hand-over, so the refill starts once per
    // explosion. An empty list hands nothing over.
    for (size_t i = 0; i < cells.size(); ++i) runExplodeAnimationOnCell(cells[i], i + 1 == cells.size());
}

void MatchAnyMachine::addPoofAt(Sprite* sprite) {
    // Looked up by name alone, unlike the comet, which is taken from the current theme.
    ParticleSystemQuad* poof = Tools::emitterForName(kPoofParticle);
    if (!poof) {
        SmartLogger::log("MatchAnyMachine::runExplodeAnimationOnCell - no %s", kPoofParticle);
        return;
    }
    poof->setAutoRemoveOnFinish(true);
    Node* parent = sprite->getParent();
    // The sprite's position is in its parent's space while the poof is added to the machine, hence
    // the conversion through world space.
    poof->setPosition(parent ? convertToNodeSpace(parent->convertToWorldSpace(sprite->getPosition()))
                             : sprite->getPosition());
    addChild(poof, kPoofZOrder);
}

void MatchAnyMachine::runExplodeAnimationOnCell(MatchGridCell* cell, bool last) {
    if (!cell) return;
    // Read before the flag is cleared below, because the choice of animation still depends on it.
    const bool wild = cell->getIsWild();
    // Every exploded item loses its wild look and worth, whatever its animation.
    cell->setIsWild(false);
    const auto handOver = [this, last] {
        if (last) generateReplacingItemsOverExplodingOnes();
    };
    if (!m_bVisualMode) {
        handOver();
        return;
    }
    if (SoundHelper* helper = sound()) helper->playStageEffect(kDisappearSound, g_sCurrentTheme);
    const int kind = cell->getCellType();
    Sprite* sprite = cell->getSprite();
    // A wild no longer shows its kind's picture, so the kind's explosion frames would not fit it
    // and it pops instead.
    const bool animated = isItemHasExplosionAnimation(kind) && !wild;
    // A sequence needs a finite action while the getter returns the base type. If no frames were
    // found this is null and the code falls through to the pop, which still hands over.
    auto* explosion =
        animated && sprite ? dynamic_cast<FiniteTimeAction*>(getAnimationExplosionForItem(kind)) : nullptr;
    if (explosion) {
        sprite->runAction(Sequence::create(explosion, TZFuncHelper::create(handOver), nullptr));
        return;
    }
    if (!sprite) {
        // Nothing to show: the step still hands over when its pop would have ended.
        if (last) {
            runAction(Sequence::create(DelayTime::create(kPopGrowTime + kPopShrinkTime + kPopSettleTime),
                                       TZFuncHelper::create(handOver), nullptr));
        }
        return;
    }
    // The shorter time also applies to an ordinary item whose explosion frames could not be built,
    // since the test looks at the kind and not at the wild flag.
    const float shrink = isItemHasExplosionAnimation(kind) ? kWildPopShrinkTime : kPopShrinkTime;
    // The pop grows from the scale that fits the picture to its cell.
    const float fitted = sprite->getScale();
    // A picture fitted at 0.5 grows to 0.55 and then shrinks to 0. It is left at scale 0, so the
    // sprite must be given its scale again before it can be seen.
    sprite->runAction(Sequence::create(ScaleTo::create(kPopGrowTime, fitted * kPopScale), ScaleTo::create(shrink, 0.f),
                                       CallFuncN::create([this](Node* node) { addPoofAt(static_cast<Sprite*>(node)); }),
                                       DelayTime::create(kPopSettleTime), TZFuncHelper::create(handOver), nullptr));
}

// ---- the cascade's refill --------------------------------------------------------------------------------

void MatchAnyMachine::dropReplacingItem(MatchGridCell* target, int rows, bool last) {
    Sprite* sprite = target->getSprite();
    const auto arrived = [this, last] {
        // Shared by the items of one pass: the first to arrive plays the sound and the others stay
        // quiet. The flag is not reset here, so it has to be cleared before the next pass.
        if (!m_bHitSoundPlayedThisPass) {
            m_bHitSoundPlayedThisPass = true;
            playRandomItemHitSound();
        }
        if (last) onLastExplodingItemWasReplaced();
    };
    // Time grows with the distance, so items fall at an even speed: three rows take three times as
    // long as one.
    const float fall = kCascadeFallTimePerRow * static_cast<float>(rows);
    if (!sprite) {
        // Without a sprite just the last item needs a timer, since the others have nothing to hand
        // over.
        if (last) runAction(Sequence::create(DelayTime::create(fall), TZFuncHelper::create(arrived), nullptr));
        return;
    }
    sprite->runAction(Sequence::create(MoveTo::create(fall, getItemPositionAtGridwithIndex(target->getCoordinate())),
                                       TZFuncHelper::create(arrived), nullptr));
}

// ---- the win amount --------------------------------------------------------------------------------------

Vec2 MatchAnyMachine::getTheCenterOfTheBoard() {
    const float half = kItemSize * 0.5f;
    // Half an item left and up from the centre of cell (3, 3) is that cell's top-left corner. On a
    // six by six board counted from 0 this is the exact middle, so the 3 depends on the board's
    // size.
    const Vec2 middle = getItemPositionAtGridwithIndex(Vec2(3.f, 3.f));
    return gridPointInMachine(middle + Vec2(-half, half));
}

// The win label is refreshed on each path: at once without visuals or without a font, otherwise
// when the flying amount lands.
void MatchAnyMachine::showWinAmountOnGrid(double amount) {
    if (!m_bVisualMode) {
        refreshWinLabel();
        return;
    }
    char text[48];
    // Prints a sign and no decimals: 1250 becomes "+1250" and 12.6 becomes "+13".
    std::snprintf(text, sizeof(text), "%+1.0f", amount);
    LabelBMFont* label =
        LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache("font_ui", g_sCurrentTheme));
    if (!label) {
        SmartLogger::log("MatchAnyMachine::showWinAmountOnGrid - no font_ui for %s", g_sCurrentTheme.c_str());
        refreshWinLabel();
        return;
    }
    label->setScale(m_fResolutionScale);
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    label->setPosition(getTheCenterOfTheBoard());
    addChild(label, kWinAmountZOrder);
    // The win label's position is global, so it is brought into the machine's space, where the
    // flying label lives.
    const Vec2 target = convertToNodeSpace(getWinLabelGlobalPosition());
    // The steps take 0.25 seconds each, so the amount lands after 0.75. The scale targets are
    // absolute and replace the resolution scale set above. With a rate of 3 the flight is an
    // eighth done at half its time, while the shrinking is even. The refresh must come before the
    // removal, which ends the label's actions.
    label->runAction(Sequence::create(EaseIn::create(ScaleTo::create(kAmountGrowTime, kAmountGrownScale), kAmountRate),
                                      DelayTime::create(kAmountHoldTime),
                                      Spawn::create(EaseIn::create(MoveTo::create(kAmountFlyTime, target), kAmountRate),
                                                    EaseIn::create(FadeOut::create(kAmountFlyTime), kAmountRate),
                                                    ScaleTo::create(kAmountFlyTime, kAmountLandedScale)),
                                      TZFuncHelper::create([this] { refreshWinLabel(); }), RemoveSelf::create(true),
                                      nullptr));
}

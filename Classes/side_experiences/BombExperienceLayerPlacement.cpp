/*
 * Lets the player drag bombs from the inventory icon to the board, lift placed ones again and have
 * them settle on a grid cell. A touch takes hold of one bomb in m_pDraggedBomb, moves carry it,
 * and the release either settles it or sends it back to the inventory. A settled bomb has an entry
 * in m_mBombAreas, keyed by its tag, and the cells listed there carry the radius mark and the
 * shake. The tag must be given before settleBomb runs and stay unchanged until
 * removeAllRelevantMarkingsAroundbomb has used it.
 */
#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "base/Touch.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/BombExperienceLayer.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kIconZOrder = 1;

Sprite* themeSprite(const char* name) {
    return BombExperienceLayer::themePicture(name);
}

ParticleSystemQuad* themeEmitter(const char* name) {
    return Tools::emitterByStageWithStage(name, g_sCurrentTheme);
}

// Key of the bomb in m_mBombAreas. 24 bytes hold the longest 64-bit tag: 20 characters with the
// sign, plus the terminator.
std::string bombKey(const Sprite* bomb) {
    char key[24];
    std::snprintf(key, sizeof key, "%ld", static_cast<long>(bomb->getTag()));
    return key;
}

// The node's rectangle in its parent's space.
bool holds(const Node* node, const Vec2& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

}  // namespace

// ---- areas -----------------------------------------------------------------------------------------------------

std::vector<MatchGridCell*> BombExperienceLayer::getAffectedItemsAroundItem(MatchGridCell* cell) {
    MatchAnyMachine* host = machine();
    if (!cell || !host) return {};
    std::vector<MatchGridCell*> area = host->getNeighboringItemsAroundCell(cell, 1, true);
    area.push_back(cell);
    return area;
}

// The child under kMarkTag doubles as the "already marked" flag, so a cell covered by two bombs
// gets one mark. The sprite is put back on its grid position first, and the mark is centred on it.
void BombExperienceLayer::markItem(MatchGridCell* cell) {
    Sprite* sprite = cell ? cell->getSprite() : nullptr;
    MatchAnyMachine* host = machine();
    if (!sprite || !host || sprite->getChildByTag(kMarkTag)) return;
    sprite->setPosition(host->getItemPositionAtGridwithIndex(cell->getCoordinate()));
    Sprite* mark = themeSprite("bomb_personal_radius");
    if (!mark) return;
    const Size size = sprite->getContentSize();
    mark->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    sprite->addChild(mark, 0, kMarkTag);
}

// Adds an endless shake, unless the sprite runs one already or the cell is listed in
// m_vShakingCells. Those two checks let overlapping bomb areas call this for the same cell.
void BombExperienceLayer::shakeItem(MatchGridCell* cell) {
    Sprite* sprite = cell ? cell->getSprite() : nullptr;
    MatchAnyMachine* host = machine();
    if (!sprite || !host || sprite->getActionByTag(kShakeTag)) return;
    if (std::find(m_vShakingCells.begin(), m_vShakingCells.end(), cell) != m_vShakingCells.end()) return;
    sprite->setPosition(host->getItemPositionAtGridwithIndex(cell->getCoordinate()));
    // The random interval keeps neighbouring cells from shaking in step. The pause after each
    // shake is 0.025 s longer than the interval given to shakeNode.
    const float interval = Tools::randomFloatBetween(0.45f, 0.5f);
    Action* shake = RepeatForever::create(
        Sequence::create(TZFuncHelper::create([sprite, interval] { Tools::shakeNode(sprite, interval, 0.025f); }),
                         DelayTime::create(interval + 0.025f), nullptr));
    shake->setTag(kShakeTag);
    sprite->runAction(shake);
    m_vShakingCells.push_back(cell);
}

void BombExperienceLayer::removeShakeFromItem(MatchGridCell* cell) {
    Sprite* sprite = cell ? cell->getSprite() : nullptr;
    if (!sprite || !sprite->getActionByTag(kShakeTag)) return;
    sprite->stopActionByTag(kShakeTag);
    if (MatchAnyMachine* host = machine()) {
        // The shake may be stopped halfway through a swing, so the sprite is set back on its grid
        // position.
        sprite->setPosition(host->getItemPositionAtGridwithIndex(cell->getCoordinate()));
    }
    m_vShakingCells.erase(std::remove(m_vShakingCells.begin(), m_vShakingCells.end(), cell), m_vShakingCells.end());
}

// Undoes settleBomb for one bomb, looking up its area by the current tag. A cell that also lies in
// another bomb's area keeps its mark and shake: with areas {a, b} and {b, c}, removing the first
// bomb clears a and leaves b. A bomb that was never settled has no entry, and nothing happens.
void BombExperienceLayer::removeAllRelevantMarkingsAroundbomb(Sprite* bomb) {
    if (!bomb) return;
    const std::string key = bombKey(bomb);
    auto found = m_mBombAreas.find(key);
    if (found == m_mBombAreas.end()) return;
    for (MatchGridCell* cell : found->second) {
        bool shared = false;
        for (const auto& other : m_mBombAreas) {
            if (other.first == key) continue;
            if (std::find(other.second.begin(), other.second.end(), cell) != other.second.end()) shared = true;
        }
        if (shared) continue;
        if (Sprite* sprite = cell->getSprite()) sprite->removeChildByTag(kMarkTag, true);
        removeShakeFromItem(cell);
    }
    // Erased last, because the loop above still reads found->second.
    m_mBombAreas.erase(found);
}

// Union of all bomb areas, in which a cell shared by several bombs appears once.
std::vector<MatchGridCell*> BombExperienceLayer::getAllMarkedItemsWithBombs() {
    std::vector<MatchGridCell*> cells;
    for (const auto& area : m_mBombAreas) {
        for (MatchGridCell* cell : area.second) {
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
        }
    }
    return cells;
}

// World position of the cell's sprite. The zero vector is returned without a machine, a sprite or
// a parent, so a caller can't tell that case from a real position at the origin.
Vec2 BombExperienceLayer::getGlobalItemLocationOnHandler(MatchGridCell* cell) {
    Sprite* sprite = cell ? cell->getSprite() : nullptr;
    if (!machine() || !sprite || !sprite->getParent()) return Vec2(0.f, 0.f);
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

// ---- dragging --------------------------------------------------------------------------------------------------

void BombExperienceLayer::giveFreshTag(Sprite* bomb) {
    // The unsigned sum wraps on overflow before it is turned into a signed tag, so the tag may be
    // negative.
    const uint32_t first = RandomSource::next();
    const uint32_t second = RandomSource::next();
    bomb->setTag(static_cast<int32_t>(first + second + 1u));
}

// Decides what the touch picks up. The icon wins while bombs are left; otherwise the placed bombs
// are tried in the order they were put down, and the first one under the finger is lifted.
// Returning false means that no drag has begun.
bool BombExperienceLayer::ccTouchBegan(Touch* touch, Event*) {
    if (m_bDragging || !touch) return false;
    m_bLeftInventory = false;
    m_touchStart = touch->getLocation();
    const Vec2 point = convertToNodeSpace(m_touchStart);
    if (!holds(m_pInventoryIcon, point) || m_nBombsLeft <= 0) {
        for (auto it = m_vPlacedBombs.begin(); it != m_vPlacedBombs.end(); ++it) {
            Sprite* bomb = *it;
            if (!holds(bomb, point)) continue;
            if (!m_bPlacedBombsMovable) return false;
            if (m_nTutorialStep == 2 && m_pHandPointer) m_pHandPointer->setVisible(false);
            m_bDragging = true;
            m_bBusy = false;
            m_pDraggedBomb = bomb;
            if (auto* fuse = dynamic_cast<ParticleSystem*>(bomb->getChildByTag(kFuseTag))) fuse->stopSystem();
            // Must run while the bomb still has its old tag, since ccTouchEnded gives it a new one
            // on the drop.
            removeAllRelevantMarkingsAroundbomb(bomb);
            // The erase invalidates the iterator, which is why the bomb was copied out of it and
            // the method returns straight afterwards.
            m_vPlacedBombs.erase(it);
            return true;
        }
        return false;
    }
    if (!m_bInventoryUsable) return false;
    if (m_bTutorialRunning) {
        if ((m_nTutorialStep == 1 || m_nTutorialStep == 2) && m_pHandPointer) m_pHandPointer->setVisible(false);
        if (m_nTutorialStep == 5) endFirstExperience();
    }
    m_bDragging = true;
    m_bBusy = false;
    // The bomb leaves the count as soon as it is picked up. A failed placement gives it back at
    // the end of onbombPlacementFailed.
    --m_nBombsLeft;
    if (m_nBombsLeft == 0) setBombInventoryEnabled(false);
    Sprite* bomb = themeSprite("bomb_enabled");
    if (!bomb) {
        m_bDragging = false;
        ++m_nBombsLeft;
        return false;
    }
    bomb->setPosition(point);
    bomb->setOpacity(200);
    addChild(bomb, m_pInventoryIcon ? m_pInventoryIcon->getZOrder() : kIconZOrder);
    const Size size = bomb->getContentSize();
    if (Sprite* radius = themeSprite("bomb_radius")) {
        radius->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        radius->setVisible(false);
        bomb->addChild(radius, -1, kRadiusTag);
    }
    if (ParticleSystemQuad* fuse = themeEmitter("bomb_fire_fuse")) {
        // A stopped emitter must stay attached to the bomb: settleBomb looks it up by kFuseTag to
        // light it, and ccTouchBegan to put it out.
        fuse->setAutoRemoveOnFinish(false);
        fuse->setPositionType(ParticleSystem::PositionType::FREE);
        fuse->setPosition(Vec2(size.width * 0.5f, size.height * 0.9f));
        fuse->stopSystem();
        bomb->addChild(fuse, 0, kFuseTag);
    }
    m_pDraggedBomb = bomb;
    return true;
}

void BombExperienceLayer::ccTouchMoved(Touch* touch, Event*) {
    if (!m_bDragging || !touch || !m_pDraggedBomb) return;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (m_pInventoryIcon) {
        const Size icon = m_pInventoryIcon->getContentSize();
        const Rect near(m_pInventoryIcon->getPositionX(), m_pInventoryIcon->getPositionY(), icon.width * 0.25f,
                        icon.height * 0.25f);
        // Stays set until the touch ends, even if the finger comes back. Releasing over the icon
        // then returns the bomb instead of counting as a tap.
        if (!near.containsPoint(point)) m_bLeftInventory = true;
    }
    m_pDraggedBomb->setPosition(point);
}

// Common end of a drop and of a tap. It expects a bomb with a fresh tag and a cell that is not
// null. The area is stored first, then its cells are marked and shaken, the fuse is lit and the
// bomb glides to the cell.
void BombExperienceLayer::settleBomb(Sprite* bomb, MatchGridCell* cell) {
    const std::vector<MatchGridCell*> area = getAffectedItemsAroundItem(cell);
    playSound("bomb_placement.mp3");
    m_mBombAreas[bombKey(bomb)] = area;
    for (MatchGridCell* marked : area) {
        markItem(marked);
        shakeItem(marked);
    }
    if (Node* radius = bomb->getChildByTag(kRadiusTag)) radius->setVisible(false);
    if (auto* fuse = dynamic_cast<ParticleSystem*>(bomb->getChildByTag(kFuseTag))) fuse->resetSystem();
    // The cell's location is in world space while MoveTo works in the space of the bomb's parent,
    // hence the conversion.
    const Vec2 place = bomb->getParent() ? bomb->getParent()->convertToNodeSpace(getGlobalItemLocationOnHandler(cell))
                                         : getGlobalItemLocationOnHandler(cell);
    bomb->runAction(MoveTo::create(0.1f, place));
}

void BombExperienceLayer::ccTouchEnded(Touch* touch, Event*) {
    if (!m_bDragging || !touch || !m_pDraggedBomb) return;
    m_touchEnd = touch->getLocation();
    Sprite* bomb = m_pDraggedBomb;
    MatchAnyMachine* host = machine();
    if (host && holds(m_pBoardBounds, bomb->getPosition())) {
        // Listed before the tutorial moves on, because showFirstExperienceMoveBombScreen points
        // the hand at m_vPlacedBombs.front(). If no cell is found the entry is popped again.
        m_vPlacedBombs.push_back(bomb);
        giveFreshTag(bomb);
        MatchGridCell* cell = host->getClosestItemToPoint(convertToWorldSpace(bomb->getPosition()), true);
        if (!cell) {
            m_vPlacedBombs.pop_back();
            onbombPlacementFailed();
        } else {
            settleBomb(bomb, cell);
            if (m_bTutorialRunning) {
                // The else-if chain lets one drop advance the tutorial by one step only, although
                // each of these calls rewrites m_nTutorialStep.
                if (m_nTutorialStep == 3) {
                    showFirstExperienceDetonateBombsScreen();
                } else if (m_nTutorialStep == 2) {
                    showFirstExperiencePlaceOneMoreBombscreen();
                } else if (m_nTutorialStep == 1) {
                    showFirstExperienceMoveBombScreen();
                }
            }
            m_bBusy = true;
            // New drags stay blocked for 0.2 s, which outlasts the 0.1 s glide started in
            // settleBomb.
            runAction(Sequence::create(DelayTime::create(0.2f), TZFuncHelper::create([this] {
                                           m_bDragging = false;
                                           m_bBusy = false;
                                       }),
                                       nullptr));
        }
    } else {
        const Vec2 start = convertToNodeSpace(m_touchStart);
        const Vec2 end = convertToNodeSpace(m_touchEnd);
        // A tap, meaning that the touch began and ended on the icon without leaving it, places the
        // bomb at random. During the tutorial a tap counts as a failed placement.
        if (!m_bLeftInventory && holds(m_pInventoryIcon, start) && holds(m_pInventoryIcon, end) &&
            !m_bTutorialRunning) {
            placebombRandomlyOnBoard();
        } else {
            if (m_bTutorialRunning && m_pHandPointer) {
                // At step 2 the lifted bomb goes back to the inventory, so the hand has to show
                // the drag from the icon again instead of pointing at a bomb.
                if (m_nTutorialStep == 2) startHandPointerDragAction();
                if (m_nTutorialStep >= 1 && m_nTutorialStep <= 3) m_pHandPointer->setVisible(true);
            }
            onbombPlacementFailed();
        }
    }
    m_bLeftInventory = false;
    bomb->setOpacity(255);
}

// Picks a point up to a quarter of the board's side away from its position on each axis. For a
// width of 400, r = 49 gives 50 / 100 * 0.25 * 400 = 50, to the left or right by the sign. The
// offset is never 0, as r % 100 + 1 runs from 1 to 100.
Vec2 BombExperienceLayer::getRandomPlacementOnBoard() {
    if (!m_pBoardBounds) return Vec2(0.f, 0.f);
    const Size board = m_pBoardBounds->getContentSize();
    const auto offset = [](float side) {
        const uint32_t r = RandomSource::next();
        const float sign = (RandomSource::next() & 1u) ? -1.f : 1.f;
        return sign * static_cast<float>(r % 100u + 1u) / 100.f * 0.25f * side;
    };
    const float x = offset(board.width);
    const float y = offset(board.height);
    return m_pBoardBounds->getPosition() + Vec2(x, y);
}

void BombExperienceLayer::placebombRandomlyOnBoard() {
    Sprite* bomb = m_pDraggedBomb;
    MatchAnyMachine* host = machine();
    if (!bomb || !host) return;
    m_vPlacedBombs.push_back(bomb);
    giveFreshTag(bomb);
    const Vec2 point = getRandomPlacementOnBoard();
    MatchGridCell* cell = host->getClosestItemToPoint(convertToWorldSpace(point), true);
    m_bDragging = false;
    if (!cell) {
        m_vPlacedBombs.pop_back();
        onbombPlacementFailed();
        return;
    }
    settleBomb(bomb, cell);
}

// Sends the dragged bomb home in 0.3 s and books it back only when it arrives.
void BombExperienceLayer::onbombPlacementFailed() {
    Sprite* bomb = m_pDraggedBomb;
    if (!bomb) return;
    m_bBusy = true;
    const Vec2 home = m_pInventoryIcon ? m_pInventoryIcon->getPosition() : bomb->getPosition();
    // Also cancels an unfinished flight home of the same bomb, so its callback can't add it to the
    // inventory twice.
    bomb->stopAllActions();
    bomb->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, home), ScaleTo::create(0.3f, 0.5f), FadeOut::create(0.3f), nullptr),
        TZFuncHelper::create([this, bomb] {
            ++m_nBombsLeft;
            setBombInventoryEnabled(true);
            m_vPlacedBombs.erase(std::remove(m_vPlacedBombs.begin(), m_vPlacedBombs.end(), bomb), m_vPlacedBombs.end());
            m_bDragging = false;
            m_bBusy = false;
            // Another bomb may have been picked up during the flight, since onAppBecameActive
            // clears m_bDragging early. The comparison keeps that newer pointer.
            if (m_pDraggedBomb == bomb) m_pDraggedBomb = nullptr;
            // Step 2 had locked the inventory so that the placed bomb would be moved. With that
            // bomb gone, the player needs the inventory to go on.
            if (m_nTutorialStep == 2) m_bInventoryUsable = true;
            updateLabels();
        }),
        RemoveSelf::create(), nullptr));
}

void BombExperienceLayer::onAppBecameActive(Ref*) {
    if (!m_bDragging || !m_pDraggedBomb) return;
    m_bDragging = false;
    onbombPlacementFailed();
}

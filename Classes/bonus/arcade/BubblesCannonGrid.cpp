// The board of the bubbles cannon: the hex grid of cells, the bodies standing for the bubbles, the draws of
// new bubbles, the same-colour match, the bomb, the drop of bubbles cut off from the top row and the points,
// seconds and labels all of these bring.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/arcade/BubblesCannonWorldListener.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusPhysics.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Weights, not percentages: they add up to 145. The drawn position is cast straight to the special
// attribute enum, so the order here has to follow the enum's values.
int m_bubblesCannonOddsForSpecialAttributeBubbles[4] = {100, 15, 20, 10};

namespace {

constexpr int kColours = 5;
constexpr int kBombWorth = 50;
constexpr int kTimedSeconds = 5;
constexpr int kRewardPoints = 50;
// Indexed by the colour's enum value, as are the letters below, so both tables must keep the
// enum's order.
constexpr const char* kColourImages[kColours] = {"bubble_match_b_blue", "bubble_match_b_green", "bubble_match_b_purple",
                                                 "bubble_match_b_red", "bubble_match_b_yellow"};
constexpr char kColourLetters[kColours] = {'B', 'G', 'P', 'R', 'Y'};

Vec2 indexOf(int row, int column) {
    return Vec2(static_cast<float>(row), static_cast<float>(column));
}

int rowOf(const Vec2& index) {
    return static_cast<int>(std::lround(index.x));
}

int columnOf(const Vec2& index) {
    return static_cast<int>(std::lround(index.y));
}

}  // namespace

// Odd rows sit half a bubble to the right, so the column of a diagonal neighbour depends on the
// row's parity. From (3, 4) the upper pair is (2, 4) and (2, 5); from (2, 4) it is (1, 3) and (1,
// 4). The numbers are those of BubblesCannonBubble's directions. The result may lie off the board,
// which getBubbleAtIndex answers with null.
Vec2 BubblesCannon::neighbourIndex(const Vec2& index, int direction) {
    const int r = rowOf(index);
    const int c = columnOf(index);
    // Compared with 0 and not with 1, because -1 % 2 is -1 in C++.
    const bool odd = (r % 2) != 0;
    switch (direction) {
        case 0:
            return indexOf(r, c - 1);
        case 1:
            return indexOf(r - 1, odd ? c : c - 1);
        case 2:
            return indexOf(r - 1, odd ? c + 1 : c);
        case 3:
            return indexOf(r, c + 1);
        case 4:
            return indexOf(r + 1, odd ? c + 1 : c);
        default:
            return indexOf(r + 1, odd ? c : c - 1);
    }
}

// ---- the world and the cells -----------------------------------------------------------------------------------

b2World* BubblesCannon::getWorld() const {
    return m_physics ? m_physics->getWorld() : nullptr;
}

// There is no gravity, so bubbles keep their place in the world, and the fall of cut-off ones is
// played by sprite actions. The physics gets a bare pointer to the listener, and m_contactListener
// is what keeps it alive.
void BubblesCannon::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, 0.f));
    m_physics->getWorld()->SetAllowSleeping(true);
    m_physics->getWorld()->SetContinuousPhysics(true);
    m_contactListener = std::make_unique<BubblesCannonWorldListener>(this);
    m_physics->setContactListener(m_contactListener.get());
}

// The way from a cell to its colour, attribute and sprite, which hang on the body and not on the
// cell. Once processPendingRemovals has cleared the body, the cell no longer leads to them.
BubbleBodyData* BubblesCannon::recordOf(const BubblesCannonBubble* bubble) {
    return bubble ? BonusPhysics::userDataOf<BubbleBodyData>(bubble->getBody()) : nullptr;
}

std::vector<std::string> BubblesCannon::pictures() {
    std::vector<std::string> names;
    for (const char* name : kColourImages) names.push_back(picture(name));
    for (const char* name :
         {"bubble_match_bg", "bubble_match_score_bar", "bubble_match_time_bar", "bubble_match_cannon_front",
          "bubble_match_cannon_back", "bubble_match_drawer", "bubble_match_limit_indication",
          "bubble_match_switch_ball_arrow_static", "bubble_match_switch_ball_arrow_pressed",
          "bubble_match_ball_container", "bubble_cannon_info_layer", "bubble_cannon_info_layer_button_go_static",
          "bubble_cannon_info_layer_button_go_pressed", "bubble_match_b_bomb", "bubble_match_timer",
          "bubble_match_diamond", "bubbles_cannon_title_game_over", "bubbles_cannon_title_board_cleaned",
          "bubbles_cannon_title_extra_reward"})
        names.push_back(picture(name));
    // Bitmap fonts draw from page pictures of their own, so those names join the list too.
    for (const char* font : {"bubble_match_time_label", "bubble_match_score_label"})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache(font, kFeature));
    return names;
}

Sprite* BubblesCannon::createBubbleSprite(BUBBLES_MATCH_BONUS_BUBBLES color,
                                          BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute) {
    const char* caller = "BubblesCannon::createBubbleSprite";
    // A colour out of range is drawn as blue. This affects the picture alone: the record made in
    // createBubble keeps the colour it was given.
    const int colour = color >= 0 && color < kColours ? color : BUBBLE_BLUE;
    const std::string name = attribute == SPECIAL_ATTRIBUTE_BOMB ? "bubble_match_b_bomb" : kColourImages[colour];
    Sprite* sprite = BonusArt::existingSpriteOrStandIn(picture(name), caller, m_bubbleSize);
    if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    const char* overlay = attribute == SPECIAL_ATTRIBUTE_TIMED    ? "bubble_match_timer"
                          : attribute == SPECIAL_ATTRIBUTE_REWARD ? "bubble_match_diamond"
                                                                  : nullptr;
    // As a child of the bubble, the icon moves, scales and disappears with it, so the pop and drop
    // actions need to handle just one sprite.
    if (overlay) {
        Sprite* icon = BonusArt::existingSpriteOrStandIn(picture(overlay), caller, m_bubbleSize * 0.6f);
        const Size size = sprite->getContentSize();
        icon->setPosition(Vec2(size.width / 2, size.height / 2));
        sprite->addChild(icon);
    }
    return sprite;
}

// Makes sprite, body, cell and record, in that order: the body's radius is measured on the sprite,
// and the record needs both sprite and cell before it is attached. The sprite is not added to the
// scene, nor is the cell's own position or index set; createGrid shows what a caller has to do.
// The cell comes back autoreleased, or null when there is no world or no cell.
BubblesCannonBubble* BubblesCannon::createBubble(BUBBLES_MATCH_BONUS_BUBBLES color, const Vec2& position,
                                                 BUBBLES_MATCH_BUBBLE_TYPE kind,
                                                 BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute) {
    if (!m_physics) return nullptr;
    Sprite* sprite = createBubbleSprite(color, attribute);
    sprite->setPosition(position);

    BubbleBodyData data;
    data.kind = kind;
    data.color = color;
    data.specialAttribute = attribute;
    data.sprite = sprite;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(position);
    def.angle = 0.f;
    // Overrides the sleeping that createWorld allows for the world: this body stays awake even at
    // rest.
    def.allowSleep = false;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.f;
    b2Body* body = m_physics->createBody(def);
    // Half the picture's drawn width, in pixels. The record keeps it cut to a whole number: a
    // width of 45 gives a radius of 22.5 here and 22 there.
    const float radius = 0.5f * sprite->getBoundingBox().size.width;
    BonusPhysics::addCircle(body, radius, 10.f, 0.2f, 0.f, true);
    data.radiusPixels = static_cast<int>(radius);

    BubblesCannonBubble* cell = BubblesCannonBubble::create();
    if (!cell) {
        // The body already exists in the world but no cell refers to it, so it has to be taken
        // back here.
        m_physics->destroyBody(body);
        return nullptr;
    }
    cell->setIsGameBubble(true);
    cell->setBody(body);
    data.bubble = cell;
    m_physics->attachUserData(body, data);
    return cell;
}

// Fills the whole board with empty cells first, so that a lookup during the linking finds a cell
// in each slot, then puts random colours in the opening rows.
void BubblesCannon::createGrid() {
    m_grid.assign(m_rows, {});
    for (auto& row : m_grid) {
        row.reserve(m_columns);
        for (int c = 0; c < m_columns; ++c) row.emplace_back(BubblesCannonBubble::create());
    }
    // The last column is included, so a row gets 18 bubbles at most. With m_firstColumn 1 and 18
    // columns it is min(17, 18) = 17, which makes 17 bubbles.
    const int lastColumn = std::min(m_columns - 1, m_firstColumn + 17);
    for (int r = 0; r < std::min(6, m_rows); ++r) {
        for (int c = m_firstColumn; c <= lastColumn; ++c) {
            const auto color = static_cast<BUBBLES_MATCH_BONUS_BUBBLES>(RandomSource::nextModulo(kColours));
            const Vec2 at = getPositionForbubbleAtRow(r, c);
            BubblesCannonBubble* bubble = createBubble(color, at, BUBBLE_TYPE_GRID, SPECIAL_ATTRIBUTE_NONE);
            BubbleBodyData* record = recordOf(bubble);
            if (!record) continue;
            bubble->setPosition(at);
            // Finds just the neighbours placed so far, to the left and above. That is enough,
            // because each later bubble sets the link on both sides when its turn comes.
            linkWithNeighbours(bubble, indexOf(r, c));
            setBubbleAtIndex(indexOf(r, c), bubble);
            addChild(record->sprite.get(), 4);
        }
    }
}

// Row 0 hangs half a bubble below the top edge and each row goes down by kRowStep of a bubble's
// height. With a width of 45, row 1, column 2 gives x = 22.5 + 90 + 22 = 134.5; the floor keeps
// the shift of odd rows at whole pixels. The shift must agree with the parity rule in
// neighbourIndex.
Vec2 BubblesCannon::getPositionForbubbleAtRow(int row, int column) const {
    const float w = m_bubbleSize.width;
    const float h = m_bubbleSize.height;
    float x = w / 2 + w * column;
    if (row % 2 != 0) x += std::floor(w / 2);
    const float y = (m_winSize.height - h / 2) - kRowStep * h * row;
    return Vec2(x, y);
}

// ---- the grid's accessors -------------------------------------------------------------------------------------

BubblesCannonBubble* BubblesCannon::getBubbleAtIndex(const Vec2& index) const {
    const int r = rowOf(index);
    const int c = columnOf(index);
    if (r < 0 || r >= static_cast<int>(m_grid.size()) || c < 0 || c >= static_cast<int>(m_grid[r].size()))
        return nullptr;
    BubblesCannonBubble* cell = m_grid[r][c].get();
    // An empty cell reads as null, just like an index off the board, so callers need a single test
    // for "no bubble here".
    return cell && cell->isGameBubble() ? cell : nullptr;
}

// Stores the bubble and counts its colour. The count of a bubble already in the slot is not taken
// back, so the slot should be empty, as updateGridAtIndex checks. Each count added here is later
// taken off through decreaseGridBubbleCountWithBubble.
void BubblesCannon::setBubbleAtIndex(const Vec2& index, BubblesCannonBubble* bubble) {
    const int r = rowOf(index);
    const int c = columnOf(index);
    if (!bubble || r < 0 || r >= static_cast<int>(m_grid.size()) || c < 0 || c >= static_cast<int>(m_grid[r].size()))
        return;
    bubble->setBubbleIndex(indexOf(r, c));
    // The grid's reference keeps the autoreleased bubble alive from here on; the cell that was in
    // the slot loses the grid's reference.
    m_grid[r][c] = bubble;
    if (const BubbleBodyData* record = recordOf(bubble)) {
        if (record->color >= 0 && record->color < kColours) ++m_colorCounts[record->color];
    }
}

// Places a new bubble on the board. It may be refused: a slot that is taken or outside the
// columns, or one without neighbours, leaves the grid and the colour counts as they were.
void BubblesCannon::updateGridAtIndex(const Vec2& index, BubblesCannonBubble* bubble) {
    if (!bubble) return;
    const int r = rowOf(index);
    const int c = columnOf(index);
    // Tested before the bounds check below, because a row past the last one is a loss and not a
    // misplaced bubble. The bubble gets its index but no slot.
    if (r >= m_rows) {
        bubble->setBubbleIndex(indexOf(r, c));
        endGame(END_GAME_BOTTOM_REACHED);
        return;
    }
    SmartLogger::log("adding bubble at grid row: %1.0f, col: %1.0f", index.x, index.y);
    if (r < 0 || c < 0 || c >= m_columns || getBubbleAtIndex(index)) {
        SmartLogger::log("BubblesCannon::updateGridAtIndex - cell row %d, col %d is not free", r, c);
        return;
    }
    // Linking comes before storing, and a result of 0 means that no link was set on either side,
    // so there is nothing to undo on return.
    const bool linked = linkWithNeighbours(bubble, index) > 0;
    if (!linked) {
        SmartLogger::log("bubble has no neighbors!!!!!");
        return;
    }
    setBubbleAtIndex(index, bubble);
}

// Sets both directions of each link, which the match, the search for the top row and the removal
// all rely on. Returns how many neighbours were found, 0 to 6.
int BubblesCannon::linkWithNeighbours(BubblesCannonBubble* bubble, const Vec2& index) {
    int linked = 0;
    for (int d = 0; d < BubblesCannonBubble::kDirections; ++d) {
        BubblesCannonBubble* neighbour = getBubbleAtIndex(neighbourIndex(index, d));
        if (!neighbour) continue;
        bubble->setNeighbor(d, neighbour);
        neighbour->setNeighbor(BubblesCannonBubble::oppositeOf(d), bubble);
        ++linked;
    }
    return linked;
}

// Puts an empty cell in the slot and cuts the links both ways. The caller must hold its own
// reference: replacing the slot drops the grid's, and the bubble is still used afterwards. Colour
// counts are not touched here.
void BubblesCannon::removeBubbleFromGrid(BubblesCannonBubble* bubble) {
    if (!bubble) return;
    const Vec2 index = bubble->getBubbleIndex();
    const int r = rowOf(index);
    const int c = columnOf(index);
    // The slot is replaced only if it holds this very bubble. One that ended the game below the
    // last row has an index without a slot, and a default index could point at somebody else's.
    if (r >= 0 && r < static_cast<int>(m_grid.size()) && c >= 0 && c < static_cast<int>(m_grid[r].size()) &&
        m_grid[r][c].get() == bubble)
        m_grid[r][c] = BubblesCannonBubble::create();
    for (int d = 0; d < BubblesCannonBubble::kDirections; ++d) {
        if (BubblesCannonBubble* neighbour = bubble->getNeighbor(d)) {
            // The neighbour may have been linked to another bubble since, and that newer link must
            // stay.
            if (neighbour->getNeighbor(BubblesCannonBubble::oppositeOf(d)) == bubble)
                neighbour->setNeighbor(BubblesCannonBubble::oppositeOf(d), nullptr);
        }
        bubble->setNeighbor(d, nullptr);
    }
}

// Sums the colour counts instead of walking the grid. The counts drop as soon as bubbles are
// chosen for removal, so this can reach 0 while they still stand in their slots.
int BubblesCannon::getTotalVisibleBubbleCount() const {
    int total = 0;
    for (int count : m_colorCounts) total += count;
    return total;
}

// Takes n off the count of this bubble's colour. A match passes its whole group in one call, as it
// has one colour; the bomb and the drop mix colours and go bubble by bubble.
void BubblesCannon::decreaseGridBubbleCountWithBubble(BubblesCannonBubble* bubble, int n) {
    const BubbleBodyData* record = recordOf(bubble);
    if (record && record->color >= 0 && record->color < kColours) m_colorCounts[record->color] -= n;
}

void BubblesCannon::printGrid() const {
    const std::string rule(89, '=');
    SmartLogger::log("%s", rule.c_str());
    for (int r = 0; r < static_cast<int>(m_grid.size()); ++r) {
        std::string line = r % 2 != 0 ? " " : "";
        for (const RefPtr<BubblesCannonBubble>& cell : m_grid[r]) {
            const BubbleBodyData* record = cell && cell->isGameBubble() ? recordOf(cell.get()) : nullptr;
            const int colour = record ? record->color : -1;
            line += '(';
            // An underscore is an empty cell. A colour out of range prints as B, the same letter
            // as blue.
            line += record ? (colour >= 0 && colour < kColours ? kColourLetters[colour] : 'B') : '_';
            line += ')';
        }
        SmartLogger::log("%s", line.c_str());
    }
    SmartLogger::log("%s", rule.c_str());
}

// ---- the draws --------------------------------------------------------------------------------------------------

int BubblesCannon::getValueOfBubble(int color) {
    // Colour 0 is worth 2 points and colour 4 is worth 6; anything outside the range is worth
    // nothing.
    return color >= 0 && color < kColours ? color + 2 : 0;
}

// The unit depends on the attribute: points for the bomb and the reward, seconds for the timed
// bubble.
int BubblesCannon::getValueOfSpecialBubble(int attribute) {
    switch (attribute) {
        case SPECIAL_ATTRIBUTE_BOMB:
            return kBombWorth;
        case SPECIAL_ATTRIBUTE_TIMED:
            return kTimedSeconds;
        case SPECIAL_ATTRIBUTE_REWARD:
            return kRewardPoints;
        default:
            return 0;
    }
}

// Weighs each colour by how many bubbles of it are on the board, so the new ball tends to find a
// match. With 3 yellow and 1 red left the weights are {3, 1, 0, 0, 0}. The position drawn refers
// to kOrder, not to the enum, and must be mapped back through it.
BUBBLES_MATCH_BONUS_BUBBLES BubblesCannon::getStackBiasedRandomBubbleType() const {
    static const BUBBLES_MATCH_BONUS_BUBBLES kOrder[kColours] = {BUBBLE_YELLOW, BUBBLE_RED, BUBBLE_PURPLE, BUBBLE_BLUE,
                                                                 BUBBLE_GREEN};
    int weights[kColours];
    for (int i = 0; i < kColours; ++i) weights[i] = m_colorCounts[kOrder[i]];
    const int drawn = RandomSource::weightedIndex(weights, kColours);
    return drawn < 0 ? BUBBLE_YELLOW : kOrder[drawn];
}

BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE BubblesCannon::decideIfNextBubbleShouldHaveASpecialAttribute() {
    const int drawn = RandomSource::weightedIndex(m_bubblesCannonOddsForSpecialAttributeBubbles, 4);
    return drawn < 0 ? SPECIAL_ATTRIBUTE_NONE : static_cast<BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE>(drawn);
}

// ---- the match, the bomb and the drop ---------------------------------------------------------------------------

int BubblesCannon::countBubblesWithSameColorFromBubble(BubblesCannonBubble* bubble) {
    const BubbleBodyData* record = recordOf(bubble);
    if (!record) return 0;
    // Marked before the neighbours are visited: links run both ways, so without the mark two
    // bubbles of one colour would call each other without end. The marks stay after the count,
    // since getMarkedBubbles reads the group from them, so old marks must be cleared before the
    // first call.
    bubble->mark();
    int count = 1;
    for (int d = 0; d < BubblesCannonBubble::kDirections; ++d) {
        BubblesCannonBubble* neighbour = bubble->getNeighbor(d);
        if (!neighbour || neighbour->isMarked()) continue;
        const BubbleBodyData* other = recordOf(neighbour);
        if (other && other->color == record->color) count += countBubblesWithSameColorFromBubble(neighbour);
    }
    return count;
}

// Reaches just the cells the grid holds. Each search starts from a clean board, because a leftover
// mark reads as "already visited".
void BubblesCannon::removeAllMarkes() {
    for (auto& row : m_grid)
        for (RefPtr<BubblesCannonBubble>& cell : row)
            if (cell) cell->unmark();
}

// Collects the marked bubbles from the top row down. The pointers are borrowed from the grid, so
// they should not be kept past the next processPendingRemovals.
std::vector<BubblesCannonBubble*> BubblesCannon::getMarkedBubbles() const {
    std::vector<BubblesCannonBubble*> marked;
    for (const auto& row : m_grid)
        for (const RefPtr<BubblesCannonBubble>& cell : row)
            if (cell && cell->isGameBubble() && cell->isMarked()) marked.push_back(cell.get());
    return marked;
}

// Looks at the attributes and not at the marks, so it serves the drop as well, whose list is
// unmarked by then. Bombs are left out.
std::vector<BubblesCannonBubble*> BubblesCannon::checkForSpecialBubblesAmongMarkedBubbles(
    const std::vector<BubblesCannonBubble*>& marked) {
    std::vector<BubblesCannonBubble*> special;
    for (BubblesCannonBubble* bubble : marked) {
        const BubbleBodyData* record = recordOf(bubble);
        if (record && (record->specialAttribute == SPECIAL_ATTRIBUTE_TIMED ||
                       record->specialAttribute == SPECIAL_ATTRIBUTE_REWARD))
            special.push_back(bubble);
    }
    return special;
}

// Adds up each kind and shows one label for it, on the last bubble of that kind. Two timed bubbles
// and one reward give "+10s" and "+50".
void BubblesCannon::handleSpecialBubblesWithAttributes(const std::vector<BubblesCannonBubble*>& bubbles, float delay) {
    int timed = 0;
    int rewards = 0;
    BubblesCannonBubble* lastTimed = nullptr;
    BubblesCannonBubble* lastReward = nullptr;
    for (BubblesCannonBubble* bubble : bubbles) {
        const BubbleBodyData* record = recordOf(bubble);
        if (!record) continue;
        if (record->specialAttribute == SPECIAL_ATTRIBUTE_TIMED) {
            ++timed;
            lastTimed = bubble;
        } else if (record->specialAttribute == SPECIAL_ATTRIBUTE_REWARD) {
            ++rewards;
            lastReward = bubble;
        }
    }
    if (timed > 0) handleTimedBubbleAddition(lastTimed, timed, delay);
    if (rewards > 0) handleRewardBubbleAddition(lastReward, rewards, delay);
}

// Settles a bubble that has landed: a bomb takes its direct neighbours whatever their colour, any
// other needs a group of three. Expects the bubble to be stored and linked, as the marked ones are
// collected from the grid. Bubbles are just queued here; they leave the grid in
// processPendingRemovals.
void BubblesCannon::checkIfToExplodeBubblesAroundBubble(BubblesCannonBubble* landed) {
    const BubbleBodyData* record = recordOf(landed);
    if (!record) return;
    removeAllMarkes();
    if (record->specialAttribute == SPECIAL_ATTRIBUTE_BOMB) {
        landed->mark();
        for (int d = 0; d < BubblesCannonBubble::kDirections; ++d)
            if (BubblesCannonBubble* neighbour = landed->getNeighbor(d)) neighbour->mark();
        const std::vector<BubblesCannonBubble*> marked = getMarkedBubbles();
        handleSpecialBubblesWithAttributes(checkForSpecialBubblesAmongMarkedBubbles(marked), 0.f);
        int sum = 0;
        for (BubblesCannonBubble* bubble : marked) {
            const BubbleBodyData* blasted = recordOf(bubble);
            // A bomb counts 50 and the others their colour's value: a bomb touching colours 0 and
            // 4 brings 50 + 2 + 6 = 58.
            sum += blasted->specialAttribute == SPECIAL_ATTRIBUTE_BOMB ? kBombWorth : getValueOfBubble(blasted->color);
            decreaseGridBubbleCountWithBubble(bubble, 1);
        }
        m_score += sum;
        addEmitter("bubbles_cannon_particle_special_bubble_bomb_explosion", this, record->sprite->getPosition(),
                   record->sprite->getZOrder());
        addWinLabelOnBubble(landed, sum, 0.f);
        playEffect("bubbles_cannon_music_bomb_explosion.mp3");
        explodeMarkBubbles();
    } else {
        const int n = countBubblesWithSameColorFromBubble(landed);
        // The count includes the landed bubble, so two touching neighbours of its colour are
        // enough.
        if (n < 3) {
            playRandomBubbleHitSound();
        } else {
            handleSpecialBubblesWithAttributes(checkForSpecialBubblesAmongMarkedBubbles(getMarkedBubbles()), 0.f);
            decreaseGridBubbleCountWithBubble(landed, n);
            // Larger groups multiply the points: 1 for three, 2 for four or five, 3 from six on.
            // For colour 1, worth 3, three bubbles bring 1 * 3 * 3 = 9, four bring 2 * 3 * 4 = 24
            // and six bring 3 * 3 * 6 = 54.
            const int m = n == 3 ? 1 : n <= 5 ? 2 : 3;
            const int points = m * getValueOfBubble(record->color) * n;
            m_score += points;
            addWinLabelOnBubble(landed, points, 0.f);
            playRandomPopEffect();
            explodeMarkBubbles();
        }
    }
    // Has to come after explodeMarkBubbles, which takes its list from the marks.
    removeAllMarkes();
}

void BubblesCannon::explodeMarkBubbles() {
    for (BubblesCannonBubble* bubble : getMarkedBubbles()) explodeBubble(bubble);
}

// Walks the links depth first and stops at the first bubble in row 0. A missing neighbour and one
// already marked both answer false, which ends the walk at edges and loops. The marks are left
// behind, so the caller clears them before asking about another bubble.
bool BubblesCannon::isBubbleReachBaseRow(BubblesCannonBubble* bubble) {
    if (!bubble || !bubble->isGameBubble() || bubble->isMarked()) return false;
    bubble->mark();
    if (rowOf(bubble->getBubbleIndex()) == 0) return true;
    for (int d = 0; d < BubblesCannonBubble::kDirections; ++d)
        if (isBubbleReachBaseRow(bubble->getNeighbor(d))) return true;
    return false;
}

// Drops each bubble without a chain of links to row 0. Bubbles waiting in m_pendingRemoval are
// still linked and still hold others up, so a cut shows here only after processPendingRemovals has
// run.
void BubblesCannon::checkIfThereAreSeperatedBubblesAndExplodeThem() {
    removeAllMarkes();
    std::vector<BubblesCannonBubble*> dropped;
    int total = 0;
    for (int r = static_cast<int>(m_grid.size()) - 1; r >= 0; --r) {
        for (int c = static_cast<int>(m_grid[r].size()) - 1; c >= 0; --c) {
            BubblesCannonBubble* bubble = getBubbleAtIndex(indexOf(r, c));
            if (!bubble) continue;
            if (!isBubbleReachBaseRow(bubble) && std::find(dropped.begin(), dropped.end(), bubble) == dropped.end()) {
                dropped.push_back(bubble);
                if (const BubbleBodyData* record = recordOf(bubble)) total += getValueOfBubble(record->color);
            }
            // Cleared after each bubble; otherwise the next search would run into these marks and
            // take a connected bubble for a loose one.
            removeAllMarkes();
        }
    }
    if (dropped.empty()) return;
    std::vector<BubblesCannonBubble*> special = checkForSpecialBubblesAmongMarkedBubbles(dropped);
    for (size_t i = 0; i < dropped.size(); ++i) {
        BubblesCannonBubble* bubble = dropped[i];
        dropBubbleAndExplodeIt(bubble);
        // The points of the whole drop are added once and shown in one label, on the last bubble
        // of the list.
        if (i + 1 == dropped.size()) {
            m_score += total;
            addWinLabelOnBubble(bubble, total, 0.4f);
        }
        runAction(Sequence::create(DelayTime::create(0.4f),
                                   TZFuncHelper::create([this] { playRandomBubbleHitSound(); }), nullptr));
        decreaseGridBubbleCountWithBubble(bubble, 1);
    }
    handleSpecialBubblesWithAttributes(special, 0.4f);
}

// ---- the removals -----------------------------------------------------------------------------------------------

void BubblesCannon::explodeBubble(BubblesCannonBubble* bubble) {
    BubbleBodyData* record = recordOf(bubble);
    if (!record) return;
    // The queue holds a reference and leaves the body for processPendingRemovals, because Box2D
    // does not allow a body to be destroyed inside a contact callback.
    m_pendingRemoval.emplace_back(bubble);
    Sprite* sprite = record->sprite.get();
    // The sprite may hang under another node, while the emitter is added to this one, so the point
    // is converted. It is copied into the action, as is the depth, so the callback does not need
    // the record.
    const Vec2 at = sprite->getParent()
                        ? convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()))
                        : sprite->getPosition();
    const int z = sprite->getZOrder();
    sprite->stopAllActions();
    // Swells for 0.05 s, bursts, then shrinks for 0.15 s and removes itself. This runs on the
    // sprite alone and does not wait for the body's removal.
    sprite->runAction(Sequence::create(
        ScaleTo::create(0.05f, 1.1f),
        TZFuncHelper::create([this, at, z] { addEmitter("bubbles_cannon_particle_bubble_explode", this, at, z); }),
        ScaleTo::create(0.15f, 0.f), TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }),
        nullptr));
}

void BubblesCannon::dropBubbleAndExplodeIt(BubblesCannonBubble* bubble) {
    BubbleBodyData* record = recordOf(bubble);
    if (!record) return;
    m_pendingRemoval.emplace_back(bubble);
    Sprite* sprite = record->sprite.get();
    const Vec2 at = sprite->getPosition();
    const int z = sprite->getZOrder();
    sprite->stopAllActions();
    // Runs beside the sequence below and ends with it: 0.3 + 0.05 + 0.15 = 0.5 s. The easing makes
    // the fall start slowly.
    sprite->runAction(EaseIn::create(MoveBy::create(0.5f, Vec2(0.f, -0.25f * m_winSize.height)), 3.f));
    sprite->runAction(Sequence::create(
        DelayTime::create(0.3f), ScaleTo::create(0.05f, 1.1f),
        TZFuncHelper::create([this, at, z] { addEmitter("bubbles_cannon_particle_bubble_explode", this, at, z); }),
        ScaleTo::create(0.15f, 0.f), TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }),
        nullptr));
}

// Carries out the removals that were put off, so it must run outside the physics step. Does
// nothing on an empty queue, so the check for a cleared board is made only after a removal.
void BubblesCannon::processPendingRemovals() {
    if (m_pendingRemoval.empty()) return;
    std::vector<RefPtr<BubblesCannonBubble>> queued;
    // Swapped out first, so a bubble queued during the loop waits for the next call and does not
    // disturb the iteration. These references also keep each bubble alive once the grid lets go of
    // it.
    queued.swap(m_pendingRemoval);
    for (const RefPtr<BubblesCannonBubble>& bubble : queued) {
        removeBubbleFromGrid(bubble.get());
        if (b2Body* body = bubble->getBody()) {
            // The cell and m_cannonBall both forget the body before it is destroyed, so neither is
            // left pointing at freed memory. A bubble queued twice has no body the second time and
            // is passed over.
            bubble->setBody(nullptr);
            if (body == m_cannonBall) m_cannonBall = nullptr;
            m_physics->destroyBody(body);
        }
        bubble->setIsGameBubble(false);
    }
    if (getTotalVisibleBubbleCount() <= 0) endGame(END_GAME_BOARD_CLEARED);
}

// ---- the labels and sounds --------------------------------------------------------------------------------------

void BubblesCannon::flyLabel(const std::string& text, BubblesCannonBubble* bubble, float lowered, float delay,
                             float flightWait, float hold, float scaleHold, LabelBMFont* target,
                             std::function<void()> arrive) {
    LabelBMFont* label = bubble ? LabelBMFont::create(text, font("bubble_match_score_label")) : nullptr;
    // Without a label the callback still runs, after the time a flight would take, because the
    // callers add seconds and reward points in it.
    if (!label) {
        runAction(
            Sequence::create(DelayTime::create(delay + flightWait + 0.5f), TZFuncHelper::create(arrive), nullptr));
        return;
    }
    const BubbleBodyData* record = recordOf(bubble);
    const int z = record ? record->sprite->getZOrder() : 0;
    Vec2 at = bubble->getPosition();
    // Shifts the label down by a share of its own height. The 1.1 used for seconds and rewards
    // puts them just below a points label on the same bubble.
    at.y -= lowered * label->getContentSize().height;
    label->setPosition(at);
    label->setScale(0.f);
    label->setOpacity(0);
    addChild(label, z);
    // The target sits under its own parent, so its place is converted to this node's space.
    // Without a target the label stays where it is.
    const Vec2 to = target && target->getParent()
                        ? convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()))
                        : at;
    // The next step waits for the longest of the three branches. For points these are 0.1 + 0.4 +
    // 0.5, 0.1 + 0.05 + 0.35 + 0.5 and 0.5 + 0.5, each 1 s, so the label arrives, fades and
    // shrinks together. A change to one hold should keep these sums in step.
    label->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(
            Sequence::create(FadeIn::create(0.1f), DelayTime::create(hold), FadeOut::create(0.5f), nullptr),
            Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.05f, 1.f), DelayTime::create(scaleHold),
                             ScaleTo::create(0.5f, 0.f), nullptr),
            Sequence::create(DelayTime::create(flightWait), EaseIn::create(MoveTo::create(0.5f, to), 2.f), nullptr),
            nullptr),
        TZFuncHelper::create(arrive), TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }),
        nullptr));
}

// The points are already in m_score when this is called; the arrival just refreshes the number
// shown.
void BubblesCannon::addWinLabelOnBubble(BubblesCannonBubble* bubble, int points, float delay) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", points);
    flyLabel(text, bubble, 0.f, delay, 0.5f, 0.4f, 0.35f, m_scoreLabel, [this] {
        playEffect("bubbles_cannon_music_win_addition_small.mp3");
        updateScoreLabel();
    });
}

void BubblesCannon::handleTimedBubbleAddition(BubblesCannonBubble* bubble, int count, float delay) {
    const int seconds = count * kTimedSeconds;
    char text[24];
    std::snprintf(text, sizeof text, "+%ds", seconds);
    flyLabel(text, bubble, 1.1f, delay, 0.75f, 0.65f, 0.36f, m_timeLabel, [this, seconds] {
        // The seconds are added on arrival and not on the match, so the clock may have run out
        // during the flight; then they are dropped.
        if (m_timeLeft < 1) return;
        playEffect("bubbles_cannon_music_time_power_up.mp3");
        m_timeLeft += seconds;
        updateTimeLabel();
    });
}

void BubblesCannon::handleRewardBubbleAddition(BubblesCannonBubble* bubble, int count, float delay) {
    const int points = count * kRewardPoints;
    char text[24];
    std::snprintf(text, sizeof text, "+%d", points);
    flyLabel(text, bubble, 1.1f, delay, 0.75f, 0.65f, 0.6f, m_scoreLabel, [this, points] {
        playEffect("bubbles_cannon_music_win_addition_big.mp3");
        // Unlike the points of a match, the reward enters m_score only when its label lands.
        m_score += points;
        updateScoreLabel();
    });
}

void BubblesCannon::playRandomPopEffect() {
    playEffect("bubbles_cannon_music_bubble_pop.mp3");
}

void BubblesCannon::playRandomBubbleHitSound() {
    char name[64];
    // The draw gives 0 to 2, and adding 1 turns it into the file numbers 1 to 3.
    std::snprintf(name, sizeof name, "bubbles_cannon_music_bubble_hit_%u.mp3", RandomSource::nextModulo(3) + 1);
    playEffect(name);
}

// The bubble shooter's grid cell: its fresh state, links that each touch only their own cell (the game keeps
// them symmetric), the links by direction number, and a centre kept apart from the node's own position.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "bonus/arcade/BubblesCannonBubble.h"
#include "support/GameTest.h"

namespace {

using Cell = BubblesCannonBubble;

// Pairs a direction's setter and getter so the cases can loop over directions. std::function
// accepts the member pointers as they are: the cell to act on becomes the first argument.
struct Link {
    const char* name;
    std::function<void(Cell*, Cell*)> set;
    std::function<Cell*(const Cell*)> get;
};

// The six directions, each with the one opposite it.
const std::vector<std::pair<Link, Link>>& links() {
    // Each direction comes first in exactly one pair, so a loop reading only link.first visits all
    // six once, while link.second gives the way back. Built on the first call and then shared by
    // the cases.
    static const std::vector<std::pair<Link, Link>> kLinks = {
        {{"left", &Cell::setLeftNeighbor, &Cell::getLeftNeighbor},
         {"right", &Cell::setRightNeighbor, &Cell::getRightNeighbor}},
        {{"right", &Cell::setRightNeighbor, &Cell::getRightNeighbor},
         {"left", &Cell::setLeftNeighbor, &Cell::getLeftNeighbor}},
        {{"upper left", &Cell::setUpperLeftNeighbor, &Cell::getUpperLeftNeighbor},
         {"lower right", &Cell::setLowerRightNeighbor, &Cell::getLowerRightNeighbor}},
        {{"lower right", &Cell::setLowerRightNeighbor, &Cell::getLowerRightNeighbor},
         {"upper left", &Cell::setUpperLeftNeighbor, &Cell::getUpperLeftNeighbor}},
        {{"upper right", &Cell::setUpperRightNeighbor, &Cell::getUpperRightNeighbor},
         {"lower left", &Cell::setLowerLeftNeighbor, &Cell::getLowerLeftNeighbor}},
        {{"lower left", &Cell::setLowerLeftNeighbor, &Cell::getLowerLeftNeighbor},
         {"upper right", &Cell::setUpperRightNeighbor, &Cell::getUpperRightNeighbor}},
    };
    return kLinks;
}

class BubblesCannonBubbleTest : public qxtest::GameTest {
protected:
    // Kept alive as the game keeps its grid.
    Cell* keep(Cell* cell) {
        // This reference is given back in TearDown, so cells that point at each other stay valid
        // for the whole case.
        cell->retain();
        cells.push_back(cell);
        return cell;
    }
    void TearDown() override {
        // The list needs no clearing: GoogleTest builds a new fixture object for each test.
        for (Cell* cell : cells) cell->release();
        GameTest::TearDown();
    }
    std::vector<Cell*> cells;
};

TEST_F(BubblesCannonBubbleTest, AFreshCellIsEmpty) {
    Cell* cell = Cell::create();
    ASSERT_NE(cell, nullptr);
    for (const auto& link : links()) EXPECT_EQ(link.first.get(cell), nullptr) << link.first.name;
    EXPECT_EQ(cell->getBody(), nullptr);
    EXPECT_FALSE(cell->isMarked());
    EXPECT_FALSE(cell->isGameBubble());
    // (0, 0) is also the index of a real grid place, so the index alone does not tell a fresh cell
    // from a placed one.
    EXPECT_EQ(cell->getBubbleIndex(), qx::Vec2(0.f, 0.f));
    EXPECT_EQ(cell->getPosition(), qx::Vec2(0.f, 0.f));
}

TEST_F(BubblesCannonBubbleTest, ALinkTouchesOnlyItsOwnCellAndDirection) {
    for (const auto& [link, opposite] : links()) {
        SCOPED_TRACE(link.name);
        Cell* a = keep(Cell::create());
        Cell* b = keep(Cell::create());
        link.set(a, b);
        EXPECT_EQ(link.get(a), b);
        EXPECT_EQ(opposite.get(b), nullptr) << "the reverse link is the game's to set";
        // One set call may change one link out of twelve: the other five of a and all six of b
        // must still be empty.
        for (const auto& other : links()) {
            if (std::string(other.first.name) != link.name) {
                EXPECT_EQ(other.first.get(a), nullptr) << other.first.name;
            }
            EXPECT_EQ(other.first.get(b), nullptr) << other.first.name;
        }
        link.set(a, nullptr);
        EXPECT_EQ(link.get(a), nullptr) << "none is a value like any other";
    }
}

TEST_F(BubblesCannonBubbleTest, ADirectionNumberIsItsNamedLinkAndItsOppositeIsThreeOn) {
    struct Case {
        int direction;
        const char* name;
        const char* opposite;
    };
    // The cases go round the cell, so the opposite stands three entries further on: left is first,
    // right is fourth.
    for (const Case& c :
         {Case{Cell::kLeft, "left", "right"}, Case{Cell::kUpperLeft, "upper left", "lower right"},
          Case{Cell::kUpperRight, "upper right", "lower left"}, Case{Cell::kRight, "right", "left"},
          Case{Cell::kLowerRight, "lower right", "upper left"}, Case{Cell::kLowerLeft, "lower left", "upper right"}}) {
        SCOPED_TRACE(c.name);
        Cell* a = keep(Cell::create());
        Cell* b = keep(Cell::create());
        a->setNeighbor(c.direction, b);
        for (const auto& link : links()) {
            const bool named = std::string(link.first.name) == c.name;
            // Written by number but read through the named getters, so two directions swapped
            // alike in setNeighbor and getNeighbor would still show up here.
            EXPECT_EQ(link.first.get(a), named ? b : nullptr) << link.first.name;
            if (named) {
                EXPECT_EQ(std::string(link.second.name), c.opposite);
            }
        }
        EXPECT_EQ(a->getNeighbor(c.direction), b);
        EXPECT_EQ(a->getNeighbor(Cell::oppositeOf(c.direction)), nullptr);
        // The way back has to be set on b by its own call; the line before shows that a gained no
        // second link.
        b->setNeighbor(Cell::oppositeOf(c.direction), a);
        EXPECT_EQ(b->getNeighbor(Cell::oppositeOf(c.direction)), a);
    }
    Cell* cell = keep(Cell::create());
    // kDirections and -1 lie just outside the valid numbers. Linking the cell to itself makes a
    // stray write visible as a non-null neighbour, and reading out of range answers null.
    cell->setNeighbor(Cell::kDirections, cell);
    cell->setNeighbor(-1, cell);
    for (const auto& link : links()) EXPECT_EQ(link.first.get(cell), nullptr) << link.first.name;
    EXPECT_EQ(cell->getNeighbor(Cell::kDirections), nullptr);
}

TEST_F(BubblesCannonBubbleTest, TheCentreIsTheStoredPointWhateverTheNodeHolds) {
    Cell* cell = Cell::create();
    ASSERT_NE(cell, nullptr);
    cell->setPosition(qx::Vec2(120.f, 48.5f));
    // The qualified call skips the cell's own setter and writes only the node's position, so the
    // two points now differ and the getter must choose the stored one.
    cell->qx::Node::setPosition(qx::Vec2(-7.f, 900.f));
    EXPECT_EQ(cell->getPosition(), qx::Vec2(120.f, 48.5f));
    const qx::Node* asNode = cell;
    EXPECT_EQ(asNode->getPosition(), qx::Vec2(120.f, 48.5f)) << "the getter is the cell's through the node too";

    // Two different numbers, so swapped coordinates would fail.
    cell->setBubbleIndex(qx::Vec2(3.f, 7.f));
    EXPECT_EQ(cell->getBubbleIndex(), qx::Vec2(3.f, 7.f));
    cell->mark();
    EXPECT_TRUE(cell->isMarked());
    cell->unmark();
    EXPECT_FALSE(cell->isMarked());

    // The world owns the body and destroys it at the end of this scope, so the cell's pointer is
    // only good until then.
    b2World world(b2Vec2(0.f, 0.f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    cell->setIsGameBubble(true);
    cell->setBody(body);
    EXPECT_TRUE(cell->isGameBubble());
    EXPECT_EQ(cell->getBody(), body);
}

}  // namespace

#pragma once
// One cell of the bubble shooter's hex grid: its six neighbour links, its place in the grid, the physics body
// of the bubble it holds and the visited mark of the game's searches. It carries no rules: the game wires the
// links, keeps them symmetric (a setter touches only its own cell), sets the marks and decides what the cells
// mean. Links and body are not owned: the game retains every cell it stores and clears the links before a
// cell goes; a cell whose bubble leaves is replaced by a fresh one, never emptied.
//
// The cell is never added to a scene, so it keeps its centre apart from the node's own position: both
// setPosition and getPosition work on the stored point, and what the node itself holds is never read.

#include "base/Types.h"
#include "nodes/Node.h"

class b2Body;

class BubblesCannonBubble : public qx::Node {
public:
    static BubblesCannonBubble* create();
    bool init() override;

    void setBody(b2Body* body) { m_pBody = body; }
    b2Body* getBody() const { return m_pBody; }

    void setPosition(const qx::Vec2& point) override { m_position = point; }
    const qx::Vec2& getPosition() const override { return m_position; }

    void setLeftNeighbor(BubblesCannonBubble* cell) { m_pLeftNeighbor = cell; }
    BubblesCannonBubble* getLeftNeighbor() const { return m_pLeftNeighbor; }
    void setUpperLeftNeighbor(BubblesCannonBubble* cell) { m_pUpperLeftNeighbor = cell; }
    BubblesCannonBubble* getUpperLeftNeighbor() const { return m_pUpperLeftNeighbor; }
    void setUpperRightNeighbor(BubblesCannonBubble* cell) { m_pUpperRightNeighbor = cell; }
    BubblesCannonBubble* getUpperRightNeighbor() const { return m_pUpperRightNeighbor; }
    void setRightNeighbor(BubblesCannonBubble* cell) { m_pRightNeighbor = cell; }
    BubblesCannonBubble* getRightNeighbor() const { return m_pRightNeighbor; }
    void setLowerRightNeighbor(BubblesCannonBubble* cell) { m_pLowerRightNeighbor = cell; }
    BubblesCannonBubble* getLowerRightNeighbor() const { return m_pLowerRightNeighbor; }
    void setLowerLeftNeighbor(BubblesCannonBubble* cell) { m_pLowerLeftNeighbor = cell; }
    BubblesCannonBubble* getLowerLeftNeighbor() const { return m_pLowerLeftNeighbor; }

    // The same links by direction number, in the game's walking order: kLeft 0, kUpperLeft 1, kUpperRight 2,
    // kRight 3, kLowerRight 4, kLowerLeft 5; the opposite of a direction is three on (oppositeOf). A number
    // outside 0..5 reads none and sets nothing.
    static constexpr int kLeft = 0;
    static constexpr int kUpperLeft = 1;
    static constexpr int kUpperRight = 2;
    static constexpr int kRight = 3;
    static constexpr int kLowerRight = 4;
    static constexpr int kLowerLeft = 5;
    static constexpr int kDirections = 6;
    static constexpr int oppositeOf(int direction) { return (direction + 3) % kDirections; }
    BubblesCannonBubble* getNeighbor(int direction) const;
    void setNeighbor(int direction, BubblesCannonBubble* cell);

    // x is the row (0 at the top), y the column within the row.
    void setBubbleIndex(const qx::Vec2& index) { m_bubbleIndex = index; }
    qx::Vec2 getBubbleIndex() const { return m_bubbleIndex; }

    void mark() { m_bMarked = true; }
    void unmark() { m_bMarked = false; }
    bool isMarked() const { return m_bMarked; }

    void setIsGameBubble(bool flag) { m_bGameBubble = flag; }
    bool isGameBubble() const { return m_bGameBubble; }

protected:
    BubblesCannonBubble() = default;

    b2Body* m_pBody = nullptr;
    BubblesCannonBubble* m_pLeftNeighbor = nullptr;
    BubblesCannonBubble* m_pUpperLeftNeighbor = nullptr;
    BubblesCannonBubble* m_pUpperRightNeighbor = nullptr;
    BubblesCannonBubble* m_pRightNeighbor = nullptr;
    BubblesCannonBubble* m_pLowerRightNeighbor = nullptr;
    BubblesCannonBubble* m_pLowerLeftNeighbor = nullptr;
    qx::Vec2 m_position;
    qx::Vec2 m_bubbleIndex;
    bool m_bMarked = false;
    bool m_bGameBubble = false;
};

#pragma once
// One cell of the match machine's 6 by 6 grid: its item and the sprite that shows it. The coordinate is a
// point with x the row (0 the top) and y the column (0 the leftmost). The machine owns its cells for its whole
// life; a side experience keeps plain pointers to them only while the machine runs.

#include "base/Types.h"

namespace qx {
class Sprite;
}

enum MATCH_ANY_MACHINE_ITEMS {
    MATCH_ITEM_1 = 0,
    MATCH_ITEM_2 = 1,
    MATCH_ITEM_3 = 2,
    MATCH_ITEM_4 = 3,
    MATCH_ITEM_5 = 4,
    MATCH_ITEM_6 = 5,
    MATCH_ITEM_BONUS = 6,
    MATCH_ITEM_SCATTER = 7,
    MATCH_ITEM_JACKPOT = 8,
};

class MatchGridCell {
public:
    MatchGridCell(int row, int column) : m_nRow(row), m_nColumn(column) {}

    qx::Sprite* getSprite() const { return m_pSprite; }
    qx::Vec2 getCoordinate() const { return qx::Vec2(static_cast<float>(m_nRow), static_cast<float>(m_nColumn)); }
    int getRow() const { return m_nRow; }
    int getColumn() const { return m_nColumn; }
    int getItem() const { return m_nItem; }
    // Bonus, scatter and jackpot.
    bool holdsSpecialItem() const { return isSpecialItem(m_nItem); }
    static bool isSpecialItem(int item) { return item >= MATCH_ITEM_BONUS && item <= MATCH_ITEM_JACKPOT; }

    // The machine's side: it lays the sprite out and keeps it on its grid node.
    void setItem(int item, qx::Sprite* sprite) {
        m_nItem = item;
        m_pSprite = sprite;
    }

private:
    int m_nRow;
    int m_nColumn;
    int m_nItem = MATCH_ITEM_1;
    // Not owned: a child of the machine's grid node.
    qx::Sprite* m_pSprite = nullptr;
};

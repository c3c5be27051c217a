#pragma once
// One cell of the match machine's 6 by 6 grid: its item kind, its flags and the sprite that shows it. The
// coordinate is a point with x the row (0 the top) and y the column (0 the leftmost). The machine owns its 36
// cells for its whole life and moves items (kind, wild flag, sprite) from cell to cell, so a side experience
// may keep plain pointers to cells while the machine runs. A cell not on the board (a drawn candidate) is a
// plain value without a sprite.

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
    static constexpr int kKindCount = 9;

    MatchGridCell() = default;
    MatchGridCell(int row, int column) : m_nRow(row), m_nColumn(column) {}

    qx::Sprite* getSprite() const { return m_pSprite; }
    qx::Vec2 getCoordinate() const { return qx::Vec2(static_cast<float>(m_nRow), static_cast<float>(m_nColumn)); }
    void setCoordinate(const qx::Vec2& coordinate) {
        m_nRow = static_cast<int>(coordinate.x);
        m_nColumn = static_cast<int>(coordinate.y);
    }
    int getRow() const { return m_nRow; }
    int getColumn() const { return m_nColumn; }
    int getItem() const { return m_nItem; }
    int getCellType() const { return m_nItem; }
    // The kind alone; the sprite is the machine's to change.
    void setCellType(int item) { m_nItem = item; }
    // Bonus, scatter and jackpot.
    bool holdsSpecialItem() const { return isSpecialItem(m_nItem); }
    static bool isSpecialItem(int item) { return item >= MATCH_ITEM_BONUS && item <= MATCH_ITEM_JACKPOT; }
    static bool isRegularItem(int item) { return item >= MATCH_ITEM_1 && item <= MATCH_ITEM_6; }

    // A transient mark of the run search.
    bool isCounted() const { return m_bCounted; }
    void setIsCounted(bool counted) { m_bCounted = counted; }
    // A wild cell matches every regular kind; its own kind stays (the search reads it next to another wild).
    bool getIsWild() const { return m_bWild; }
    void setIsWild(bool wild) { m_bWild = wild; }

    // The machine's side: it lays the sprite out and keeps it on its grid node.
    void setItem(int item, qx::Sprite* sprite) {
        m_nItem = item;
        m_pSprite = sprite;
    }
    void addSprite(qx::Sprite* sprite) { m_pSprite = sprite; }
    // Drops the link only: the sprite stays where it is.
    void removeSpriteFromCell() { m_pSprite = nullptr; }

    // "item_1" .. "item_6", "bonus", "scatter", "jackpot"; empty outside 0..8.
    static const char* getSpriteNameForItem(int item);
    // A uniformly random kind (a draw modulo 9).
    static int generateRandomItemType();

private:
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_nItem = MATCH_ITEM_1;
    bool m_bCounted = false;
    bool m_bWild = false;
    // Not owned: a child of the machine's grid node.
    qx::Sprite* m_pSprite = nullptr;
};

#pragma once
// A straight streak of like items in the match machine's diagnostic breakdown of a spin's win: its number of
// cells and, when it stands for cells of the board, those cells (not owned: the machine's).

#include <utility>
#include <vector>

class MatchGridCell;

class MatchGridShapeLine {
public:
    static MatchGridShapeLine createWithSize(int cells) { return MatchGridShapeLine(cells); }

    int getNumberOfCells() const { return m_nCells; }
    const std::vector<MatchGridCell*>& getCellArray() const { return m_vCells; }
    void setCellArray(std::vector<MatchGridCell*> cells) { m_vCells = std::move(cells); }

private:
    explicit MatchGridShapeLine(int cells) : m_nCells(cells) {}

    int m_nCells = 0;
    std::vector<MatchGridCell*> m_vCells;
};

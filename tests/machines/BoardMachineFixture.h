#pragma once
// The set-up the two board machines' tests share: a probe that lays a board of given codes, the machine
// opened past its tiles' scale-in, a spin onto a scripted grid, and the count of ended spins.

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Values.h"
#include "machines/WildMachineProbe.h"
#include "stage/StageFixture.h"

namespace boardtest {

// Three of type 3 across the middle row.
const std::vector<int> kWinningGrid = {0, 1, 2, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 0};

template <typename Board, typename Self>
class BoardProbe : public wildtest::Probe<Board, Self> {
public:
    // The board of these codes with the pawn on the tile.
    void setBoard(const std::vector<int>& codes, int pawn) {
        this->m_nPawnPosition = pawn;
        qx::Array* tiles = qx::Array::create();
        for (int code : codes) tiles->addObject(qx::Integer::create(code));
        this->loadBoard(tiles);
        this->setPawnPosition();
    }
};

class BoardFixture : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    template <typename Probe>
    Probe* openBoardAs(const std::string& tag) {
        Probe* board = openAs<Probe>(tag);
        if (!board) return nullptr;
        drainRequests();
        advance();
        // The tiles' pictures scale in.
        advanceSeconds(2.0);
        return board;
    }

    // Spins onto the grid and runs the frames until the reels have stopped.
    template <typename Probe>
    bool spinOntoGrid(Probe* board, const std::vector<int>& grid) {
        if (!placeNextGrid(board, grid)) return false;
        board->onSpinPressed();
        if (!board->getSpinFlag()) return false;
        return runUntil([board] { return !board->isReelScheduled(4); });
    }

    size_t spinEnds() const { return postCount("BASESTAGE_END_OF_SPIN_EVENT"); }
};

}  // namespace boardtest

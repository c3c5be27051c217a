/*
 * Builds five reels of growing length on a stage and times that on a plain stage, which stays
 * retained from opening until the loop is done.
 */
#include "StripBench.h"

#include <string>

#include "stage/SymbolSprite.h"

namespace stripbench {

void buildStrips(BaseStage* stage, int firstReelCells) {
    // Declared outside the loop so that one batch spans all five reels.
    SymbolSprite::PictureBatch pictures;
    for (int reel = 0; reel < 5; ++reel) {
        // With firstReelCells 4 the reels get 4, 7, 10, 13 and 16 cells.
        stage->setSymbolsCountOnColumn(reel, firstReelCells + 3 * reel);
        stage->fillReel(reel);
    }
}

BaseStage* keepOpened(BaseStage* stage, benchmark::State& state, const char* tag) {
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError((std::string(tag) + " does not open").c_str());
        return nullptr;
    }
    // The caller must release this reference; the nullptr path above takes none.
    stage->retain();
    return stage;
}

void runPlainStrips(benchmark::State& state, const char* tag, int firstReelCells) {
    BenchGame game;
    BaseStage* stage = openStage<BaseStage>(game, state, tag);
    if (!stage) return;
    for (auto _ : state) {
        buildStrips(stage, firstReelCells);
        benchmark::DoNotOptimize(stage->getSymbolsForReel(4));
    }
    state.SetItemsProcessed(state.iterations());
    stage->release();
    // Cleared after the loop, so this freeing is not timed.
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace stripbench

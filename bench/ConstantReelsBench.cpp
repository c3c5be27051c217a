// One spin's result of "mighty_zeus", headless (no scene, no frames): the constant-reels stage builds the
// base's strips, fills the variable positions of its fixed strips (the two-stage draw on every reel) and lays
// each reel's window from a drawn stop; beside it, spin by spin, the plain stage builds its strips on the same
// machine definition and odds. The ratio of the two is the cost of the fixed strips and their draws.
//
// BM_ConstantReelsStripsWithVariableDraws: the time is the constant-reels stage's (manual), the counter
// "ratio_to_plain" its total over the plain stage's. The plain stage alone is BM_PlainStageStrips.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include "StripBench.h"
#include "machines/reels/ConstantReelsStage.h"
#include "stage/SymbolSprite.h"

namespace {

void BM_ConstantReelsStripsWithVariableDraws(benchmark::State& state) {
    stripbench::runBesidePlain<ConstantReelsStage>(
        state, "mighty_zeus", stripbench::kShortFirstReel,
        [](ConstantReelsStage* stage) {
            SymbolSprite::PictureBatch pictures;
            return stage->layStripsOfSpin();
        },
        stripbench::SpinPictures::KeptToTheEnd, "no strips");
}

}  // namespace

BENCHMARK(BM_ConstantReelsStripsWithVariableDraws)->UseManualTime()->Unit(benchmark::kMicrosecond);

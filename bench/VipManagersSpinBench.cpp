// One spin of a VIP lounge machine ("ski_style") at 60 fps with its three per-machine features attached (the
// VIP suits, the VIP collection, super cards) beside the same spin without them, one after the other in each
// iteration, so both see the same machine. One spin is the press to the end-of-spin notification: the suits'
// draw and their ride on the symbols, the collection's draw for an item, the super cards' draw for a pack and
// every frame the features track. The features draw on every spin and win only on rare ones (an item one
// spin in a million, a pack one in 2147483647), so the spin goes on without a popup; a set of the four suits
// (one spin in a hundred thousand) is played through its special spin button, or starts its prize show by
// itself where the package lacks the button's pictures. Popups that wait for the player are closed as the
// host's sessions close them, and a bonus game ends at once, in both halves; a run of free spins plays to its
// end before the next press. Frames are timed in the thread's processor time, headless.
//
// Counters: the mean spin in milliseconds with the features (with_ms) and without them (without_ms), and
// their ratio (with over without).
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the store lives in a
// temporary folder.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "MachineBench.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCardsManager.h"
#include "collections/SuperCardsRatesService.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/VipCollectionRatesService.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

namespace {

using namespace machinebench;

constexpr const char* kMachine = "ski_style";

// The three features on the machine (in the stage factory's order) with odds that draw on every spin, or
// none of them.
void attachFeatures(bool on) {
    VIPSuitsStageManager* suits = VIPSuitsStageManager::sharedManager();
    VipCollectionManager* collection = VipCollectionManager::sharedManager();
    SuperCardsManager* cards = SuperCardsManager::sharedManager();
    if (!on) {
        for (StageManager* manager : {static_cast<StageManager*>(cards), static_cast<StageManager*>(collection),
                                      static_cast<StageManager*>(suits)}) {
            if (manager && manager->isRegistered()) manager->unregisterStageManager();
        }
        return;
    }
    AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(true);
    suits->registerStageManager();
    // A player who has met a set before: no first set to guarantee.
    if (VIPSuitsStageManagerService* service = suits->getService()) service->raiseDidEverWinVIPSuits();
    collection->registerStageManager();
    cards->registerStageManager();
    if (VipCollectionRatesService* rates = collection->getRatesService())
        rates->initVipCollectionItemsRequiredSpinsListArrayToDictionary(
            std::vector<int>(VipCollectionRatesService::kItemCount, 1000000));
    if (SuperCardsRatesService* rates = cards->getRatesService()) {
        rates->superCardsMinimumTotalBetForEligibility = 0.0;
        rates->superCardsPackAppearanceOdds = SuperCardsRatesService::kDefaultPackAppearanceOdds;
        rates->isRatesLoaded = true;
    }
}

// The suits' special spin button, when a set came in one spin: pressed, as the player would.
bool pressSpecialSpin(MachineBench& bench) {
    qx::Node* button = host::SceneQuery::findShownNode(qx::Director::getInstance()->getRunningScene(),
                                                       VIPSuitsStageManager::kSpecialSpinButtonTag, "");
    if (!button) return false;
    bench.timedTap(host::SceneQuery::worldCentre(button));
    return true;
}

// Press to end in microseconds, the popups that wait for the player closed; kRefused when the machine did not
// take the press (a free spin of its own under way), negative when the spin did not end.
constexpr double kRefused = -2.0;

double timedSpin(MachineBench& bench) {
    BaseStage* stage = bench.stage();
    const int ends = bench.ends();
    const int spins = stage->getSessionSpins();
    const double start = Clock::now();
    stage->onSpinPressed();
    if (stage->getSessionSpins() == spins) return kRefused;
    for (int frames = 0; bench.ends() == ends && frames < kMaxFramesPerSpin; ++frames) {
        if (frames > kReelFrames && frames % 30 == 29 && (pressSpecialSpin(bench) || bench.closeWaitingPopup()))
            continue;
        qx::Director::getInstance()->mainLoop(kFrame);
    }
    return bench.ends() == ends ? -1.0 : microsecondsSince(start);
}

void BM_VipSpinWithAndWithoutFeatures(benchmark::State& state) {
    MachineBench bench(kMachine);
    if (!bench.stage()) {
        state.SkipWithError("the VIP machine does not open");
        return;
    }
    double with = 0, without = 0;
    int64_t pairs = 0;
    // Which half goes first is drawn from a fixed seed, so neither always gets what the other leaves behind.
    std::minstd_rand order(20261229);
    for (auto _ : state) {
        const bool featuresFirst = (order() & 1u) != 0;
        for (int half = 0; half < 2; ++half) {
            const bool on = (half == 0) == featuresFirst;
            state.PauseTiming();
            attachFeatures(on);
            state.ResumeTiming();
            double spin = kRefused;
            for (int attempt = 0; attempt < 3 && spin == kRefused; ++attempt) {
                state.PauseTiming();
                const bool idle = bench.waitUntilIdle([&bench] { return pressSpecialSpin(bench); });
                bench.resetPlayer();
                state.ResumeTiming();
                spin = idle ? timedSpin(bench) : -1.0;
            }
            if (spin < 0) {
                attachFeatures(false);
                state.SkipWithError(on ? "a spin with the features does not end" : "a plain spin does not end");
                return;
            }
            (on ? with : without) += spin;
        }
        ++pairs;
    }
    attachFeatures(false);
    if (pairs == 0 || without <= 0) return;
    state.counters["with_ms"] = with / 1e3 / static_cast<double>(pairs);
    state.counters["without_ms"] = without / 1e3 / static_cast<double>(pairs);
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_VipSpinWithAndWithoutFeatures)->Unit(benchmark::kMillisecond);

}  // namespace

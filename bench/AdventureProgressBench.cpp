// Saving the world map's whole progress file after a handled spin event, as a challenge run does after
// every event it counts: the event reaches the active challenge, then the file of 9 chapters of 7 stages
// of 3 challenges (built here, every challenge unlocked and partly counted) is written whole through the
// background file writer (the file's sync is not the frame's). One iteration is one such event and save on
// the game thread (game_thread_syncs counts the syncs it made itself: none); the frame
// it belongs to is BM_FrameOfPlainMachineSpinning (CascadeBench.cpp), to be run in the same run with
//   --benchmark_filter='BM_FrameOfPlainMachineSpinning|BM_SaveAdventureProgressAfterSpinEvent'
// and the save must stay well below that frame.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the store and the maps
// live in a temporary folder.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/AutoreleasePool.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"

namespace {

constexpr const char* kMap = "adventure_bench";
constexpr int kChapters = 9;
constexpr int kStagesPerChapter = 7;
constexpr int kChallengesPerStage = 3;

qx::String* text(const std::string& value) {
    return qx::String::create(value);
}

// The world map's size: every challenge counts 1000 ended spins on "retro".
void writeWorldSizedMap(const std::string& folder) {
    qx::Dictionary* root = qx::Dictionary::create();
    int stageIndex = 0;
    for (int c = 0; c < kChapters; ++c) {
        qx::Dictionary* chapter = qx::Dictionary::create();
        chapter->setObject(text(std::to_string(c)), "chapterIndex");
        chapter->setObject(text("CHAPTER " + std::to_string(c + 1)), "chapterTitle");
        qx::Dictionary* unlock = qx::Dictionary::create();
        unlock->setObject(text("0"), "numOfBronzeMedals");
        chapter->setObject(unlock, "unlockInfo");
        qx::Array* stages = qx::Array::create();
        for (int s = 0; s < kStagesPerChapter; ++s, ++stageIndex) {
            qx::Dictionary* stage = qx::Dictionary::create();
            stage->setObject(text(std::to_string(stageIndex)), "stageIndex");
            qx::Array* challenges = qx::Array::create();
            for (int i = 0; i < kChallengesPerStage; ++i) {
                qx::Dictionary* challenge = qx::Dictionary::create();
                challenge->setObject(text("eventCount"), "challengeType");
                challenge->setObject(text("bench-" + std::to_string(stageIndex) + "-" + std::to_string(i)), "UUID");
                challenge->setObject(text("retro"), "themeTag");
                challenge->setObject(text(AdventureModeChallenge::getMarkNameForMark(i)), "mark");
                challenge->setObject(text("SpinEndedChallengeEventType"), "eventType");
                challenge->setObject(text("1000"), "targetEventCount");
                challenges->addObject(challenge);
            }
            stage->setObject(challenges, "challenges");
            stages->addObject(stage);
        }
        chapter->setObject(stages, "stages");
        root->setObject(chapter, "chapter" + std::to_string(c));
    }
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->createDirectory(folder + "StageInfo");
    files->writeStringToFile(qx::Plist::toXml(root),
                             folder + AdventureModeChallengeCollection::definitionsFileForMap(kMap));
}

void BM_SaveAdventureProgressAfterSpinEvent(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    writeWorldSizedMap(folder);
    files->addSearchPath(folder, true);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::create();
    manager->retain();
    manager->loadProgressForCurrentMap(kMap);
    if (manager->getNumOfStages() != kChapters * kStagesPerChapter) {
        state.SkipWithError("the map was not read");
        manager->release();
        return;
    }
    // Every challenge open and counted part of the way, so that every record carries its count.
    qx::Dictionary* spin = qx::Dictionary::create();
    spin->setObject(text("BASESTAGE_END_OF_SPIN_EVENT"), "notificationName");
    spin->retain();
    for (int s = 0; s < manager->getNumOfStages(); ++s) {
        for (qx::Ref* object : *manager->getChallengesForStage(s)) {
            auto* challenge = static_cast<AdventureModeChallenge*>(object);
            challenge->start();
            for (int n = 0; n < s % 10; ++n) challenge->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin);
        }
    }
    AdventureModeChallenge* active = manager->getCurrentChallengeForStage(manager->getNumOfStages() / 2);
    manager->setActiveChallenge(active);
    qx::AutoreleasePool::getInstance()->clear();

    // The launch names the game thread: its file writes go to the background writer.
    qx::SyncCounters::setGameThread();
    const uint64_t syncsBefore = qx::SyncCounters::gameThreadFileSyncs();
    for (auto _ : state) {
        active->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin);
        manager->saveProgressData();
        qx::AutoreleasePool::getInstance()->clear();
        if (active->isCompletedSuccessfully()) {
            state.PauseTiming();
            active->resetProgress();
            active->start();
            state.ResumeTiming();
        }
    }
    state.counters["game_thread_syncs"] = static_cast<double>(qx::SyncCounters::gameThreadFileSyncs() - syncsBefore);
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    qx::SyncCounters::clearGameThread();
    state.counters["file_bytes"] =
        static_cast<double>(files->getFileSize(AdventureModeChallengeManager::progressFileForMap(kMap)));
    spin->release();
    manager->release();
}

}  // namespace

BENCHMARK(BM_SaveAdventureProgressAfterSpinEvent)->Unit(benchmark::kMicrosecond);

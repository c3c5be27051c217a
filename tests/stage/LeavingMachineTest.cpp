// Leaving a machine: the destination, the observers' hold, the clean-up and the lobby behind the transition.

#include <gtest/gtest.h>

#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "lobby/StageSelectLayer.h"
#include "platform/AudioEngine.h"
#include "stage/PopupStage.h"

namespace {

using stagetest::PopupStage;
using stagetest::PopupStageTest;

// Fixture for exits from the open machine held in the inherited `stage`. A test that lets an exit
// run to its end sets `stage` to null, because the machine goes with its scene and the pointer
// would dangle.
class LeavingMachineTest : public PopupStageTest {
protected:
    // The notification centre is a singleton that outlives the test and knows the observer by the
    // address of `holder`, so the registration has to go before that member is destroyed, even
    // when an assertion ended the test early.
    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(&holder);
        PopupStageTest::TearDown();
    }
    // Counts over the log gathered so far, so later checks in a test compare running totals, not
    // new queries.
    size_t promoQueries() const { return logCount("getPromoByPlacement - exited_machine"); }
    // The observer that holds the exit to ask the player first.
    struct Holder : qx::Ref {};
    Holder holder;
};

TEST_F(LeavingMachineTest, TheMenuExitOpensTheLobbyAndTheStageIsGone) {
    ASSERT_EQ(BaseStage::Instance(), stage);
    stage->m_bIsExiting = true;
    stage->m_bExitFromMenu = true;
    stage->exitScene();
    EXPECT_EQ(postCount("BASESTAGE_PREPARE_TO_EXIT_MACHINE"), 1u);
    EXPECT_EQ(postCount("BASESTAGE_STAGE_CLEANUP"), 1u);
    EXPECT_EQ(promoQueries(), 1u);
    EXPECT_TRUE(logged("User exited machine to stage_select_layer"));
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "the lobby opens behind the transition, not at once";

    // Just past the 0.3 s delay: long enough for the lobby to be built.
    advanceSeconds(0.35);
    ASSERT_NE(StageSelectLayer::Instance(), nullptr) << "the lobby is built 0.3 s later";
    stage = nullptr;  // freed with the old scene
    advanceSeconds(1.0);
    EXPECT_EQ(BaseStage::Instance(), nullptr) << "no machine is reached after the exit";
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(StageSelectLayer::Instance()->getParent(), running);
    // Still one after the whole transition: the change of scene does not announce the exit a
    // second time.
    EXPECT_EQ(postCount("BASESTAGE_PREPARE_TO_EXIT_MACHINE"), 1u);
    EXPECT_EQ(postCount("BASESTAGE_EXITED_MACHINE"), 1u);
}

TEST_F(LeavingMachineTest, AHeldExitWaitsForThePlayer) {
    PopupStage* machine = stage;
    // The observer runs inside `exitTo`, while the notification is being posted. That is why the
    // hold is already in place when the call returns and neither the clean-up nor the promo query
    // has happened.
    qx::NotificationCenter::getInstance()->addObserver(&holder, "BASESTAGE_PREPARE_TO_EXIT_MACHINE",
                                                       [machine](qx::Ref*) { machine->delayExitMachine(); });
    stage->m_bIsExiting = true;
    stage->exitTo("vip_lounge");
    EXPECT_TRUE(stage->isExitDelayed());
    EXPECT_EQ(stage->getExitTo(), "vip_lounge") << "the destination is kept for later";
    EXPECT_EQ(postCount("BASESTAGE_STAGE_CLEANUP"), 0u);
    EXPECT_EQ(promoQueries(), 0u);

    // "Stay": the player is back on the machine.
    stage->cancelDelayExitMachine();
    EXPECT_FALSE(stage->isExitDelayed());
    EXPECT_FALSE(stage->isExiting());
    // Well over the 0.3 s the lobby needs, so an opening left scheduled by the cancelled exit
    // would show here.
    advanceSeconds(1.0);
    EXPECT_EQ(BaseStage::Instance(), stage);
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr);

    // "Leave" after another hold: the exit resumes to the recorded destination.
    stage->exitTo("stage_select_layer");
    // Resuming posts the same notification again; with the observer still registered the exit
    // would be held once more.
    qx::NotificationCenter::getInstance()->removeAllObservers(&holder);
    stage->continueToExitMachine();
    // One post each from the two `exitTo` calls and one from the resumed exit.
    EXPECT_EQ(postCount("BASESTAGE_PREPARE_TO_EXIT_MACHINE"), 3u) << "posted again when the exit resumes";
    EXPECT_EQ(postCount("BASESTAGE_STAGE_CLEANUP"), 1u);
    stage = nullptr;
    advanceSeconds(1.5);
    EXPECT_NE(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(BaseStage::Instance(), nullptr);
}

TEST_F(LeavingMachineTest, ALockedLoungeAndUnknownDestinationsLeadToTheLobby) {
    AppSettings::setIsVIPUnlocked(false);
    // `exit` takes no argument: the destination is recorded first, and the locked lounge is
    // replaced by the lobby on the way out.
    stage->setExitToOption("vip_lounge");
    stage->exit();
    EXPECT_TRUE(logged("User exited machine to stage_select_layer"));
    stage = nullptr;
    advanceSeconds(1.5);
    EXPECT_NE(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(BaseStage::Instance(), nullptr);
}

TEST_F(LeavingMachineTest, AnAdventureMapAsksForTheExitOfferOnlyFromTheMenu) {
    stage->m_bExitFromMenu = false;
    stage->exitTo("adventure_world");  // a challenge ended
    EXPECT_EQ(promoQueries(), 0u);
    stage->m_bExitFromMenu = true;
    stage->exitTo("adventure_space");
    // A running total: the exit without the menu flag added nothing, this one added the single
    // query.
    EXPECT_EQ(promoQueries(), 1u);
    EXPECT_FALSE(stage->m_bExitFromMenu) << "cleared by the adventure exit";
    // The maps come with the adventure mode: the openings are not let run.
    stage->stopAllActions();
}

TEST_F(LeavingMachineTest, CleanupStopsTheStagesTimers) {
    int fired = 0;
    // Due every 0.1 s, so it would fire several times in the 0.5 s below if the clean-up left it
    // scheduled.
    stage->schedule([&fired](float) { ++fired; }, 0.1f, "probe");
    ASSERT_NE(stage->m_pEditableInfoScreen, nullptr) << "made when the machine opened";
    stage->stageCleanup();
    EXPECT_EQ(stage->m_pEditableInfoScreen, nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(postCount("BASESTAGE_STAGE_CLEANUP"), 1u);
}

TEST_F(LeavingMachineTest, TheSharedEffectsArePreloadedOnEntryAndUnloadedOnExit) {
    // Counts the recorded audio events that match both the kind and the exact path; each
    // comparison adds 0 or 1.
    const auto count = [this](qx::AudioEventKind kind, const std::string& path) {
        size_t n = 0;
        for (const qx::AudioEvent& event : audioRecord()) n += event.kind == kind && event.path == path;
        return n;
    };
    for (const char* effect :
         {"Sound/AllSound/wheel_stop.mp3", "Sound/Genie/genie_turns_wild.mp3", "Sound/AllSound/megawin.mp3"}) {
        SCOPED_TRACE(effect);
        // Repeated preloads are accepted, but no unload may come while the machine is still open.
        EXPECT_GE(count(qx::AudioEventKind::PRELOAD_EFFECT, effect), 1u);
        EXPECT_EQ(count(qx::AudioEventKind::UNLOAD_EFFECT, effect), 0u);
    }
    // Takes the stage out of its parent without any exit call, which ties the unloading to the
    // removal itself.
    stage->removeFromParentAndCleanup(true);
    stage = nullptr;
    EXPECT_EQ(count(qx::AudioEventKind::UNLOAD_EFFECT, "Sound/AllSound/wheel_stop.mp3"), 1u);
    EXPECT_EQ(count(qx::AudioEventKind::UNLOAD_EFFECT, "Sound/AllSound/scatter_third_symbol.mp3"), 1u);
}

}  // namespace

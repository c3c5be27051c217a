// First-run guidance: which guidance the lobby runs (none once seen, the new-player walk on the first run,
// the two screens after an update), the new-player filter's screens and its one tap per screen, the tooltips
// phase that leaves the machine playable and ends after 22.2 s, and the pointing overlay's proceed.

#include "lobby/FirstExperienceFilterLobbyUpdatingUsers.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/FirstExperienceLayer.h"

namespace {

using lobbytest::LobbyFixture;

// The lobby or the machine the filters call back.
class Target : public qx::Node {
public:
    // The node comes back autoreleased, so a test has to add it to a parent straight away: the
    // parent's reference is what keeps it alive over the following frames.
    static Target* create() {
        auto* node = new Target();
        node->init();
        node->autorelease();
        return node;
    }
    void onLobbyTap() { ++lobbyTaps; }
    void onSpinTap() { ++spinTaps; }
    void onDone() { ++completions; }
    // Takes the sender because it is bound through menu_selector; the handlers bound through
    // callfunc_selector take no argument.
    void onPressed(qx::Ref*) { ++pressed; }
    int lobbyTaps = 0;
    int spinTaps = 0;
    int completions = 0;
    int pressed = 0;
};

// Each test starts with the guidance unseen and both launch flags off, so a test turns on just the
// one flag its case needs.
class FirstExperienceTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(false);
        app()->launch().firstRunEver = false;
        app()->launch().firstRunAfterUpdate = false;
    }
};

TEST_F(FirstExperienceTest, LobbyChoosesTheGuidance) {
    // The first three flags are what the lobby reads, the last two which filter it must then hold.
    // A seen flag wins over either launch flag: the first two rows expect no filter at all.
    struct Case {
        const char* name;
        bool seen, firstRun, update;
        bool newUsers, updating;
    };
    const Case cases[] = {
        {"seen, first run", true, true, false, false, false},
        {"seen, after an update", true, false, true, false, false},
        {"first run ever", false, true, false, true, false},
        {"after an update", false, false, true, false, true},
        {"neither", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row writes all three inputs before the lobby opens, since the choice is made while
        // it opens and a value left from the row before would decide it.
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(c.seen);
        app()->launch().firstRunEver = c.firstRun;
        app()->launch().firstRunAfterUpdate = c.update;
        StageSelectLayer* lobby = openLobby(startDictionary(true, false, 0));
        ASSERT_NE(lobby, nullptr);
        auto* newUsers = firstChildOf<FirstExperienceFilterLobbyNewUsers>(lobby);
        auto* updating = firstChildOf<FirstExperienceFilterLobbyUpdatingUsers>(lobby);
        // Presence is compared in both directions, so a row fails for a filter too many as well as
        // for a missing one.
        EXPECT_EQ(newUsers != nullptr, c.newUsers);
        EXPECT_EQ(updating != nullptr, c.updating);
        if (newUsers) {
            EXPECT_EQ(newUsers->getZOrder(), 13);
        }
        if (updating) {
            EXPECT_EQ(updating->getZOrder(), 13);
        }
        // The next row needs a newly built lobby, as an open one has already chosen its guidance.
        closeLobby();
    }
}

TEST_F(FirstExperienceTest, NewPlayerTapsTheGuidedBannerOnce) {
    app()->launch().firstRunEver = true;
    StageSelectLayer* lobby = openLobby(startDictionary(true, false, 0));
    ASSERT_NE(lobby, nullptr);
    auto* filter = firstChildOf<FirstExperienceFilterLobbyNewUsers>(lobby);
    ASSERT_NE(filter, nullptr);
    // The tap takes the filter off the lobby; this reference keeps it valid for the checks and the
    // second tap that follow, until the release below.
    filter->retain();
    EXPECT_FALSE(filter->isInputArmed()) << "the screen comes in the next action tick";
    advance();
    EXPECT_TRUE(filter->isInputArmed());
    EXPECT_EQ(filter->getStep(), FirstExperienceFilterLobbyNewUsers::kMachineStep);
    ASSERT_NE(filter->getArrow(), nullptr);
    // Without a "retro" banner the spotlight aims at (0, 0); the arrow's height does not depend on it.
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    if (lobby->getButtonByTag(AppSettings::getStageIndex("retro")) == nullptr) {
        EXPECT_EQ(filter->getLobbyTargetPosition(), qx::Vec2::ZERO);
    }
    // Half the window plus one and a quarter arrow heights: in a window 640 high, an arrow 100
    // high would stand at 320 + 125 = 445.
    EXPECT_FLOAT_EQ(filter->getArrow()->getPositionY(),
                    window.height * 0.5f + filter->getArrow()->getContentSize().height * 1.25f);

    filter->onEnterMachine();
    EXPECT_TRUE(AppSettings::getSeenFirstExperienceOnStageSelectLobby());
    EXPECT_EQ(filter->getParent(), nullptr);
    // The flag is put back by hand so that a second tap that still acted would show: left at true,
    // it would read the same either way.
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(false);
    filter->onEnterMachine();
    EXPECT_FALSE(AppSettings::getSeenFirstExperienceOnStageSelectLobby()) << "a second tap does nothing";
    filter->release();
    // The machine opens behind the transition.
    runUntil([&] { return runningLobby() == nullptr; }, 120);
}

TEST_F(FirstExperienceTest, MachineScreenThenTooltipsLeaveTheMachinePlayable) {
    qx::Scene* scene = runScene();
    Target* machine = Target::create();
    scene->addChild(machine);
    auto* filter = FirstExperienceFilterLobbyNewUsers::create();
    ASSERT_NE(filter, nullptr);
    machine->addChild(filter, 21);
    // The callback is handed over before the machine screen starts, so it is in place for the
    // first tap.
    filter->registerSelectorsForBaseStage(machine, callfunc_selector(Target::onSpinTap));
    filter->startFirstExperienceOnMachine();
    advance();
    ASSERT_TRUE(filter->isInputArmed());
    ASSERT_NE(filter->getBlockerItem(), nullptr);

    // Two taps with no frame between them: the first moves the filter on to the tooltips, and the
    // second must not reach the machine again.
    filter->onSpin();
    filter->onSpin();
    EXPECT_EQ(machine->spinTaps, 1);
    EXPECT_EQ(filter->getStep(), FirstExperienceFilterLobbyNewUsers::kTooltipsStep);
    EXPECT_FALSE(filter->isTouchEnabled()) << "touches go to the machine under the tooltips";
    EXPECT_EQ(filter->getBlockerItem(), nullptr);

    // The two waits bracket the end: still attached at 22.1 s, gone by 22.3 s.
    advanceSeconds(22.1);
    EXPECT_EQ(filter->getParent(), machine);
    advanceSeconds(0.2);
    // Looked up among the machine's children, not through the filter pointer: the test holds no
    // reference, so the filter may be freed once it is removed.
    EXPECT_EQ(firstChildOf<FirstExperienceFilterLobbyNewUsers>(machine), nullptr) << "gone after 22.2 s";
}

TEST_F(FirstExperienceTest, UpdatingPlayerSeesTwoScreens) {
    app()->launch().firstRunAfterUpdate = true;
    StageSelectLayer* lobby = openLobby(startDictionary(true, false, 0));
    ASSERT_NE(lobby, nullptr);
    auto* filter = firstChildOf<FirstExperienceFilterLobbyUpdatingUsers>(lobby);
    ASSERT_NE(filter, nullptr);
    filter->retain();
    EXPECT_EQ(filter->getStep(), 1);
    // Picture lists count from 0 while steps count from 1, so step 1 is checked against
    // pictures(0) and step 2 against pictures(1). An empty result means the screen shows nothing
    // outside its list.
    EXPECT_EQ(qxtest::undeclaredPictures(filter, FirstExperienceFilterLobbyUpdatingUsers::pictures(0)),
              std::vector<std::string>());
    // The second screen's pictures are decoded on the workers while the first is up: its "next" decodes none.
    advance();
    // Only pictures that a node holds outlast this, so the second screen's must be held already or
    // its "next" would have to decode them again.
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The counter is a running total, so only its change across the "next" matters.
    const uint64_t decodes = textures->decodesInPlace();
    filter->onContinue();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(filter->getStep(), 2);
    EXPECT_EQ(filter->getParent(), lobby);
    EXPECT_EQ(qxtest::undeclaredPictures(filter, FirstExperienceFilterLobbyUpdatingUsers::pictures(1)),
              std::vector<std::string>());
    filter->onContinue();
    EXPECT_EQ(filter->getParent(), nullptr);
    EXPECT_FALSE(AppSettings::getSeenFirstExperienceOnStageSelectLobby()) << "only the new player's tap sets it";
    filter->release();
}

TEST_F(FirstExperienceTest, PointingOverlayPressesTheRealButton) {
    qx::Scene* scene = runScene();
    Target* screen = Target::create();
    scene->addChild(screen);
    // The button is in no menu and gets no touch here, so a counted press can only come from the
    // overlay.
    qx::MenuItem* real = qx::MenuItem::create(screen, menu_selector(Target::onPressed));
    real->setContentSize(qx::Size(80.f, 40.f));
    real->setPosition(qx::Vec2(300.f, 200.f));
    screen->addChild(real);

    // Both passes share one screen and its counters. Presses are compared with the count before
    // the pass, but completions with a fixed 0 and then 1, which holds only while the pass without
    // completion runs first.
    for (bool withCompletion : {false, true}) {
        SCOPED_TRACE(withCompletion ? "with completion" : "without completion");
        FirstExperienceLayer* layer = FirstExperienceLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->loadProceedButton(real);
        EXPECT_EQ(layer->loadHand(), layer->loadHand()) << "one hand";
        EXPECT_EQ(layer->getProceedButton()->getContentSize(), real->getContentSize());
        if (withCompletion) layer->performOnCompletionTarget(screen, callfunc_selector(Target::onDone));
        screen->addChild(layer, 100);
        const int pressedBefore = screen->pressed;
        // Proceeding removes the layer from the screen, and without this reference the second call
        // could run on a freed object.
        layer->retain();
        layer->onProceed();
        layer->onProceed();
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_EQ(screen->pressed, pressedBefore + 1);
        EXPECT_EQ(screen->completions, withCompletion ? 1 : 0);
        layer->release();
    }
}

}  // namespace

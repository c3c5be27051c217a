// The purchase-dependent bar's definitions and manager: the package's machines and their steps, the
// bonus of the step reached handed to the stage (multiplier, extra free spins, extra re-spins), the fill
// replies (clamped, disabled, malformed ones changing nothing), the polls, the free-spins badge, the
// store opened from the tooltip, and a reply that comes back after the player moved to another machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Plist.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/PurchaseBarBonusInfo.h"
#include "machines/reels/PurchaseDependantBar.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "machines/reels/PurchaseDependentTooltip.h"
#include "machines/reels/ReSpinMachine.h"
#include "menus/Menu.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/StageFixture.h"
#include "store/CoinStoreLayer.h"
#include "support/LocalGameServer.h"
#include "support/StoreProbe.h"
#include "support/WorkerWait.h"

namespace {

// The manager is one shared object, so what it keeps, such as its spin counter, can outlive a
// test. Expectations are therefore either relative or set up by a reply first.
PurchaseDependantManager* manager() {
    return PurchaseDependantManager::sharedManager();
}

// Builds a finished reply under the tag of the progress poll, so that the manager's response
// handler can be called without a server.
HttpResponse* progressReply(const std::string& body, int status = 200) {
    return HttpResponse::create(status, body, PurchaseDependantManager::kProgressReplyTag);
}

// std::to_string writes six decimals: 19.9f becomes 19.900000 in the body, which reads back as the
// same float and so stays just under the step at 20.
std::string fill(float progress, bool enabled = true) {
    return "{\"progress\":" + std::to_string(progress) + ",\"isEnable\":" + (enabled ? "true" : "false") + "}";
}

}  // namespace

// Opens bar machines and feeds the manager replies by calling its handler directly. The handler
// runs to its end inside the call, so the bonus and the bar's state can be checked on the next
// line. Only the drawn fill needs frames to follow.
class PurchaseDependantManagerTest : public stagetest::StageFixture {
protected:
    // The bar machines are downloaded machines: their bar pictures are put where a download puts them.
    void SetUp() override {
        // The base comes first; the bar pictures are then copied before any test opens a machine,
        // because the bar is built together with its pictures on opening.
        stagetest::StageFixture::SetUp();
        namespace fs = std::filesystem;
        // The same five tags as in the package's definitions. A machine added there needs its tag
        // here too, or its bar is built without the copied pictures.
        for (const char* tag : {"dogs", "fishbowl", "aztec", "hidden_forest", "street_racer"}) {
            std::string upper = tag;
            // The package's folder differs from the tag by a capital first letter only: "dogs"
            // becomes "Dogs", "hidden_forest" becomes "Hidden_forest". The arithmetic holds for
            // tags that start with a lower-case ASCII letter.
            upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
            const fs::path from = fs::path(qxtest::packageDir()) / "Images/Big/Stage" / upper;
            // The copy below joins this path and the file name without a separator, so the path
            // has to end in one.
            const std::string to = Tools::getAssetsPathByStage(tag);
            ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(to));
            std::error_code error;
            // With the error_code overload a folder that cannot be opened gives an empty loop
            // instead of an exception.
            for (const auto& file : fs::directory_iterator(from, error)) {
                const std::string name = file.path().filename().string();
                // rfind with position 0 can match only at the start, so this is a prefix test:
                // "bar_x.png" passes, "side_bar_x.png" does not.
                if (name.rfind("multiplier_", 0) == 0 || name.rfind("bar_", 0) == 0 || name.rfind("extra_", 0) == 0)
                    fs::copy_file(file.path(), to + name, fs::copy_options::overwrite_existing, error);
            }
        }
    }
    // The machine is closed while the manager is still attached, then the manager is detached, and
    // the base fixture goes last because the other two steps still work on its stage.
    void TearDown() override {
        close();
        manager()->unregisterStageManager();
        stagetest::StageFixture::TearDown();
    }

    // The machine opened as the factory opens it: the stage, then the manager attached to it.
    template <typename Stage = BaseStage>
    Stage* openWithBar(const std::string& tag) {
        // The registration takes no argument, so the machine has to be open before it. When the
        // machine does not open, nothing is attached and the caller gets null, which the tests
        // assert against.
        Stage* stage = openAs<Stage>(tag);
        if (stage) manager()->registerStageManager();
        return stage;
    }

    // Takes the path of a poll's answer from the handler on, without a request, a thread or a
    // frame in between.
    void reply(const std::string& body, int status = 200) {
        manager()->responseServerForPurchaseBarProgress(progressReply(body, status));
    }

    // Counts lines, not occurrences: a line holding the text twice adds one, since the comparison
    // adds 0 or 1.
    size_t logCount(const std::string& text) const {
        size_t count = 0;
        for (const std::string& line : logLines()) count += line.find(text) != std::string::npos;
        return count;
    }
};

// Checks the definitions alone, with no machine open: the lookups by tag need no attached stage.
TEST_F(PurchaseDependantManagerTest, ThePackageDefinesTheBarMachines) {
    struct Case {
        const char* tag;
        int type;
        int steps;
        float firstPosition;
        float lastBonus;
        const char* symbol;
    };
    const Case cases[] = {
        {"dogs", PurchaseBarBonusInfo::WIN_MULTIPLIER, 3, 20.f, 2.f, "x"},
        {"fishbowl", PurchaseBarBonusInfo::WIN_MULTIPLIER, 4, 25.f, 2.f, "x"},
        {"aztec", PurchaseBarBonusInfo::FREE_SPINS_INCREASE, 3, 30.f, 3.f, "+"},
        {"hidden_forest", PurchaseBarBonusInfo::FREE_SPINS_INCREASE, 3, 20.f, 3.f, "+"},
        {"street_racer", PurchaseBarBonusInfo::RESPIN_INCREASE, 2, 35.f, 2.f, "+"},
    };
    // The exact count makes the table below complete: a sixth definition in the package fails here
    // even though every listed tag is still right.
    EXPECT_EQ(manager()->getDefinitionCount(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE(PurchaseDependantManager::doesStageManagerHandleTheme(c.tag));
        EXPECT_EQ(manager()->getBonusTypeForStage(c.tag), c.type);
        PurchaseBarBonusInfo* info = manager()->getBonusInfoByStageTag(c.tag);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getStageTag(), c.tag);
        EXPECT_EQ(info->getBonusStepSymbol(), c.symbol);
        ASSERT_EQ(info->getNumberOfSteps(), c.steps);
        ASSERT_EQ(info->getStepPositions().size(), static_cast<size_t>(c.steps));
        EXPECT_FLOAT_EQ(info->getStepPositions().front(), c.firstPosition);
        // Steps are indexed from 0, so the last bonus of a machine with 3 steps is at index 2.
        EXPECT_FLOAT_EQ(info->getBonusForStep(c.steps - 1), c.lastBonus);
        // Out-of-range steps are clamped to the first and the last.
        EXPECT_FLOAT_EQ(info->getBonusForStep(99), c.lastBonus);
        EXPECT_FLOAT_EQ(info->getBonusForStep(-1), info->getBonusForStep(0));
    }
    // The lookup is exact: the capital in "Dogs" is enough to miss, and an empty tag finds nothing
    // rather than a default bar.
    for (const char* tag : {"casino", "", "Dogs"}) {
        EXPECT_FALSE(PurchaseDependantManager::doesStageManagerHandleTheme(tag)) << tag;
        EXPECT_EQ(manager()->getBonusTypeForStage(tag), PurchaseBarBonusInfo::NO_BAR) << tag;
        EXPECT_EQ(manager()->getBonusInfoByStageTag(tag), nullptr) << tag;
    }
}

TEST_F(PurchaseDependantManagerTest, AnEntryIsReadAsThePackageWritesIt) {
    // The XML declaration has to be the very first characters of the text, so it follows the raw
    // string's opening bracket directly. The entry mixes strings, a real and an integer, since
    // numbers are read from each of these forms.
    qx::Dictionary* entry = qx::Plist::parseDictionary(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>themeTag</key><string>dogs</string>
  <key>bonusType</key><string>win_multiplier</string>
  <key>stepSymbol</key><string>x</string>
  <key>steps</key><array>
    <dict><key>position</key><string>0</string><key>bonus</key><string>1.5</string></dict>
    <dict><key>bonus</key><real>2</real></dict>
    <dict><key>position</key><integer>60</integer></dict>
    <string>not a step</string>
  </array>
</dict></plist>)");
    ASSERT_NE(entry, nullptr);
    PurchaseBarBonusInfo* info = PurchaseBarBonusInfo::parsePurchaseBarInfoDictionary(entry);
    ASSERT_NE(info, nullptr);
    // Every entry counts as a step; only the ones with a position give one.
    EXPECT_EQ(info->getNumberOfSteps(), 4);
    // Bonuses keep the index of their entry while positions close up: 60 belongs to entry 2 but
    // sits at index 1 here. The position "0" counts as given, not as missing.
    EXPECT_EQ(info->getStepPositions(), (std::vector<float>{0.f, 60.f}));
    EXPECT_FLOAT_EQ(info->getBonusForStep(0), 1.5f);
    EXPECT_FLOAT_EQ(info->getBonusForStep(1), 2.f);
    EXPECT_FLOAT_EQ(info->getBonusForStep(2), 0.f) << "a step without a bonus";
    EXPECT_FLOAT_EQ(info->getBonusForStep(3), 0.f) << "an entry that is no dictionary";
    // The parser's result belongs to the caller, who has to release it; the same goes for the
    // empty one below.
    info->release();

    struct Kind {
        const char* text;
        int type;
    };
    // Only the exact text matches. A capital, an empty text and a trailing space all fall through
    // to 3, so nothing is trimmed or folded to lower case.
    for (const Kind& k : {Kind{"win_multiplier", 0}, Kind{"free_spins_increase", 1}, Kind{"respin_increase", 2},
                          Kind{"Win_multiplier", 3}, Kind{"", 3}, Kind{"respin_increase ", 3}}) {
        EXPECT_EQ(PurchaseBarBonusInfo::getBonusTypeFromString(k.text), k.type) << k.text;
    }
    // A missing dictionary still gives an object, one with no bar and no steps. Asking it for step
    // 0 gives 0, so the clamping of the index has to cope with an empty list.
    PurchaseBarBonusInfo* empty = PurchaseBarBonusInfo::parsePurchaseBarInfoDictionary(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBonusType(), PurchaseBarBonusInfo::NO_BAR);
    EXPECT_EQ(empty->getNumberOfSteps(), 0);
    EXPECT_FLOAT_EQ(empty->getBonusForStep(0), 0.f);
    empty->release();
}

// One stage takes all the replies in turn, so each row also checks that the bonus of the row
// before is replaced and not added to.
TEST_F(PurchaseDependantManagerTest, TheStepReachedGivesTheMultiplier) {
    BaseStage* stage = openWithBar("dogs");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(manager()->getBar(), nullptr);
    EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.f) << "no step before the server answers";
    struct Case {
        float progress;
        float shown;
        int steps;
        float multiplier;
    };
    // Steps at 20, 40 and 85: a step is reached at its position; the fill is clamped to 0 .. 100.
    const Case cases[] = {{0.f, 0.f, 0, 1.f},     {19.9f, 19.9f, 0, 1.f}, {20.f, 20.f, 1, 1.2f},
                          {40.f, 40.f, 2, 1.5f},  {84.f, 84.f, 2, 1.5f},  {85.f, 85.f, 3, 2.f},
                          {150.f, 100.f, 3, 2.f}, {-5.f, 0.f, 0, 1.f},    {45.f, 45.f, 2, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        reply(fill(c.progress));
        EXPECT_FLOAT_EQ(manager()->getProgress(), c.shown);
        // The bar's progress is the target and changes with the reply at once; the fill on screen
        // moves there frame by frame and is read with getShownProgress.
        EXPECT_FLOAT_EQ(manager()->getBar()->getProgress(), c.shown);
        EXPECT_EQ(manager()->getCurrentStepReached(), c.steps);
        EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), c.multiplier);
        EXPECT_EQ(manager()->getBar()->getBarState(), PURCHASE_BAR_STATE_ACTIVE);
    }
    // The 60 would reach two steps and give 1.5, but a disabled reply drops its fill: the progress
    // goes to 0 and the multiplier back to 1.
    reply(fill(60.f, false));
    EXPECT_FLOAT_EQ(manager()->getProgress(), 0.f);
    EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.f);
    EXPECT_EQ(manager()->getBar()->getBarState(), PURCHASE_BAR_STATE_NOT_AVAILABLE);
    EXPECT_FALSE(manager()->getBar()->isLoadingBarShown());
}

TEST_F(PurchaseDependantManagerTest, ABadReplyChangesNothing) {
    BaseStage* stage = openWithBar("fishbowl");
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // Each row breaks one thing. The types are strict: a number in quotes is no fill, and 0 or
    // "false" is no switch, so none of them may turn the bar off or on.
    const Case cases[] = {
        {"another status", 500, R"({"progress":100,"isEnable":true})"},
        {"not JSON", 200, "<html>"},
        {"cut short", 200, R"({"progress":100,"isEn)"},
        {"an array", 200, R"([100,true])"},
        {"an empty array", 200, "[]"},
        {"an empty object", 200, "{}"},
        {"progress missing", 200, R"({"isEnable":true})"},
        {"progress null", 200, R"({"progress":null,"isEnable":true})"},
        {"progress as text", 200, R"({"progress":"100","isEnable":true})"},
        {"progress an array", 200, R"({"progress":[100],"isEnable":true})"},
        {"progress an object", 200, R"({"progress":{"value":100},"isEnable":true})"},
        {"isEnable missing", 200, R"({"progress":100})"},
        {"isEnable as text", 200, R"({"progress":100,"isEnable":"false"})"},
        {"isEnable a number", 200, R"({"progress":100,"isEnable":0})"},
        {"isEnable null", 200, R"({"progress":100,"isEnable":null})"},
    };
    // The starting point has to differ from what the rows carry. Where a row holds a usable fill
    // it is 100, so a reply applied even in part would move the progress off 50 or switch the bar
    // off.
    reply(fill(50.f));
    ASSERT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.body, c.status);
        EXPECT_FLOAT_EQ(manager()->getProgress(), 50.f);
        EXPECT_FLOAT_EQ(manager()->getBar()->getProgress(), 50.f);
        EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.25f);
        EXPECT_EQ(manager()->getBar()->getBarState(), PURCHASE_BAR_STATE_ACTIVE);
    }
    // A lower bound on purpose: the test does not fix which of the fifteen rows end in this
    // message, only that malformed bodies are reported.
    EXPECT_GE(logCount("PurchaseDependantManager::responseServerForPurchaseBarProgress - Parse Error"), 8u);
}

// The same award of 6 is shown twice, below the first step and with all three reached, and the two
// popups are compared.
TEST_F(PurchaseDependantManagerTest, ExtraFreeSpinsAndTheirBadge) {
    BaseStage* stage = openWithBar("aztec");
    ASSERT_NE(stage, nullptr);
    // Below the first step nothing is added and the popup is left alone.
    reply(fill(10.f));
    EXPECT_EQ(stage->getExternalFreeSpinsAddition(), 0);
    stage->dispFreeSpinWonLayer(6);
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    // Copied as plain numbers because the popup they come from is removed before the second one is
    // shown.
    const int plain = popup->getFreeSpins();
    const size_t plainChildren = popup->getChildrenCount();
    stage->removeFreeSpinWonLayer();

    // With 95 the last step is reached, whose bonus for this machine is 3 extra free spins.
    reply(fill(95.f));
    EXPECT_EQ(stage->getExternalFreeSpinsAddition(), 3);
    stage->dispFreeSpinWonLayer(6);
    popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    // The count already holds the bar's 3; the popup shows the award without them and a +3 badge beside.
    EXPECT_EQ(popup->getFreeSpins(), plain);
    ASSERT_EQ(popup->getChildrenCount(), plainChildren + 1);
    qx::Node* badge = nullptr;
    // The badge is found by its rotation. Comparing floats with == works here since 10 is exactly
    // representable and no other child is expected to be turned by it.
    for (qx::Node* child : popup->getChildren()) {
        if (child->getRotation() == 10.f) badge = child;
    }
    ASSERT_NE(badge, nullptr) << "the badge is turned by 10 degrees";
    ASSERT_EQ(badge->getChildrenCount(), 1u);
    auto* label = dynamic_cast<qx::LabelBMFont*>(badge->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+3");
    stage->removeFreeSpinWonLayer();
}

TEST_F(PurchaseDependantManagerTest, ExtraReSpinsGoToTheReSpinMachine) {
    ReSpinMachine* machine = openWithBar<ReSpinMachine>("street_racer");
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(ReSpinMachine::Instance(), machine);
    // The extra re-spins are set, not summed: going from 35 to 70 gives 2 and not 1 + 2, and the
    // last row takes them back to 0.
    const struct {
        float progress;
        int extra;
    } cases[] = {{34.f, 0}, {35.f, 1}, {70.f, 2}, {100.f, 2}, {0.f, 0}};
    for (const auto& c : cases) {
        reply(fill(c.progress));
        EXPECT_EQ(machine->getReSpinsAddition(), c.extra) << c.progress;
    }
    // The enabled reply first puts 2 extra re-spins in place, so that the disabled one has
    // something to take away.
    reply(fill(80.f));
    reply(fill(80.f, false));
    EXPECT_EQ(machine->getReSpinsAddition(), 0);
}

// Follows one bar through its states in a fixed order; each block starts from the state the block
// before left behind.
TEST_F(PurchaseDependantManagerTest, StatesFollowTheConnectionAndTheReplies) {
    BaseStage* stage = openWithBar("dogs");
    ASSERT_NE(stage, nullptr);
    PurchaseDependantBar* bar = manager()->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_LOADING);
    EXPECT_TRUE(bar->isLoadingBarShown());

    reply(fill(90.f));
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_ACTIVE);
    EXPECT_FALSE(bar->isLoadingBarShown());
    // The 90 had reached the last step, worth a multiplier of 2. Losing the connection takes the
    // bonus away at once, without waiting for a reply.
    qx::NotificationCenter::getInstance()->postNotification("INTERNET_OFF_EVENT");
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_NO_CONNECTION);
    EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.f);
    // Coming back online leads to loading and not straight to active: the fill known from before
    // is not used until a new reply confirms it.
    qx::NotificationCenter::getInstance()->postNotification("INTERNET_ON_EVENT");
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_LOADING);
    EXPECT_TRUE(bar->isLoadingBarShown());

    // No answer within 30 s: not available. A later enabled reply applies its bonus, and the bar shows it.
    advanceSeconds(31.0);
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_NOT_AVAILABLE);
    EXPECT_FALSE(bar->isLoadingBarShown());
    reply(fill(45.f));
    EXPECT_FLOAT_EQ(stage->getExternalWinMultiplier(), 1.5f);
    EXPECT_EQ(bar->getBarState(), PURCHASE_BAR_STATE_ACTIVE);
    // At half a point a frame the filler needs at most 90 frames to climb from empty to 45.
    advanceSeconds(2.0);
    EXPECT_FLOAT_EQ(bar->getShownProgress(), 45.f);

    // Leaving the machine takes the bar off and ends the attachment; a late reply finds nothing to change.
    close();
    // From here on only the manager is asked, since the bar went with its stage. The progress
    // stays at the 45 last applied: leaving does not reset it, and the late 100 does not replace
    // it.
    EXPECT_FALSE(manager()->isAttached());
    EXPECT_EQ(manager()->getBar(), nullptr);
    reply(fill(100.f));
    EXPECT_FLOAT_EQ(manager()->getProgress(), 45.f);
}

TEST_F(PurchaseDependantManagerTest, TheTooltipOpensTheGemStoreAndTheStoresSwitch) {
    BaseStage* stage = openWithBar("dogs");
    ASSERT_NE(stage, nullptr);
    PurchaseDependentTooltip* tooltip = manager()->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    // The bar asked for its tooltip while it was built.
    EXPECT_TRUE(tooltip->isShown());
    // The tooltip shown during the build offers no store, so it is closed and, after a reply has
    // made the bar active, opened again by a tap.
    tooltip->closeTooltip();

    reply(fill(30.f));
    manager()->getBar()->onBarPressed();
    ASSERT_TRUE(tooltip->isShown());
    tooltip->onStore();
    advance();  // the store comes the frame after its pictures are decoded
    EXPECT_FALSE(tooltip->isShown());
    using qxtest::StoreProbe;
    // Looks the store up by its tag each time, because switching tabs puts another layer in place
    // and a pointer kept from before could be stale.
    auto opener = [stage] {
        return dynamic_cast<CoinStoreLayer*>(stage->getChildByTag(PurchaseDependantManager::kStoreLayerTag));
    };
    CoinStoreLayer* store = opener();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StoreProbe::pageOf(store), StoreProbe::Page::GEMS);
    EXPECT_EQ(store->getOpenedFromSource(), "purchase_bar_tooltip");
    EXPECT_EQ(stage->getChildByTag(PurchaseDependantManager::kStoreLayerTag), store);
    // The machine underneath takes no touches while a store is open; the exit below has to turn
    // them on again.
    EXPECT_FALSE(stage->isTouchEnabled());
    qx::Node* backdrop = manager()->getStoreBackdrop();
    ASSERT_NE(backdrop, nullptr);
    // The backdrop hangs on the stage and not on the store, which lets it outlive the store layer
    // that is replaced on a switch.
    EXPECT_EQ(backdrop->getParent(), stage);
    EXPECT_EQ(logCount("GEM_STORE_OPEN"), 1u);

    StoreProbe::pressTab(store);
    advance();
    store = opener();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StoreProbe::pageOf(store), StoreProbe::Page::COINS);
    EXPECT_EQ(manager()->getStoreBackdrop(), backdrop) << "the backdrop stays while the stores switch";
    EXPECT_EQ(logCount("COIN_STORE_OPEN"), 1u);

    StoreProbe::pressExit(store);
    advance();
    EXPECT_EQ(manager()->getStoreBackdrop(), nullptr);
    EXPECT_EQ(stage->getChildByTag(PurchaseDependantManager::kStoreLayerTag), nullptr);
    EXPECT_TRUE(stage->isTouchEnabled());

    // Not attached: the store stays shut.
    close();
    // The gem store was opened once above, so a count still at 1 shows that this call opened
    // nothing.
    manager()->openCoinStore(true);
    EXPECT_EQ(logCount("GEM_STORE_OPEN"), 1u);
}

// Here the polls are real requests to a local server. Replies arrive from another thread, so a
// test has to run frames until an effect shows and cannot check it on the next line.
class PurchaseDependantPollTest : public PurchaseDependantManagerTest {
protected:
    void SetUp() override {
        PurchaseDependantManagerTest::SetUp();
        ASSERT_TRUE(server.start());
        // The address is known only once the server has started, and it has to be in place before
        // a machine opens, because opening one polls at once.
        g_baseApiUrl = server.baseUrl();
    }
    void TearDown() override {
        // Pending tasks go before the server they talk to, and the base fixture closes the stage
        // after both.
        TaskManager::purgeTaskManager();
        server.stop();
        PurchaseDependantManagerTest::TearDown();
    }
    // Runs frames while waiting, since a reply takes effect only when it is handed over to the
    // game's thread.
    bool until(const std::function<bool()>& done) {
        return qxtest::advanceUntilHandedOver(done, [this] { advance(); });
    }
    // Counts requests that reached the server. A count of 1 does not say that the answer has been
    // applied yet.
    size_t polls() const { return server.requestCount(PurchaseDependantManager::kProgressEndpoint); }

    qxtest::LocalGameServer server;
};

TEST_F(PurchaseDependantPollTest, PollsOnOpeningEveryTenthSpinAPurchaseAndComingOnline) {
    // The answer is set before the machine opens, as the first poll leaves during the opening.
    server.on(PurchaseDependantManager::kProgressEndpoint, qxtest::LocalGameServer::Reply::json(fill(45.f)));
    BaseStage* stage = openWithBar("dogs");
    ASSERT_NE(stage, nullptr);
    // Waits for the effect and not just for the request: 45 passes the steps at 20 and 40, which
    // gives 1.5.
    ASSERT_TRUE(until([&] { return stage->getExternalWinMultiplier() == 1.5f; }));
    ASSERT_EQ(polls(), 1u);
    const auto request = server.requestsTo(PurchaseDependantManager::kProgressEndpoint).at(0);
    EXPECT_EQ(request.field("theme"), "dogs");
    EXPECT_EQ(request.fieldCount("device_id"), 1u);

    // The counter runs across machines: of any ten spin starts exactly one polls, the one at a multiple of 10.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    for (int spin = 0; spin < 10; ++spin) {
        // The value before the spin decides. Starting at 7, the ten spins see 7 to 16 and the
        // fourth, at 10, polls; starting at 0, the first one does. For the other spins the
        // condition compares the count with itself and is true at once, so nothing is waited for.
        const int counter = manager()->getSpinCounter();
        centre->postNotification("BASESTAGE_PROCESS_SPIN_START_EVENT");
        EXPECT_EQ(manager()->getSpinCounter(), counter + 1);
        ASSERT_TRUE(qxtest::waitForHandOvers([&] { return polls() == (counter % 10 == 0 ? 2u : polls()); }));
    }
    ASSERT_TRUE(until([&] { return polls() == 2u; }));
    // Each event is posted only after the poll of the one before has arrived, so that every new
    // request can be put down to a single event.
    centre->postNotification("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    ASSERT_TRUE(until([&] { return polls() == 3u; }));
    centre->postNotification("INTERNET_ON_EVENT");
    ASSERT_TRUE(until([&] { return polls() == 4u; }));
}

TEST_F(PurchaseDependantPollTest, AReplyAppliesOnlyToTheMachineItWasAskedFor) {
    // The first machine's answer comes late, after the player has moved to another machine with a bar.
    server.on(PurchaseDependantManager::kProgressEndpoint, [](const qxtest::LocalGameServer::Request& request) {
        // Keyed by the theme in the request, so the two machines get different fills and the
        // result shows whose reply was applied.
        if (request.field("theme") == "dogs") return qxtest::LocalGameServer::Reply::delayed(fill(100.f), 300);
        return qxtest::LocalGameServer::Reply::json(fill(30.f));
    });
    ASSERT_NE(openWithBar("dogs"), nullptr);
    // The first request has to be under way before the player leaves, otherwise there would be no
    // late reply to ignore.
    ASSERT_TRUE(until([&] { return polls() == 1u; }));
    BaseStage* fishbowl = openWithBar("fishbowl");
    ASSERT_NE(fishbowl, nullptr);
    // Whichever reply comes first, the second machine ends with its own fill.
    ASSERT_TRUE(until(
        [&] { return logCount("reply for a machine left since, ignored") == 1u && manager()->getProgress() == 30.f; }));
    // Waiting for 30 alone could end before the late reply came, hence the wait for the log line
    // as well. For this machine 30 passes the step at 25 only, so one step and 1.1; the other
    // machine's 100 would have left a higher fill.
    EXPECT_FLOAT_EQ(manager()->getProgress(), 30.f);
    EXPECT_FLOAT_EQ(fishbowl->getExternalWinMultiplier(), 1.1f);
    EXPECT_EQ(manager()->getCurrentStepReached(), 1);
}

// Adds nothing to the fixture; it only gives the tests of the bar itself a suite name of their
// own.
class PurchaseDependantBarTest : public PurchaseDependantManagerTest {};

TEST_F(PurchaseDependantBarTest, StepMarkersBySizeAndText) {
    ASSERT_NE(openWithBar("dogs"), nullptr);
    PurchaseDependantBar* bar = manager()->getBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->getStepMarkers().size(), 3u);
    const float height = bar->getFiller()->getContentSize().height;
    // Steps at 20, 40, 85: small, medium, large.
    const struct {
        // A marker sits a tenth of the filler's height above its step: the step at 20 is at 0.3,
        // 40 at 0.5 and 85 at 0.95.
        float y;
        float scale;
        const char* text;
    } cases[] = {{0.3f, 0.85f, "x1.2"}, {0.5f, 0.88f, "x1.5"}, {0.95f, 0.9f, "x2.0"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        qx::Sprite* marker = bar->getStepMarkers()[i];
        EXPECT_NEAR(marker->getPositionY(), cases[i].y * height, 0.01f);
        EXPECT_FLOAT_EQ(marker->getScale(), cases[i].scale);
        auto* label = dynamic_cast<qx::LabelBMFont*>(marker->getChildByTag(PurchaseDependantBar::kStepLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), cases[i].text);
        EXPECT_EQ(bar->getTextByThemeTagOnStep(static_cast<int>(i)), cases[i].text);
    }
    close();
    ASSERT_NE(openWithBar("hidden_forest"), nullptr);
    // Multipliers are written with one decimal, as in "x2.0", while extra spins are whole numbers:
    // "+3".
    EXPECT_EQ(manager()->getBar()->getTextByThemeTagOnStep(2), "+3");
}

TEST_F(PurchaseDependantBarTest, TheFillerRisesHalfAPointAFrameAndLightsTheSteps) {
    ASSERT_NE(openWithBar("dogs"), nullptr);
    PurchaseDependantBar* bar = manager()->getBar();
    ASSERT_NE(bar, nullptr);
    reply(fill(40.f));
    // The light is the marker's first child, so this depends on the order in which the marker's
    // children are added; the label is found by tag instead.
    auto lit = [bar](size_t i) { return bar->getStepMarkers()[i]->getChildren()[0]->isVisible(); };
    auto labelColour = [bar](size_t i) {
        return dynamic_cast<qx::LabelBMFont*>(
                   bar->getStepMarkers()[i]->getChildByTag(PurchaseDependantBar::kStepLabelTag))
            ->getColor();
    };
    advance();
    EXPECT_FLOAT_EQ(bar->getFiller()->getPercentage(), 0.5f);
    // With the frame before, 40 frames at half a point make 20, exactly the first step, which is
    // lit on being reached. Halves add up without rounding error.
    for (int frame = 1; frame < 40; ++frame) advance();
    EXPECT_FLOAT_EQ(bar->getFiller()->getPercentage(), 20.f);
    EXPECT_TRUE(lit(0));
    EXPECT_EQ(labelColour(0), qx::Color3B(0, 0, 255));
    EXPECT_FALSE(lit(1));
    // Sixty more frames would carry the filler to 50; it has to stop at its target of 40.
    for (int frame = 0; frame < 60; ++frame) advance();
    EXPECT_FLOAT_EQ(bar->getShownProgress(), 40.f);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
    // The bar's current step is an index from 0, so 1 is the second step, where the manager would
    // count 2 steps reached.
    EXPECT_EQ(bar->getCurrentStep(), 1);

    // Falling back, the step goes dark again and its label white.
    reply(fill(30.f));
    for (int frame = 0; frame < 30; ++frame) advance();
    EXPECT_FLOAT_EQ(bar->getShownProgress(), 30.f);
    EXPECT_FALSE(lit(1));
    EXPECT_EQ(labelColour(1), qx::Color3B(255, 255, 255));
    EXPECT_TRUE(lit(0));
}

TEST_F(PurchaseDependantBarTest, TapsReportAndAskForOneTooltip) {
    ASSERT_NE(openWithBar("dogs"), nullptr);
    PurchaseDependantBar* bar = manager()->getBar();
    PurchaseDependentTooltip* tooltip = manager()->getTooltip();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(tooltip, nullptr);
    // The tooltip of a bar still being built has only its close button.
    ASSERT_TRUE(tooltip->isShown());
    EXPECT_EQ(tooltip->getMenu()->getChildrenCount(), 1u);
    tooltip->closeTooltip();
    EXPECT_EQ(tooltip->getChildrenCount(), 0u);

    // A fill of 10 reaches no step, but any enabled reply makes the bar active, and that is what
    // adds the store button.
    reply(fill(10.f));
    bar->onBarPressed();
    ASSERT_TRUE(tooltip->isShown());
    EXPECT_EQ(tooltip->getMenu()->getChildrenCount(), 2u) << "an active bar's tooltip offers the store";
    bar->onBarPressed();
    EXPECT_EQ(tooltip->getChildrenCount(), 1u) << "a second tap opens no second tooltip";
    EXPECT_EQ(logCount("PURCHASE_BAR_INTERACTED"), 2u);
    tooltip->closeTooltip();

    // Buttons off (a spin under way): the tap is reported, no tooltip opens.
    qx::Dictionary* off = qx::Dictionary::create();
    off->setObject(qx::Bool::create(false), "state");
    // Buttons are switched off and on again by two different notifications, both carrying the flag
    // under "state"; the bar has to follow either one.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SETBTNENABLED", off);
    bar->onBarPressed();
    EXPECT_EQ(logCount("PURCHASE_BAR_INTERACTED"), 3u);
    EXPECT_FALSE(tooltip->isShown());
    qx::Dictionary* on = qx::Dictionary::create();
    on->setObject(qx::Bool::create(true), "state");
    // The buttons are put back on so that the silence checked next comes from the bar being
    // unavailable and not from the buttons still being off.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", on);

    // Not available: taps do nothing at all.
    reply(fill(10.f, false));
    bar->onBarPressed();
    EXPECT_EQ(logCount("PURCHASE_BAR_INTERACTED"), 3u);
    EXPECT_FALSE(tooltip->isShown());
    EXPECT_TRUE(bar->getNotAvailableIcon()->isVisible());
    EXPECT_FALSE(bar->getNoConnectionIcon()->isVisible());
}

// A bar machine whose package came without the tooltip's close pictures: the tooltip, up while the bar is
// built, still closes by its close button's stand-in.
TEST_F(PurchaseDependantBarTest, TheTooltipClosesWithoutItsClosePictures) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& file : fs::directory_iterator(Tools::getAssetsPathByStage("dogs"), error)) {
        // These were copied by the fixture's set-up. They have to go before the machine opens,
        // because the tooltip is built along with the bar.
        if (file.path().filename().string().rfind("multiplier_x_", 0) == 0) fs::remove(file.path(), error);
    }
    ASSERT_NE(openWithBar("dogs"), nullptr);
    PurchaseDependentTooltip* tooltip = manager()->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    ASSERT_TRUE(tooltip->isShown());
    ASSERT_EQ(tooltip->getChildrenCount(), 1u) << "the tooltip's window";
    EXPECT_TRUE(closesByItsOnlyButton(tooltip->getChildren()[0]));
    EXPECT_FALSE(tooltip->isShown());
}

TEST_F(PurchaseDependantBarTest, AStepChangeIsReportedWithItsReward) {
    ASSERT_NE(openWithBar("hidden_forest"), nullptr);
    reply(fill(50.f));
    // The loop keeps the last matching line, which is the report of the most recent step change.
    std::string report;
    for (const std::string& line : logLines()) {
        if (line.find("PURCHASE_BAR_STEP") != std::string::npos) report = line;
    }
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("EXTRA_FREE_SPINS"), std::string::npos) << report;
    // The reward is logged as a float with six decimals, so a bonus of 2 extra free spins reads
    // 2.000000.
    EXPECT_NE(report.find("2.000000"), std::string::npos) << report;
    const size_t reports = logCount("PURCHASE_BAR_STEP");
    // The fill moves from 50 to 55 without passing a step: reports follow the step reached and not
    // the progress.
    reply(fill(55.f));
    EXPECT_EQ(logCount("PURCHASE_BAR_STEP"), reports) << "the same step reports nothing";
}

// The VIP collection on the reels: the machines it serves, the drop (its odds, catalogue order, the VIP suits'
// exclusion, the won-this-spin flag), the stop held while the item flies, the popups (first item without a
// close button, the thirtieth's celebration), the side button's state, the first visit's introduction, and
// the holds it gives back: only its own, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "machines/reels/ExpandingWildsStage.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "stage/VipCollectionRatesService.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

namespace {

using Manager = VipCollectionManager;

qx::MenuItem* buttonOf(qx::Node* node, int tag) {
    if (!node) return nullptr;
    for (qx::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return dynamic_cast<qx::MenuItem*>(child);
        if (qx::MenuItem* found = buttonOf(child, tag)) return found;
    }
    return nullptr;
}

bool showsArt(qx::Node* popup, const std::string& art) {
    if (!popup) return false;
    for (qx::Node* child : popup->getChildren()) {
        auto* sprite = dynamic_cast<qx::Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getName().find(art) != std::string::npos)
            return true;
    }
    return false;
}

// The collection's pictures and fonts of the "vip_lounge" package where its download puts them.
void installCollectionArt() {
    namespace fs = std::filesystem;
    const fs::path target = Tools::getAssetsPathByStage(VipCollectionManager::kStageTag);
    fs::create_directories(target);
    for (const fs::directory_entry& entry :
         fs::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Stage/Vip_lounge")) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix :
             {"VipItem", "VisualFor", "vip_collection_", "vip_side_slider_", "btn_vip_play", "LobbyFont"}) {
            if (name.rfind(prefix, 0) == 0)
                fs::copy_file(entry.path(), target / name, fs::copy_options::overwrite_existing);
        }
    }
}

void setSuits(bool won) {
    for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
        VIPSuitsStageManager::sharedManager()->setSuitWon(suit, won);
}

}  // namespace

class VipCollectionManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(true);
        installCollectionArt();
    }
    void TearDown() override {
        setSuits(false);
        if (VIPSuitsStageManager::sharedManager()->isRegistered())
            VIPSuitsStageManager::sharedManager()->unregisterStageManager();
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        close();
        stagetest::StageFixture::TearDown();
    }

    static Manager* manager() { return Manager::sharedManager(); }

    // A VIP machine with the collection attached, its odds request answered (failed) first; every item at
    // that rate.
    BaseStage* openMachine(int rate, const std::string& tag = "ski_style") {
        BaseStage* stage = open(tag);
        if (!stage) return nullptr;
        manager()->registerStageManager();
        drainRequests();
        manager()->getRatesService()->initVipCollectionItemsRequiredSpinsListArrayToDictionary(
            std::vector<int>(VipCollectionRatesService::kItemCount, rate));
        return stage;
    }

    void tapButton(qx::MenuItem* button) {
        ASSERT_NE(button, nullptr);
        tapCentreOf(button);
    }

    // What the hall's back button announces (a hall that could not open has given the spin back already).
    void leaveTheHall() { qx::NotificationCenter::getInstance()->postNotification(Manager::kHallExitedEvent); }

    // A spin up to its item's flight landing: the popup that follows is up.
    bool spinUntilPopup(BaseStage* stage) {
        stage->onSpinPressed();
        if (!runUntil([] { return manager()->isHoldingSpin(); })) return false;
        return runUntil([stage] {
            return stage->getChildByTag(Manager::kItemCollectedPopupTag) ||
                   stage->getChildByTag(Manager::kLastItemPopupTag);
        });
    }

    // Frames until the stage is idle after a spin; a win celebration that waits for the player is tapped.
    bool runUntilIdle(BaseStage* stage) {
        int frames = 0;
        return runUntil(
            [this, stage, &frames] {
                if (++frames % 30 == 0 && !stage->isContinueProcess() && !stage->getSpinFlag() &&
                    !manager()->isHoldingSpin())
                    tap({568.f, 320.f});
                return stage->isContinueProcess() && stage->getBtnState();
            },
            60 * 60);
    }
};

TEST_F(VipCollectionManagerTest, ServesTheLoungeMachinesButTwoUntilTheCollectionIsComplete) {
    for (const std::string& tag : AppSettings::stageTagsVip) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(Manager::doesStageManagerHandleTheme(tag),
                  tag != "tiger_blizzard_2" && tag != "romance_of_three_kingdoms");
    }
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("casino"));
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("vip_lounge"));
    for (int index = 0; index < 30; ++index)
        VipCollectionTools::addVipCollectionItem(VipCollectionRatesService::itemName(index));
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("kitties"));
}

TEST_F(VipCollectionManagerTest, TheDrawPlacesTheNextItemOnAResultSymbol) {
    struct Case {
        const char* what;
        int rate;
        std::vector<uint32_t> script;  // empty: live draws
        bool suitsWon;
        bool placed;
    } cases[] = {
        {"rate 1", 1, {}, false, true},
        {"a draw of 0 in 3", 3, {3}, false, true},
        {"a draw of 1 in 3", 3, {1}, false, false},
        {"all four suits won", 1, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseStage* stage = openMachine(c.rate);
        ASSERT_NE(stage, nullptr);
        // The suits attached to this machine, as the factory attaches them.
        VIPSuitsStageManager::sharedManager()->registerStageManager();
        setSuits(c.suitsWon);
        if (!c.script.empty()) RandomSource::setScriptedSequence(c.script);
        manager()->onResultSymbolProcessed();
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(manager()->didWinCollectionItem(), c.placed);
        EXPECT_EQ(manager()->isItemPending(), c.placed);
        if (c.placed) {
            EXPECT_EQ(manager()->getPendingTag(), "VipItem01");
            qx::Sprite* onReels = manager()->getItemSprite();
            ASSERT_NE(onReels, nullptr);
            bool onAResultSymbol = false;
            for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray())
                onAResultSymbol |= symbol && onReels->getParent() == symbol->getM_sprite();
            EXPECT_TRUE(onAResultSymbol);
        }
        // Not held until the stop.
        EXPECT_EQ(stage->getWaitCount(), 0);
        EXPECT_EQ(VipCollectionTools::getNumberOfCollectedVipCollectionItems(), 0);
        setSuits(false);
        VIPSuitsStageManager::sharedManager()->unregisterStageManager();
        manager()->unregisterStageManager();
    }

    // The flag lasts until the next result evaluation, which finds nothing to place.
    ASSERT_NE(openMachine(1), nullptr);
    manager()->onResultSymbolProcessed();
    EXPECT_TRUE(manager()->didWinCollectionItem());
    manager()->getRatesService()->initVipCollectionItemsRequiredSpinsListArrayToDictionary(
        std::vector<int>(VipCollectionRatesService::kItemCount, 2));
    RandomSource::setScriptedSequence({1});
    manager()->onResultSymbolProcessed();
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(manager()->didWinCollectionItem());
}

TEST_F(VipCollectionManagerTest, TheFirstItemIsHeldAndFliesToAPopupWithoutClose) {
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(manager()->getSideButton(), nullptr);
    EXPECT_EQ(manager()->getCountLabel()->getString(), "0/30");

    ASSERT_TRUE(spinUntilPopup(stage));
    EXPECT_TRUE(manager()->didWinCollectionItem());
    EXPECT_EQ(VipCollectionTools::getNextUncollectedVipItemTag(), "VipItem02");
    EXPECT_TRUE(VipCollectionTools::getVipCollectionItemIsNewState("VipItem01"));
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_EQ(stage->getWaitCount(), 1);
    EXPECT_EQ(manager()->getCountLabel()->getString(), "1/30");
    EXPECT_EQ(stage->getChildByTag(Manager::kFlyingItemTag), nullptr) << "the flown item is gone";

    qx::Node* popup = stage->getChildByTag(Manager::kItemCollectedPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsArt(popup, "vip_collection_collected_first_item_screen"));
    // Opened the frame after the pictures it shows were decoded.
    EXPECT_EQ(qxtest::undeclaredPictures(popup, Manager::itemPopupPictures("VipItem01")), std::vector<std::string>());
    EXPECT_EQ(buttonOf(popup, Manager::kCloseButtonTag), nullptr);
    tapButton(buttonOf(popup, Manager::kViewCollectionButtonTag));
    EXPECT_EQ(stage->getChildByTag(Manager::kItemCollectedPopupTag), nullptr);
    EXPECT_TRUE(logged("Opening Collection Hall"));
    leaveTheHall();
    EXPECT_FALSE(manager()->isHoldingSpin());
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(stage->delayStopSpinCount(), 0);
}

// The next item's picture and the reels' backdrop are held decoded while the machine is open, and the item popup
// opens once its count font is decoded too: after the cache's bound has let go of what no node holds, neither
// the result that places the item nor the popup's frame decodes a picture.
TEST_F(VipCollectionManagerTest, TheItemOnTheReelsAndItsPopupDecodeNothingInTheirFrames) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->setByteLimit(1);
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    textures->waitForAsyncLoads();
    runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
    const uint64_t before = textures->decodesInPlace();
    manager()->onResultSymbolProcessed();
    ASSERT_NE(manager()->getItemSprite(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
    const std::vector<std::string> pages = qx::BMFontConfiguration::pagePicturesOf(
        Tools::fontNameByStageWithStageWithNoCache("vip_collection_miso_title_font", Manager::kStageTag));
    ASSERT_FALSE(pages.empty());
    const std::vector<std::string> declared = Manager::itemPopupPictures("VipItem01");
    for (const std::string& page : pages) {
        EXPECT_NE(std::find(declared.begin(), declared.end(), page), declared.end()) << page;
    }
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

TEST_F(VipCollectionManagerTest, ItemsComeInCatalogueOrderAndTheCloseButtonGoesOn) {
    VipCollectionTools::addVipCollectionItem("VipItem02");  // bought in the hall
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    for (const char* expected : {"VipItem01", "VipItem03"}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(spinUntilPopup(stage));
        EXPECT_TRUE(VipCollectionTools::getVipCollectionItems()->wasItemCollected(expected));
        qx::Node* popup = stage->getChildByTag(Manager::kItemCollectedPopupTag);
        EXPECT_TRUE(showsArt(popup, "vip_collection_collected_screen"));
        EXPECT_EQ(qxtest::undeclaredPictures(popup, Manager::itemPopupPictures(expected)), std::vector<std::string>());
        tapButton(buttonOf(popup, Manager::kCloseButtonTag));
        EXPECT_EQ(stage->getChildByTag(Manager::kItemCollectedPopupTag), nullptr);
        ASSERT_TRUE(runUntilIdle(stage));
        EXPECT_EQ(stage->getWaitCount(), 0);
        EXPECT_TRUE(manager()->getSideButton()->isEnabled()) << "the hall opens again once the spin is over";
    }
    EXPECT_EQ(VipCollectionTools::getNumberOfCollectedVipCollectionItems(), 3);
}

TEST_F(VipCollectionManagerTest, TheThirtiethItemOpensTheCelebration) {
    for (int index = 0; index < 29; ++index)
        VipCollectionTools::addVipCollectionItem(VipCollectionRatesService::itemName(index));
    BaseStage* stage = openMachine(1, "epic_zeus");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spinUntilPopup(stage));
    EXPECT_EQ(stage->getChildByTag(Manager::kItemCollectedPopupTag), nullptr);
    qx::Node* popup = stage->getChildByTag(Manager::kLastItemPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(VipCollectionTools::isVipCollectionCompleted());
    EXPECT_EQ(qxtest::undeclaredPictures(popup, Manager::itemPopupPictures(VipCollectionRatesService::itemName(29))),
              std::vector<std::string>());
    tapButton(buttonOf(popup, Manager::kCelebrateButtonTag));
    EXPECT_EQ(stage->getChildByTag(Manager::kLastItemPopupTag), nullptr);
    EXPECT_TRUE(VipCollectionTools::getDoesNeedToShowVipCollectionCompletionCelebration());
    leaveTheHall();
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("epic_zeus"));
}

// The completion prize is owed from the thirtieth item's commit: an app stopped before the hall's celebration
// pays it, pays it once at the next launch, and the celebration is over (it never pays again).
TEST_F(VipCollectionManagerTest, TheCompletionPrizeStoppedBeforeItsCelebrationIsPaidOnceAtTheNextLaunch) {
    constexpr double kPrize = 100000000.0;
    for (bool celebratePressed : {false, true}) {
        SCOPED_TRACE(celebratePressed ? "stopped in the hall" : "stopped at the thirtieth item's popup");
        VipCollectionTools::getVipCollectionItems()->deleteCollection(VipCollectionTools::kCollectionTag);
        AppSettings::setDidUserCelebrateVipCollectionCompletion(false);
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(false);
        for (int index = 0; index < 29; ++index)
            VipCollectionTools::addVipCollectionItem(VipCollectionRatesService::itemName(index));
        BaseStage* stage = openMachine(1, "epic_zeus");
        ASSERT_NE(stage, nullptr);
        const double balance = g_rMyBalance;
        ASSERT_TRUE(spinUntilPopup(stage));
        qx::Node* popup = stage->getChildByTag(Manager::kLastItemPopupTag);
        ASSERT_NE(popup, nullptr);
        if (celebratePressed) tapButton(buttonOf(popup, Manager::kCelebrateButtonTag));
        const double won = g_rMyBalance - balance;  // the spin's own win

        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + won + kPrize);
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + won + kPrize) << "paid once";
        EXPECT_TRUE(VipCollectionTools::getDidUserCelebrateVipCollectionCompletion());
        EXPECT_FALSE(VipCollectionTools::getDoesNeedToShowVipCollectionCompletionCelebration());
        qxtest::expectWalletStored();
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        close();
    }
}

TEST_F(VipCollectionManagerTest, TheHallGivesBackOnlyTheHoldTheItemTook) {
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    // Another feature holds the stop: the side button's hall and every later exit leave its hold alone.
    stage->delayStopSpin();
    stage->startWaiting();
    manager()->onVipCollectionSideSliderClick();
    qx::NotificationCenter::getInstance()->postNotification(Manager::kHallExitedEvent);
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_EQ(stage->getWaitCount(), 1);

    // The item's stop takes one hold more; the hall's exit gives back that one, once.
    manager()->onResultSymbolProcessed();
    manager()->onProcessStopSpin();
    EXPECT_EQ(stage->delayStopSpinCount(), 2);
    EXPECT_EQ(stage->getWaitCount(), 2);
    for (int exits = 0; exits < 2; ++exits)
        qx::NotificationCenter::getInstance()->postNotification(Manager::kHallExitedEvent);
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_EQ(stage->getWaitCount(), 1);
    stage->stopWaiting();
}

TEST_F(VipCollectionManagerTest, TheSideButtonFollowsTheStageState) {
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* what;
        qx::Ref* state;
        bool busy;
        bool enabled;
    } cases[] = {
        {"idle", qx::Bool::create(true), false, true},
        {"state false while idle", qx::Bool::create(false), false, false},
        {"state true while waiting", qx::Bool::create(true), true, false},
        {"no state", nullptr, false, false},
        {"state of a wrong type", qx::String::create("true"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.busy) stage->startWaiting();
        qx::Dictionary* info = qx::Dictionary::create();
        if (c.state) info->setObject(c.state, "state");
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
        EXPECT_EQ(manager()->getSideButton()->isEnabled(), c.enabled);
        if (c.busy) stage->stopWaiting();
    }
}

TEST_F(VipCollectionManagerTest, TheFirstVisitIntroductionShowsOnceAndRestoresTheButtons) {
    for (bool savedState : {true, false}) {
        SCOPED_TRACE(savedState);
        AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(false);
        BaseStage* stage = open("kitties");
        ASSERT_NE(stage, nullptr);
        stage->setBtnStates(savedState);
        manager()->registerStageManager();
        qx::Node* popup = stage->getChildByTag(Manager::kFirstExperiencePopupTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(stage->getBtnState());
        EXPECT_TRUE(AppSettings::getDidEnterAnyMachineAfterVIPCollectionVersion());
        // The play button sits in the middle of the introduction's picture, in its lower part (not at its
        // corner).
        qx::MenuItem* play = buttonOf(popup, Manager::kFirstExperiencePlayButtonTag);
        ASSERT_NE(play, nullptr);
        ASSERT_FALSE(popup->getChildren().empty());
        const qx::Rect art = popup->getChildren().front()->getBoundingBox();
        const qx::Vec2 centre = centreOf(play);
        EXPECT_NEAR(centre.x, art.getMidX(), 0.1f * art.size.width);
        EXPECT_GT(centre.y, art.getMinY() + 0.1f * art.size.height);
        EXPECT_LT(centre.y, art.getMidY());
        tapButton(play);
        EXPECT_EQ(stage->getChildByTag(Manager::kFirstExperiencePopupTag), nullptr);
        EXPECT_EQ(stage->getBtnState(), savedState);
        manager()->unregisterStageManager();
        drainRequests();
    }
    // The next machine visit: no introduction.
    BaseStage* stage = open("ski_style");
    manager()->registerStageManager();
    EXPECT_EQ(stage->getChildByTag(Manager::kFirstExperiencePopupTag), nullptr);
    EXPECT_TRUE(stage->getBtnState());
}

TEST_F(VipCollectionManagerTest, TheTumblingAndExpandingStagesDropOnTheirOwnEvents) {
    // Attached to such a machine outside the lounge, the collection has no popups: the item is held and the
    // spin goes on by itself.
    const struct {
        const char* tag;
        std::function<BaseStage*()> open;
    } cases[] = {
        {"atlantis", [this] { return openAs<CascadingSymbolsStage>("atlantis"); }},
        {"ladybug", [this] { return openAs<ExpandingWildsStage>("ladybug"); }},
    };
    int held = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        BaseStage* stage = c.open();
        ASSERT_NE(stage, nullptr);
        manager()->registerStageManager();
        drainRequests();
        manager()->getRatesService()->initVipCollectionItemsRequiredSpinsListArrayToDictionary(
            std::vector<int>(VipCollectionRatesService::kItemCount, 1));
        EXPECT_EQ(manager()->getSideButton(), nullptr);
        qxtest::putWallet(1e9, 0, 0);
        stage->callLineSystem(stage->getMaxLines());
        stage->processSpin();
        ASSERT_TRUE(manager()->didWinCollectionItem());
        ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
        ASSERT_TRUE(runUntilIdle(stage));
        EXPECT_EQ(VipCollectionTools::getNumberOfCollectedVipCollectionItems(), ++held);
        EXPECT_EQ(stage->getChildByTag(Manager::kItemCollectedPopupTag), nullptr);
        EXPECT_EQ(stage->getWaitCount(), 0);
        manager()->unregisterStageManager();
    }
}

// The hall made over a machine is the real one, the frame after it is asked for: its back button takes it away, says so
// and lets the machine go on; once gone it is no longer answered.
TEST_F(VipCollectionManagerTest, TheHallOverAMachineLeavesThroughItsBackButton) {
    BaseStage* stage = openMachine(1);
    ASSERT_NE(stage, nullptr);
    AppSettings::setDidEnterVIPCollectionHall(true);  // no first-visit info screen over the buttons
    manager()->openVipCollectionHall(false);
    // Made the frame after, its pictures decoded ahead.
    EXPECT_EQ(VipLoungeCollectionZoneLayer::Instance(), nullptr);
    advance();
    VipLoungeCollectionZoneLayer* hall = VipLoungeCollectionZoneLayer::Instance();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getParent(), stage);
    EXPECT_EQ(postCount(Manager::kEnteredHallEvent), 1u);
    advanceSeconds(1.0);
    tapButton(hall->getBackButton());
    EXPECT_EQ(postCount(VipLoungeCollectionZoneLayer::kExitedEvent), 1u);
    advance();
    EXPECT_EQ(VipLoungeCollectionZoneLayer::Instance(), nullptr);
    EXPECT_FALSE(manager()->isHoldingSpin());
}

// The VIP lounge screen: reached through its machine tag, drawn from its package's pictures, with its
// player panel and machine pages, the download bars on its tiles, the VIP service button that follows the
// server's VIP status, and left for the lobby through its home button (once) or the back key's dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "net/VipStatusService.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "support/PackageRefusals.h"
#include "support/PackageWithoutPictures.h"
#include "support/StoreProbe.h"
#include "tools/LockedMachinePopup.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"
#include "vip/ComponentHourlyCollect.h"
#include "vip/ComponentPlayer.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/LoungeFixture.h"
#include "vip/VipLounge.h"
#include "vip/VipLoungeStores.h"

namespace {

class VipLoungeTest : public viptest::LoungeFixture {
protected:
    void TearDown() override {
        VipStatusService::sharedVipStatusService()->reset();
        viptest::LoungeFixture::TearDown();
    }

    // The listed size of a lounge picture in the package; false when the manifest does not hold it.
    static bool listedSize(const std::string& baseName, qx::Size& size) {
        int width = 0, height = 0;
        if (!qx::PackageManifest::getInstance()->findImage(
                "Images/Big/Stage/Vip_lounge/" + baseName + "_vip_lounge-hd.png", &width, &height)) {
            return false;
        }
        size = qx::Size(static_cast<float>(width), static_cast<float>(height));
        return true;
    }

    static void postProgress(const std::string& tag, int percent) {
        qx::Dictionary* progress = qx::Dictionary::create();
        progress->setObject(qx::String::create(tag), "themeTag");
        progress->setObject(qx::Integer::create(percent), "percent");
        qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", progress);
    }

    // The first menu item of that tag under the node, depth first.
    static qx::MenuItem* buttonTagged(qx::Node* node, int tag) {
        for (qx::Node* child : node->getChildren()) {
            auto* item = dynamic_cast<qx::MenuItem*>(child);
            if (item && item->getTag() == tag) return item;
            if (qx::MenuItem* found = buttonTagged(child, tag)) return found;
        }
        return nullptr;
    }

    static bool barShown(VipLounge* lounge, const std::string& tag, float* percent = nullptr) {
        qx::ProgressTimer* bar = lounge->getDownloadProgressBar(tag);
        if (!bar || !bar->getParent()) return false;
        if (percent) *percent = bar->getPercentage();
        return bar->getParent()->isVisible();
    }
};

TEST_F(VipLoungeTest, TheLoungeTagOpensTheLoungeScreen) {
    openLobby();
    advance();
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(lounge->getParent(), qx::Director::getInstance()->getRunningScene());
    EXPECT_EQ(g_sCurrentTheme, "vip_lounge");
    EXPECT_EQ(g_nPageState, VipLounge::kPageState);
    EXPECT_EQ(BaseStage::Instance(), nullptr) << "no reel stage stands in for the lounge";
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "the lobby it was opened from is gone";
    EXPECT_TRUE(logged("user entered VIP Lounge"));
    EXPECT_NE(lounge->getStagesManager(), nullptr);
    EXPECT_NE(lounge->getPlayerPanel(), nullptr);
}

TEST_F(VipLoungeTest, EveryPictureOfTheLoungeIsListedWithItsSize) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    const struct {
        const char* baseName;
        const qx::Node* node;
    } pictures[] = {
        {"bg", lounge->getBackground()},
        {"top_bar", lounge->getTopBar()},
        {"bottom_bar", lounge->getBottomBar()},
        {"btn_home_static", lounge->getHomeButton()},
        {"btn_home_pressed", nullptr},
        {"ThemeBack_kitties", lounge->getStagesManager()->getThemeBack("kitties")},
        {"downloading_bg", lounge->getDownloadProgressBar("kitties")->getParent()},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.baseName);
        qx::Size size;
        ASSERT_TRUE(listedSize(picture.baseName, size));
        if (picture.node) {
            EXPECT_EQ(picture.node->getContentSize(), size);
        }
    }
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_EQ(lounge->getTopBar()->getTag(), VipLounge::kTopBarTag);
    EXPECT_EQ(lounge->getBottomBar()->getTag(), VipLounge::kBottomBarTag);
    EXPECT_FLOAT_EQ(lounge->getTopBar()->getPositionY() + lounge->getTopBar()->getContentSize().height * 0.5f,
                    win.height)
        << "the top bar sits at the top of the window";
    EXPECT_FLOAT_EQ(lounge->getBottomBar()->getPositionY() - lounge->getBottomBar()->getContentSize().height * 0.5f,
                    0.f);
}

// The top bar's counts come from the wallet and follow it.
TEST_F(VipLoungeTest, TheTopBarCountsTheWallet) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    auto labelIn = [](qx::Node* parent) -> qx::LabelBMFont* {
        for (qx::Node* child : parent->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label;
        }
        return nullptr;
    };
    qx::Node* coins = Tools::getChildByTagRecursive(VipLounge::kBuyCoinsTag, lounge->getTopBar());
    ASSERT_NE(coins, nullptr);
    qx::LabelBMFont* balance = labelIn(coins);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->getString(), "100,000");
    Wallet::addToBalance(-40000, "test");
    advance();
    EXPECT_EQ(balance->getString(), "60,000");
    EXPECT_GT(balance->getScale(), 0.f);
}

TEST_F(VipLoungeTest, TheHomeButtonLeadsBackToTheLobbyOnce) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    tapItem(lounge->getHomeButton());
    EXPECT_TRUE(lounge->isBusy());
    tapItem(lounge->getHomeButton());  // a second press while leaving
    EXPECT_EQ(logCount("VipLounge::exitTo - the lobby"), 1u);
    EXPECT_FALSE(lounge->getStagesManager()->isRegistered()) << "no swipes while leaving";

    // The transition layer for 0.3 s, then the lobby behind a 0.4 s fade.
    advanceSeconds(0.2);
    EXPECT_EQ(runningLobby(), nullptr);
    ASSERT_TRUE(runUntil([&] { return runningLobby() != nullptr; }, 90));
    EXPECT_EQ(VipLounge::Instance(), nullptr) << "the lounge went with its scene";
    EXPECT_EQ(logCount("StageSelectLayer::scene()"), 1u);
}

TEST_F(VipLoungeTest, TheBackKeyAsksThePlatformsLeaveDialog) {
    ASSERT_NE(openLounge(), nullptr);
    pressBack();
    bool asked = false;
    for (const qx::JniCall& call : jniCalls()) asked = asked || call.methodName == "showBackDialog";
    EXPECT_TRUE(asked);
}

TEST_F(VipLoungeTest, WithoutItsHomeButtonTheLoungeIsNotOpened) {
    std::filesystem::remove_all(Tools::getAssetsPathByStage(VipLounge::kStage));
    qxtest::usePackageWithoutPictures(writablePath());
    qx::FileUtils::getInstance()->setPlaceholderMode(false);  // no picture of the package is on the device
    EXPECT_EQ(VipLounge::scene(), nullptr);
    EXPECT_TRUE(logged("VipLounge::init - no home button: the lounge is not opened"));
    EXPECT_EQ(VipLounge::Instance(), nullptr);
}

// Only a lounge machine's progress from 0 to 99 moves its bar; a finished or failed download hides it.
TEST_F(VipLoungeTest, DownloadBarsFollowTheLoungesMachinesOnly) {
    g_nLevel = 500;  // every machine but kitties unlocked
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::MenuItem* tile = lounge->getStagesManager()->getMenuItemByThemeTag("epic_zeus");
    EXPECT_NE(tile->getChildByTag(ComponentUIStagesManager::kDownloadIconTag), nullptr) << "not on the device";
    for (const std::string& tag : AppSettings::stageTagsVip) {
        SCOPED_TRACE(tag);
        EXPECT_NE(lounge->getDownloadProgressBar(tag), nullptr);
        EXPECT_FALSE(barShown(lounge, tag)) << "nothing downloads";
    }
    const struct {
        const char* tag;
        int percent;
        bool shown;
    } notices[] = {
        {"casino", 40, false},    {"", 40, false},         {"epic_zeus", 100, false},
        {"epic_zeus", -5, false}, {"epic_zeus", 40, true},
    };
    for (const auto& notice : notices) {
        SCOPED_TRACE(std::string(notice.tag) + " " + std::to_string(notice.percent));
        postProgress(notice.tag, notice.percent);
        float percent = 0.f;
        EXPECT_EQ(barShown(lounge, "epic_zeus", &percent), notice.shown);
        if (notice.shown) {
            EXPECT_FLOAT_EQ(percent, static_cast<float>(notice.percent));
        }
    }
    lounge->downloadProgressChanged(nullptr);

    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_FAILED",
                                                            qx::String::create("epic_zeus"));
    EXPECT_FALSE(barShown(lounge, "epic_zeus")) << "a failed download leaves no bar behind";
    postProgress("epic_zeus", 10);
    EXPECT_TRUE(barShown(lounge, "epic_zeus")) << "a retry shows it again";
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("epic_zeus"));
    EXPECT_FALSE(barShown(lounge, "epic_zeus"));
    EXPECT_TRUE(logged("VipLounge::themeDownloadFinished: epic_zeus"));
    EXPECT_EQ(tile->getChildByTag(ComponentUIStagesManager::kDownloadIconTag), nullptr) << "ready to play";
}

// A download stopped on the lounge's page (the tools report it, for instance when the connection is gone)
// takes that machine's bar down; on another page the lounge's bar stays.
TEST_F(VipLoungeTest, AStoppedDownloadTakesTheLoungesBarDown) {
    g_nLevel = 500;  // every machine but kitties unlocked
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ASSERT_EQ(g_nPageState, VipLounge::kPageState);
    postProgress("epic_zeus", 40);
    ASSERT_TRUE(barShown(lounge, "epic_zeus"));
    g_nPageState = 1;
    Tools::reportThemeDownloadStopped("epic_zeus");
    EXPECT_TRUE(barShown(lounge, "epic_zeus")) << "the lobby's page";
    g_nPageState = VipLounge::kPageState;
    Tools::reportThemeDownloadStopped("epic_zeus");
    EXPECT_FALSE(barShown(lounge, "epic_zeus"));
}

// A finished download marks its own lounge tile "tap to play", whatever machine the lobby's list holds at the
// tile's index: the marker follows the lounge machine's own lock.
TEST_F(VipLoungeTest, AFinishedDownloadMarksTheLoungesOwnMachine) {
    g_nLevel = 500;  // every machine but kitties unlocked
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    const struct {
        const char* tag;
        bool marked;
    } cases[] = {{"epic_zeus", true}, {"tiger_blizzard_2", true}, {"kitties", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_EQ(AppSettings::getIsStageUnlocked(c.tag), c.marked);
        qx::MenuItem* tile = lounge->getStagesManager()->getMenuItemByThemeTag(c.tag);
        ASSERT_NE(tile, nullptr);
        qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                                qx::String::create(c.tag));
        EXPECT_TRUE(logged(std::string("checking if play marker is needed for theme : ") + c.tag));
        size_t markers = 0;
        for (qx::Node* child : tile->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            const std::string name = sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
            markers += name.find("tap_to_play-static") != std::string::npos;
        }
        EXPECT_EQ(markers, c.marked ? 1u : 0u);
    }
}

// The balance fills its plate's room beside the coin icon of the top bar's art (which ends at 0.253 of the
// bar's width), clear of the coins buy button, at every length the panel fits.
TEST_F(VipLoungeTest, TheBalanceSitsBesideTheCoinIconClearOfTheBuyButton) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::MenuItem* buy = buttonTagged(lounge, VipLounge::kBuyCoinsTag);
    ASSERT_NE(buy, nullptr);
    qx::LabelBMFont* balance = nullptr;
    for (qx::Node* child : buy->getChildren()) {
        if (auto* label = dynamic_cast<qx::LabelBMFont*>(child); label && !balance) balance = label;
    }
    ASSERT_NE(balance, nullptr);
    qx::Sprite* bar = lounge->getTopBar();
    const float iconRight = bar->convertToWorldSpace(qx::Vec2(0.253f * bar->getContentSize().width, 0.f)).x;
    const qx::Rect button = buy->getBoundingBox();
    const float buttonLeft = buy->getParent()->convertToWorldSpace(button.origin).x;
    for (const double coins : {0.0, 7500.0, 123456789.0, 2000000000.0, 999999999999.0}) {
        SCOPED_TRACE(coins);
        Wallet::putBalance(coins, "test");
        runFrames(1200);  // a thirtieth of the rest per frame: even the largest rise lands within this
        ASSERT_EQ(lounge->getPlayerPanel()->getShownBalance(), coins);
        const qx::Rect box = balance->getBoundingBox();
        const float left = buy->convertToWorldSpace(box.origin).x;
        const float right = buy->convertToWorldSpace(qx::Vec2(box.getMaxX(), box.origin.y)).x;
        EXPECT_GE(left, iconRight) << "not over the coin icon";
        EXPECT_LE(right, buttonLeft) << "not under the buy button";
    }
}

// The VIP service button shows exactly while the server's last readable reply said the player is VIP.
TEST_F(VipLoungeTest, TheVipServiceButtonFollowsTheServersVipStatus) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ASSERT_NE(lounge->getVipServiceButton(), nullptr);
    EXPECT_FALSE(lounge->getVipServiceButton()->isVisible());
    const struct {
        const char* body;
        bool shown;
    } replies[] = {
        {R"({"isvip":true})", true},   {R"({"isvip":"false"})", true}, {R"({})", true},
        {R"({"isvip":false})", false}, {R"({"isvip":1})", false},      {R"([true])", false},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        VipStatusService::sharedVipStatusService()->responseFetchVipStatus(
            HttpResponse::create(200, reply.body, VipStatusService::kStatusReplyTag));
        EXPECT_EQ(lounge->getVipServiceButton()->isVisible(), reply.shown);
    }
}

TEST_F(VipLoungeTest, APurchaseThatUnlocksKittiesTakesItsMaskOff) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::Sprite* back = lounge->getStagesManager()->getThemeBack("kitties");
    ASSERT_NE(back, nullptr);
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    EXPECT_NE(back->getChildByTag(ComponentUIStagesManager::kLockMaskTag), nullptr) << "still locked";
    Wallet::putBalance(2000000000.0, "test");
    ASSERT_TRUE(AppSettings::getIsStageUnlocked("kitties"));
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    EXPECT_EQ(back->getChildByTag(ComponentUIStagesManager::kLockMaskTag), nullptr);
}

}  // namespace

// A lounge machine's download that the server turns down, at its link or at its archive, takes the tile's
// bar away at once.
TEST_F(VipLoungeTest, ADownloadTheServerTurnsDownTakesItsBarAwayAtOnce) {
    g_nLevel = 500;  // every machine but kitties unlocked
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ThemeDownloadManager* themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
    for (const qxtest::PackageRefusal& refusal : qxtest::kPackageRefusals) {
        SCOPED_TRACE(refusal.step);
        themes->updateProgressBar("epic_zeus", 40);
        postProgress("epic_zeus", 40);
        ASSERT_TRUE(barShown(lounge, "epic_zeus"));
        qxtest::refusePackage(refusal, "epic_zeus");
        EXPECT_FALSE(barShown(lounge, "epic_zeus")) << "before the failure notice comes a frame later";
        EXPECT_EQ(themes->getPercentForPackage("epic_zeus"), 0);
        // The downloader lives for the process: no retry may reach the next case.
        themes->onPackageStepFailed("epic_zeus", false);
    }
}

// The unlock popup of a locked lounge machine, over the lounge: short of gems its button opens the lounge's
// gem store and the popup stays; with the price it pays, takes the tile's lock mask off and opens the machine.
TEST_F(VipLoungeTest, TheUnlockPopupOverTheLoungeSellsTheMachineAndUnmasksItsTile) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qxtest::StoreProbe::cataloguesLoaded();
    ASSERT_FALSE(AppSettings::getIsStageUnlocked("kitties"));
    qx::Sprite* back = lounge->getStagesManager()->getThemeBack("kitties");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getChildByTag(ComponentUIStagesManager::kLockMaskTag), nullptr);
    qx::KeyValueStore::getInstance()->setStringForKey("stage_unlock_gem_price_key", R"({"kitties":300})");
    Wallet::putGems(299, "test");
    Tools::dispStageLockedAlertViewByStage("kitties", lounge);
    advance();
    LockedMachinePopup* popup = nullptr;
    for (qx::Node* child : lounge->getChildren()) {
        if (auto* found = dynamic_cast<LockedMachinePopup*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr);

    popup->getPayButton()->activate();
    advance();  // the store comes the frame after its pictures are decoded
    CoinStoreLayer* store = lounge->getStores()->getCoinStore();
    ASSERT_NE(store, nullptr) << "the lounge's gem store opens";
    EXPECT_EQ(qxtest::StoreProbe::pageOf(store), qxtest::StoreProbe::Page::GEMS);
    EXPECT_EQ(popup->getParent(), lounge);
    EXPECT_EQ(g_rMyGems, 299);
    EXPECT_NE(back->getChildByTag(ComponentUIStagesManager::kLockMaskTag), nullptr);
    qxtest::StoreProbe::pressExit(store);
    advanceSeconds(1.0);

    Wallet::putGems(300, "test");
    popup->getPayButton()->activate();
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_TRUE(AppSettings::getIsStageGemUnlocked("kitties"));
    EXPECT_EQ(back->getChildByTag(ComponentUIStagesManager::kLockMaskTag), nullptr) << "the tile is unlocked";
    EXPECT_TRUE(logged("user clicked open theme: kitties"));
    advance();
}

// The lounge keeps and marks the machines of a VIP grant of free spins, the saved one when it is built; a
// grant of the lobby's machines, or none, keeps nothing and takes the marks off.
TEST_F(VipLoungeTest, TheLoungeKeepsTheMachinesOfAVipGrant) {
    auto grant = [](const std::string& tags, const std::string& isVip) {
        AppSettings::removeAdminFreeSpins();
        TaskManager::getTaskManager()->getAdminFreeSpinsResponse(
            HttpResponse::create(200,
                                 R"([{"message":"Enjoy","bet":"1000","free_spins":"5","themetags":")" + tags +
                                     R"(","is_vip":")" + isVip + R"("}])",
                                 "ADMIN_FREE_SPINS_DATA"));
        return AppSettings::getAdminFreeSpins();
    };
    ASSERT_NE(grant("kitties,epic_zeus", "1"), nullptr);
    openLobby();
    advance();
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(lounge->getAdminFreeSpinsMachines(), (std::vector<std::string>{"kitties", "epic_zeus"}));
    // The tiles that carry a mark, in the grant's order.
    auto marked = [lounge] {
        std::vector<std::string> tags;
        for (qx::Sprite* mark : lounge->getAdminFreeSpinsIndicators()) {
            for (const char* tag : {"kitties", "epic_zeus", "peking_opera"}) {
                if (mark->getParent() && mark->getParent() == lounge->getStagesManager()->getMenuItemByThemeTag(tag))
                    tags.push_back(tag);
            }
        }
        return tags;
    };
    EXPECT_EQ(marked(), (std::vector<std::string>{"kitties", "epic_zeus"}));

    AdminFreeSpins* lobbyGrant = grant("Africa", "0");
    ASSERT_NE(lobbyGrant, nullptr);
    lounge->showAdminFreeSpinsIndicators(lobbyGrant);
    EXPECT_TRUE(lounge->getAdminFreeSpinsMachines().empty());
    EXPECT_TRUE(marked().empty()) << "the earlier marks are taken off";
    lounge->showAdminFreeSpinsIndicators(grant("epic_zeus", "1"));
    EXPECT_EQ(marked(), std::vector<std::string>{"epic_zeus"});
    lounge->showAdminFreeSpinsIndicators(nullptr);
    EXPECT_TRUE(lounge->getAdminFreeSpinsMachines().empty());
    EXPECT_TRUE(lounge->getAdminFreeSpinsIndicators().empty());
    AppSettings::removeAdminFreeSpins();
}

// The lounge's money buttons open the VIP stores through its store block, one at a time, and its hourly collect
// pays a due collect once, by level.
TEST_F(VipLoungeTest, TheBuyButtonsOpenTheStoresAndTheCollectPaysOnce) {
    g_nLevel = 10;
    TimeMonitoredEventsManager* timer = TimeMonitoredEventsManager::sharedManager();
    timer->addOrReduceTimeOnceForEvent(TIMER_MONITORED_VIP_COLLECT,
                                       -timer->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT));
    openLobby();
    advance();
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ASSERT_NE(lounge->getStores(), nullptr);
    ASSERT_NE(lounge->getHourlyCollect(), nullptr);
    advanceSeconds(1.0);

    tapItem(buttonTagged(lounge, VipLounge::kBuyCoinsTag));
    advance();
    EXPECT_NE(lounge->getStores()->getCoinStore(), nullptr);
    EXPECT_TRUE(lounge->isBusy());
    lounge->getStores()->onBuyBlackDiamonds();
    advance();
    EXPECT_EQ(lounge->getStores()->getBlackDiamondStore(), nullptr) << "one store at a time";

    lounge->getStores()->removeStore(nullptr);
    advanceSeconds(1.0);
    EXPECT_FALSE(lounge->isBusy());
    ASSERT_TRUE(lounge->getHourlyCollect()->isDue());
    const double before = g_rMyBalance;
    lounge->getHourlyCollect()->onCollectPressed();
    lounge->getHourlyCollect()->onCollectPressed();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 1360.0);
    EXPECT_GT(timer->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT), 0);
}

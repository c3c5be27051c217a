// The machine-unlocked layer: which machine it announces, the tooltip's timeline and its close, which runs
// its responder (or the stage's level-complete close) once whatever closes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/MenuItem.h"
#include "net/BannerDownloadManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/LevelComplete.h"
#include "stage/PopupStage.h"
#include "stage/ThemeUnlockedLayer.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

using stagetest::PopupStage;
using stagetest::PopupStageTest;

class ThemeUnlockedLayerTest : public PopupStageTest {
protected:
    // A tooltip on the stage, answering the stage's counter when `withResponder`.
    ThemeUnlockedLayer* tooltip(bool withResponder, bool openMachine = false) {
        ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
        if (!layer) return nullptr;
        if (withResponder) layer->registerResponder(stage, callfunc_selector(PopupStage::onTooltipClosed));
        layer->loadAsTooltipWithOpenMachineOption(openMachine, qx::Vec2(300.f, 500.f));
        stage->addChild(layer, 16);
        return layer;
    }

    // Sets a level that unlocks a machine whose package comes by download, with its banner on the device so
    // that the layer offers to open the machine; "" when every machine the levels unlock comes with the app.
    std::string downloadableUnlockedTheme() {
        for (int level = 2; level < 400; ++level) {
            g_nLevel = level;
            const std::string unlocked = ThemeUnlockedLayer::getUnlockedTheme();
            if (unlocked != "vip_lounge" && unlocked != "video_poker" &&
                AppSettings::getRequiredVersionOfThemeAssets(unlocked) != "0" &&
                ThemeDownloadManager::sharedDownloadManager()->shouldDownloadPackage(unlocked)) {
                const std::string banner = Tools::getAssetsPathByBanner(unlocked);
                EXPECT_EQ(banner.rfind(writablePath(), 0), 0u);
                writeFile(banner.substr(writablePath().size()), "png");
                return unlocked;
            }
        }
        return "";
    }
};

TEST_F(ThemeUnlockedLayerTest, TheMachineTheLevelUnlocks) {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    ASSERT_GT(tags.size(), 2u);
    GameConstants* constants = GameConstants::sharedGameConstants();
    // A listed machine and its unlock level (not 15, which always announces video poker).
    int index = -1;
    for (size_t i = 1; i < tags.size(); ++i) {
        const int level = constants->returnLevelNumForStageUnlock(static_cast<int>(i));
        if (level > 1 && level != 15 && level < 10000) {
            index = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GE(index, 0);
    int first = index;
    const int level = constants->returnLevelNumForStageUnlock(index);
    for (int i = 0; i < index; ++i) {
        if (constants->returnLevelNumForStageUnlock(i) == level) first = i;
        if (first != index) break;
    }
    g_nLevel = level;
    EXPECT_EQ(ThemeUnlockedLayer::getUnlockedTheme(), AppSettings::getStageTag(first));
    g_nLevel = 15;
    EXPECT_EQ(ThemeUnlockedLayer::getUnlockedTheme(), "video_poker");
    g_nLevel = 987654;
    EXPECT_EQ(ThemeUnlockedLayer::getUnlockedTheme(), AppSettings::getStageTag(0)) << "no match: the first machine";
}

TEST_F(ThemeUnlockedLayerTest, TheTooltipClosesOnceWhateverClosesIt) {
    struct Case {
        const char* name;
        bool withResponder;
    };
    for (const Case c : {Case{"with the stage's responder", true}, Case{"without a responder", false}}) {
        SCOPED_TRACE(c.name);
        stage->tooltipCloses = 0;
        stage->levelCompleteRemovals = 0;
        ThemeUnlockedLayer* layer = tooltip(c.withResponder);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->isTooltip());
        EXPECT_EQ(layer->getTooltipBg()->getParent(), layer);
        advanceSeconds(1.0);
        // A spin starts (only a stage responder makes the layer listen for it), then the next level-up
        // tooltip shows, then the card's own 8 s run out: one close.
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_START_EVENT");
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        layer->onClose();
        advanceSeconds(9.0);
        EXPECT_TRUE(layer->isClosed());
        if (c.withResponder) {
            EXPECT_EQ(stage->tooltipCloses, 1);
            EXPECT_EQ(stage->levelCompleteRemovals, 0);
        } else {
            EXPECT_EQ(stage->levelCompleteRemovals, 1) << "the level-up is closed (and paid) once";
        }
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(ThemeUnlockedLayerTest, TheTooltipGoesByItselfAfterItsEightSeconds) {
    ThemeUnlockedLayer* layer = tooltip(true);
    ASSERT_NE(layer, nullptr);
    advanceSeconds(0.45);
    EXPECT_FLOAT_EQ(layer->getTooltipBg()->getScale(), 1.f) << "grown in 0.4 s";
    advanceSeconds(8.0);
    EXPECT_EQ(stage->tooltipCloses, 0) << "still shown after 8.4 s";
    advanceSeconds(0.3);
    EXPECT_EQ(stage->tooltipCloses, 1) << "shrunk in 0.2 s and closed";
    EXPECT_EQ(layer->getTooltipBg()->getParent(), nullptr);
    layer->removeFromParentAndCleanup(true);
}

TEST_F(ThemeUnlockedLayerTest, ThePopupClosesThroughItsResponderOnce) {
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->registerResponder(stage, callfunc_selector(PopupStage::onTooltipClosed));
    layer->loadWithOpenMachineOption(false);
    stage->addChild(layer, 22);
    EXPECT_FALSE(layer->isTooltip());
    EXPECT_FALSE(layer->isObservingDownloads()) << "no open machine option";
    if (layer->getTheme() != "vip_lounge") {
        ASSERT_NE(layer->getOkButton(), nullptr);
        EXPECT_EQ(layer->getPlayNowButton(), nullptr);
    }
    layer->onClose();
    layer->onClose();
    EXPECT_EQ(stage->tooltipCloses, 1);
    EXPECT_EQ(stage->levelCompleteRemovals, 0);
    layer->removeFromParentAndCleanup(true);
}

// The popup form closes on a tap anywhere outside its card, not only on its buttons, and only once.
TEST_F(ThemeUnlockedLayerTest, ThePopupClosesOnATapOutsideItsCard) {
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->registerResponder(stage, callfunc_selector(PopupStage::onTooltipClosed));
    layer->loadWithOpenMachineOption(false);
    stage->addChild(layer, 22);
    advance();
    tap({4.f, 4.f});
    tap({4.f, 4.f});
    EXPECT_EQ(stage->tooltipCloses, 1);
    layer->removeFromParentAndCleanup(true);
}

TEST_F(ThemeUnlockedLayerTest, TheDownloadBarShowsOnlyWhileThereIsProgress) {
    ThemeUnlockedLayer* layer = tooltip(true, true);
    ASSERT_NE(layer, nullptr);
    if (!layer->isObservingDownloads()) GTEST_SKIP() << "the banner is not on the device: no open option";
    ASSERT_NE(layer->getProgressBarFrame(), nullptr);
    EXPECT_FALSE(layer->getProgressBarFrame()->isVisible()) << "0 % and not downloading";
    layer->setProgressBarPercentage(40);
    EXPECT_TRUE(layer->getProgressBarFrame()->isVisible());
    // Progress of another machine leaves the bar alone.
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create("another_machine"), "themeTag");
    info->setObject(qx::Integer::create(90), "percent");
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", info);
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 40.f);
    layer->onClose();
    layer->removeFromParentAndCleanup(true);
}

TEST_F(ThemeUnlockedLayerTest, PlayNowOnAMachineNotOnTheDeviceStartsItsDownload) {
    const std::string theme = downloadableUnlockedTheme();
    if (theme.empty()) GTEST_SKIP() << "every machine the levels unlock comes with the app";

    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->registerResponder(stage, callfunc_selector(PopupStage::onTooltipClosed));
    layer->loadWithOpenMachineOption(true);
    stage->addChild(layer, 22);
    ASSERT_EQ(layer->getTheme(), theme);
    ASSERT_TRUE(layer->isObservingDownloads());
    const std::string current = g_sCurrentTheme;

    layer->onPlayNow();
    EXPECT_EQ(g_sCurrentTheme, current) << "a machine without its package is not entered";
    EXPECT_FALSE(logged("user clicked open theme"));
    EXPECT_EQ(logCount("handOverToDownload - downloading " + theme), 1u);
    ASSERT_NE(layer->getPlayNowButton(), nullptr);
    EXPECT_FALSE(layer->getPlayNowButton()->isEnabled()) << "please wait";

    ThemeDownloadManager* downloads = ThemeDownloadManager::sharedDownloadManager();
    downloads->updateProgressBar(theme, 40);
    EXPECT_TRUE(advanceUntil([&] { return layer->getProgressBar()->getPercentage() == 40.f; }, 2.0))
        << "the bar follows the download";
    EXPECT_TRUE(layer->getProgressBarFrame()->isVisible());
    layer->onPlayNow();
    EXPECT_EQ(logCount("handOverToDownload - downloading " + theme), 1u) << "not started again while under way";

    layer->onClose();
    layer->removeFromParentAndCleanup(true);
    downloads->updateProgressBar(theme, 100);
    runFrames(3);
}

// The card is decoded ahead (the level-up asks as it shows): a picture either form shows and does not declare would
// be decoded in the frame the card comes.
TEST_F(ThemeUnlockedLayerTest, BothFormsDeclareThePicturesTheyShow) {
    for (const bool downloadable : {false, true}) {
        if (downloadable && downloadableUnlockedTheme().empty()) continue;
        for (const bool tooltipForm : {true, false}) {
            SCOPED_TRACE(std::string(downloadable ? "a machine to download, " : "") +
                         (tooltipForm ? "the tooltip" : "the popup"));
            ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
            ASSERT_NE(layer, nullptr);
            layer->registerResponder(stage, callfunc_selector(PopupStage::onTooltipClosed));
            if (tooltipForm) {
                layer->loadAsTooltipWithOpenMachineOption(true, qx::Vec2(300.f, 500.f));
            } else {
                layer->loadWithOpenMachineOption(true);
            }
            stage->addChild(layer, 16);
            size_t shown = 0;
            EXPECT_EQ(qxtest::undeclaredPictures(layer, ThemeUnlockedLayer::pictures(tooltipForm), &shown),
                      std::vector<std::string>());
            EXPECT_GT(shown, 2u);
            layer->onClose();
            layer->removeFromParentAndCleanup(true);
        }
    }
}

// The level-up's tooltip asks for the card of the machine it unlocks as it shows; the machine's banner may come
// in the tooltip's seconds (its download ends): the card that follows shows it without decoding it, or the
// marks put on it, in the frame that shows the card.
TEST_F(ThemeUnlockedLayerTest, TheCardShowsABannerThatCameDuringTheTooltipWithoutADecode) {
    std::string theme;
    for (int level = 2; level < 400 && theme.empty(); ++level) {
        g_nLevel = level;
        const std::string unlocked = ThemeUnlockedLayer::getUnlockedTheme();
        if (LevelComplete::didUnlockedThemes() && unlocked != "vip_lounge" && unlocked != "video_poker" &&
            BannerDownloadManager::sharedDownloadManager()->shouldDownloadBanner(unlocked)) {
            theme = unlocked;
        }
    }
    if (theme.empty()) GTEST_SKIP() << "every machine the levels unlock has its banner with the app";
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->setByteLimit(1);
    textures->removeUnusedTextures();
    stage->dispLevelCompleteWithTooltipAndLevelCompleteBonus(100.0, false, 0.0);
    advanceSeconds(1.0);
    // The banner's download ends: a real picture where the machine's banner goes.
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::vector<uint8_t> png = files->getFileData(Tools::imageNameForName("Coin"));
    ASSERT_FALSE(png.empty());
    const std::string banner = Tools::getAssetsPathByBanner(theme);
    files->createDirectory(banner.substr(0, banner.rfind('/') + 1));
    ASSERT_TRUE(files->writeDataToFile(png, banner));
    ASSERT_FALSE(BannerDownloadManager::sharedDownloadManager()->shouldDownloadBanner(theme));
    // Frame by frame, each after the workers have finished what they were given (as the host runs them).
    ThemeUnlockedLayer* card = nullptr;
    uint64_t decodes = 0;
    for (int frame = 0; frame < 60 * 10 && !card; ++frame) {
        textures->waitForAsyncLoads();
        decodes = textures->decodesInPlace();
        advance();
        for (qx::Node* child : stage->getChildren()) {
            if (auto* layer = dynamic_cast<ThemeUnlockedLayer*>(child)) card = layer;
        }
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getTheme(), theme);
    EXPECT_TRUE(card->isObservingDownloads()) << "the banner shows, with the open option";
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    card->onClose();  // closed through the machine, which lets it go
}

TEST_F(ThemeUnlockedLayerTest, AFailedDownloadLetsTheTooltipGoAgain) {
    const std::string theme = downloadableUnlockedTheme();
    if (theme.empty()) GTEST_SKIP() << "every machine the levels unlock comes with the app";
    ThemeUnlockedLayer* layer = tooltip(true, true);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getTheme(), theme);
    ASSERT_NE(layer->getPlayNowButton(), nullptr);
    advanceSeconds(0.5);
    layer->onPlayNow();
    ASSERT_FALSE(layer->getPlayNowButton()->isEnabled()) << "please wait";
    advanceSeconds(9.0);
    EXPECT_EQ(stage->tooltipCloses, 0) << "kept up while the download is under way";

    // Another machine's failure leaves it waiting; its own lets Play now take a tap and the 8 s run again.
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->postNotification("THEME_DOWNLOAD_PROGRESS_FAILED", qx::String::create("another_machine"));
    EXPECT_FALSE(layer->getPlayNowButton()->isEnabled());
    center->postNotification("THEME_DOWNLOAD_PROGRESS_FAILED", qx::String::create(theme));
    EXPECT_TRUE(layer->getPlayNowButton()->isEnabled());
    EXPECT_FALSE(layer->isPlayNowPressed());
    advanceSeconds(7.5);
    EXPECT_EQ(stage->tooltipCloses, 0);
    advanceSeconds(1.0);
    EXPECT_EQ(stage->tooltipCloses, 1) << "gone by itself after the failure";
    layer->removeFromParentAndCleanup(true);
}

}  // namespace

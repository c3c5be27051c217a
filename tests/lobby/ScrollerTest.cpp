// The machine scroller of the lobby: the column walk over the tile sizes of a list (slots, fillers,
// positions, column and entry counts), a list longer than the band's slots, the coming-soon places of
// the all-machines band, the frame's tagged pieces, and the touch gating around a build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "lobby/LobbyFixture.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/ScrollerPictures.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxManager.h"
#include "support/PackageWithoutPictures.h"
#include "tools/MenuItemImageWithHold.h"

using qx::Vec2;

namespace {

constexpr int kEmpty = -2;
constexpr int kFiller = -1;

// Small (tile 1) and tall (tile 2) machines of the catalogue.
const char* const kSmallA = "mad_scatter";
const char* const kSmallB = "dragon_match";
const char* const kSmallC = "mighty_zeus";
const char* const kTallA = "medusa";
const char* const kTallB = "christmas_nights";

class ScrollerTest : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        lobbytest::addScrollerPictures();
        lobby = openLobby(startDictionary(false, false, 0));
        ASSERT_NE(lobby, nullptr);
        advanceSeconds(0.5);
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        lobbytest::removeScrollerPictures();
    }

    // The banner tag in each slot, kEmpty for an empty slot.
    std::vector<int> slotTags(int count) const {
        std::vector<int> tags;
        for (int slot = 0; slot < count; ++slot) {
            qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
            tags.push_back(banner ? banner->getTag() : kEmpty);
        }
        return tags;
    }

    static int index(const char* tag) { return AppSettings::getStageIndex(tag); }

    StageSelectLayer* lobby = nullptr;
};

TEST_F(ScrollerTest, ColumnWalkFollowsTheTileSizes) {
    struct Case {
        std::vector<std::string> tags;
        std::vector<int> slots;
        int columns;
        int items;
    };
    const Case cases[] = {
        // Three small: the first two share column 0, the third is alone in column 1.
        {{kSmallA, kSmallB, kSmallC}, {index(kSmallA), index(kSmallB), index(kSmallC), kEmpty}, 2, 3},
        // Small, tall, small: a filler under the first, the tall one, the last small alone.
        {{kSmallA, kTallA, kSmallB}, {index(kSmallA), kFiller, index(kTallA), kEmpty, index(kSmallB), kEmpty}, 3, 4},
        // Tall first, then a pair, then tall; the same machine twice keeps both.
        {{kTallA, kSmallA, kSmallB, kTallB, kTallB},
         {index(kTallA), kEmpty, index(kSmallA), index(kSmallB), index(kTallB), kEmpty, index(kTallB), kEmpty},
         4,
         5},
        // A VIP-lounge machine while the lounge's package is missing is left out; the next entry takes its
        // slot (the pre-count had made room for it).
        {{kSmallA, "kitties", kSmallB, kSmallC},
         {index(kSmallA), kFiller, index(kSmallB), index(kSmallC), kEmpty},
         2,
         4},
    };
    for (const Case& c : cases) {
        lobby->initScrollerMain(c.tags);
        SCOPED_TRACE(c.tags.front() + "...");
        EXPECT_EQ(slotTags(static_cast<int>(c.slots.size())), c.slots);
        EXPECT_EQ(lobby->getColumnCount(), c.columns);
        EXPECT_EQ(lobby->getItemCount(), c.items);
        EXPECT_EQ(lobby->getCurrentStageTags(), c.tags);
        PanZoomScrollLayer* scroller = lobby->getScroller();
        ASSERT_NE(scroller, nullptr);
        EXPECT_TRUE(lobby->getVipBannerSlots().empty());
        if (c.tags[1] == "kitties") continue;  // the content was sized by the pre-count
        const float contentWidth = 242.f * (static_cast<float>(c.columns) + 1.8f);
        EXPECT_FLOAT_EQ(scroller->getContentSize().width, contentWidth);
        // Three columns or fewer do not scroll.
        EXPECT_FLOAT_EQ(scroller->viewSize.width, c.columns <= 3 ? contentWidth : 242.f * 5.1f);
    }
}

TEST_F(ScrollerTest, BannersSitAtTheirColumnsAndRows) {
    lobby->initScrollerMain({kSmallA, kTallA, kSmallB, kSmallC});
    const float H = 480.f;
    EXPECT_EQ(lobby->getStageBanner(0)->getPosition(), Vec2(242.f * 0.25f, 0.445f * H));
    EXPECT_EQ(lobby->getStageBanner(1)->getPosition(), Vec2(242.f * 0.25f, 0.025f * H));  // filler
    EXPECT_EQ(lobby->getStageBanner(2)->getPosition(), Vec2(242.f * 1.25f, 0.25f * H));
    EXPECT_EQ(lobby->getStageBanner(4)->getPosition(), Vec2(242.f * 2.25f, 0.445f * H));
    EXPECT_EQ(lobby->getStageBanner(5)->getPosition(), Vec2(242.f * 2.25f, 0.03f * H));
    // Outside the all-machines band a filler is invisible (once the entrance fade is over); every banner
    // has its placeholder.
    advanceSeconds(0.5);
    EXPECT_EQ(lobby->getStageBanner(1)->getOpacity(), 0);
    for (int slot : {0, 1, 2, 4, 5}) {
        ASSERT_NE(lobby->getBannerPlaceholder(slot), nullptr) << slot;
        EXPECT_EQ(lobby->getBannerPlaceholder(slot)->getPosition(), lobby->getStageBanner(slot)->getPosition());
    }
    // The menu of every banner hangs under the first placeholder.
    EXPECT_EQ(lobby->getBannerMenu()->getParent(), lobby->getBannerPlaceholder(0));

    // The content node: x 17, and y by the first entry's tile.
    EXPECT_EQ(lobby->getScrollerContent()->getPosition(), Vec2(17.f, -0.18f * H));
    lobby->initScrollerMain({kTallA, kSmallA});
    EXPECT_EQ(lobby->getScrollerContent()->getPosition(), Vec2(17.f, 0.025f * H));
}

TEST_F(ScrollerTest, ABannerWhosePicturesDidNotLoadIsReplacedAndAskedForAgain) {
    // No banner of these machines is on the device: they show the download placeholder, which itself is
    // missing from the package here (a package that lists no pictures, nothing loaded from it yet), so the
    // check replaces the banner and asks for its package again.
    qxtest::usePackageWithoutPictures(writablePath());
    qx::PackageManifest::getInstance()->loadFromString(R"({"images": {}})");
    qx::TextureCache::getInstance()->removeAllTextures();
    qx::FileUtils::getInstance()->purgeCachedEntries();
    lobby->initScrollerMain({kTallA, kSmallA});
    EXPECT_TRUE(logged("BannerDownloadManager::reloadThemeBanner - medusa"));
    EXPECT_TRUE(logged("BannerDownloadManager::reloadThemeBanner - mad_scatter"));
    ASSERT_NE(lobby->getStageBanner(0), nullptr);
    EXPECT_EQ(lobby->getStageBanner(0)->getTag(), index(kTallA));
    EXPECT_EQ(lobby->getStageBanner(0)->getParent(), lobby->getBannerMenu());

    // With the placeholder pictures in the package the banners load, and nothing is asked again.
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    manifest->addImage("Images/Big/Others/SelectThemeScreen/banner_download_in_progress_tall-hd.png", 484, 720);
    manifest->addImage("Images/Big/Others/SelectThemeScreen/banner_download_in_progress_small-hd.png", 484, 360);
    const size_t asked = logCount("BannerDownloadManager::reloadThemeBanner");
    lobby->initScrollerMain({kTallA, kSmallA});
    EXPECT_EQ(logCount("BannerDownloadManager::reloadThemeBanner"), asked);
    EXPECT_NE(lobby->getStageBanner(0)->getSelectedImage(), nullptr);
    EXPECT_GT(lobby->getBannerPlaceholder(0)->getContentSize().width, 0.f);
}

TEST_F(ScrollerTest, AListLongerThanTheBandIsCutWithALogLine) {
    // 250 tall machines would need slots up to 499; the band holds slots 0 to 398.
    std::vector<std::string> tags(250, kTallA);
    lobby->initScrollerMain(tags);
    EXPECT_TRUE(logged("do not fit in the band"));
    EXPECT_EQ(lobby->getColumnCount(), 200);
    EXPECT_EQ(lobby->getItemCount(), 200);
    ASSERT_NE(lobby->getStageBanner(398), nullptr);
    EXPECT_EQ(lobby->getStageBanner(399), nullptr);
    EXPECT_EQ(lobby->getStageBanner(400), nullptr);

    // Small machines: pairs fill both rows, so 399 of them fit exactly (the last alone in slot 398).
    lobby->initScrollerMain(std::vector<std::string>(420, kSmallA));
    EXPECT_EQ(lobby->getItemCount(), 399);
    EXPECT_NE(lobby->getStageBanner(398), nullptr);
    EXPECT_EQ(lobby->getStageBanner(399), nullptr);

    // A list that fits is not cut.
    const size_t before = logCount("do not fit in the band");
    lobby->initScrollerMain({kSmallA, kTallA});
    EXPECT_EQ(logCount("do not fit in the band"), before);
}

TEST_F(ScrollerTest, AllMachinesBandsAfterTheFirstEndWithComingSoonPlaces) {
    lobby->onAllPressed();
    advanceSeconds(0.1);
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    auto lastPlaced = [this](int nth) {
        std::vector<qx::MenuItemSprite*> placed;
        for (int slot = 0; slot < StageSelectLayer::kBannerSlotCount; ++slot) {
            if (lobby->getStageBanner(slot)) placed.push_back(lobby->getStageBanner(slot));
        }
        return placed.size() >= static_cast<size_t>(nth) ? placed[placed.size() - nth] : nullptr;
    };
    ASSERT_NE(lastPlaced(1), nullptr);
    EXPECT_GE(lastPlaced(1)->getTag(), 0);  // the first build has none

    const std::vector<std::string> tags = lobby->getCurrentStageTags();
    ASSERT_GE(tags.size(), 2u);
    GameConstants* constants = GameConstants::sharedGameConstants();
    const int places = constants->returnBlockSizeForStageByTag(tags[tags.size() - 2]) == 2 &&
                               constants->returnBlockSizeForStageByTag(tags.back()) == 1
                           ? 3
                           : 2;
    lobby->refreshScroller();
    advanceSeconds(0.5);
    for (int n = 1; n <= places; ++n) {
        ASSERT_NE(lastPlaced(n), nullptr);
        EXPECT_EQ(lastPlaced(n)->getTag(), -1) << n;
        EXPECT_EQ(lastPlaced(n)->getOpacity(), 255) << n;
    }
    EXPECT_GE(lastPlaced(places + 1)->getTag(), 0);
}

TEST_F(ScrollerTest, FrameTabStripAndHiddenBackButtonCarryTheirTags) {
    lobby->initScrollerMain({kSmallA, kTallA});
    auto* picture = dynamic_cast<qx::Sprite*>(lobby->getChildByTag(StageSelectLayer::kBackButtonPictureTag));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getOpacity(), 0);
    qx::Node* backMenu = lobby->getChildByTag(StageSelectLayer::kBackButtonMenuTag);
    ASSERT_NE(backMenu, nullptr);
    auto* backItem = dynamic_cast<qx::MenuItem*>(backMenu->getChildByTag(StageSelectLayer::kBackButtonItemTag));
    ASSERT_NE(backItem, nullptr);
    EXPECT_FALSE(backItem->isEnabled());

    auto* tabs = dynamic_cast<qx::Menu*>(lobby->getChildByTag(StageSelectLayer::kTabMenuTag));
    auto* blocker = dynamic_cast<qx::Menu*>(lobby->getChildByTag(StageSelectLayer::kTabBlockerMenuTag));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(tabs->getTouchPriority(), -258);
    EXPECT_EQ(blocker->getTouchPriority(), -257);
    EXPECT_EQ(tabs->getChildrenCount(), 4u);
    EXPECT_EQ(lobby->getScroller()->getParent(), lobby->getScrollerOverlay());

    // A rebuild leaves one of each.
    lobby->initScrollerMain({kSmallA});
    int backMenus = 0;
    for (qx::Node* child : lobby->getChildren()) backMenus += child->getTag() == StageSelectLayer::kBackButtonMenuTag;
    EXPECT_EQ(backMenus, 1);
}

TEST_F(ScrollerTest, TheVipLoungeEntryIsRebuiltWithItsMarks) {
    lobby->initScrollerMain({kSmallA, "vip_lounge", kTallA});
    const int slot = lobby->getVipLoungeSlot();
    ASSERT_EQ(slot, 1);
    qx::MenuItemSprite* old = lobby->getStageBanner(slot);
    qx::Node* mark = qx::Sprite::create();
    old->addChild(mark, 3, 4242);
    lobby->updateVIPLoungeThemeState(slot);
    qx::MenuItemSprite* entry = lobby->getStageBanner(slot);
    ASSERT_NE(entry, old);
    EXPECT_EQ(entry->getTag(), index("vip_lounge"));
    EXPECT_EQ(entry->getParent(), lobby->getBannerMenu());
    EXPECT_EQ(entry->getChildByTag(4242), mark);
    EXPECT_EQ(mark->getParent(), entry);
    lobby->updateVIPLoungeThemeState(StageSelectLayer::kBannerSlotCount + 5);  // outside the table: nothing
}

TEST_F(ScrollerTest, ABandBuiltWhileTheInboxIsUpFollowsIt) {
    openInboxWindow();
    lobby->initScrollerMain({kSmallA, kSmallB});
    advanceSeconds(0.2);
    EXPECT_FALSE(lobby->getScroller()->isVisible());
    EXPECT_FALSE(lobby->getScroller()->scrollEnabled);
    EXPECT_FALSE(lobby->isTabTouchEnabled());
}

TEST_F(ScrollerTest, PressesWaitForTheBuildToSettle) {
    lobby->initScrollerMain({kSmallA, kSmallB});
    EXPECT_FALSE(lobby->isStageTouchEnabled());
    EXPECT_FALSE(lobby->isTabTouchEnabled());
    EXPECT_FALSE(lobby->getTabItem(StageSelectLayer::SCROLLER_ALL)->isEnabled());
    advanceSeconds(0.11);
    EXPECT_TRUE(lobby->isTabTouchEnabled());
    EXPECT_TRUE(lobby->getTabItem(StageSelectLayer::SCROLLER_ALL)->isEnabled());
    EXPECT_FALSE(lobby->isStageTouchEnabled());

    // A second build within 0.15 s of the first: banners wait for 0.15 s after the second.
    lobby->initScrollerMain({kSmallA, kSmallB});
    advanceSeconds(0.1);
    EXPECT_FALSE(lobby->isStageTouchEnabled());
    advanceSeconds(0.06);
    EXPECT_TRUE(lobby->isStageTouchEnabled());
}

}  // namespace

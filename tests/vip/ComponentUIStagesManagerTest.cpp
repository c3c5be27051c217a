// The lounge's machine pages: thirteen machines on five wrapping pages, turned by the arrows or a swipe
// between the bars, with lock masks, and the page kept for a trip into a machine.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/ModalLayer.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/FavoritesLayer.h"
#include "vip/LoungeFixture.h"
#include "vip/VipLounge.h"

namespace {

using Manager = ComponentUIStagesManager;

class ComponentUIStagesManagerTest : public viptest::LoungeFixture {
protected:
    Manager* openGrid() {
        VipLounge* lounge = openLounge();
        if (!lounge) return nullptr;
        Manager* grid = lounge->getStagesManager();
        EXPECT_NE(grid, nullptr);
        return grid;
    }

    // A horizontal drag from the middle of the pages by dx points, ended where it stopped.
    void drag(float dx, float y = 320.f, float x = 832.f) {
        touchBegan({x, y});
        advance();
        touchMoved({x + dx, y});
        advance();
        touchEnded({x + dx, y});
        advance();
    }

    std::vector<std::string> tilesOnPage(Manager* grid, int page) {
        std::vector<std::string> tags;
        qx::Layer* layer = grid->getPage(page);
        if (!layer) return tags;
        for (int slot = 0; slot < 3; ++slot) {
            const int index = page * 3 + slot;
            const std::string tag = AppSettings::getStageTag(index, 0);
            qx::MenuItem* item = tag.empty() || index >= 13 ? nullptr : grid->getMenuItemByThemeTag(tag);
            tags.push_back(item && item->getTag() == index ? tag : "coming soon");
        }
        return tags;
    }
};

}  // namespace

TEST_F(ComponentUIStagesManagerTest, ThirteenMachinesFillFivePagesOfThree) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    const std::vector<std::vector<std::string>> pages = {
        {"romance_of_three_kingdoms", "tiger_blizzard_2", "peking_opera"},
        {"vegas_victory", "glamorous_70", "enchanted_india"},
        {"royal_garden", "tsars_wealth", "ski_style"},
        {"pyramid_princess", "richaliens", "epic_zeus"},
        {"kitties", "coming soon", "coming soon"},
    };
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        ASSERT_NE(grid->getPage(page), nullptr);
        EXPECT_EQ(tilesOnPage(grid, page), pages[static_cast<size_t>(page)]);
        EXPECT_EQ(grid->getPage(page)->getTag(), page);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_NE(grid->getPage(page)->getChildByTag(Manager::kBackTagBase + slot), nullptr);
        }
    }
    EXPECT_EQ(grid->getPage(5), nullptr);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->getMenuItemByThemeTag("casino"), nullptr) << "a lobby machine has no tile";
}

TEST_F(ComponentUIStagesManagerTest, KittiesShowsTheBalanceThatUnlocksItAndComingSoonOnlyLogs) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(AppSettings::getIsStageUnlocked("kitties"));
    qx::Sprite* back = grid->getThemeBack("kitties");
    ASSERT_NE(back, nullptr);
    qx::Node* mask = back->getChildByTag(Manager::kLockMaskTag);
    ASSERT_NE(mask, nullptr);
    ASSERT_FALSE(mask->getChildren().empty());
    auto* label = dynamic_cast<qx::LabelBMFont*>(mask->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1,000,000,000");

    // Unlocking takes the mask off once; a tag without a mask changes nothing.
    grid->removeStageLockedMaskForTheme("kitties");
    EXPECT_EQ(back->getChildByTag(Manager::kLockMaskTag), nullptr);
    grid->removeStageLockedMaskForTheme("kitties");
    grid->removeStageLockedMaskForTheme("casino");

    grid->moveToPage(4);
    advance();
    qx::Node* comingSoon = grid->getPage(4)->getChildByTag(0)->getChildByTag(13);
    ASSERT_NE(comingSoon, nullptr);
    tapItem(dynamic_cast<qx::MenuItem*>(comingSoon));
    EXPECT_TRUE(logged("coming soon pressed : 13"));
    EXPECT_FALSE(grid->isBusy());
    EXPECT_FALSE(logged("menu item pressed for:"));
}

// The arrows and swipes wrap round; a second turn during the 0.3 s slide is ignored.
TEST_F(ComponentUIStagesManagerTest, PagesWrapRoundAndOneTurnRunsAtATime) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    const struct {
        bool right;
        int expected;
    } turns[] = {{false, 4}, {true, 0}, {true, 1}, {false, 0}, {false, 4}, {true, 0}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.expected);
        if (turn.right) {
            grid->onRight();
            grid->onRight();  // during the slide
        } else {
            grid->onLeft();
            grid->onLeft();
        }
        EXPECT_EQ(grid->getCurrentPage(), turn.expected);
        EXPECT_TRUE(grid->isBusy());
        advanceSeconds(0.35);
        EXPECT_FALSE(grid->isBusy());
        EXPECT_EQ(grid->getPage(turn.expected)->getParent()->getChildren().size(), 1u) << "the old page left";
        EXPECT_EQ(grid->getPage(turn.expected)->getPosition(), qx::Vec2::ZERO);
    }
    EXPECT_EQ(logCount("ComponentUIStagesManager::onRight #2") + logCount("ComponentUIStagesManager::onLeft #2"), 6u);
}

TEST_F(ComponentUIStagesManagerTest, AnArrowTapTurnsExactlyOnePage) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getRightArrow()->getTag(), Manager::kRightArrowTag);
    tapItem(grid->getRightArrow());
    advanceSeconds(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    tapItem(grid->getLeftArrow());
    advanceSeconds(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 0);
}

// A swipe of more than 60 points between the bars turns a page; nothing else does.
TEST_F(ComponentUIStagesManagerTest, SwipesTurnPagesOnlyPastSixtyPointsBetweenTheBars) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    const float topBar = 640.f - grid->getParent()->getChildByTag(VipLounge::kTopBarTag)->getBoundingBox().size.height;
    const struct {
        const char* what;
        float dx;
        float x;
        float y;
        int expected;
    } swipes[] = {
        {"61 points left", -61.f, 832.f, 320.f, 1},
        {"61 points right", 61.f, 832.f, 320.f, 0},
        {"exactly 60 points", -60.f, 832.f, 320.f, 0},
        {"started on the top bar", -200.f, 832.f, topBar + 5.f, 0},
        {"started on the bottom bar", -200.f, 832.f, 20.f, 0},
        {"started in the rightmost fifteenth", -200.f, 1664.f - 100.f, 320.f, 0},
    };
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.what);
        drag(swipe.dx, swipe.y, swipe.x);
        advanceSeconds(0.35);
        EXPECT_EQ(grid->getCurrentPage(), swipe.expected);
    }

    // Left past 60 points and back right in the same touch: one page.
    touchBegan({832.f, 320.f});
    touchMoved({700.f, 320.f});
    touchMoved({1000.f, 320.f});
    touchEnded({1000.f, 320.f});
    advanceSeconds(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);

    // None while a popup is open, even one that lets touches through to the lounge.
    g_nNumOfOpenPopups = 1;
    drag(-200.f);
    drag(200.f);
    advanceSeconds(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

// The grid watches at -129 without swallowing: the tile and arrow menus below still get every touch.
TEST_F(ComponentUIStagesManagerTest, TheGridLeavesEveryTouchToTheTileMenus) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(grid, priority));
    EXPECT_EQ(priority, Manager::kTouchPriority);

    qx::MenuItem* tile = grid->getMenuItemByThemeTag("romance_of_three_kingdoms");
    tapItem(tile);
    EXPECT_TRUE(logged("ccTouchBegan - return 1")) << "the grid claimed the touch";
    EXPECT_TRUE(logged("menu item pressed for: romance_of_three_kingdoms")) << "and the tile menu got it too";

    grid->unregisterSwipeGestures();
    EXPECT_FALSE(dispatcher->isDelegateRegistered(grid));
    grid->registerSwipeGestures();
    grid->registerSwipeGestures();
    EXPECT_TRUE(dispatcher->isDelegateRegistered(grid));
}

// The page shown is saved when the grid goes and shown again; a saved page outside the five shows page 0.
TEST_F(ComponentUIStagesManagerTest, TheSavedPageIsShownAgainWhenItIsAPage) {
    const struct {
        int saved;
        int shown;
    } cases[] = {{3, 3}, {4, 4}, {5, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        AppSettings::setLastVIPPageVisited(c.saved);
        Manager* grid =
            Manager::initWithLobby(UI_STAGE_MANAGER_VIP_LOBBY, nullptr, nullptr, nullptr, VipLounge::kStage, 5, 3, 13);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getCurrentPage(), c.shown);
        ASSERT_NE(grid->getPage(c.shown), nullptr);
        EXPECT_NE(grid->getPage(c.shown)->getParent(), nullptr);
        grid->destroy();
        EXPECT_EQ(AppSettings::getLastVIPPageVisited(), c.shown);
        grid->release();
    }
}

// A machine opened from page 3 comes back to the lounge on page 3; entering from the lobby shows page 0.
TEST_F(ComponentUIStagesManagerTest, AMachineOpenedFromATileComesBackToItsPage) {
    g_nLevel = 500;
    AppSettings::setIsVIPUnlocked(true);
    giveMachine("epic_zeus");
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    grid->moveToPage(3);
    advance();
    tapItem(grid->getMenuItemByThemeTag("epic_zeus"));
    EXPECT_TRUE(grid->isBusy()) << "the lounge takes over";
    ASSERT_TRUE(runUntil([] { return BaseStage::Instance() != nullptr; }, 120));
    EXPECT_TRUE(AppSettings::getHasEnteredAVIPLoungeMachine());
    EXPECT_TRUE(AppSettings::getShouldDisplayBackToLobbyPopupVIPLounge());
    advanceSeconds(1.0);
    ASSERT_EQ(VipLounge::Instance(), nullptr) << "the lounge went with its scene";
    EXPECT_EQ(AppSettings::getLastVIPPageVisited(), 3);

    BaseStage::Instance()->exit();
    ASSERT_TRUE(runUntil([] { return VipLounge::Instance() != nullptr; }, 300));
    EXPECT_EQ(VipLounge::Instance()->getStagesManager()->getCurrentPage(), 3);

    Tools::trasitToStage(VipLounge::kStage);
    advanceSeconds(1.0);
    ASSERT_NE(VipLounge::Instance(), nullptr);
    EXPECT_EQ(VipLounge::Instance()->getStagesManager()->getCurrentPage(), 0);
}

// Holding an unlocked machine opens its favourites and the release opens nothing; a locked machine's hold
// opens nothing and its release is an ordinary tap.
TEST_F(ComponentUIStagesManagerTest, AHoldOpensTheFavouritesOfAnUnlockedMachineOnly) {
    g_nLevel = 500;
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    auto favouritesOpen = [grid] {
        for (qx::Node* child : grid->getParent()->getChildren()) {
            if (dynamic_cast<FavoritesLayer*>(child)) return true;
        }
        return false;
    };
    ASSERT_TRUE(AppSettings::getIsStageUnlocked("peking_opera"));
    qx::MenuItem* tile = grid->getMenuItemByThemeTag("peking_opera");
    const qx::Vec2 at = tile->getParent()->convertToWorldSpace(tile->getPosition());
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    touchBegan(at);
    advanceSeconds(0.8);
    touchEnded(at);
    advance();
    EXPECT_TRUE(favouritesOpen());
    EXPECT_EQ(textures->decodesInPlace(), decodes)
        << "the popup's pictures were decoded ahead; the last: " << textures->lastDecodedInPlace();
    EXPECT_FALSE(logged("menu item pressed for: peking_opera")) << "the release opened nothing";
    EXPECT_FALSE(grid->isBusy());
    for (qx::Node* child : grid->getParent()->getChildren()) {
        if (auto* popup = dynamic_cast<FavoritesLayer*>(child)) {
            popup->retain();
            popup->close();
            EXPECT_EQ(popup->getParent(), nullptr);
            popup->release();
            break;
        }
    }
    EXPECT_FALSE(favouritesOpen());

    grid->moveToPage(4);
    advance();
    tile = grid->getMenuItemByThemeTag("kitties");
    const qx::Vec2 locked = tile->getParent()->convertToWorldSpace(tile->getPosition());
    touchBegan(locked);
    advanceSeconds(0.8);
    touchEnded(locked);
    advance();
    EXPECT_FALSE(favouritesOpen());
    EXPECT_TRUE(logged("menu item pressed for: kitties"));
    EXPECT_FALSE(grid->isBusy()) << "a locked machine only shows why";
}

// A tap on an unlocked machine not on the device starts its download and leaves the grid free for the next.
TEST_F(ComponentUIStagesManagerTest, AMachineNotOnTheDeviceStartsItsDownload) {
    g_nLevel = 500;
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(AppSettings::getIsStageUnlocked("peking_opera"));
    qx::MenuItem* tile = grid->getMenuItemByThemeTag("peking_opera");
    EXPECT_NE(tile->getChildByTag(Manager::kDownloadIconTag), nullptr) << "the download icon";
    tapItem(tile);
    EXPECT_TRUE(logged("user clicked open theme: peking_opera"));
    EXPECT_FALSE(grid->isBusy());
    EXPECT_NE(VipLounge::Instance(), nullptr) << "the lounge stays";
    tapItem(grid->getMenuItemByThemeTag("tiger_blizzard_2"));
    EXPECT_TRUE(logged("menu item pressed for: tiger_blizzard_2"));
}

// Every 5 s the tiles of the page shown flash from the right: the right one at once, then 0.1 s apart; the
// flash's frames were decoded on the workers as the lounge opened and are held while it shows, through the
// game's purge too: none is decoded in the frames it plays.
TEST_F(ComponentUIStagesManagerTest, TheTilesFlashFromTheRightEveryFiveSeconds) {
    Manager* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    qx::Layer* page = grid->getPage(0);
    const size_t before[] = {page->getChildByTag(10)->getChildrenCount(), page->getChildByTag(11)->getChildrenCount(),
                             page->getChildByTag(12)->getChildrenCount()};
    auto flashes = [&](int slot) {
        return page->getChildByTag(Manager::kBackTagBase + slot)->getChildrenCount() > before[slot];
    };
    runUntil([&] { return flashes(2); }, 60 * 6);
    EXPECT_TRUE(flashes(2));
    EXPECT_FALSE(flashes(1));
    EXPECT_FALSE(flashes(0));
    advanceSeconds(0.11);
    EXPECT_TRUE(flashes(1));
    EXPECT_FALSE(flashes(0));
    advanceSeconds(0.11);
    EXPECT_TRUE(flashes(0));
    advanceSeconds(0.5);
    EXPECT_FALSE(flashes(2)) << "the flash goes once played";
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
}

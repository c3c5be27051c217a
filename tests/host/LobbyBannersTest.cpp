// The lobby banners a session's "#! banners" line lays before the launch: with them the game counts every
// banner in and asks the server for a placement's offers; without them it asks nothing. Each machine gets the
// package's own banner where there is one, else its stand-in, at the height of its lobby tile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LobbyBanners.h"
#include "app/GameApplication.h"
#include "data/GameConstants.h"
#include "net/NetFixture.h"
#include "renderer/Image.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class LobbyBannersTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        server.on(PromotionsManager::kPromotionsEndpoint, qxtest::LocalGameServer::Reply::json("{}"));
        PromotionsManager::releasePromotionsManager();
    }
    void TearDown() override {
        PromotionsManager::releasePromotionsManager();
        nettest::NetTest::TearDown();
    }

    static std::string package() { return qxtest::sourceDir() + "/data"; }
};

TEST_F(LobbyBannersTest, OffersAreAskedForOnlyOnceEveryBannerIsLaid) {
    // Laid banners stay in the writable folder: the case without them comes first.
    const struct {
        const char* what;
        bool laid;
    } cases[] = {{"no banners", false}, {"the session's banners", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.laid) {
            ASSERT_TRUE(host::layLobbyBanners(package()));
        }
        EXPECT_EQ(app()->haveAllBannersBeenDownloaded(), c.laid);
        const size_t before = server.requestsTo(PromotionsManager::kPromotionsEndpoint).size();
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("theme_selection_screen");
        if (c.laid) {
            ASSERT_TRUE(
                waitFor([&] { return server.requestsTo(PromotionsManager::kPromotionsEndpoint).size() > before; }));
            EXPECT_EQ(server.requestsTo(PromotionsManager::kPromotionsEndpoint).back().field("placement"),
                      "theme_selection_screen");
        } else {
            advanceSeconds(0.5);
            EXPECT_EQ(server.requestsTo(PromotionsManager::kPromotionsEndpoint).size(), before);
        }
    }
}

// The lobby sizes a machine's tile by its banner: a stand-in of the wrong height would break the band.
TEST_F(LobbyBannersTest, EachMachineGetsThePackagesBannerOrItsStandInAtItsTilesHeight) {
    ASSERT_TRUE(host::layLobbyBanners(package()));
    bool sawPackaged = false, sawStandIn = false;
    for (const std::string& tag : GameConstants::getStageTags()) {
        SCOPED_TRACE(tag);
        const std::string packaged = host::packagedBannerPicture(package(), tag);
        const bool hasPackaged = std::filesystem::is_regular_file(packaged);
        (hasPackaged ? sawPackaged : sawStandIn) = true;
        const std::string laid = Tools::getAssetsPathByBanner(tag);
        EXPECT_EQ(contentsOf(laid), contentsOf(hasPackaged ? packaged : host::standInBannerPicture(package(), tag)));
        qx::Image* picture = new qx::Image();
        ASSERT_TRUE(picture->initWithImageFile(laid));
        const bool tall = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 2;
        EXPECT_EQ(picture->getHeight(), tall ? 376 : 190);
        picture->release();
    }
    EXPECT_TRUE(sawPackaged);
    EXPECT_TRUE(sawStandIn);
}

}  // namespace

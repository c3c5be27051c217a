// The favourites popup and the two stored favourites lists.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "lobby/BannerBandFixture.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "renderer/TextureCache.h"
#include "support/PackageWithoutPictures.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "vip/FavoritesLayer.h"

using lobbytest::BannerBandFixture;

namespace {

class CloseCounter : public qx::Ref {
public:
    void onClosed() { ++closes; }
    int closes = 0;
};

std::string stored(const char* key) {
    return qx::KeyValueStore::getInstance()->getStringForKey(key, "");
}

void store(const char* key, const std::string& text) {
    qx::KeyValueStore::getInstance()->setStringForKey(key, text);
}

const char* const kVipMachine = "epic_zeus";

}  // namespace

class FavoritesTest : public BannerBandFixture {};

TEST_F(FavoritesTest, StarPressesToggleAndStoreAtOnceWithOneMessageAtATime) {
    ASSERT_NE(runScene(), nullptr);
    CloseCounter responder;
    FavoritesLayer* popup = FavoritesLayer::createWithResponder(
        &responder, static_cast<qx::SEL_CallFunc>(&CloseCounter::onClosed), "casino");
    ASSERT_NE(popup, nullptr);
    qx::Director::getInstance()->getRunningScene()->addChild(popup, 100);
    EXPECT_FALSE(popup->isInFavorites());
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{}") << "opening writes the state it shows";
    EXPECT_FALSE(popup->getOkButton()->isEnabled());

    popup->starPressed(nullptr);
    EXPECT_TRUE(popup->isInFavorites());
    EXPECT_TRUE(nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey)).contains("casino"));
    EXPECT_TRUE(popup->getOkButton()->isEnabled());
    qx::LabelBMFont* message = popup->getMessage();
    ASSERT_NE(message, nullptr);

    advanceSeconds(0.5);
    popup->starPressed(nullptr);
    EXPECT_FALSE(popup->isInFavorites());
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{}");
    EXPECT_EQ(popup->getMessage(), message) << "the first message keeps the screen";
    advanceSeconds(2.0);
    EXPECT_EQ(popup->getMessage(), nullptr);

    popup->close();
    popup->close(popup->getOkButton());
    EXPECT_EQ(responder.closes, 1);
    popup->removeFromParent();
}

TEST_F(FavoritesTest, WithoutAResponderThePopupRemovesItself) {
    qx::Scene* scene = runScene();
    FavoritesLayer* popup = FavoritesLayer::createWithResponder(nullptr, nullptr, "casino");
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    popup->close();
    EXPECT_EQ(popup->getParent(), nullptr);
}

// A popup whose frame picture is missing has no star and no close button: it closes itself on its first frame,
// and the lobby it was held open over takes presses again.
TEST_F(FavoritesTest, APopupWithoutItsFrameClosesAndGivesTheLobbyBack) {
    bannerOnDevice("casino");
    packageOnDevice("casino");
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    ASSERT_NE(casino, nullptr);
    advance();
    const int popups = g_nNumOfOpenPopups;
    qxtest::usePackageWithoutPictures(writablePath());
    qx::PackageManifest::getInstance()->loadFromString(R"({"images": {}})");
    qx::PackageManifest::getInstance()->removeAddedImages();

    qx::NotificationCenter::getInstance()->postNotification("MENUITEM_HOLD_ACTIVATED", casino);
    advance();  // built, and gone on its first frame
    EXPECT_TRUE(logged("FavoritesLayer::loadUi - no frame for casino"));
    EXPECT_EQ(lobby->getFavoritesLayer(), nullptr);
    EXPECT_FALSE(lobby->isHoldOpen());
    advance();
    EXPECT_EQ(g_nNumOfOpenPopups, popups);
}

// A hold opens the popup the frame after the pictures it declares are decoded on the workers, the banner's with
// them, so the hold's frame and the popup's decode none of them on the game thread.
TEST_F(FavoritesTest, TheHoldOpensThePopupTheFrameAfterItsPicturesAreDecoded) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const char* tag : {"casino", "retro"}) {
        SCOPED_TRACE(tag);
        bannerOnDevice(tag);
        packageOnDevice(tag);
        StageSelectLayer* lobby = openBand({tag});
        ASSERT_NE(lobby, nullptr);
        qx::MenuItemSprite* banner = lobby->getStageBanner(slotOf(lobby, tag));
        ASSERT_NE(banner, nullptr);
        advance();
        dropPicturesNoNodeHolds();
        const uint64_t decodes = textures->decodesInPlace();
        qx::NotificationCenter::getInstance()->postNotification("MENUITEM_HOLD_ACTIVATED", banner);
        EXPECT_EQ(lobby->getFavoritesLayer(), nullptr) << "built the frame after";
        EXPECT_TRUE(lobby->isHoldOpen()) << "the release that ends the hold is no tap meanwhile";
        advance();
        FavoritesLayer* popup = lobby->getFavoritesLayer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(popup, FavoritesLayer::pictures(tag), &shown), std::vector<std::string>());
        EXPECT_GE(shown, 8u);
        popup->close();
        closeLobby();
    }
}

TEST_F(FavoritesTest, StoredListsKeepKindsApartAndSurviveBadText) {
    // The first date stays.
    store(FavoritesLayer::kFavoritesKey, R"({"casino":"0001012000000000"})");
    FavoritesLayer::AddStageToFavorites("casino");
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), R"({"casino":"0001012000000000"})");

    // A null member is no favourite, and is set by the next add.
    store(FavoritesLayer::kFavoritesKey, R"({"casino":null})");
    EXPECT_FALSE(FavoritesLayer::isStageInFavorites("casino"));
    FavoritesLayer::AddStageToFavorites("casino");
    EXPECT_TRUE(nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey))["casino"].is_string());

    // A VIP-lounge machine goes into its own list, but counts from the ordinary one too.
    FavoritesLayer::AddStageToFavorites(kVipMachine);
    EXPECT_TRUE(nlohmann::json::parse(stored(FavoritesLayer::kVipFavoritesKey)).contains(kVipMachine));
    store(FavoritesLayer::kVipFavoritesKey, "{}");
    store(FavoritesLayer::kFavoritesKey, std::string(R"({")") + kVipMachine + R"(":"0001012000000000"})");
    EXPECT_TRUE(FavoritesLayer::isStageInFavorites(kVipMachine));
    // ...and its removal clears both lists.
    store(FavoritesLayer::kVipFavoritesKey, std::string(R"({")") + kVipMachine + R"(":"0001012000000000"})");
    FavoritesLayer::RemoveStageFromFavorites(kVipMachine);
    EXPECT_EQ(stored(FavoritesLayer::kVipFavoritesKey), "{}");
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{}");

    // A list edited on the device to nest very deep keeps its favourites and is written back without the rest.
    store(FavoritesLayer::kFavoritesKey, R"({"casino":"0001012000000000","x":)" + qxtest::deeplyNested() + "}");
    EXPECT_TRUE(FavoritesLayer::isStageInFavorites("casino"));
    FavoritesLayer::AddStageToFavorites("slots");
    const nlohmann::json kept = nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey));
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.value("casino", ""), "0001012000000000");
    EXPECT_TRUE(kept.contains("slots"));
    store(FavoritesLayer::kFavoritesKey, "{}");

    // Removing a machine that is in no list still writes both visited lists and logs each.
    store(FavoritesLayer::kVipFavoritesKey, "[1,2]");
    store(FavoritesLayer::kFavoritesKey, "not json");
    FavoritesLayer::RemoveStageFromFavorites(kVipMachine);
    EXPECT_EQ(stored(FavoritesLayer::kVipFavoritesKey), "{}");
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{}");
    EXPECT_TRUE(logged("FavoritesLayer::RemoveStageFromFavorites StagesFavoritesHistoryVip - epic_zeus not found"));
    EXPECT_TRUE(logged("FavoritesLayer::RemoveStageFromFavorites StagesFavoritesHistory - epic_zeus not found"));
}

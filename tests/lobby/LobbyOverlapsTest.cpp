// What a player sees of the lobby on the package's own pictures: no banner of the band, small or tall, reaches
// up into the header, and the header's buttons stay on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "lobby/LobbyFixture.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "sprites/Sprite.h"

namespace {

qx::Rect worldBox(const qx::Node* node) {
    const qx::Size size = node->getContentSize();
    const qx::Vec2 a = node->convertToWorldSpace(qx::Vec2(0.f, 0.f));
    const qx::Vec2 b = node->convertToWorldSpace(qx::Vec2(size.width, size.height));
    return qx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class LobbyOverlapsTest : public lobbytest::LobbyFixture {
protected:
    // Every banner of the band lies below the header; how many there were.
    static int expectBannersBelow(StageSelectLayer* lobby, float headerBottom) {
        int banners = 0;
        for (int slot = 0; slot < StageSelectLayer::kBannerPassSlots; ++slot) {
            qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
            if (!banner) continue;
            ++banners;
            EXPECT_LE(worldBox(banner).getMaxY(), headerBottom + 0.5f) << "the banner of slot " << slot;
        }
        return banners;
    }
};

TEST_F(LobbyOverlapsTest, TheBandStaysBelowTheHeader) {
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);
    qx::Sprite* header = lobby->getHeaderSprite();
    ASSERT_NE(header, nullptr);
    const qx::Rect headerBox = worldBox(header);
    EXPECT_FLOAT_EQ(headerBox.getMaxY(), qx::Director::getInstance()->getWinSize().height);

    // The band the lobby opens with, then one that starts with a pair of small banners and has tall ones.
    EXPECT_GT(expectBannersBelow(lobby, headerBox.getMinY()), 0);
    lobby->initScrollerMain({"retro", "casino", "atlantis", "mighty_zeus", "jungle", "four_pandas"});
    advanceSeconds(1.0);
    EXPECT_GE(expectBannersBelow(lobby, headerBox.getMinY()), 6);

    // The header's buttons do not run off the top of the screen.
    for (qx::MenuItem* button : {lobby->getCoinBuyButton(), lobby->getGemBuyButton(), lobby->getSettingsButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_LE(worldBox(button).getMaxY(), headerBox.getMaxY() + 0.5f);
    }
}

}  // namespace

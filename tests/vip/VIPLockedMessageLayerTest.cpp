// The VIP locked message: the bar and the star for the player's level against the unlock level (a full bar
// for an unlock level of 0 or less), the level on the star, both buttons closing it through the lobby with
// one ask for the closing offer, and a message that cannot be closed never shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/PackageWithoutPictures.h"
#include "support/ScreenPictures.h"
#include "tools/MachineEntryFixture.h"
#include "tools/Tools.h"
#include "vip/VIPLockedMessageLayer.h"

namespace {

// Two routes lead to the layer here. The bar and missing-picture tests build it directly with
// create, while the closing test reaches it through Tools::openStage on a lobby, and then once
// more on a scene without one. The player's level is not passed in: it is read from the global
// g_nLevel, so each test that depends on it sets it before the layer is made. The ask for the
// closing offer is seen only as this log line, counted before the press and compared after it, so
// entries from earlier presses do not matter.
constexpr const char* kOfferAsked = "PromotionsManager::getPromoByPlacement - closed_locked_vip_popup";

class VIPLockedMessageLayerTest : public tooltest::MachineEntryFixture {
protected:
    void SetUp() override {
        MachineEntryFixture::SetUp();
        // Saved after the base set-up, so it is the level the fixture leaves in place. The global
        // outlives the test, and without the restore in TearDown a level of 300 or 25 would carry
        // over into later tests.
        _savedLevel = g_nLevel;
    }
    void TearDown() override {
        g_nLevel = _savedLevel;
        MachineEntryFixture::TearDown();
    }

    static VIPLockedMessageLayer* messageOn(qx::Node* node) {
        return dynamic_cast<VIPLockedMessageLayer*>(node->getChildByTag(StageSelectLayer::kVIPLockedMessageTag));
    }

private:
    int _savedLevel = 1;
};

TEST_F(VIPLockedMessageLayerTest, TheBarAndTheStarShowTheWayToTheUnlockLevel) {
    struct Case {
        int level;
        int unlockLevel;
        float percent;
        float star;  // of the bar's width
    };
    // Bar and star have separate limits. 25 of 250 fills the bar to 10 percent while the star
    // stays at 0.15 of the width, 125 of 250 puts both at half, and 249 of 250 fills it to 99.6
    // percent with the star already stopped at 0.797.
    const Case cases[] = {
        {25, 250, 10.f, 0.15f},  // the star held at its lowest place, not at 0.10
        {125, 250, 50.f, 0.5f},    {249, 250, 99.6f, 0.797f},
        {300, 250, 100.f, 0.797f},  // past the level: the engine keeps the bar at 100
        {25, 0, 100.f, 0.797f},     // no sound unlock level: a full bar, never a division by 0
        {25, -10, 100.f, 0.797f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.unlockLevel));
        g_nLevel = c.level;
        VIPLockedMessageLayer* layer = VIPLockedMessageLayer::create(c.unlockLevel);
        ASSERT_NE(layer, nullptr);
        // getLevel gives the unlock level, not the player's, and gives it back unchanged even for
        // 0 and -10.
        EXPECT_EQ(layer->getLevel(), c.unlockLevel);
        qx::ProgressTimer* bar = layer->getFillBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->getPercentage(), c.percent, 0.01f);
        // A midpoint at x 0 with a change rate of (1, 0) makes the bar grow from its left edge
        // along its width only, at full height.
        EXPECT_EQ(bar->getMidpoint(), qx::Vec2(0.f, 0.f));
        EXPECT_EQ(bar->getBarChangeRate(), qx::Vec2(1.f, 0.f));
        qx::Sprite* star = layer->getStar();
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getParent(), bar);
        // The star is a child of the bar, so its position is in the bar's own space: on a bar 200
        // wide, 0.15 means x 30.
        EXPECT_NEAR(star->getPositionX(), c.star * bar->getContentSize().width, 0.01f);
        EXPECT_NEAR(star->getPositionY(), 0.45f * bar->getContentSize().height, 0.01f);
        ASSERT_NE(layer->getLevelLabel(), nullptr);
        // The label is not clamped as the bar is: level 300 against 250 reads "300".
        EXPECT_EQ(layer->getLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(layer->getLevelLabel()->getParent(), star);
    }
}

TEST_F(VIPLockedMessageLayerTest, EitherButtonClosesItThroughTheLobbyAndAsksForTheOfferOnce) {
    for (const int button : {VIPLockedMessageLayer::kKeepSpinningButtonTag, VIPLockedMessageLayer::kCloseButtonTag}) {
        SCOPED_TRACE(button);
        StageSelectLayer* lobby = openBand({"casino"});
        ASSERT_NE(lobby, nullptr);
        AppSettings::setIsVIPUnlocked(false);
        g_nLevel = 25;
        // The counter is a running total, so only its growth across the opening counts.
        const uint64_t decodedBefore = qx::TextureCache::getInstance()->decodesInPlace();
        Tools::openStage("vip_lounge", lobby);
        EXPECT_EQ(messageOn(lobby), nullptr) << "its pictures are decoded first";
        advance();
        EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace() - decodedBefore, 0u)
            << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
        VIPLockedMessageLayer* layer = messageOn(lobby);
        ASSERT_NE(layer, nullptr);
        // A picture the layer shows but pictures() does not list fails here, even if it happened
        // to be loaded already.
        EXPECT_EQ(qxtest::undeclaredPictures(layer, VIPLockedMessageLayer::pictures()), std::vector<std::string>());
        qx::MenuItem* item =
            button == VIPLockedMessageLayer::kCloseButtonTag ? layer->getCloseButton() : layer->getKeepSpinningButton();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), button);
        const size_t asked = logCount(kOfferAsked);
        // The item's position is in its parent's space, so the parent converts it to the world
        // point to tap.
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
        EXPECT_EQ(messageOn(lobby), nullptr);
        EXPECT_EQ(logCount(kOfferAsked), asked + 1);
        // A further step catches a second ask that would come late, after the layer has gone.
        advance();
        EXPECT_EQ(logCount(kOfferAsked), asked + 1);
        closeLobby();
    }

    // Shown where no lobby is: the message takes itself down and still asks once.
    qx::Scene* bare = runScene();
    VIPLockedMessageLayer* layer = VIPLockedMessageLayer::create(250);
    ASSERT_NE(layer, nullptr);
    // The lobby's tag is used on the bare scene too, because messageOn finds the layer by it.
    bare->addChild(layer, 17, StageSelectLayer::kVIPLockedMessageTag);
    const size_t asked = logCount(kOfferAsked);
    layer->getCloseButton()->activate();
    EXPECT_EQ(messageOn(bare), nullptr);
    EXPECT_EQ(logCount(kOfferAsked), asked + 1);
}

TEST_F(VIPLockedMessageLayerTest, AMessageWithoutItsPictureOrAButtonIsNotShown) {
    const std::vector<std::string> pictures = {"locked_message_vip_lounge",
                                               "level_status_bar_vip_lounge",
                                               "level_progress_vip_lounge",
                                               "level_star_vip_lounge",
                                               "btn_keep_spinning_static_vip_lounge",
                                               "btn_keep_spinning_pressed_vip_lounge",
                                               "btn_x_static_vip_lounge",
                                               "btn_x_pressed_vip_lounge"};
    struct Case {
        const char* missing;
        bool shown;
    };
    // The message's own picture and each button's static picture are required; without the bar or
    // the star the layer is still made.
    const Case cases[] = {
        {"locked_message_vip_lounge", false},
        {"btn_x_static_vip_lounge", false},
        {"btn_keep_spinning_static_vip_lounge", false},
        {"level_status_bar_vip_lounge", true},
        {"level_star_vip_lounge", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // A package that lists only the message's other pictures, none of them loaded yet.
        qxtest::usePackageWithoutPictures(writablePath());
        // The manifest, textures and cached file entries are all emptied before the pictures are
        // added, so nothing left by the previous case can stand in for the one missing now.
        qx::PackageManifest::getInstance()->loadFromString(R"({"images": {}})");
        qx::PackageManifest::getInstance()->removeAddedImages();
        qx::TextureCache::getInstance()->removeAllTextures();
        qx::FileUtils::getInstance()->purgeCachedEntries();
        for (const std::string& picture : pictures) {
            if (picture != c.missing) addPicture(Tools::imageNameForName("Stage/Vip_Lounge/" + picture), 40, 20);
        }
        VIPLockedMessageLayer* layer = VIPLockedMessageLayer::create(250);
        EXPECT_EQ(layer != nullptr, c.shown);
    }
}

}  // namespace

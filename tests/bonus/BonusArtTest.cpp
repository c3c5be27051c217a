// The bonus games' pictures: a picture that is there comes with its texture; a missing one is an empty sprite
// (never null, so no caller has to guard it) and one log line under the caller's name.

#include <gtest/gtest.h>

#include <string>

#include "bonus/common/BonusArt.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

class BonusArtTest : public qxtest::GameTest {};

TEST_F(BonusArtTest, APresentPictureComesWithItsTexture) {
    const std::string path = Tools::imageNameForName("Others/BonusVaultScreen/bonusBackground");
    for (qx::Sprite* sprite :
         {BonusArt::spriteOrEmpty(path, "Caller::method"), BonusArt::existingSpriteOrEmpty(path, "Caller::method")}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->getTexture(), nullptr);
    }
    EXPECT_FALSE(logged("Caller::method - missing picture"));
}

TEST_F(BonusArtTest, AMissingPictureIsAnEmptySpriteAndOneLogLine) {
    const std::string path = Tools::imageNameForName("Others/NoSuchScreen/none");
    qx::Sprite* shown = BonusArt::spriteOrEmpty(path, "First::method", "none");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), nullptr);
    EXPECT_EQ(logCount("First::method - missing picture none"), 1u);
    qx::Sprite* existing = BonusArt::existingSpriteOrEmpty(path, "Second::method");
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(existing->getTexture(), nullptr);
    EXPECT_EQ(logCount("Second::method - missing picture " + path), 1u);
}

// A picture laid out by its size keeps the stand-in size in its place, with the same one log line.
TEST_F(BonusArtTest, AMissingPictureLaidOutByItsSizeHasTheStandInSize) {
    const std::string path = Tools::imageNameForName("Others/NoSuchScreen/none");
    const qx::Size standIn(60.f, 40.f);
    qx::Sprite* shown = BonusArt::spriteOrStandIn(path, "First::method", "none", standIn);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getContentSize(), standIn);
    EXPECT_EQ(logCount("First::method - missing picture none"), 1u);
    qx::Sprite* existing = BonusArt::existingSpriteOrStandIn(path, "Second::method", standIn);
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(existing->getTexture(), nullptr);
    EXPECT_EQ(existing->getContentSize(), standIn);
    EXPECT_EQ(logCount("Second::method - missing picture " + path), 1u);

    const std::string present = Tools::imageNameForName("Others/BonusVaultScreen/bonusBackground");
    qx::Sprite* picture = BonusArt::existingSpriteOrStandIn(present, "Third::method", standIn);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture(), nullptr);
    EXPECT_FALSE(logged("Third::method - missing picture"));
}

}  // namespace

// The teleporting sack: five jumps to five different places of the nine and the fly-out 3 s after the
// fifth, the prize drawn in its range (a range whose whole max is not above its min pays min), the catch
// paying the label's prize in coins on any machine, the end through the stage's flying-sack removal, and
// SackSprite's band drawn through the renderer's scissor stack (in points, at either content scale).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SceneQuery.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "features/SackSprite.h"
#include "features/TeleportingSack.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"
#include "stage/SurpriseStage.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

class TeleportingSackTest : public SurpriseTest {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        g_sCurrentTheme = "casino";
        qx::Director::getInstance()->setContentScaleFactor(1.f);
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        SurpriseTest::TearDown();
    }
    TeleportingSack* openSack(double min, double max) {
        TeleportingSack* sack = TeleportingSack::create();
        if (!sack) return nullptr;
        sack->setTag(TeleportingSack::kTag);
        sack->setWinRange(min, max);
        stage->addChild(sack, 1000);
        return sack;
    }
    static std::pair<float, float> key(const qx::Vec2& point) { return {point.x, point.y}; }
};

TEST_F(TeleportingSackTest, FiveJumpsGoToFiveDifferentPlacesThenTheSackFliesOut) {
    TeleportingSack* sack = openSack(100.0, 200.0);
    ASSERT_NE(sack, nullptr);
    std::set<std::pair<float, float>> nine;
    for (const qx::Vec2& place : sack->getFreeLocations()) nine.insert(key(place));
    ASSERT_EQ(nine.size(), 9u);
    sack->startTeleporingRoutine();
    std::set<std::pair<float, float>> visited;
    // The landings: 1, 4, 7, 10 and 13 s.
    for (int jump = 0; jump < TeleportingSack::kJumps; ++jump) {
        SCOPED_TRACE(jump);
        std::vector<qx::Vec2> before = sack->getFreeLocations();
        advanceSeconds(jump == 0 ? 1.05 : 3.0);
        const std::vector<qx::Vec2>& after = sack->getFreeLocations();
        ASSERT_EQ(after.size(), before.size() - 1);
        for (const qx::Vec2& place : before) {
            if (std::none_of(after.begin(), after.end(), [&](const qx::Vec2& p) { return key(p) == key(place); }))
                visited.insert(key(place));
        }
        ASSERT_NE(sack->getSack(), nullptr);
        const double prize = sack->getPotentialWin();
        EXPECT_GE(prize, 100.0);
        EXPECT_LT(prize, 200.0);
        ASSERT_NE(sack->getWinLabel(), nullptr);
        EXPECT_EQ(sack->getWinLabel()->getString(), "+" + std::to_string(static_cast<int>(prize)));
    }
    EXPECT_EQ(visited.size(), 5u) << "five different places";
    for (const auto& place : visited) EXPECT_EQ(nine.count(place), 1u);
    EXPECT_EQ(sack->getFreeLocations().size(), 4u);

    // 13.05 s now: the sack hovers where it landed until the fly-out at 16 s.
    const float x = sack->getSack()->getPositionX();
    advanceSeconds(2.9);
    EXPECT_FLOAT_EQ(sack->getSack()->getPositionX(), x);
    advanceSeconds(0.5);
    EXPECT_LT(sack->getSack()->getPositionX(), x) << "flying out";
    const double balance = g_rMyBalance;
    advanceSeconds(12.0);
    EXPECT_EQ(stage->getChildByTag(TeleportingSack::kTag), nullptr) << "the stage removed it";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "flown off unpaid";
}

TEST_F(TeleportingSackTest, ThePrizeLiesInTheRangeAndABadRangePaysMin) {
    struct Case {
        double min, max;
        uint32_t draw;
        double prize;
        size_t draws;
    };
    const Case cases[] = {
        {100, 200, 0, 100, 1},     {100, 200, 99, 199, 1},
        {100, 200, 100, 100, 1},   {100.9, 101.5, 5, 100, 1},  // whole bounds 100 and 101
        {5, 5, 3, 5, 0},           {7, 3, 3, 7, 0},
        {100.2, 100.8, 3, 100, 0}, {0, 1e12, 7, 7, 1},  // wider than a draw: drawn within what a draw reaches
    };
    TeleportingSack* sack = openSack(0, 0);
    ASSERT_NE(sack, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " - " + std::to_string(c.max));
        sack->setWinRange(c.min, c.max);
        RandomSource::setScriptedSequence({c.draw});
        sack->makePotentialWin();
        EXPECT_EQ(sack->getPotentialWin(), c.prize);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.draws);
        EXPECT_EQ(sack->getWinLabel()->getString(), "+" + std::to_string(static_cast<long long>(c.prize)));
    }
}

// On a gem machine too the prize goes to the coins; a catch while the beam closes the sack pays the
// prize its label shows then; once.
TEST_F(TeleportingSackTest, ACatchPaysTheShownPrizeInCoinsOnceAndEndsTheSack) {
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    for (const char* theme : {"casino", "wonderland"}) {
        SCOPED_TRACE(theme);
        g_sCurrentTheme = theme;
        TeleportingSack* sack = openSack(1000.0, 5000.0);
        ASSERT_NE(sack, nullptr);
        sack->startTeleporingRoutine();
        advanceSeconds(3.5);  // after the first landing, into the second jump's closing beam
        EXPECT_LT(sack->getVisiblePercent(), 100.f);
        const double shown = sack->getPotentialWin();
        ASSERT_EQ(sack->getWinLabel()->getString(), "+" + std::to_string(static_cast<int>(shown)));
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        qx::MenuItem* button = host::SceneQuery::findButton(sack);
        ASSERT_NE(button, nullptr) << "the scripted player finds the sack";
        tap(host::SceneQuery::worldCentre(button));
        tap(host::SceneQuery::worldCentre(button));
        EXPECT_TRUE(sack->isCaught());
        EXPECT_FALSE(sack->isActive());
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + shown);
        EXPECT_EQ(AppSettings::getBalance(), g_rMyBalance);
        EXPECT_EQ(g_rMyGems, gems);
        // 20 coins: the last lands by 1.9 + 1 s, the stage takes the sack 1 s later.
        advanceSeconds(4.0);
        EXPECT_EQ(stage->getChildByTag(TeleportingSack::kTag), nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + shown);
    }
}

// Alpha at a point of the target in points (y up), at its pixels per point.
int alphaAt(const qx::Image* image, float scale, float x, float y) {
    const int px = static_cast<int>(x * scale);
    const int py = static_cast<int>(y * scale);
    return image->getPixel(px, image->getHeight() - 1 - py).a;
}

// The band at 25 %: half-height h / 4 around the position, 2w to each side; a child filling everything
// shows only inside it. The band is a world rectangle in points, the same at content scale 2 (where it
// covers twice the pixels), and it is popped with the visit.
TEST_F(TeleportingSackTest, TheSackDrawsOnlyItsBandThroughTheScissorStack) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        qx::Director::getInstance()->setContentScaleFactor(scale);
        SackSprite* sprite = SackSprite::create(Tools::imageNameForName("Others/SackMadness/tournament_sack_sack1"));
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getRectHeightPercent(), 100.f);
        sprite->setRectHeightPercent(25.f);
        qx::Node* parent = qx::Node::create();
        parent->setPosition(qx::Vec2(30.f, 40.f));
        sprite->setPosition(qx::Vec2(100.f, 100.f));
        parent->addChild(sprite);
        qx::LayerColor* fill = qx::LayerColor::create(qx::Color4B(255, 0, 0, 255), 600.f, 600.f);
        fill->setPosition(qx::Vec2(-300.f, -300.f));
        sprite->addChild(fill, -1);
        const qx::Size size = sprite->getContentSize();
        const qx::Rect band(130.f - 2.f * size.width, 140.f - 0.25f * size.height, 4.f * size.width,
                            0.5f * size.height);

        qx::Renderer* renderer = qx::Renderer::getInstance();
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::RenderTexture* target = qx::RenderTexture::create(300, 300);
        ASSERT_NE(target, nullptr);
        target->begin();
        parent->visit();
        EXPECT_FALSE(renderer->hasScissor()) << "popped with the visit";
        target->end();
        renderer->setRecording(false);

        ASSERT_FALSE(renderer->getDrawCalls().empty());
        for (const qx::Renderer::DrawCall& call : renderer->getDrawCalls()) {
            EXPECT_TRUE(call.scissored) << call.kind << " " << call.name;
            EXPECT_NEAR(call.scissor.origin.x, band.origin.x, 0.01f);
            EXPECT_NEAR(call.scissor.origin.y, band.origin.y, 0.01f);
            EXPECT_NEAR(call.scissor.size.width, band.size.width, 0.01f);
            EXPECT_NEAR(call.scissor.size.height, band.size.height, 0.01f);
        }
        const qx::Image* image = target->getImage();
        ASSERT_EQ(image->getWidth(), static_cast<int>(300 * scale));
        EXPECT_EQ(alphaAt(image, scale, 130.f, band.getMaxY() - 1.f), 255);
        EXPECT_EQ(alphaAt(image, scale, 130.f, band.origin.y + 1.f), 255);
        EXPECT_EQ(alphaAt(image, scale, 130.f, band.getMaxY() + 2.f), 0);
        EXPECT_EQ(alphaAt(image, scale, 130.f, band.origin.y - 2.f), 0);
    }
}

}  // namespace

namespace {

// The sack is made in the frame of the spin that sends it: a machine that sends it has the pictures of its
// three looks decoded on the workers as it opens, and the sack shows only those.
TEST_F(TeleportingSackTest, ItsMachineHasItsPicturesDecodedAsItOpens) {
    ASSERT_TRUE(AppSettings::doesMachineHaveTeleportingSack("new_orleans"));
    ASSERT_TRUE(AppSettings::isClassicEventsSupported("new_orleans"));
    stage->m_sThemeTag = "new_orleans";
    stage->preloadSpinEndPictures();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    for (const std::string& picture : TeleportingSack::pictures())
        EXPECT_NE(textures->loadedImage(picture), nullptr) << picture;
    TeleportingSack* sack = openSack(100.0, 200.0);
    ASSERT_NE(sack, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(sack, TeleportingSack::pictures()), std::vector<std::string>());
}

}  // namespace

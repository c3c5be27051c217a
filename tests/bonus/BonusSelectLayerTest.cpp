// The bonus chest screen: its chest lists by the packages on the device, the cycle's draws, the themed
// kinds, the hand-off (responder, machine, Christmas machine), the royal jackpot box; and the looks of the
// bonus win popup.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/FeaturePackage.h"
#include "bonus/InPlaceDecodes.h"
#include "bonus/RoyalStage.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/DiamondCutter.h"
#include "bonus/common/MoneyCount.h"
#include "bonus/common/RoyalJackpotBonusTools.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Values.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/ChristmasBonusBoxesSelectLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/RandomSource.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

const char* const kAllPackages[] = {"bonus_tnt",
                                    "hilogame",
                                    "mega_ball",
                                    "sack_hunt_bonus",
                                    "bonus_catch_the_dwarf",
                                    "bonus_vellora_blocks",
                                    "bubbles_cannon_bonus",
                                    "diving_underwater",
                                    "home_world_portal",
                                    "wishing_well"};

// A feature package on the device: its folder where the game looks for it.
void putPackage(const std::string& feature) {
    std::filesystem::create_directories(Tools::getAssetsPathByFeature(feature));
}

// The first known tag that passes the test.
template <typename Test>
std::string firstTag(Test test) {
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        if (test(tag)) return tag;
    }
    return "";
}

// A machine of the VIP lounge, and a VIP machine outside it with a themed chest of its own.
std::string loungeMachine() {
    return firstTag([](const std::string& t) { return AppSettings::isVipLoungeTheme(t); });
}
std::string vipMachine() {
    return firstTag([](const std::string& t) {
        return t != "kitties" && AppSettings::isVipTheme(t) && !AppSettings::isVipLoungeTheme(t);
    });
}

class Receiver : public qx::Ref {
public:
    std::vector<int> kinds;
    void onPicked(qx::Ref* kind) {
        auto* value = dynamic_cast<qx::Integer*>(kind);
        kinds.push_back(value ? value->getValue() : -1);
    }
};

class BonusSelectLayerTest : public stagetest::StageFixture {
protected:
    BonusSelectLayer* makeChooser(const std::string& themedTag = "") {
        BonusSelectLayer* chooser = BonusSelectLayer::create();
        if (!chooser) return nullptr;
        if (themedTag.empty()) {
            chooser->initWithoutThemedBonus();
        } else {
            chooser->initWithThemedBonus(themedTag);
        }
        chooser->registerResponder(&receiver, callfuncO_selector(Receiver::onPicked));
        runningScene()->addChild(chooser);
        return chooser;
    }
    qx::Scene* runningScene() { return dynamic_cast<qx::Scene*>(qx::Director::getInstance()->getRunningScene()); }

    Receiver receiver;
};

TEST_F(BonusSelectLayerTest, TheChestListsFollowThePackagesOnTheDevice) {
    BonusSelectLayer* bare = makeChooser();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getQuickList(), (std::vector<int>{6, 9}));
    EXPECT_EQ(bare->getClassicList(), (std::vector<int>{0, 1, 3, 4, 5}));
    for (const char* feature : kAllPackages) putPackage(feature);
    BonusSelectLayer* full = makeChooser();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getQuickList(), (std::vector<int>{6, 9, 10, 26, 2}));
    EXPECT_EQ(full->getClassicList(), (std::vector<int>{0, 1, 3, 4, 5, 11, 12, 13, 25, 27, 28, 14}));
}

// Scripted draws of the classic list {0, 1, 3, 4, 5}: a draw equal to the icon on show is drawn again, so
// the first icon is never bubbles (0) and no icon follows itself; after stop one more fresh icon is drawn,
// and that kind is handed on 3 s later.
TEST_F(BonusSelectLayerTest, TheCycleNeverRepeatsAnIconAndStopHandsOnAFreshOne) {
    RandomSource::setScriptedSequence({0, 0, 2, 2, 1});
    BonusSelectLayer* chooser = makeChooser();
    ASSERT_NE(chooser, nullptr);
    chooser->onClassicBonusSelected();
    std::vector<int> shown;
    int last = chooser->getBonusNumber();
    for (int frame = 0; frame < 60 && shown.size() < 4; ++frame) {
        runFrames(1);
        if (chooser->getBonusNumber() != last) shown.push_back(last = chooser->getBonusNumber());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 1, 0, 3}));
    chooser->removeFromParentAndCleanup(true);

    RandomSource::setScriptedSequence({0, 0, 2, 2, 1});
    BonusSelectLayer* stopped = makeChooser();
    ASSERT_NE(stopped, nullptr);
    stopped->onClassicBonusSelected();
    stopped->onQuickBonusSelected();  // a second chest is ignored
    while (stopped->getBonusNumber() == 0) runFrames(1);
    ASSERT_EQ(stopped->getBonusNumber(), 3);
    ASSERT_NE(stopped->getStopButton(), nullptr);
    stopped->stopSelection();
    runFrames(8);
    EXPECT_EQ(stopped->getBonusNumber(), 1) << "one more draw, never the icon on show at stop";
    EXPECT_TRUE(stopped->hasPicked());
    advanceSeconds(BonusSelectLayer::kHandOffDelay - 0.2);
    EXPECT_TRUE(receiver.kinds.empty());
    advanceSeconds(0.3);
    EXPECT_EQ(receiver.kinds, (std::vector<int>{1}));
    EXPECT_TRUE(logged("user selected Classic Bonus"));
    EXPECT_FALSE(logged("user selected Quick Bonus"));
}

TEST_F(BonusSelectLayerTest, TheThemedChestHandsOnTheMachinesKind) {
    const std::string lounge = loungeMachine();
    const std::string vip = vipMachine();
    ASSERT_FALSE(lounge.empty());
    ASSERT_FALSE(vip.empty());
    struct Case {
        std::string current;
        std::string themedTag;
        int kind;
        std::string chest;
    };
    const Case cases[] = {
        {lounge, "vip_lounge", 8, "VipBonusBox"},
        {vip, vip, 7, "VipBonusBox"},
        {"kronos_mystery", "kronos_mystery", 23, ""},
        {"candy", "candy", 15, "CandyBonusBox"},
        {"bluestreef", "bluestreef", 15, "MatchBluestReefBonusBox"},
        {"christmas", "christmas", 29, "ChristmasBonusBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themedTag);
        g_sCurrentTheme = c.current;
        receiver.kinds.clear();
        EXPECT_EQ(BonusSelectLayer::getThemedBonusChestName(c.themedTag), c.chest);
        BonusSelectLayer* chooser = makeChooser(c.themedTag);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getThemedBonus(), c.kind);
        chooser->onThemedBonusSelected();
        EXPECT_TRUE(chooser->isStopped());
        EXPECT_EQ(chooser->getStopButton(), nullptr) << "no stop button for the themed chest";
        advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.1);
        // 29 goes to the Christmas machine only, never to a responder.
        EXPECT_EQ(receiver.kinds, c.kind == 29 ? std::vector<int>{} : std::vector<int>{c.kind});
    }
    EXPECT_TRUE(logged("BonusSelectLayer::enterBonus - the Christmas bonus off its machine: dropped"));
}

// The lounge machines' themed game, the diamond cutter, is drawn from the lounge's package only: the chooser
// the machine makes offers its chest only with that package on the device, where it would otherwise open a
// game nobody sees. The other machines' themed chests do not wait for it.
TEST_F(BonusSelectLayerTest, TheLoungesThemedChestWaitsForTheLoungesPackage) {
    const std::string lounge = loungeMachine();
    const std::string vip = vipMachine();
    struct Case {
        std::string current;
        std::string themedTag;
        bool loungePackage;
        int kind;
    };
    const Case cases[] = {
        {lounge, "vip_lounge", false, -1},
        {lounge, "vip_lounge", true, 8},
        {vip, vip, false, 7},
        {"candy", "candy", false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themedTag + (c.loungePackage ? ", the lounge's package on the device" : ", no lounge package"));
        std::error_code error;
        std::filesystem::remove_all(Tools::getAssetsPathByStage(DiamondCutter::kStageTag), error);
        if (c.loungePackage) std::filesystem::create_directories(Tools::getAssetsPathByStage(DiamondCutter::kStageTag));
        g_sCurrentTheme = c.current;
        BonusSelectLayer* chooser = BonusSelectLayer::createChooser(true, c.themedTag);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->hasThemedChest(), c.kind != -1);
        EXPECT_EQ(chooser->getThemedBonus(), c.kind);
    }
}

TEST_F(BonusSelectLayerTest, WithoutAResponderTheMachineTakesTheKind) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->dispBonusBoxedLayer();
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->hasThemedChest());
    chooser->onQuickBonusSelected();
    chooser->stopSelection();
    advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.5);
    EXPECT_EQ(stage->getBonusChooser(), nullptr) << "the machine removed it";
    const int kind = stage->getBonusKind();
    EXPECT_TRUE(kind == 6 || kind == 9) << kind;
    EXPECT_NE(stage->getBonusGame(kind), nullptr) << "and opened the game";
}

// The picked game's pictures are asked for as the pick is fixed and decoded while it shows: the frames that hand
// it on and build it decode none of them on the game thread (the money count's background too, decoded in the
// 16 bits its building reads it in), and the game comes in the frame after the hand-off's delay.
TEST_F(BonusSelectLayerTest, ThePickedGamesPicturesAreDecodedBeforeItIsBuilt) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->dispBonusBoxedLayer();
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    chooser->onQuickBonusSelected();
    chooser->stopSelection();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (int frame = 0; frame < 60 && !chooser->hasPicked(); ++frame) runFrames(1);
    ASSERT_TRUE(chooser->hasPicked());
    const int kind = chooser->getBonusNumber();
    ASSERT_TRUE(kind == 6 || kind == 9) << kind;
    cache->waitForAsyncLoads();
    runFrames(1);
    const uint64_t before = cache->decodesInPlace();
    for (int frame = 0; frame < 300 && !stage->getBonusGame(kind); ++frame) runFrames(1);
    ASSERT_NE(stage->getBonusGame(kind), nullptr);
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
    if (kind == 9) {
        qx::Texture2D* background = cache->textureForKey(MoneyCount::opaquePictures().front());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getPixelFormat(), qx::Texture2D::PixelFormat::RGB565);
    }
}

// The Christmas machine's choice and the flying Santa picked on it are built in the frame after their pictures
// are in: the frames that build them decode none on the game thread. Falling Gifts, built once its declared
// pictures are in, decodes none either.
TEST_F(BonusSelectLayerTest, TheChristmasChoiceAndItsGamesAreBuiltAfterTheirPicturesAreIn) {
    bonustest::installMachinePackage("christmas");
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    auto* stage = openAs<ChristmasBaseStage>("christmas");
    ASSERT_NE(stage, nullptr);
    stage->dispChristmasBonusLayer();
    EXPECT_EQ(stage->getBonusBoxesSelectLayer(), nullptr) << "built once its pictures are in";
    cache->waitForAsyncLoads();
    uint64_t before = cache->decodesInPlace();
    for (int frame = 0; frame < 60 && !stage->getBonusBoxesSelectLayer(); ++frame) runFrames(1);
    ChristmasBonusBoxesSelectLayer* choice = stage->getBonusBoxesSelectLayer();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();

    choice->onSantaSelect();
    ASSERT_TRUE(choice->isChosen());
    cache->waitForAsyncLoads();
    runFrames(1);
    before = cache->decodesInPlace();
    for (int frame = 0; frame < 300 && !stage->getFlyingSantaLayer(); ++frame) runFrames(1);
    ASSERT_NE(stage->getFlyingSantaLayer(), nullptr);
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
    stage->getFlyingSantaLayer()->removeFromParentAndCleanup(true);

    cache->preloadImages(ChristmasBaseStage::bonusPictures(ChristmasBaseStage::kFallingGiftsChoice));
    cache->waitForAsyncLoads();
    runFrames(1);
    before = cache->decodesInPlace();
    stage->removeBonusBoxedLayer(ChristmasBaseStage::kFallingGiftsChoice);
    ASSERT_NE(stage->getFallingGiftsLayer(), nullptr);
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
}

// The open chest, the stop button and the games' icons are decoded on the workers as the chooser is built and
// held while it shows: the cycle's icons, each shown again and again, decode none in their frames.
TEST_F(BonusSelectLayerTest, TheCyclingIconsDecodeNoPicture) {
    BonusSelectLayer* chooser = makeChooser();
    ASSERT_NE(chooser, nullptr);
    const bonustest::InPlaceDecodes decodes([this] { runFrames(1); });
    chooser->onQuickBonusSelected();
    for (int frame = 0; frame < 240; ++frame) {
        runFrames(1);
        // The cache lets go of every picture no node holds, as a full cache does between two showings.
        qx::TextureCache::getInstance()->removeUnusedTextures();
    }
    EXPECT_FALSE(chooser->hasPicked());
    EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
}

// The chooser's preload, as a spin that brings it starts, holds the themed chest and caption the machine offers,
// and the chooser holds the icon its pick shows: neither the frame that builds it nor the pick's decodes them.
TEST_F(BonusSelectLayerTest, TheThemedChestCaptionAndIconAreDecodedAhead) {
    const struct {
        std::string theme;
        std::string tag;
    } cases[] = {{vipMachine(), vipMachine()}, {"kronos_mystery", "kronos_mystery"}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        ASSERT_FALSE(c.theme.empty());
        g_sCurrentTheme = c.theme;
        cache->removeUnusedTextures();
        BonusSelectLayer::preloadPictures();
        const bonustest::InPlaceDecodes decodes([this] { runFrames(1); });
        BonusSelectLayer* chooser = makeChooser(c.tag);
        ASSERT_NE(chooser, nullptr);
        cache->waitForAsyncLoads();
        runFrames(1);
        chooser->onThemedBonusSelected();
        EXPECT_EQ(chooser->getBonusIcon() != nullptr, c.tag != "kronos_mystery") << "the VIP machines' icon";
        EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
        chooser->removeFromParentAndCleanup(true);
        runFrames(1);
    }
}

TEST_F(BonusSelectLayerTest, TheChristmasMachineOpensTheFlyingSantaForItsOwnBonus) {
    auto* stage = openAs<ChristmasBaseStage>("christmas");
    ASSERT_NE(stage, nullptr);
    const double balance = g_rMyBalance;
    stage->dispBonusBoxedLayer();
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->hasThemedChest());
    chooser->onThemedBonusSelected();
    advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.1);
    ChristmasBonusBoxesSelectLayer* choice = stage->getBonusBoxesSelectLayer();
    ASSERT_NE(choice, nullptr) << "the machine's own choice opens";
    choice->onSantaSelect();
    advanceSeconds(ChristmasBonusBoxesSelectLayer::kHandOverDelay + 0.1);
    EXPECT_EQ(stage->getBonusChooser(), nullptr);
    FlyingSantaBonusLayer* santa = stage->getFlyingSantaLayer();
    ASSERT_NE(santa, nullptr) << "the flying Santa opens";
    santa->endGame();
    advanceSeconds(FlyingSantaBonusLayer::kEndDelay + 0.1);
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr) << "the bonus ends through its win popup";
    ASSERT_NE(popup->getOkItem(), nullptr);
    // OK without a responder goes to the machine the popup stands on, which removes it.
    advanceSeconds(0.5);
    tap(popup->getOkItem()->getParent()->convertToWorldSpace(popup->getOkItem()->getPosition()));
    EXPECT_EQ(stage->getBonusWinLayer(), nullptr);
    EXPECT_FALSE(stage->isBonusDisplayed()) << "the machine plays on";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
}

// The royal jackpot box on its machine, at a line bet of the mini minimum and below it.
class RoyalBoxTest : public bonustest::RoyalStageTest {
protected:
    void SetUp() override {
        RoyalStageTest::SetUp();
        putPackage(BonusSelectLayer::kRoyalFeature);
    }
    BonusSelectLayer* makeChooser() {
        BonusSelectLayer* chooser = BonusSelectLayer::create();
        if (!chooser) return nullptr;
        chooser->initWithoutThemedBonus();
        chooser->registerResponder(&receiver, callfuncO_selector(Receiver::onPicked));
        stage->addChild(chooser, 21);
        return chooser;
    }
    static qx::Sprite* row(qx::Node* box, int tier) {
        return box ? dynamic_cast<qx::Sprite*>(box->getChildByTag(BonusSelectLayer::kRoyalRowTag + tier)) : nullptr;
    }
    static std::string minBetText(qx::Node* rowSprite) {
        auto* label = rowSprite
                          ? dynamic_cast<qx::LabelBMFont*>(rowSprite->getChildByTag(BonusSelectLayer::kRoyalMinBetTag))
                          : nullptr;
        return label ? label->getString() : "";
    }
    Receiver receiver;
};

TEST_F(RoyalBoxTest, AtTheMiniMinimumTheBoxOpensAndHandsOn24) {
    AppSettings::setDidUserSawRoyalJackpotBonusInfoPopup(true);
    bet(1.0, 25);
    const double mini = RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus();
    bet(mini, 25);
    BonusSelectLayer* chooser = makeChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isRoyalChestPresent());
    EXPECT_TRUE(chooser->doesRoyalBetQualify());
    EXPECT_EQ(chooser->getRoyalInfoPopup(), nullptr) << "seen before";
    qx::Sprite* box = chooser->getRoyalBox();
    ASSERT_NE(box, nullptr);
    for (int tier = 0; tier < RoyalJackpotBonusTools::kTierCount; ++tier) {
        SCOPED_TRACE(tier);
        qx::Sprite* rowSprite = row(box, tier);
        ASSERT_NE(rowSprite, nullptr);
        const bool full = mini >= RoyalJackpotBonusTools::getMinimumBetForTier(tier);
        EXPECT_EQ(full,
                  tier == RoyalJackpotBonusTools::kMini || RoyalJackpotBonusTools::getMinimumBetForTier(tier) == mini);
        EXPECT_EQ(minBetText(rowSprite).empty(), full);
        if (!full) {
            EXPECT_EQ(minBetText(rowSprite),
                      "MIN BET: " + RoyalJackpotBonusTools::getValueAsShortString(
                                        RoyalJackpotBonusTools::getMinimumTotalBetForTier(tier)));
        }
        auto* amount = dynamic_cast<qx::LabelBMFont*>(rowSprite->getChildByTag(BonusSelectLayer::kRoyalAmountTag));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getColor(), full ? qx::Color3B(255, 255, 255) : qx::Color3B(166, 166, 166));
    }
    EXPECT_NE(box->getChildByTag(BonusSelectLayer::kRoyalShineTag), nullptr);
    ASSERT_NE(chooser->getRoyalChestItem(), nullptr);
    chooser->onRoyalJackpotBonusSelected();
    chooser->onQuickBonusSelected();
    EXPECT_TRUE(logged("user selected Royal Jackpot Bonus"));
    advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.1);
    EXPECT_EQ(receiver.kinds, (std::vector<int>{BonusSelectLayer::kRoyalJackpotBonusKind}));
}

TEST_F(RoyalBoxTest, BelowTheMiniMinimumTheBoxIsLockedAndTheOtherChestsPlay) {
    AppSettings::setDidUserSawRoyalJackpotBonusInfoPopup(true);
    bet(1.0, 25);
    bet(RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus() - 1.0, 25);
    BonusSelectLayer* chooser = makeChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isRoyalChestPresent());
    EXPECT_FALSE(chooser->doesRoyalBetQualify());
    EXPECT_EQ(chooser->getRoyalChestItem(), nullptr);
    qx::Sprite* box = chooser->getRoyalBox();
    ASSERT_NE(box, nullptr);
    for (int tier = 0; tier < RoyalJackpotBonusTools::kTierCount; ++tier) {
        EXPECT_FALSE(minBetText(row(box, tier)).empty()) << tier;
    }
    qx::Node* lid = box->getChildByTag(BonusSelectLayer::kRoyalLidTag);
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid->getChildByTag(BonusSelectLayer::kRoyalLockTag), nullptr);
    auto* footnote = dynamic_cast<qx::LabelBMFont*>(box->getChildByTag(BonusSelectLayer::kRoyalFootnoteTag));
    ASSERT_NE(footnote, nullptr);
    EXPECT_EQ(footnote->getString(), BonusSelectLayer::kRoyalFootnote);
    chooser->onRoyalJackpotBonusSelected();
    EXPECT_FALSE(chooser->isSelected()) << "a locked box cannot be picked";
    chooser->onClassicBonusSelected();
    EXPECT_TRUE(chooser->isSelected());
}

TEST_F(RoyalBoxTest, TheInfoPopupComesOnceWithAClosedEmptyBox) {
    ASSERT_FALSE(AppSettings::getDidUserSawRoyalJackpotBonusInfoPopup());
    bet(1.0, 25);
    bet(RoyalJackpotBonusTools::getGrandPrizeMinimumBetForRoyalJackpotBonus(), 25);
    BonusSelectLayer* first = makeChooser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getRoyalInfoPopup(), nullptr);
    EXPECT_TRUE(AppSettings::getDidUserSawRoyalJackpotBonusInfoPopup());
    qx::Node* copy = nullptr;
    for (qx::Node* child : first->getRoyalInfoPopup()->getChildren()) {
        for (qx::Node* inner : child->getChildren()) {
            if (inner->getTag() == BonusSelectLayer::kRoyalBoxTag) copy = inner;
        }
    }
    ASSERT_NE(copy, nullptr);
    for (int tier = 0; tier < RoyalJackpotBonusTools::kTierCount; ++tier) {
        EXPECT_FALSE(minBetText(row(copy, tier)).empty()) << "every row empty in the copy";
    }
    EXPECT_EQ(copy->getChildByTag(BonusSelectLayer::kRoyalShineTag), nullptr);
    auto* footnote = dynamic_cast<qx::LabelBMFont*>(copy->getChildByTag(BonusSelectLayer::kRoyalFootnoteTag));
    EXPECT_TRUE(!footnote || footnote->getString().empty());
    EXPECT_NE(first->getRoyalChestItem(), nullptr) << "the box on the screen is ready all the same";
    ASSERT_NE(first->getRoyalInfoPopupButton(), nullptr);
    auto worldOf = [](qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    tap(worldOf(first->getQuickChestItem()));
    EXPECT_FALSE(first->isSelected()) << "the popup holds the chests beneath it";
    tap(worldOf(first->getRoyalInfoPopupButton()));
    EXPECT_EQ(first->getRoyalInfoPopup(), nullptr) << "got it closes the popup";
    tap(worldOf(first->getQuickChestItem()));
    EXPECT_TRUE(first->isSelected());
    first->removeFromParentAndCleanup(true);
    BonusSelectLayer* second = makeChooser();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getRoyalInfoPopup(), nullptr);
    second->onQuickBonusSelected();
    ASSERT_NE(second->getRoyalChestItem(), nullptr);
    EXPECT_FALSE(second->getRoyalChestItem()->isEnabled()) << "another chest fades the box out";
}

// The royal box, and its info popup while the player has not seen it, are decoded with the chooser's pictures as
// the spin that brings the chooser ends: the frame that builds the chooser decodes none of them.
TEST_F(RoyalBoxTest, TheBoxAndItsInfoPopupAreDecodedAheadWithTheChooser) {
    bonustest::FeaturePackage package;
    ASSERT_TRUE(package.install(BonusSelectLayer::kRoyalFeature, "Royal_jackpot_bonus"));
    const double mini = RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus();
    struct Case {
        double lineBet;
        bool seen;
    };
    const Case cases[] = {{mini, true},
                          {mini - 1.0, true},
                          {mini - 1.0, false},
                          {RoyalJackpotBonusTools::getGrandPrizeMinimumBetForRoyalJackpotBonus(), false}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineBet << (c.seen ? " seen" : ""));
        AppSettings::setDidUserSawRoyalJackpotBonusInfoPopup(c.seen);
        bet(1.0, 25);
        bet(c.lineBet, 25);
        cache->removeUnusedTextures();
        BonusSelectLayer::preloadPictures();
        const bonustest::InPlaceDecodes decodes([this] { runFrames(1); });
        BonusSelectLayer* chooser = makeChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_NE(chooser->getRoyalBox(), nullptr);
        EXPECT_EQ(chooser->getRoyalInfoPopup() != nullptr, !c.seen);
        EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
        chooser->removeFromParentAndCleanup(true);
        runFrames(1);
    }
}

TEST_F(BonusSelectLayerTest, TheWinPopupLooks) {
    const std::string diamonds = firstTag(
        [](const std::string& t) { return AppSettings::getCurrencyBetForTheme(t) == CURRENCY_BLACK_DIAMONDS; });
    ASSERT_FALSE(diamonds.empty());
    struct Case {
        std::string theme;
        int kind;
        bool royalPackage;
        bool royalLook;
        // The default look's picture (the royal one comes from the package, here a folder without art).
        const char* background;
    };
    const Case cases[] = {
        {"casino", 1, false, false, "Bg_totalBonusWinCoins"},
        {diamonds, 1, false, false, "Bg_totalBonusWinBlackDiamonds"},
        {"electric", 24, false, false, "Bg_totalBonusWinCoins"},
        {"electric", 24, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme + " " + std::to_string(c.kind));
        g_sCurrentTheme = c.theme;
        if (c.royalPackage) putPackage(BonusSelectLayer::kRoyalFeature);
        BonusWinLayer* popup = BonusWinLayer::createWithBonusType(c.kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->isRoyalLook(), c.royalLook);
        ASSERT_NE(popup->getBackground(), nullptr);
        if (c.background) {
            ASSERT_NE(popup->getBackground()->getTexture(), nullptr);
            EXPECT_NE(popup->getBackground()->getTexture()->getName().find(c.background), std::string::npos)
                << popup->getBackground()->getTexture()->getName();
        }
        // Above 2^24 a float would lose coins: the amount is kept and shown whole.
        popup->setLabel(16777217.0);
        EXPECT_DOUBLE_EQ(popup->getShownWin(), 16777217.0);
        ASSERT_NE(popup->getWinLabel(), nullptr);
        EXPECT_EQ(popup->getWinLabel()->getString(), "16,777,217");
        EXPECT_LE(popup->getWinLabel()->getScale(), 1.f);
    }
}

}  // namespace

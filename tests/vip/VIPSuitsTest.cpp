// The VIP suits: the odds reply (taken whole or not at all), the suit, prize, free-spins and coin draws, the
// first set guaranteed to a new player, the machines that carry the suits, and the suits on a spinning
// machine: riding, landing, the puff of an incomplete set, the one hold of a complete set, the special spin
// button, the prize show (its timeline, the label it stops on, the touches and back key it takes, the prize handed over
// as it folds, or at once without its font) and the held stop resumed once, for that prize only, a bonus
// game that scored nothing too; no suit drawn without the lounge's package; the paytable page.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "stage/InfoScreenLayer.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VIPSuitsStageManagerService.h"

namespace {

using Service = VIPSuitsStageManagerService;

void reply(Service* service, const std::string& body, int status = 200) {
    service->responseServer(HttpResponse::create(status, body, Service::kReplyTag));
}

// The service's values as (key, value) in their order: suit odds, then prize weights.
std::vector<std::pair<int, int>> entries(const qx::Dictionary* dictionary) {
    std::vector<std::pair<int, int>> out;
    for (const qx::DictElement& element : *dictionary) {
        auto* value = dynamic_cast<qx::Integer*>(element.getObject());
        out.emplace_back(element.getIntKey(), value ? value->getValue() : -1);
    }
    return out;
}

// From the press of the special spin button past the prize show: 0.5 s, 14.5 s of show, 0.5 s of folding.
constexpr double kPressToPayment = 0.5 + 14.5 + 0.5 + 0.1;

using Entries = std::vector<std::pair<int, int>>;
const Entries kDefaultOdds = {{0, 10}, {1, 10}, {2, 10}, {3, 100}};
const Entries kDefaultWeights = {{0, 30}, {1, 54}, {2, 10}, {3, 6}};

std::string suitsReply(const std::string& odds, const std::string& weights = R"({"VIPSuitsPrizeFreeCoins":1})",
                       const std::string& factor = "20") {
    return R"({"winFactor":)" + factor + R"(,"suitOddsDictionary":)" + odds + R"(,"prizeOddsDictionary":)" + weights +
           "}";
}

// How often one of the lounge package's sounds was played.
size_t effectsPlayed(const std::string& sound) {
    return qx::AudioEngine::getInstance()->countEvents(
        qx::AudioEventKind::PLAY_EFFECT, Tools::getSoundPathByStage(VIPSuitsStageManager::kStage) + sound);
}

}  // namespace

class VIPSuitsTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // Past the first set, so the odds decide; the guarantee has its own case.
        qx::KeyValueStore::getInstance()->setBoolForKey(Service::kDidEverWinKey, true);
        installLoungePackage();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        manager()->unregisterStageManager();
        manager()->getService()->loadDefaults();
        advance();
        stagetest::StageFixture::TearDown();
    }

    // The lounge's package where its download puts it, with the suits' pictures.
    static void installLoungePackage() {
        namespace fs = std::filesystem;
        const std::string to = Tools::getAssetsPathByStage(VIPSuitsStageManager::kStage);
        ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(to));
        std::error_code error;
        const fs::path from = fs::path(qxtest::packageDir()) / "Images/Big/Stage/Vip_lounge";
        for (const auto& file : fs::directory_iterator(from, error))
            fs::copy_file(file.path(), to + file.path().filename().string(), fs::copy_options::overwrite_existing,
                          error);
        ASSERT_TRUE(qx::FileUtils::getInstance()->isFileExist(
            Tools::imageNameByStageWithStage("VIPSuits_heart", VIPSuitsStageManager::kStage)));
    }

    static VIPSuitsStageManager* manager() { return VIPSuitsStageManager::sharedManager(); }
    static Service* service() { return manager()->getService(); }

    // A VIP machine opened as the factory opens it, the suits attached, the requests of the opening failed.
    BaseStage* openWithSuits(const std::string& tag = "vegas_victory") {
        BaseStage* stage = open(tag);
        if (!stage) return nullptr;
        manager()->registerStageManager();
        drainRequests();
        return stage;
    }

    // One spin up to the landing of its reels (the stop announced).
    bool spinUntilTheStop(BaseStage* stage) {
        const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
        stage->onSpinPressed();
        return runUntil([this, stops] { return postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") > stops; });
    }

    // A complete set landed and its special spin button pressable, the prize drawn by these weights.
    bool armWithPrizeWeights(BaseStage* stage, const std::string& weights) {
        reply(service(),
              suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":1})", weights));
        if (!spinUntilTheStop(stage) || !manager()->isArmed()) return false;
        advanceSeconds(2.1);
        return manager()->getSpecialSpinButton() && manager()->getSpecialSpinButton()->isEnabled();
    }

    size_t suitsOnStage(BaseStage* stage) const {
        size_t count = 0;
        for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit) {
            qx::Node* sprite = manager()->getSuitMarker(suit);
            if (sprite && sprite->getParent() == stage) ++count;
        }
        return count;
    }
};

TEST_F(VIPSuitsTest, TheBuiltInOddsAndTheDrawsTheyMake) {
    EXPECT_EQ(service()->getWinFactor(), 20);
    EXPECT_EQ(entries(service()->getSuitOdds()), kDefaultOdds);
    EXPECT_EQ(entries(service()->getPrizeWeights()), kDefaultWeights);

    // The prize walks the weights in their order: 30 coins, 54 free spins, 10 bonus, 6 mystery box.
    const std::vector<std::pair<uint32_t, VIPSuitPrizeType>> prizes = {
        {0, VIP_SUIT_PRIZE_FREE_COINS},   {29, VIP_SUIT_PRIZE_FREE_COINS}, {30, VIP_SUIT_PRIZE_FREE_SPINS},
        {83, VIP_SUIT_PRIZE_FREE_SPINS},  {84, VIP_SUIT_PRIZE_BONUS},      {93, VIP_SUIT_PRIZE_BONUS},
        {94, VIP_SUIT_PRIZE_MYSTERY_BOX}, {99, VIP_SUIT_PRIZE_MYSTERY_BOX}};
    for (const auto& [r, expected] : prizes) {
        RandomSource::setScriptedSequence({r});
        EXPECT_EQ(service()->getRandomPrize(), expected) << "r " << r;
    }
    // Free spins: 10, 15 and 20 weighted 70, 20, 10.
    const std::vector<std::pair<uint32_t, unsigned int>> spins = {{0, 10},  {69, 10}, {70, 15},
                                                                  {89, 15}, {90, 20}, {99, 20}};
    for (const auto& [r, expected] : spins) {
        RandomSource::setScriptedSequence({r});
        EXPECT_EQ(service()->getFreeSpins(), expected) << "r " << r;
    }
    // One chance in the suit's odds: a draw of 0 below 10 wins, any other loses.
    RandomSource::setScriptedSequence({0});
    EXPECT_TRUE(service()->shouldWinSuit(VIP_SUIT_HEART));
    RandomSource::setScriptedSequence({1});
    EXPECT_FALSE(service()->shouldWinSuit(VIP_SUIT_HEART));
    RandomSource::setScriptedSequence({10});
    EXPECT_TRUE(service()->shouldWinSuit(VIP_SUIT_DIAMOND));
    RandomSource::setScriptedSequence({10});
    EXPECT_FALSE(service()->shouldWinSuit(VIP_SUIT_CLUB)) << "the club is one in 100";

    // All weights 0: the draw walks a total of 100 and falls through to free coins.
    reply(service(), suitsReply("{}", R"({"VIPSuitsPrizeFreeSpins":0,"VIPSuitsPrizeBonus":0})"));
    RandomSource::setScriptedSequence({99});
    EXPECT_EQ(service()->getRandomPrize(), VIP_SUIT_PRIZE_FREE_COINS);
    // An empty odds object: no suit is drawn until the next reply.
    RandomSource::setScriptedSequence({0});
    for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
        EXPECT_FALSE(service()->shouldWinSuit(static_cast<VIPSuitType>(suit)));

    EXPECT_EQ(Service::VIPSuitTypeStringToEnum("VIPSuitsClub"), VIP_SUIT_CLUB);
    EXPECT_EQ(Service::VIPSuitTypeStringToEnum("other"), VIP_SUIT_SPADE);
    EXPECT_EQ(Service::VIPSuitPrizeTypeStringToEnum("other"), VIP_SUIT_PRIZE_FREE_COINS);
    EXPECT_EQ(Service::VIPSuitPrizeTypeEnumToString(4), "");
    EXPECT_EQ(Service::VIPSuitPrizeTypeEnumToName(VIP_SUIT_PRIZE_MYSTERY_BOX), "MYSTERY BOX");
    EXPECT_EQ(Service::VIPSuitPrizeTypeEnumToName(7), "FREE SPINS");
}

TEST_F(VIPSuitsTest, ACoinPrizeIsTheSpinsTotalBetTimesAMultiplierOfTheWinFactor) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    const double totalBet = stage->getCurrentSpinTotalBet();
    ASSERT_GT(totalBet, 0.0);
    struct Case {
        const char* factor;
        uint32_t r;
        int multiplier;
    };
    // f 20: lo 2, r mod 18, so 2 to 19; f "35" (a string): lo 3, r mod 32, so 3 to 34.
    const std::vector<Case> cases = {{"20", 0, 2}, {"20", 17, 19}, {"20", 18, 2}, {"\"35\"", 0, 3}, {"\"35\"", 31, 34}};
    for (const Case& c : cases) {
        reply(service(), suitsReply("{}", "{}", c.factor));
        RandomSource::setScriptedSequence({c.r});
        EXPECT_EQ(service()->getWin(), static_cast<int64_t>(totalBet * c.multiplier)) << c.factor << " r " << c.r;
    }
}

TEST_F(VIPSuitsTest, AReplyIsTakenWholeOnlyWithEveryMemberSound) {
    const std::string good = R"({"VIPSuitsHeart":3,"VIPSuitsSpade":"4","VIPSuitsDiamond":5,"VIPSuitsClub":6})";
    struct Case {
        std::string body;
        int status;
        bool taken;
    };
    const std::vector<Case> cases = {
        {suitsReply(good, R"({"VIPSuitsPrizeBonus":7,"VIPSuitsPrizeFreeCoins":"8"})", "\"30\""), 200, true},
        {suitsReply(good), 500, false},
        {"not json", 200, false},
        {"[1,2,3]", 200, false},
        {R"({"suitOddsDictionary":{},"prizeOddsDictionary":{}})", 200, false},
        {R"({"winFactor":20,"prizeOddsDictionary":{}})", 200, false},
        {R"({"winFactor":20,"suitOddsDictionary":{}})", 200, false},
        {R"({"winFactor":20,"suitOddsDictionary":null,"prizeOddsDictionary":{}})", 200, false},
        {suitsReply(good, "{}", "1"), 200, false},
        {suitsReply(good, "{}", "0"), 200, false},
        {suitsReply(good, "{}", "-5"), 200, false},
        {suitsReply(good, "{}", "2.5"), 200, false},
        {suitsReply(good, "{}", "\"35x\""), 200, false},
        {suitsReply(good, "{}", "true"), 200, false},
        {suitsReply(R"({"VIPSuitsHeart":-1})"), 200, false},
        {suitsReply(R"({"VIPSuitsHeart":2.5})"), 200, false},
        {suitsReply(R"({"VIPSuitsHeart":"ten"})"), 200, false},
        {suitsReply(R"({"VIPSuitsHeart":[1]})"), 200, false},
        {suitsReply("[1,2]"), 200, false},
        {suitsReply(good, R"({"VIPSuitsPrizeBonus":-5})"), 200, false},
        {suitsReply(good, "7"), 200, false},
        {suitsReply(good, R"({"VIPSuitsPrizeBonus":2147483647,"VIPSuitsPrizeFreeCoins":1})"), 200, false},
        {suitsReply(good, "{}", "99999999999"), 200, false},
    };
    for (const Case& c : cases) {
        service()->loadDefaults();
        reply(service(), c.body, c.status);
        if (c.taken) {
            EXPECT_EQ(service()->getWinFactor(), 30) << c.body;
            EXPECT_EQ(entries(service()->getSuitOdds()), (Entries{{0, 3}, {1, 4}, {2, 5}, {3, 6}})) << c.body;
            EXPECT_EQ(entries(service()->getPrizeWeights()), (Entries{{2, 7}, {0, 8}})) << c.body;
        } else {
            EXPECT_EQ(service()->getWinFactor(), 20) << c.body;
            EXPECT_EQ(entries(service()->getSuitOdds()), kDefaultOdds) << c.body;
            EXPECT_EQ(entries(service()->getPrizeWeights()), kDefaultWeights) << c.body;
        }
    }
}

TEST_F(VIPSuitsTest, UnknownMembersAreIgnoredAndARepeatedOneMovesLast) {
    // A name outside the four keys lands nowhere (it would otherwise overwrite the spade or free coins).
    reply(service(), suitsReply(R"({"VIPSuitsSpade":7,"VIPSuitsJoker":1})",
                                R"({"VIPSuitsPrizeBonus":1,"VIPSuitsPrizeGold":50,"VIPSuitsPrizeFreeSpins":3})"));
    EXPECT_EQ(entries(service()->getSuitOdds()), (Entries{{1, 7}}));
    EXPECT_EQ(entries(service()->getPrizeWeights()), (Entries{{2, 1}, {1, 3}}));

    // The order of the prizes decides which prize a draw selects, not how likely each is: the bonus named
    // again moves behind the free spins.
    reply(service(), suitsReply("{}", R"({"VIPSuitsPrizeBonus":1,"VIPSuitsPrizeFreeSpins":3,"VIPSuitsPrizeBonus":1})"));
    EXPECT_EQ(entries(service()->getPrizeWeights()), (Entries{{1, 3}, {2, 1}}));
    RandomSource::setScriptedSequence({0});
    EXPECT_EQ(service()->getRandomPrize(), VIP_SUIT_PRIZE_FREE_SPINS);
    RandomSource::setScriptedSequence({3});
    EXPECT_EQ(service()->getRandomPrize(), VIP_SUIT_PRIZE_BONUS);
}

TEST_F(VIPSuitsTest, ANewPlayerCompletesTheSetOnTheFirstSpinMoreThanNineAfterMeetingIt) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->removeKey(Service::kDidEverWinKey);
    store->removeKey(Service::kFirstSpinKey);
    for (int i = 0; i < 4; ++i) GameStats::incrementTotalSpinsEver();
    const int64_t met = GameStats::getTotalSpinsEver();
    qx::RefPtr<Service> fresh(Service::create());
    ASSERT_NE(fresh.get(), nullptr);
    drainRequests();
    EXPECT_EQ(store->getLongForKey(Service::kFirstSpinKey), met) << "the total when the suits were met";
    reply(fresh.get(), suitsReply("{}"));  // no odds: only the guarantee draws

    for (int spins = 1; spins <= 9; ++spins) {
        GameStats::incrementTotalSpinsEver();
        EXPECT_FALSE(fresh->shouldWinSuit(VIP_SUIT_HEART)) << spins << " spins";
    }
    GameStats::incrementTotalSpinsEver();
    for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
        EXPECT_TRUE(fresh->shouldWinSuit(static_cast<VIPSuitType>(suit))) << "suit " << suit;
    // Made again, the service keeps the first count; once a set was won the odds apply again.
    qx::RefPtr<Service> again(Service::create());
    drainRequests();
    EXPECT_EQ(store->getLongForKey(Service::kFirstSpinKey), met);
    again->raiseDidEverWinVIPSuits();
    reply(again.get(), suitsReply("{}"));
    EXPECT_FALSE(again->shouldWinSuit(VIP_SUIT_HEART));
}

TEST_F(VIPSuitsTest, TheMachinesThatCarryTheSuits) {
    g_sCurrentTheme = "casino";
    for (const char* tag :
         {"kitties", "epic_zeus", "ski_style", "richaliens", "glamorous_70", "royal_garden", "tsars_wealth",
          "peking_opera", "vegas_victory", "enchanted_india", "pyramid_princess", "tiger_blizzard_2"})
        EXPECT_TRUE(VIPSuitsStageManager::doesStageManagerHandleTheme(tag)) << tag;
    for (const char* tag : {"romance_of_three_kingdoms", "casino", "Kitties", "vip_lounge", ""})
        EXPECT_FALSE(VIPSuitsStageManager::doesStageManagerHandleTheme(tag)) << tag;
    // While the open machine bets black diamonds no tag is handled.
    g_sCurrentTheme = "winner";
    ASSERT_EQ(AppSettings::getCurrencyBetForTheme(g_sCurrentTheme), 2);
    EXPECT_FALSE(VIPSuitsStageManager::doesStageManagerHandleTheme("kitties"));
}

TEST_F(VIPSuitsTest, AnIncompleteSetRidesItsSymbolsAndGoesWithAPuffAtTheNextValidSpin) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    reply(service(), suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":0})"));

    ASSERT_TRUE(spinUntilTheStop(stage));
    EXPECT_TRUE(manager()->didWinAnySuit());
    EXPECT_FALSE(manager()->didWinAllSuits());
    EXPECT_FALSE(manager()->didWinSuit(VIP_SUIT_CLUB));
    EXPECT_EQ(suitsOnStage(stage), 3u);
    EXPECT_EQ(stage->delayStopSpinCount(), 0) << "no hold";
    EXPECT_EQ(manager()->getSpecialSpinMenu(), nullptr);
    for (int suit = 0; suit < 3; ++suit) {
        qx::Node* sprite = manager()->getSuitMarker(suit);
        SymbolSprite* symbol = manager()->getSuitSymbol(suit);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(sprite->getZOrder(), VIPSuitsStageManager::kSuitZOrder) << "above the reels";
        // At the top left corner of its symbol, where the last tracking step put it.
        const qx::Rect r = symbol->getRect();
        const qx::Rect s = symbol->getSymbolRect();
        const qx::Vec2 world = symbol->getSprite()->getParent()->convertToWorldSpace(
            qx::Vec2(s.origin.x - 0.25f * r.size.width, r.origin.y + 1.25f * r.size.height));
        const qx::Vec2 at = stage->convertToWorldSpace(sprite->getPosition());
        EXPECT_NEAR(at.x, world.x, 0.5f);
        EXPECT_NEAR(at.y, world.y, 0.5f);
    }
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(suitsOnStage(stage), 3u) << "they stay on the stopped reels";

    // The next valid spin: three puffs' worth of suits go, with one puff sound; nothing is drawn now.
    reply(service(), suitsReply("{}"));
    const size_t puffs = effectsPlayed("VIPSuits_on_poof.mp3");
    ASSERT_TRUE(spinUntilTheStop(stage));
    EXPECT_EQ(effectsPlayed("VIPSuits_on_poof.mp3"), puffs + 1);
    EXPECT_FALSE(manager()->didWinAnySuit());
    EXPECT_EQ(suitsOnStage(stage), 0u);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(VIPSuitsTest, ACompleteSetHoldsTheStopOnceAndTheSpecialSpinPaysAndResumesIt) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    reply(service(), suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":1})"));
    qx::KeyValueStore::getInstance()->setBoolForKey(Service::kDidEverWinKey, false);
    qx::KeyValueStore::getInstance()->setLongForKey(Service::kFirstSpinKey, GameStats::getTotalSpinsEver());

    ASSERT_TRUE(spinUntilTheStop(stage));
    EXPECT_TRUE(manager()->didWinAllSuits());
    EXPECT_TRUE(service()->didEverWinVIPSuits()) << "the first set is recorded";
    EXPECT_EQ(effectsPlayed("VIPSuits_on_win_any_suit.mp3"), 1u);
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_TRUE(manager()->isArmed());
    qx::Menu* menu = manager()->getSpecialSpinMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), stage);
    EXPECT_EQ(menu->getTag(), VIPSuitsStageManager::kSpecialSpinMenuTag);
    qx::MenuItem* button = manager()->getSpecialSpinButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), VIPSuitsStageManager::kSpecialSpinButtonTag);
    EXPECT_NE(button->getChildByTag(VIPSuitsStageManager::kButtonParticleTag), nullptr) << "its glow";
    // Landed and stopped again, as a cascading machine does after each cascade: still one hold, one button.
    const int waits = stage->getWaitCount();
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SYMBOL_ANIMATION_ENDED");
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_EQ(stage->getWaitCount(), waits);
    EXPECT_EQ(manager()->getSpecialSpinMenu(), menu);
    advanceSeconds(1.9);
    EXPECT_FALSE(button->isEnabled()) << "disabled for its first 2 s";
    advanceSeconds(0.2);
    EXPECT_TRUE(button->isEnabled());
    for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit) {
        qx::Node* sprite = manager()->getSuitMarker(suit);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f) << "flown into the button";
        EXPECT_NE(sprite->getChildByTag(VIPSuitsStageManager::kMarkerTag), nullptr) << "its marker";
        EXPECT_EQ(sprite->getZOrder(), VIPSuitsStageManager::kFlyingZOrder);
    }
    advanceSeconds(3.0);
    EXPECT_TRUE(stage->getSpinFlag()) << "the spin stays held until the prize is paid";

    // The prize: free coins, 2 + 5 times the bet of the spin.
    const double balance = g_rMyBalance;
    const double totalBet = stage->getCurrentSpinTotalBet();
    RandomSource::setScriptedSequence({0, 5});
    // Pressed where the player sees it, over the machine's spin button.
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    EXPECT_FALSE(manager()->isArmed());
    EXPECT_EQ(manager()->getSuitMarker(0), nullptr) << "the suits are taken off";
    advanceSeconds(kPressToPayment);
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(manager()->getSpecialSpinMenu(), nullptr);
    EXPECT_EQ(manager()->getCoinsWon(), static_cast<int64_t>(7 * totalBet));
    EXPECT_FALSE(manager()->didWinAnySuit());
    EXPECT_EQ(stage->delayStopSpinCount(), 0) << "the held stop resumed";
    EXPECT_FALSE(manager()->isHoldingStop());
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_GE(g_rMyBalance, balance + 7 * totalBet);
    EXPECT_EQ(stage->getCurrentlyReportedWinSource(), "BASESTAGE_WIN_SOURCE");
    qxtest::expectWalletStored();
}

// What a set brings in the frames after its spin's start, its suits on the reels, the special spin button and
// the prize show, has its pictures decoded on the workers beforehand: none on the game thread.
TEST_F(VIPSuitsTest, ACompleteSetDecodesNoPictureOnTheGameThreadUpToItsShow) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    // The workers finish what each step asked for before the frames go on, as the host lets them.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    const uint64_t decodes = cache->decodesInPlace();
    reply(service(), suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":1})"));
    const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    const size_t starts = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_PROCESS_SPIN_START_EVENT") > starts; }));
    cache->waitForAsyncLoads();
    ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") > stops; }));
    ASSERT_TRUE(manager()->isArmed());
    advanceSeconds(2.1);
    EXPECT_EQ(suitsOnStage(stage), 4u);
    qx::MenuItem* button = manager()->getSpecialSpinButton();
    ASSERT_NE(button, nullptr);
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    advanceSeconds(1.0);
    ASSERT_NE(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
}

// A package without the special spin button's pictures has no button to see or to hit: the set's prize show
// starts by itself once the suits have flown in, and the held stop resumes, instead of the machine staying
// held for good. With the button, nothing starts before the player presses it.
TEST_F(VIPSuitsTest, ACompleteSetWithoutItsButtonPicturesStartsThePrizeShowByItself) {
    struct Case {
        const char* name;
        bool picturesMissing;
    };
    const Case cases[] = {{"the button's pictures are missing", true}, {"the button's pictures are there", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installLoungePackage();
        if (c.picturesMissing) {
            for (const char* state : {"_static", "_pressed"}) {
                std::filesystem::remove(Tools::imageNameByStageWithStage(
                    std::string("VIPSuits_special_spin_button") + state, VIPSuitsStageManager::kStage));
            }
        }
        BaseStage* stage = openWithSuits();
        ASSERT_NE(stage, nullptr);
        reply(service(), suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":1})"));
        const double balance = g_rMyBalance;

        ASSERT_TRUE(spinUntilTheStop(stage));
        ASSERT_TRUE(manager()->isArmed());
        EXPECT_EQ(stage->delayStopSpinCount(), 1);
        EXPECT_EQ(manager()->getSpecialSpinButton() == nullptr, c.picturesMissing);
        advanceSeconds(1.9);
        EXPECT_TRUE(manager()->isArmed()) << "the suits are still flying in";
        advanceSeconds(1.2);
        EXPECT_EQ(manager()->isArmed(), !c.picturesMissing);
        EXPECT_EQ(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag) != nullptr, c.picturesMissing)
            << "the show starts by itself only without a button to press";
        EXPECT_EQ(stage->delayStopSpinCount(), 1) << "the show holds the stop till it folds";
        advanceSeconds(16.0);
        EXPECT_EQ(stage->delayStopSpinCount(), c.picturesMissing ? 0 : 1);
        EXPECT_EQ(stage->getWaitCount(), c.picturesMissing ? 0 : 1);
        if (c.picturesMissing) {
            EXPECT_EQ(manager()->getPrize(), VIP_SUIT_PRIZE_FREE_COINS);
            EXPECT_GT(manager()->getCoinsWon(), 0);
            ASSERT_TRUE(runUntilIdle(stage));
            EXPECT_GT(g_rMyBalance, balance - stage->getCurrentSpinTotalBet()) << "the coins are paid";
        }
        manager()->unregisterStageManager();
        close();
        advance();
    }
}

// Every picture of the suits, of their prize show and of the lounge's bonus game is the lounge package's.
// Without it on the device (a lounge machine opened offline before the package came) no suit is drawn: no
// set, no hold and no show or game the player cannot see. What the player has to come is kept: a new
// player's guaranteed first set and the mini jackpot machine's welcome page wait for the package, and
// the first spin after it is in draws again.
TEST_F(VIPSuitsTest, WithoutTheLoungePackageNoSuitIsDrawnAndTheFirstSetAndTheWelcomeWait) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(Tools::getAssetsPathByStage(VIPSuitsStageManager::kStage), error);
    qx::FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_FALSE(VIPSuitsStageManager::isLoungePackageOnDevice());
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    // A new player past the spins after which the first set is guaranteed.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setBoolForKey(Service::kDidEverWinKey, false);
    store->setLongForKey(Service::kFirstSpinKey, GameStats::getTotalSpinsEver() - 20);
    const std::string welcomeKey = std::string(VIPSuitsStageManager::kWelcomeKeyPrefix) + "_vegas_victory";
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("vegas_victory", 1.0);

    manager()->onFirstEntrance();
    EXPECT_FALSE(store->getBoolForKey(welcomeKey)) << "the welcome is not spent on a page that cannot show";
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(spinUntilTheStop(stage));
        EXPECT_FALSE(manager()->didWinAnySuit());
        EXPECT_FALSE(manager()->isArmed());
        EXPECT_EQ(suitsOnStage(stage), 0u);
        EXPECT_EQ(stage->delayStopSpinCount(), 0) << "nothing holds the stop";
        ASSERT_TRUE(runUntilIdle(stage));
    }
    EXPECT_FALSE(service()->didEverWinVIPSuits()) << "the first set is still to come";

    installLoungePackage();
    ASSERT_TRUE(spinUntilTheStop(stage));
    EXPECT_TRUE(manager()->didWinAllSuits()) << "the guaranteed set, on the first spin with the package";
    EXPECT_TRUE(manager()->isArmed());
    EXPECT_EQ(suitsOnStage(stage), 4u);
    EXPECT_TRUE(service()->didEverWinVIPSuits());
    manager()->onFirstEntrance();
    EXPECT_TRUE(store->getBoolForKey(welcomeKey));
    ASSERT_NE(manager()->getInfoPage(), nullptr);
    EXPECT_NE(manager()->getInfoPage()->getParent(), nullptr) << "welcomed once the package is in";
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("", 0.0);
}

// The machine reports a bonus game's win paid after a short delay, but nothing more of a bonus that scored
// nothing (the player cut no diamond): the suits' held stop resumes as that win popup closes, instead of
// the machine staying held for good.
TEST_F(VIPSuitsTest, ABonusPrizeResumesTheHeldStopOnceWhateverItScored) {
    for (double score : {0.0, 50.0}) {
        SCOPED_TRACE(score);
        BaseStage* stage = openWithSuits();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(armWithPrizeWeights(stage, R"({"VIPSuitsPrizeBonus":1})"));
        manager()->getSpecialSpinButton()->activate();
        advanceSeconds(kPressToPayment);
        ASSERT_EQ(manager()->getPrize(), VIP_SUIT_PRIZE_BONUS);
        auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
        ASSERT_NE(chooser, nullptr);
        chooser->selectBonus(0);
        auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(0));
        ASSERT_NE(game, nullptr);
        game->onClose(score);
        auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
        ASSERT_NE(popup, nullptr);
        advanceSeconds(1.0);
        EXPECT_EQ(stage->delayStopSpinCount(), 1) << "held while the win is shown";
        const double balance = g_rMyBalance;
        const double win = stage->getBonusWinForScore(score);
        popup->onClose();
        advanceSeconds(1.0);
        EXPECT_EQ(stage->delayStopSpinCount(), 0) << "the held stop resumed";
        EXPECT_FALSE(manager()->isHoldingStop());
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_END");
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE");
        advance();
        EXPECT_EQ(stage->delayStopSpinCount(), 0) << "once";
        ASSERT_TRUE(runUntilIdle(stage)) << "the spin ends and the machine takes the next";
        EXPECT_GE(g_rMyBalance, balance + win);
        qxtest::expectWalletStored();
        manager()->unregisterStageManager();
        close();
        advance();
    }
}

TEST_F(VIPSuitsTest, TheSuitsReleaseOnlyTheHoldTheyTookForThePrizeTheyHandedOver) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    // The prize will be the mystery box, paid when its layer goes.
    reply(service(), suitsReply(R"({"VIPSuitsHeart":1,"VIPSuitsSpade":1,"VIPSuitsDiamond":1,"VIPSuitsClub":1})",
                                R"({"VIPSuitsPrizeMysteryBox":1})"));
    // Another feature holds the same stop.
    bool otherHeld = false;
    qx::NotificationCenter::getInstance()->addObserver(scene(), "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT",
                                                       [&otherHeld, stage](qx::Ref*) {
                                                           if (otherHeld) return;
                                                           otherHeld = true;
                                                           stage->delayStopSpin();
                                                       });
    ASSERT_TRUE(spinUntilTheStop(stage));
    qx::NotificationCenter::getInstance()->removeAllObservers(scene());
    ASSERT_EQ(stage->delayStopSpinCount(), 2);

    // Coins won elsewhere while the set waits for its press free nothing.
    stage->simulateCoinsWin(100.0, false);
    EXPECT_EQ(stage->delayStopSpinCount(), 2);

    advanceSeconds(2.1);
    manager()->getSpecialSpinButton()->activate();
    advanceSeconds(kPressToPayment);
    EXPECT_EQ(manager()->getPrize(), VIP_SUIT_PRIZE_MYSTERY_BOX);
    EXPECT_EQ(stage->delayStopSpinCount(), 2) << "held until the box is paid";
    stage->simulateCoinsWin(100.0, false);
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE");
    EXPECT_EQ(stage->delayStopSpinCount(), 2) << "another kind of win frees nothing";

    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_MYSTERY_BOX_LAYER_REMOVE");
    EXPECT_EQ(stage->delayStopSpinCount(), 1) << "the suits' hold, once; the other feature's stays";
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_MYSTERY_BOX_LAYER_REMOVE");
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    stage->continueStopSpin();
    EXPECT_EQ(stage->delayStopSpinCount(), 0);
}

namespace {

// The label of the column nearest to the show's centre, in the space of the cube (which grows from
// nothing as the show opens).
qx::LabelBMFont* labelAtTheCentre(qx::Node* column) {
    qx::LabelBMFont* nearest = nullptr;
    float best = 0.f;
    for (qx::Node* child : column->getChildren()) {
        auto* label = dynamic_cast<qx::LabelBMFont*>(child);
        if (!label) continue;
        const float off = std::abs(column->getPositionY() + label->getPositionY());
        if (!nearest || off < best) {
            nearest = label;
            best = off;
        }
    }
    return nearest;
}

}  // namespace

TEST_F(VIPSuitsTest, TheShowRollsOntoTheDrawnPrizeAndHandsItOverAsItFolds) {
    // The four prizes weighted 1 each in this order: a draw of 0 to 3 picks one. The fillers are drawn as
    // another kind, so the label at the centre can only be the prize's.
    const std::string weights =
        R"({"VIPSuitsPrizeFreeCoins":1,"VIPSuitsPrizeFreeSpins":1,"VIPSuitsPrizeBonus":1,"VIPSuitsPrizeMysteryBox":1})";
    struct Case {
        VIPSuitPrizeType prize;
        std::vector<uint32_t> draws;  // the prize and its amount
        uint32_t filler;
        const char* paidBy;  // the notification of the machine that reports the prize paid, "" for at once
    };
    const Case cases[] = {
        {VIP_SUIT_PRIZE_FREE_COINS, {0, 5}, 2, ""},
        {VIP_SUIT_PRIZE_FREE_SPINS, {1, 75}, 3, ""},
        {VIP_SUIT_PRIZE_BONUS, {2}, 3, "BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE"},
        {VIP_SUIT_PRIZE_MYSTERY_BOX, {3}, 2, "BASESTAGE_ON_MYSTERY_BOX_LAYER_REMOVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Service::VIPSuitPrizeTypeEnumToName(c.prize));
        BaseStage* stage = openWithSuits();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(armWithPrizeWeights(stage, weights));
        const double totalBet = stage->getCurrentSpinTotalBet();
        const double balance = g_rMyBalance;
        const int freeSpins = stage->getFreeSpinsLeft();
        const int waits = stage->getWaitCount();
        std::vector<uint32_t> draws = c.draws;
        draws.insert(draws.end(), VIPSuitsStageManager::kFillersBelow + VIPSuitsStageManager::kFillersAbove, c.filler);
        RandomSource::setScriptedSequence(draws);
        manager()->getSpecialSpinButton()->activate();

        advanceSeconds(0.45);
        EXPECT_EQ(manager()->getShowLayer(), nullptr) << "0.5 s after the press";
        // Caught on the frame it opens, before its column has moved.
        ASSERT_TRUE(runUntil([] { return manager()->getShowLayer() != nullptr; }, 6));
        RandomSource::clearScriptedSequence();
        qx::Layer* show = manager()->getShowLayer();
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->getParent(), stage);
        EXPECT_EQ(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag), show);
        EXPECT_EQ(show->getZOrder(), VIPSuitsStageManager::kShowZOrder);
        EXPECT_EQ(manager()->getPrize(), c.prize);
        qx::Node* column = manager()->getTextNode();
        qx::LabelBMFont* prizeLabel = manager()->getPrizeLabel();
        ASSERT_NE(column, nullptr);
        ASSERT_NE(prizeLabel, nullptr);
        EXPECT_EQ(column->getChildrenCount(), 105u);
        std::string text = Service::VIPSuitPrizeTypeEnumToName(c.prize);
        if (c.prize == VIP_SUIT_PRIZE_FREE_COINS) {
            EXPECT_EQ(manager()->getCoinsWon(), static_cast<int64_t>(7 * totalBet)) << "2 + 5 times the bet";
            text = Tools::convertDoubleToStringWithOrderOfMagnitude(7 * totalBet) + " COINS";
        }
        if (c.prize == VIP_SUIT_PRIZE_FREE_SPINS) {
            EXPECT_EQ(manager()->getFreeSpinsWon(), 15);
            text = "15 FREE SPINS";
        }
        EXPECT_EQ(prizeLabel->getString(), text);
        EXPECT_EQ(
            labelAtTheCentre(column),
            column->getChildren()[1 + VIPSuitsStageManager::kFillersBelow + VIPSuitsStageManager::kRollStartFiller - 1])
            << "the roll starts on the 96th filler above";
        EXPECT_TRUE(manager()->didWinAllSuits()) << "the set stands until the show folds";
        EXPECT_EQ(stage->getWaitCount(), waits);

        advanceSeconds(8.05);
        EXPECT_EQ(labelAtTheCentre(column), prizeLabel) << "the roll ends on the prize";
        EXPECT_EQ(labelAtTheCentre(column)->getString(), text);
        advanceSeconds(15.45 - 8.55);
        EXPECT_EQ(manager()->getShowLayer(), show) << "folding until 15.5 s after the press";
        EXPECT_EQ(stage->getWaitCount(), waits);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        EXPECT_EQ(stage->delayStopSpinCount(), 1);

        advanceSeconds(0.1);
        EXPECT_EQ(manager()->getShowLayer(), nullptr);
        EXPECT_EQ(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag), nullptr);
        EXPECT_FALSE(manager()->didWinAnySuit());
        EXPECT_EQ(stage->getWaitCount(), waits - 1) << "the hold on the next spin let go";
        EXPECT_EQ(stage->getCurrentlyReportedWinSource(),
                  std::string(*c.paidBy ? VIPSuitsStageManager::kWinSource : "BASESTAGE_WIN_SOURCE"));
        switch (c.prize) {
            case VIP_SUIT_PRIZE_FREE_COINS:
                // With the line wins of the resumed spin.
                EXPECT_GE(g_rMyBalance, balance + 7 * totalBet);
                break;
            case VIP_SUIT_PRIZE_FREE_SPINS:
                EXPECT_EQ(stage->getFreeSpinsLeft(), freeSpins + 15);
                break;
            case VIP_SUIT_PRIZE_BONUS:
                EXPECT_EQ(stage->getBonusCount(), 3);
                break;
            case VIP_SUIT_PRIZE_MYSTERY_BOX:
                break;
        }
        if (*c.paidBy) {
            EXPECT_EQ(stage->delayStopSpinCount(), 1) << "held until the machine reports the prize paid";
            qx::NotificationCenter::getInstance()->postNotification(c.paidBy);
        }
        EXPECT_EQ(stage->delayStopSpinCount(), 0) << "the held stop resumed";
        if (*c.paidBy) qx::NotificationCenter::getInstance()->postNotification(c.paidBy);
        EXPECT_EQ(stage->delayStopSpinCount(), 0) << "once";
        EXPECT_EQ(stage->getWaitCount(), waits - 1) << "once";
        manager()->unregisterStageManager();
        advance();
    }
}

TEST_F(VIPSuitsTest, DuringTheShowNoTouchNorTheBackKeyReachesTheMachine) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(armWithPrizeWeights(stage, R"({"VIPSuitsPrizeBonus":1})"));
    manager()->getSpecialSpinButton()->activate();
    advanceSeconds(0.6);
    ASSERT_NE(manager()->getShowLayer(), nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    qx::MenuItem* spin = stage->getSpinButton();
    ASSERT_NE(spin, nullptr);
    const qx::Vec2 points[] = {spin->getParent()->convertToWorldSpace(spin->getPosition()),
                               {1.f, 1.f},
                               {window.width - 1.f, window.height - 1.f},
                               {1.f, window.height - 1.f},
                               {window.width - 1.f, 1.f},
                               {window.width / 2.f, window.height / 2.f}};
    const size_t spins = postCount("BASESTAGE_SPIN_PRESSED");
    const size_t infos = postCount("BASESTAGE_ON_INFO_PRESSED");
    for (const qx::Vec2& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        tap(point);
        EXPECT_EQ(postCount("BASESTAGE_SPIN_PRESSED"), spins);
        EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), infos);
        EXPECT_EQ(stage->getBonusCount(), 0);
        EXPECT_EQ(stage->delayStopSpinCount(), 1);
    }
    // The back key's leave dialog would let the player off the machine before the prize is paid.
    const auto leaveDialogs = [this] {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) count += call.methodName == "showBackDialog";
        return count;
    };
    const size_t dialogs = leaveDialogs();
    pressBack();
    EXPECT_EQ(leaveDialogs(), dialogs) << "the back key is off during the show";
    advanceSeconds(15.0);
    EXPECT_EQ(manager()->getShowLayer(), nullptr);
    EXPECT_EQ(stage->getBonusCount(), 3) << "the show's taps changed nothing of its end";
    pressBack();
    EXPECT_EQ(leaveDialogs(), dialogs + 1) << "and on again once it has folded";
}

TEST_F(VIPSuitsTest, TheHoldIsLetGoWhenTheShowCannotRollAndTheShowGoesWithItsMachine) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    // Without the prize font nothing can roll: the prize is handed over when the show would have opened.
    const std::string font =
        Tools::fontNameByStageWithStageWithNoCache("VIPSuits_prize_font", VIPSuitsStageManager::kStage);
    for (const std::string& file : {font, font.substr(0, font.size() - 4) + "-hd.fnt"})
        qx::FileUtils::getInstance()->removeFile(file);
    ASSERT_TRUE(armWithPrizeWeights(stage, R"({"VIPSuitsPrizeFreeCoins":1})"));
    int waits = stage->getWaitCount();
    manager()->getSpecialSpinButton()->activate();
    advanceSeconds(0.6);
    EXPECT_EQ(manager()->getShowLayer(), nullptr);
    EXPECT_EQ(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag), nullptr);
    EXPECT_EQ(stage->getWaitCount(), waits - 1);
    EXPECT_EQ(stage->delayStopSpinCount(), 0) << "the coins paid at once and the stop resumed";
    ASSERT_TRUE(runUntilIdle(stage));

    // With the font back, a show cut short by the machine closing leaves nothing behind.
    installLoungePackage();
    ASSERT_TRUE(armWithPrizeWeights(stage, R"({"VIPSuitsPrizeFreeCoins":1})"));
    manager()->getSpecialSpinButton()->activate();
    advanceSeconds(1.0);
    ASSERT_NE(manager()->getShowLayer(), nullptr);
    EXPECT_FALSE(stage->isKeypadEnabled());
    manager()->unregisterStageManager();
    EXPECT_EQ(manager()->getShowLayer(), nullptr);
    EXPECT_TRUE(stage->isKeypadEnabled()) << "the back key is given back with the show";
    EXPECT_EQ(stage->getChildByTag(VIPSuitsStageManager::kShowLayerTag), nullptr);
    const double balance = g_rMyBalance;
    advanceSeconds(16.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "no payment from a show that is gone";
}

TEST_F(VIPSuitsTest, TheSuitsPageJoinsThePaytableAndTheMiniJackpotMachineWelcomesOnce) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
    ModalLayer* page = manager()->getInfoPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getParent(), nullptr) << "on the machine's info screen";
    auto* close =
        dynamic_cast<qx::MenuItem*>(Tools::getChildByTagRecursive(VIPSuitsStageManager::kInfoCloseButtonTag, page));
    ASSERT_NE(close, nullptr);
    EXPECT_NE(Tools::getChildByTagRecursive(VIPSuitsStageManager::kInfoPlayButtonTag, page), nullptr);
    const size_t closes = postCount("VIP_CLOSE_INFO_SCREEN");
    close->activate();
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(postCount("VIP_CLOSE_INFO_SCREEN"), closes + 1);

    // The welcome page: only on the machine of the rotating mini jackpot, once.
    const std::string key = std::string(VIPSuitsStageManager::kWelcomeKeyPrefix) + "_vegas_victory";
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("kitties", 1.0);
    manager()->onFirstEntrance();
    EXPECT_FALSE(qx::KeyValueStore::getInstance()->getBoolForKey(key));
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("vegas_victory", 1.0);
    manager()->onFirstEntrance();
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey(key));
    ModalLayer* welcome = manager()->getInfoPage();
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(welcome->getParent(), nullptr);
    manager()->onFirstEntrance();
    EXPECT_EQ(manager()->getInfoPage(), welcome) << "shown once";
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("", 0.0);
}

// The info button's screen comes with the suits' page over it: the page's pictures are decoded on the workers
// with the screen's, none in the frame that shows them; a machine without the suits declares none of them.
TEST_F(VIPSuitsTest, ThePaytableWithTheSuitsPageDecodesNoPictureInTheFrameThatShowsIt) {
    BaseStage* stage = openWithSuits();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([stage] { stage->dispSymbolLayer(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    ModalLayer* page = manager()->getInfoPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getParent(), nullptr);
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(page, stage->infoScreenPictures(), &shown), std::vector<std::string>());
    EXPECT_GE(shown, 3u);
    manager()->unregisterStageManager();
    EXPECT_EQ(manager()->infoPagePictures(), std::vector<std::string>());
}

// The suits' page lies over the paytable and takes every touch, so it must always bring its own way back:
// a player taps the info button and then the page's close button, or with no page the paytable's exit, and
// is back at the machine, whatever of the lounge's package is on the device (offline, none of it is).
TEST_F(VIPSuitsTest, ThePaytableAndTheSuitsPageCloseByTapsWhateverOfTheLoungePackageIsThere) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<std::string> missing;  // pictures of the lounge's package taken away; "*": all of it
        bool page;
    };
    const Case cases[] = {
        {"the lounge's package is not on the device", {"*"}, false},
        {"the page's picture is missing", {"VIPSuits_info"}, false},
        {"the page's buttons have no pictures",
         {"gift_button_X_static", "gift_button_X_pressed", "btn_pay_table", "btn_pay_table_active"},
         true},
        {"the whole package", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installLoungePackage();
        for (const std::string& name : c.missing) {
            std::error_code error;
            if (name == "*") {
                fs::remove_all(Tools::getAssetsPathByStage(VIPSuitsStageManager::kStage), error);
            } else {
                fs::remove(Tools::imageNameByStageWithStage(name, VIPSuitsStageManager::kStage), error);
            }
        }
        qx::TextureCache::getInstance()->removeAllTextures();
        qx::FileUtils::getInstance()->purgeCachedEntries();
        BaseStage* stage = openWithSuits();
        ASSERT_NE(stage, nullptr);
        ModalLayer* before = manager()->getInfoPage();

        ASSERT_NE(stage->getInfoButton(), nullptr);
        tapCentreOf(stage->getInfoButton());
        ASSERT_TRUE(stage->getIsInfoScreenDisp());
        auto* screen = dynamic_cast<InfoScreenLayer*>(stage->returnSymbolLayer());
        ASSERT_NE(screen, nullptr);
        ModalLayer* page = manager()->getInfoPage();
        const bool shown = page && page != before && page->getParent();
        EXPECT_EQ(shown, c.page);
        advanceSeconds(0.5);
        if (shown) {
            auto* close = dynamic_cast<qx::MenuItem*>(
                Tools::getChildByTagRecursive(VIPSuitsStageManager::kInfoCloseButtonTag, page));
            ASSERT_NE(close, nullptr) << "the page's close button";
            EXPECT_NE(Tools::getChildByTagRecursive(VIPSuitsStageManager::kInfoPlayButtonTag, page), nullptr);
            tapCentreOf(close);
            EXPECT_EQ(page->getParent(), nullptr);
        } else {
            ASSERT_NE(screen->getExitButton(), nullptr);
            tapCentreOf(screen->getExitButton());
        }
        EXPECT_FALSE(stage->getIsInfoScreenDisp()) << "back at the machine";
        EXPECT_EQ(stage->returnSymbolLayer(), nullptr);
        EXPECT_TRUE(stage->isBtnEnabled());
        manager()->unregisterStageManager();
        close();
        advance();
    }
}

TEST_F(VIPSuitsTest, OnACascadingMachineTheSuitsArePlacedWhenTheCascadingSpinIsPrepared) {
    CascadingSymbolsStage* stage = openAs<CascadingSymbolsStage>("atlantis");
    ASSERT_NE(stage, nullptr);
    manager()->registerStageManager();
    drainRequests();
    reply(service(), suitsReply(R"({"VIPSuitsHeart":1})"));
    qxtest::putWallet(1e9, kGems, kBlackDiamonds);  // its bet is above the fixture's balance
    manager()->onProcessSpinStart();
    ASSERT_TRUE(manager()->didWinSuit(VIP_SUIT_HEART));
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_END_EVENT");
    EXPECT_EQ(suitsOnStage(stage), 0u);
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_PROCESS_SPIN_END_EVENT");
    EXPECT_EQ(suitsOnStage(stage), 1u);
}

TEST_F(VIPSuitsTest, OpeningAVipMachineAttachesTheSuitsAndLeavingItLetsThemGo) {
    Tools::trasitToStage("vegas_victory");
    advanceSeconds(1.0);
    BaseStage* stage = BaseStage::Instance();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(manager()->isRegistered());
    EXPECT_EQ(manager()->getParent(), stage);
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_EXITED_MACHINE");
    EXPECT_FALSE(manager()->isRegistered());
    EXPECT_EQ(manager()->getParent(), nullptr);
    // A machine without the suits gets none.
    Tools::trasitToStage("romance_of_three_kingdoms");
    advanceSeconds(1.0);
    EXPECT_FALSE(manager()->isRegistered());
}

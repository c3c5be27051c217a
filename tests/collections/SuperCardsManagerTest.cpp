// Super cards on spins: who gets a draw (the bet strictly above the minimum, the odds loaded, the package,
// one draw per spin, the VIP suits' and the VIP collection's exclusions, a spin that wins free spins, the
// stage's other popups, a cascading spin's win so far), the pack's odds and make-up, the
// album draw's weights (VIP albums only on VIP machines), and the pack popup on a real spin: the stop held,
// the pack torn, the cards kicked or skipped, one album completed popup per completed album, the hold given
// back once and no second pack at the repeated stop.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "SuperCardsFixture.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardsAlbumCompletedLayer.h"
#include "collections/SuperCardsManager.h"
#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsRatesService.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/String.h"
#include "data/Values.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "stage/EvaluationStage.h"
#include "stage/StageFixture.h"
#include "stage/VipCollectionRatesService.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

namespace {

using Manager = SuperCardsManager;
using Names = std::vector<std::string>;
using Weights = std::vector<std::pair<std::string, int>>;

qx::Dictionary* weightsOf(const Weights& weights) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    for (const auto& [album, weight] : weights) dictionary->setObject(qx::Integer::create(weight), album);
    return dictionary;
}

// A machine of class Base whose popups' flags and win meter a case sets by hand.
template <typename Base>
class StageShowing : public Base {
public:
    static StageShowing* create() { return qx::createWith(new (std::nothrow) StageShowing()); }
    using Base::m_bBehindReelsDisplayed;
    using Base::m_bLevelCompleteDisplayed;
    using Base::m_bWillDispFreeSpinsWon;
    using Base::m_dLastWin;
};

// Sets the script when a spin's stop starts, ahead of the manager's draw (its observer is added first);
// the stop that follows the pack's release clears it.
class ScriptAtStop : public qx::Ref {
public:
    explicit ScriptAtStop(std::vector<uint32_t> script) : _script(std::move(script)) {
        qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(ScriptAtStop::onStop),
                                                           "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    }
    ~ScriptAtStop() override { qx::NotificationCenter::getInstance()->removeAllObservers(this); }
    void onStop(qx::Ref*) {
        if (stops++ == 0)
            RandomSource::setScriptedSequence(_script);
        else
            RandomSource::clearScriptedSequence();
    }
    int stops = 0;

private:
    std::vector<uint32_t> _script;
};

class SuperCardsManagerTest : public cardstest::SuperCardsFixtureOn<stagetest::StageFixture> {
protected:
    void SetUp() override {
        SuperCardsFixtureOn::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        installPackagePictures();
        installFont("super_cards_album_completed_font_lovelo_super_big");
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
            VIPSuitsStageManager::sharedManager()->setSuitWon(suit, false);
        if (VIPSuitsStageManager::sharedManager()->isRegistered())
            VIPSuitsStageManager::sharedManager()->unregisterStageManager();
        if (VipCollectionManager::sharedManager()->isRegistered())
            VipCollectionManager::sharedManager()->unregisterStageManager();
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        close();
        SuperCardsMetaDataService::releaseSharedService();
        SuperCardsFixtureOn::TearDown();
    }

    static Manager* manager() { return Manager::sharedManager(); }
    static SuperCardsRatesService* rates() { return manager()->getRatesService(); }

    // The machine with the manager attached, its odds request answered (failed) first, then odds put in as
    // a complete reply would: a pack on every eligible spin, the given epic odds, the minimum bet just under
    // the stage's bet, and the album weights.
    template <typename Stage = BaseStage>
    Stage* openMachine(const std::string& tag, int epicOdds, const Weights& weights) {
        Stage* stage = openAs<Stage>(tag);
        if (!stage) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        stage->callLineSystem(stage->getMaxLines());
        manager()->registerStageManager();
        drainRequests();
        loadRates(stage, epicOdds, weights);
        return stage;
    }
    static void loadRates(BaseStage* stage, int epicOdds, const Weights& weights) {
        SuperCardsRatesService* service = rates();
        service->superCardsPackAppearanceOdds = 1;
        service->oddsForEpicCard = epicOdds;
        service->superCardsMinimumTotalBetForEligibility = stage->getTotalBet() - 1;
        service->superCardsAlbumCompletionPrize = 5000;
        service->setcardAlbumAppearanceWeightDict(weightsOf(weights));
        service->isRatesLoaded = true;
    }

    // A catalogue of albums of one common and one rare card each: "<album>_c" and "<album>_r".
    static void useTwoCardAlbums(const Names& albums, const std::string& vipAlbum = "") {
        qx::Dictionary* root = qx::Dictionary::create();
        qx::Array* list = qx::Array::create();
        for (const std::string& album : albums) {
            qx::Dictionary* entry = qx::Dictionary::create();
            entry->setObject(qx::String::create(album), "name");
            entry->setObject(qx::String::create("1"), "isActive");
            entry->setObject(qx::String::create(album == vipAlbum ? "1" : "0"), "isVipAlbum");
            entry->setObject(qx::String::create("1"), "defaultWeightOdds");
            qx::Array* cards = qx::Array::create();
            for (const char* rarity : {"0", "1"}) {
                qx::Dictionary* card = qx::Dictionary::create();
                card->setObject(qx::String::create(album + (rarity[0] == '0' ? "_c" : "_r")), "name");
                card->setObject(qx::String::create(rarity), "rarity");
                card->setObject(qx::String::create("1"), "id");
                cards->addObject(card);
            }
            entry->setObject(cards, "cards");
            list->addObject(entry);
        }
        root->setObject(list, "albums");
        SuperCardsMetaDataService::sharedService()->setSuperCardsMetaData(root);
    }

    static Names cardNames() {
        Names names;
        for (SuperCard* card : manager()->getCards()) names.push_back(card->getCardName());
        return names;
    }

    qx::MenuItem* packItem(BaseStage* stage, int tag) {
        qx::Node* popup = stage->getChildByTag(Manager::kPackPopupTag);
        qx::Node* menu = popup ? popup->getChildByTag(Manager::kMenuTag) : nullptr;
        return menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        tapCentreOf(item);
    }
    void collectAlbumPopup(BaseStage* stage, const std::string& album) {
        auto* popup = dynamic_cast<SuperCardsAlbumCompletedLayer*>(stage->getChildByTag(Manager::kAlbumPopupTag));
        ASSERT_NE(popup, nullptr) << album;
        EXPECT_TRUE(logged("SUPER_CARDS_ALBUM_COMPLETED")) << album;
        advanceSeconds(1.0);
        tapItem(popup->getCollectButton());
        advanceSeconds(SuperCardsAlbumCompletedLayer::kHandBackDelay + 0.1);
    }
};

TEST_F(SuperCardsManagerTest, TheAlbumDrawGivesEachAlbumTheShareOfItsWeight) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> weights;  // in the map's order
        uint32_t r;
        const char* album;
    } cases[] = {
        {"{A: 1, B: 3}, r 0", {{"B", 3}, {"A", 1}}, 0, "A"},
        {"{A: 1, B: 3}, r 1", {{"B", 3}, {"A", 1}}, 5, "B"},
        {"{A: 1, B: 3}, r 2", {{"B", 3}, {"A", 1}}, 2, "B"},
        {"{A: 1, B: 3}, r 3", {{"B", 3}, {"A", 1}}, 7, "B"},
        {"a weight-0 album sorting first is never drawn", {{"B", 1}, {"A", 0}}, 0, "B"},
        {"a last album of weight 1 is drawn", {{"A", 3}, {"B", 1}}, 3, "B"},
        {"a negative weight counts as none", {{"A", -4}, {"B", 2}}, 0, "B"},
        {"no weight at all: no album", {{"A", 0}, {"B", 0}}, 0, ""},
        {"no album", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RandomSource::setScriptedSequence({c.r});
        EXPECT_EQ(Manager::drawAlbum(weightsOf(c.weights)), c.album);
        RandomSource::clearScriptedSequence();
    }
    EXPECT_EQ(Manager::getTotalCardAlbumWeight(weightsOf({{"A", 1}, {"B", 3}, {"C", 0}})), 4);
    EXPECT_EQ(Manager::drawAlbum(nullptr), "");
}

TEST_F(SuperCardsManagerTest, OnlyAnEligibleSpinHasItsOneDraw) {
    struct Case {
        const char* what;
        double minimumBelowBet;  // the minimum is the stage's bet less this
        bool loaded;
        bool packageOnDevice;
        int packOdds;
        std::vector<uint32_t> script;
        bool wins;
    } cases[] = {
        {"bet one unit above the minimum", 1, true, true, 1, {0}, true},
        {"bet equal to the minimum", 0, true, true, 1, {0}, false},
        {"no complete odds reply yet", 1, false, true, 1, {0}, false},
        {"odds 3, a draw of 3", 1, true, true, 3, {3}, true},
        {"odds 3, a draw of 1", 1, true, true, 3, {1}, false},
        {"odds 0 mean one in 2147483647", 1, true, true, 0, {2147483647u}, true},
        {"odds 0, a draw of 1", 1, true, true, 0, {1}, false},
        // Last: the package stays off the device from here on.
        {"package not downloaded", 1, true, false, 1, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseStage* stage = openMachine("farm", 0, Weights{{"sport", 1}});
        ASSERT_NE(stage, nullptr);
        rates()->superCardsMinimumTotalBetForEligibility = stage->getTotalBet() - c.minimumBelowBet;
        rates()->isRatesLoaded = c.loaded;
        rates()->superCardsPackAppearanceOdds = c.packOdds;
        if (!c.packageOnDevice) std::filesystem::remove_all(Tools::getAssetsPathByFeature("super_cards"));
        manager()->onResultSymbolProcessed();
        RandomSource::setScriptedSequence(c.script);
        EXPECT_EQ(manager()->shouldAddCard(), c.wins);
        RandomSource::clearScriptedSequence();
        if (c.wins) {
            EXPECT_FALSE(manager()->shouldAddCard()) << "one draw per spin";
            manager()->onResultSymbolProcessed();
            rates()->superCardsPackAppearanceOdds = 1;
            EXPECT_TRUE(manager()->shouldAddCard()) << "the next spin draws again";
        }
        manager()->unregisterStageManager();
    }
}

// What the stage shows at the stop: the free-spins popup pending, the behind-reels overlay, the level-up
// popup, the flying sack or diamond, each take the spin's pack away; and on a cascading machine only a spin
// whose cascades have won nothing so far draws.
TEST_F(SuperCardsManagerTest, APopupOfTheStageOrACascadingWinGivesNoPack) {
    using Plain = StageShowing<BaseStage>;
    using Cascading = StageShowing<CascadingSymbolsStage>;
    struct Case {
        const char* what;
        bool cascading;
        std::function<void(BaseStage*, Plain*, Cascading*)> show;
        bool wins;
    } cases[] = {
        {"nothing shown", false, [](BaseStage*, Plain*, Cascading*) {}, true},
        {"the free-spins popup pending", false,
         [](BaseStage*, Plain* s, Cascading*) { s->m_bWillDispFreeSpinsWon = true; }, false},
        {"the behind-reels overlay", false, [](BaseStage*, Plain* s, Cascading*) { s->m_bBehindReelsDisplayed = true; },
         false},
        {"the level-up popup", false, [](BaseStage*, Plain* s, Cascading*) { s->m_bLevelCompleteDisplayed = true; },
         false},
        {"the flying sack", false, [](BaseStage* s, Plain*, Cascading*) { s->setFlyingSackIsDisplayed(true); }, false},
        {"the flying diamond", false, [](BaseStage* s, Plain*, Cascading*) { s->setFlyingDiamondIsDisplayed(true); },
         false},
        {"a plain machine's win so far does not count", false,
         [](BaseStage*, Plain* s, Cascading*) { s->m_dLastWin = 50; }, true},
        {"cascades that won nothing", true, [](BaseStage*, Plain*, Cascading* s) { s->m_dLastWin = 0; }, true},
        {"cascades that won a little", true, [](BaseStage*, Plain*, Cascading* s) { s->m_dLastWin = 0.01; }, false},
        {"cascades that won", true, [](BaseStage*, Plain*, Cascading* s) { s->m_dLastWin = 500; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plain* plain = c.cascading ? nullptr : openMachine<Plain>("farm", 0, {{"sport", 1}});
        Cascading* cascading = c.cascading ? openMachine<Cascading>("atlantis", 0, {{"sport", 1}}) : nullptr;
        BaseStage* stage = plain ? static_cast<BaseStage*>(plain) : cascading;
        ASSERT_NE(stage, nullptr);
        manager()->onResultSymbolProcessed();
        c.show(stage, plain, cascading);
        EXPECT_EQ(manager()->shouldAddCard(), c.wins);
        manager()->unregisterStageManager();
        close();
    }
}

TEST_F(SuperCardsManagerTest, AVipSuitsSetOrAVipItemOnTheSpinGivesNoPack) {
    struct Case {
        const char* what;
        bool suitsWon;
        bool itemDropped;
        bool wins;
    } cases[] = {
        {"neither", false, false, true},
        {"all four suits", true, false, false},
        {"a VIP collection item", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(true);
        BaseStage* stage = open("ski_style");
        ASSERT_NE(stage, nullptr);
        qxtest::putWallet(1e9, 0, 0);
        stage->callLineSystem(stage->getMaxLines());
        VIPSuitsStageManager::sharedManager()->registerStageManager();
        VipCollectionManager::sharedManager()->registerStageManager();
        manager()->registerStageManager();
        drainRequests();
        loadRates(stage, 0, {{"sport", 1}});
        for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
            VIPSuitsStageManager::sharedManager()->setSuitWon(suit, c.suitsWon);
        if (c.itemDropped) {
            VipCollectionManager::sharedManager()
                ->getRatesService()
                ->initVipCollectionItemsRequiredSpinsListArrayToDictionary(std::vector<int>(30, 1));
            VipCollectionManager::sharedManager()->onResultSymbolProcessed();
            ASSERT_TRUE(VipCollectionManager::sharedManager()->didWinCollectionItem());
        }
        manager()->onResultSymbolProcessed();
        EXPECT_EQ(manager()->shouldAddCard(), c.wins);
        for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit)
            VIPSuitsStageManager::sharedManager()->setSuitWon(suit, false);
        manager()->unregisterStageManager();
        VipCollectionManager::sharedManager()->unregisterStageManager();
        VIPSuitsStageManager::sharedManager()->unregisterStageManager();
    }
}

// Whole spins on fixed grids: the stop of a spin whose scatters win free spins (their popup pending) gives
// no pack; the free spins that follow draw like any other spin.
TEST_F(SuperCardsManagerTest, ASpinThatWinsFreeSpinsGivesNoPackAndItsFreeSpinsDraw) {
    struct Case {
        const char* what;
        const char* grid;
        bool pack;
    } cases[] = {
        {"no win", "01234|56789|01234", true},
        {"three scatters win free spins", "S0123|45S67|8901S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* stage = openMachine<stagetest::EvaluationStage>("casino", 0, {{"sport", 1}});
        ASSERT_NE(stage, nullptr);
        stage->forceGrid(c.grid);
        const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
        stage->onSpinPressed();
        ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") > stops; }));
        EXPECT_EQ(stage->getChildByTag(Manager::kPackPopupTag) != nullptr, c.pack);
        EXPECT_EQ(stage->delayStopSpinCount(), c.pack ? 1 : 0);
        EXPECT_EQ(stage->willDispFreeSpinsWon(), !c.pack);
        if (!c.pack) {
            // The free spins: the popup closed, the first of them stops on a plain grid with its draw.
            stage->playFreeWonSpins = true;
            ASSERT_TRUE(runUntil([&] { return stage->returnFreeSpinWonLayer() != nullptr; }));
            stage->forceGrid("01234|56789|01234");
            const size_t freeStops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
            stage->removeFreeSpinWonLayer();
            ASSERT_TRUE(stage->isFreeSpinMode());
            ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") > freeStops; }));
            EXPECT_NE(stage->getChildByTag(Manager::kPackPopupTag), nullptr) << "a free spin wins its pack";
        }
        manager()->unregisterStageManager();
        close();
    }
}

TEST_F(SuperCardsManagerTest, APacksMakeUpFollowsTheEpicOddsAndVipAlbumsStayOnVipMachines) {
    useTwoCardAlbums({"plain", "vip"}, "vip");
    using Composition = Manager::Composition;
    struct Case {
        const char* what;
        const char* machine;
        std::vector<std::pair<std::string, int>> weights;
        Composition composition;
        Names cards;
    };
    const Case cases[] = {
        {"a normal pack", "farm", {{"plain", 1}}, Manager::normalPack(), {"plain_c", "plain_c", "plain_c", "plain_r"}},
        {"an epic pack: no epic card in these albums",
         "farm",
         {{"plain", 1}},
         Manager::epicPack(),
         {"plain_c", "plain_c", "plain_r"}},
        {"a VIP album elsewhere supplies nothing", "farm", {{"vip", 100}}, Manager::normalPack(), {}},
        {"a VIP album on a VIP machine",
         "kitties",
         {{"vip", 100}},
         Manager::normalPack(),
         {"vip_c", "vip_c", "vip_c", "vip_r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(openMachine(c.machine, 0, c.weights), nullptr);
        Names drawn;
        for (SuperCard* card : manager()->getRandomCardPackWithCardTypesCount(c.composition))
            drawn.push_back(card->getCardName());
        EXPECT_EQ(drawn, c.cards);
        manager()->unregisterStageManager();
    }
    const Composition epic = Manager::epicPack();
    EXPECT_EQ(epic.at(SUPER_CARDS_CARD_TYPE_COMMON), 2);
    EXPECT_EQ(epic.at(SUPER_CARDS_CARD_TYPE_EPIC), 1);
}

// The stop that wins a pack holds the spin and opens its popup at once, with the pictures the machine's opening
// had decoded on the workers; the cards' fronts and backs, known only then, are decoded there too and the cards
// turned the frame after, under the pack still whole: no picture is decoded on the game thread.
TEST_F(SuperCardsManagerTest, EpicOddsOfOneMakeEveryPackEpic) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (int epicOdds : {1, 0}) {
        SCOPED_TRACE(epicOdds);
        BaseStage* stage = openMachine("farm", epicOdds, Weights{{"sport", 1}});
        ASSERT_NE(stage, nullptr);
        cache->waitForAsyncLoads();
        advance();
        manager()->onResultSymbolProcessed();
        const uint64_t decodes = cache->decodesInPlace();
        manager()->onProcessStopSpin();
        int epics = 0;
        for (SuperCard* card : manager()->getCards()) epics += card->getRarity() == SUPER_CARDS_CARD_TYPE_EPIC;
        EXPECT_EQ(epics, epicOdds == 1 ? 1 : 0);
        EXPECT_EQ(manager()->getCards().size(), 4u);
        EXPECT_TRUE(manager()->isHoldingSpin());
        EXPECT_EQ(stage->getWaitCount(), 1);
        qx::Node* popup = stage->getChildByTag(Manager::kPackPopupTag);
        ASSERT_NE(popup, nullptr);
        advance();
        for (SuperCard* card : manager()->getCards()) EXPECT_TRUE(card->isFaceUp()) << card->getCardName();
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        Names declared = Manager::packPictures();
        for (const std::string& name : manager()->cardPictures()) declared.push_back(name);
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(popup, declared, &shown), Names());
        EXPECT_GE(shown, 6u + 2 * manager()->getCards().size());
        manager()->removeSupercardsCollectedPopup(false);
        stage->stopWaiting();
        manager()->unregisterStageManager();
    }
}

TEST_F(SuperCardsManagerTest, ADrawWithoutCardsHoldsNothing) {
    BaseStage* stage = openMachine("farm", 0, Weights{{"vip_luxury", 5}});
    ASSERT_NE(stage, nullptr);
    manager()->onResultSymbolProcessed();
    manager()->onProcessStopSpin();
    EXPECT_TRUE(manager()->getCards().empty());
    EXPECT_FALSE(manager()->isHoldingSpin());
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(stage->getChildByTag(Manager::kPackPopupTag), nullptr);
    EXPECT_FALSE(rates()->isRatesLoaded) << "the reset made a new service, waiting for its reply";
}

TEST_F(SuperCardsManagerTest, APackCompletingTwoAlbumsOpensTwoPopupsThenTheSpinGoesOn) {
    useTwoCardAlbums({"a", "b"});
    AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", "a_r");
    AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", "b_c");
    qx::RefPtr<ScriptAtStop> script(new ScriptAtStop({
        0,     // the pack's odds
        0, 0,  // a common of "a": completes it
        1, 0,  // a common of "b"
        0, 0,  // "a" again: no second popup for it
        1, 0,  // the rare of "b": completes it
    }));
    script->release();
    BaseStage* stage = openMachine("farm", 0, Weights{{"a", 1}, {"b", 1}});
    ASSERT_NE(stage, nullptr);

    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
    EXPECT_EQ(cardNames(), (Names{"a_c", "b_c", "a_c", "b_r"}));
    EXPECT_EQ(manager()->getCompletedAlbums(), (Names{"a", "b"}));
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("SUPER_CARDS_COLLECTION", "a_c"), 2) << "credited at once";
    EXPECT_TRUE(SuperCardsTools::isAlbumCompleted("a"));
    EXPECT_EQ(stage->getWaitCount(), 1);

    // The pack tears on a tap, and a tap on the pack after that tears nothing.
    advanceSeconds(0.6);
    tapItem(packItem(stage, Manager::kTearItemTag));
    advanceSeconds(0.5);
    EXPECT_FALSE(packItem(stage, Manager::kTearItemTag)->isEnabled());
    advanceSeconds(1.0);
    // Each kick throws off the top card; the last one ends the popup.
    for (size_t kicked = 0; kicked < 4; ++kicked) {
        SCOPED_TRACE(kicked);
        tapItem(packItem(stage, Manager::kKickItemTag));
        advanceSeconds(0.5);
        EXPECT_TRUE(manager()->getCards()[3 - kicked]->getIsCardKickedFromScreen());
    }
    advanceSeconds(1.0);
    EXPECT_EQ(stage->getWaitCount(), 1) << "held until the last album popup closes";
    const double balance = AppSettings::getBalance();
    collectAlbumPopup(stage, "a");
    EXPECT_EQ(stage->getWaitCount(), 1);
    collectAlbumPopup(stage, "b");
    EXPECT_EQ(stage->getChildByTag(Manager::kAlbumPopupTag), nullptr);
    EXPECT_EQ(stage->getChildByTag(Manager::kPackPopupTag), nullptr) << "the faded pack goes with the last popup";
    EXPECT_FALSE(manager()->isHoldingSpin());
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), balance + 10000) << "each album paid its prize once";

    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(script->stops, 2) << "the stop ran again once the hold was given back";
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(stage->delayStopSpinCount(), 0);
    EXPECT_TRUE(manager()->getCards().empty()) << "no second pack at the repeated stop";
}

// A completed album's popup has its pictures decoded on the workers while the pack shows, and held: however full
// the cache, the popup decodes none of them in the frame it comes.
TEST_F(SuperCardsManagerTest, TheCompletedAlbumsPopupIsDecodedWhileThePackShows) {
    useTwoCardAlbums({"sport", "music"});
    AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", "sport_r");
    qx::RefPtr<ScriptAtStop> script(new ScriptAtStop({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    script->release();
    BaseStage* stage = openMachine("farm", 0, Weights{{"sport", 1}, {"music", 1}});
    ASSERT_NE(stage, nullptr);
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
    ASSERT_EQ(manager()->getCompletedAlbums(), Names{"sport"});
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    manager()->displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning();
    qx::Node* popup = stage->getChildByTag(Manager::kAlbumPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(popup, SuperCardsAlbumCompletedLayer::pictures("sport"), &shown), Names());
    EXPECT_GE(shown, 7u);
}

// The album's prize is owed from the commit of the card that completes it: a machine closed before the
// popup's collect (the popup never comes back) pays it once at the next launch; a collect pays it once too.
TEST_F(SuperCardsManagerTest, AnAlbumPrizeStoppedBeforeItsCollectIsPaidOnceAtTheNextLaunch) {
    for (bool collected : {false, true}) {
        SCOPED_TRACE(collected ? "collected" : "stopped before the collect");
        useTwoCardAlbums({"a"});
        AppSettings::resetCollection("SUPER_CARDS_COLLECTION");
        AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", "a_r");
        qx::RefPtr<ScriptAtStop> script(new ScriptAtStop({0, 0, 0, 0, 0, 0, 0, 0, 0}));  // commons of "a"
        script->release();
        BaseStage* stage = openMachine("farm", 0, Weights{{"a", 1}});
        ASSERT_NE(stage, nullptr);
        stage->onSpinPressed();
        ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
        ASSERT_EQ(manager()->getCompletedAlbums(), Names{"a"});
        // The balance with the prize: paid by the collect, or by the launch after a stop.
        double paid = g_rMyBalance + 5000;
        if (collected) {
            advanceSeconds(1.0);
            tapItem(packItem(stage, Manager::kSkipButtonTag));
            advanceSeconds(1.0);
            collectAlbumPopup(stage, "a");
            // (The spin goes on as the popup hands back, so its own win may follow.)
            EXPECT_TRUE(
                logged("+5000.00 coins, +0 gems, +0 black diamonds from SuperCardsAlbumCompletedLayer::onClose"));
            EXPECT_FALSE(OwedPrizes::isOwed(SuperCardsTools::albumPrizeId("a")));
            ASSERT_TRUE(runUntilIdle(stage));
            paid = g_rMyBalance;
        }
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, paid) << "paid once";
        qxtest::expectWalletStored();
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        close();
    }
}

TEST_F(SuperCardsManagerTest, SkipEndsThePackAndTheSpinGoesOnWithoutAPrize) {
    BaseStage* stage = openMachine("farm", 0, Weights{{"sport", 1}});
    ASSERT_NE(stage, nullptr);
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
    EXPECT_EQ(manager()->getCards().size(), 4u);
    advanceSeconds(1.0);
    tapItem(packItem(stage, Manager::kSkipButtonTag));
    EXPECT_TRUE(logged(Manager::kSkipEvent));
    advanceSeconds(1.0);
    EXPECT_EQ(stage->getChildByTag(Manager::kPackPopupTag), nullptr);
    EXPECT_EQ(stage->getChildByTag(Manager::kAlbumPopupTag), nullptr);
    EXPECT_FALSE(manager()->isHoldingSpin());
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_FALSE(rates()->isRatesLoaded) << "no pack on the next spin until a new odds reply";
}

}  // namespace

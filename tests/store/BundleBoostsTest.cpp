// The bundle boosts: the type texts, a boost offered by a promotion (its remaining time, its badge, its
// activation by the purchase and the one report of it), the server's status poll (which boosts it creates,
// keeps and drops), and the values that refuse a boost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/BundleBoostsService.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/ScratchCardBundleBoost.h"
#include "store/ScratchCardBundleBoostLayer.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

// The same two script names serve to stub the replies, count the requests and read back their
// fields, so a stub and the check on it cannot drift apart.
constexpr const char* kStatus = "getbundlebooststatus.php";
constexpr const char* kReport = "reportbundleboostactivated.php";

// Tests reach the service in two ways. After startService() it listens to the posted events and
// polls by itself; without it, a test calls the handlers directly and no poll interferes.
class BundleBoostsTest : public AppServerTest {
protected:
    // The stubs are in place before the service exists, so its first request already finds an
    // answer. The boosted flag is a global that outlives a test, hence the reset here and again in
    // TearDown.
    void SetUp() override {
        AppServerTest::SetUp();
        g_fIsHourlyCollectBoosted = false;
        server.on(kReport, LocalGameServer::Reply::json("{}"));
        // An empty list is the neutral answer: it neither creates nor drops a boost, so the poll
        // that startService() sends does not disturb the offers a test posts.
        server.on(kStatus, LocalGameServer::Reply::json(R"({"active_bundle_boosts":[]})"));
        scene = runScene();
        service = BundleBoostsService::create();
        // The fixture keeps its own reference for the whole test, across all the frames a test
        // runs; TearDown gives it back.
        service->retain();
    }

    void TearDown() override {
        // The service is ended while the fixture still holds it, and before the base fixture takes
        // the server and the app down.
        service->EndService();
        service->release();
        g_fIsHourlyCollectBoosted = false;
        AppServerTest::TearDown();
    }

    // The promotion's boost parameters, as the promotions post them.
    static qx::Dictionary* offer(const std::string& promoId, const std::string& type, int hours, double multiplier,
                                 int offerType = 1) {
        // Each value has the type the service is to read: texts for the id and the boost type, an
        // Integer for the hours and a Double for the multiplier, which must still be a whole
        // number. Tests for bad values replace or remove single keys of this dictionary. An
        // offer_type of 1 leads to the badge, 2 to the patch.
        qx::Dictionary* parameters = qx::Dictionary::create();
        parameters->setObject(qx::String::create(promoId), "promoid");
        parameters->setObject(qx::String::create(type), "boost_type");
        parameters->setObject(qx::Integer::create(hours), "duration");
        parameters->setObject(qx::Double::create(multiplier), "multiplier");
        parameters->setObject(qx::Integer::create(offerType), "offer_type");
        return parameters;
    }

    static void post(const char* name, qx::Ref* object) {
        // Observers run inside the call, so tests check the list on the next line without running
        // a frame.
        qx::NotificationCenter::getInstance()->postNotification(name, object);
    }

    void statusReply(const std::string& body, int status = 200) {
        // Hands the reply straight to the handler under the service's own request tag. No request
        // is sent, so this works on a service that was never started, and a status can be given
        // that the local server would not send.
        service->responseGetBundleBoostStatus(HttpResponse::create(status, body, BundleBoostsService::kRequestTag));
    }

    // A status reply, and the list it leaves when it comes to an empty one.
    struct StatusCase {
        const char* name;
        int status;
        std::string body;
        // In the form that listed() returns; an empty vector means that the reply must create
        // nothing.
        std::vector<std::string> listed;
    };
    // N is deduced from the array, so a case added to a table is run without a count to keep in
    // step.
    template <size_t N>
    void expectListedAfterEach(const StatusCase (&cases)[N]) {
        for (const StatusCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Needed between cases, because a reply with an empty list drops nothing and a known
            // id is left unchanged: a p1 left from one case would show up in the next, where the
            // reply should have been refused.
            service->removeAllBoosts();
            statusReply(c.body, c.status);
            EXPECT_EQ(listed(), c.listed);
        }
    }

    // Each boost of the list as "promoid:active:multiplier:remaining".
    std::vector<std::string> listed() const {
        // Only an hourly boost has a multiplier and a remaining time; another kind fails the cast
        // and gets zeros. An offered hourly boost reads "promo-a:off:3:7200", a scratch card
        // "s1:off:0:0". The order is the service's own, so the comparisons also check the order of
        // the list.
        std::vector<std::string> out;
        for (BundleBoost* boost : service->getBoosts()) {
            auto* hourly = dynamic_cast<HourlyCollectBundleBoost*>(boost);
            out.push_back(boost->getPromoId() + ":" + (boost->isActive() ? "on" : "off") + ":" +
                          std::to_string(hourly ? hourly->getMultiplier() : 0) + ":" +
                          std::to_string(hourly ? hourly->getRemainingSeconds() : 0));
        }
        return out;
    }

    qx::Scene* scene = nullptr;
    BundleBoostsService* service = nullptr;
};

TEST_F(BundleBoostsTest, TypeTextsAreExactAndCaseSensitive) {
    // 0 and 1 are the two real types. 2 is the value for no boost, and numbers on either side of
    // the range, -1 and 7, give that same text instead of reading past a table.
    const std::pair<int, const char*> toText[] = {
        {0, "hourly_collect"}, {1, "scratch_card"}, {2, "no_boost"}, {-1, "no_boost"}, {7, "no_boost"}};
    for (const auto& [type, text] : toText) EXPECT_EQ(BundleBoostsService::BoostTypeToString(type), text) << type;
    // The text must match as a whole: a trailing space or another case gives no boost. So do the
    // text "no_boost" itself and the empty one.
    const std::pair<const char*, BUNDLE_BOOST_TYPE> toType[] = {{"hourly_collect", BUNDLE_BOOST_TYPE_HOURLY_COLLECT},
                                                                {"scratch_card", BUNDLE_BOOST_TYPE_SCRATCH_CARD},
                                                                {"hourly_collect ", BUNDLE_BOOST_TYPE_NO_BOOST},
                                                                {"Hourly_Collect", BUNDLE_BOOST_TYPE_NO_BOOST},
                                                                {"SCRATCH_CARD", BUNDLE_BOOST_TYPE_NO_BOOST},
                                                                {"no_boost", BUNDLE_BOOST_TYPE_NO_BOOST},
                                                                {"", BUNDLE_BOOST_TYPE_NO_BOOST}};
    for (const auto& [text, type] : toType) EXPECT_EQ(BundleBoostsService::BoostStringToType(text), type) << text;
}

TEST_F(BundleBoostsTest, OfferOfTwoHoursIsListedInactiveWith7200SecondsLeft) {
    // Before this call the service does not hear the events posted below.
    service->startService();
    post(BundleBoostsService::kGotBoostEvent, offer("promo-a", "hourly_collect", 2, 3.0));
    post(BundleBoostsService::kGotBoostEvent, offer("promo-a", "hourly_collect", 5, 4.0));  // known: ignored
    post(BundleBoostsService::kGotBoostEvent, offer("promo-b", "Hourly_collect", 2, 3.0));  // no such type
    // 2 hours * 3600 = 7200 seconds. The second offer for promo-a would have given "4:18000"; the
    // first one stands, with both its values.
    EXPECT_EQ(listed(), std::vector<std::string>({"promo-a:off:3:7200"}));
    EXPECT_FALSE(g_fIsHourlyCollectBoosted);
    // An offer alone changes nothing for the hourly bonus, so nobody is told to refresh; that
    // comes with the activation.
    EXPECT_EQ(postCount(HourlyCollectBundleBoost::kRefreshEvent), 0u);
}

TEST_F(BundleBoostsTest, BuyingTheShownOfferActivatesItDropsItsBadgeAndReportsItOnce) {
    service->startService();
    // Lets the start poll finish first, so that it does not mix with the requests checked later.
    settle();
    post(BundleBoostsService::kGotBoostEvent, offer("promo-a", "hourly_collect", 2, 3.0));
    post(BundleBoostsService::kGotBoostEvent, offer("promo-b", "hourly_collect", 1, 5.0));
    VipSlidingPromoLayer* popup = VipSlidingPromoLayer::create();
    scene->addChild(popup);
    qx::Dictionary* shown = qx::Dictionary::create();
    shown->setObject(qx::String::create("promo-a"), "promoid");
    shown->setObject(popup, "layer");
    // The event carries the promotion's id and its popup. The id selects the boost, and the popup
    // receives the badge, so the boost must have been offered before this post.
    post(BundleBoostsService::kPromoDisplayedEvent, shown);
    // promo-a was offered first and so stands at index 0. The pointer stays good through the
    // purchase, because activating a boost leaves it in the list.
    BundleBoost* boost = service->getBoosts().at(0);
    ASSERT_NE(boost->getIndicationBadge(), nullptr);
    EXPECT_EQ(boost->getIndicationBadge()->getParent(), popup);
    EXPECT_FLOAT_EQ(boost->getIndicationBadge()->getScale(), 0.37f);
    // The boost remembers the node above the popup, not the popup itself: once bought, it hangs
    // there, as the check on its parent further down shows.
    EXPECT_EQ(boost->getBundleBoostParentNode(), scene);

    server.clearRequests();
    // The bet total is a global, so it is saved and put back. 1234.5 is exact in a float and lies
    // midway between two whole numbers: cutting off or rounding half to even would give 1234, and
    // only rounding half away from zero gives 1235.
    const float experience = g_rSumTotalBet;
    g_rSumTotalBet = 1234.5f;
    // Store purchases announce themselves through the same event, as a kind and an amount. Such a
    // text equals no promotion's id, so it must activate nothing.
    post(BundleBoostsService::kPurchaseCompletedEvent, qx::String::create("coins,120000"));
    EXPECT_FALSE(boost->isActive()) << "a store purchase is no promotion's";
    post(BundleBoostsService::kPurchaseCompletedEvent, qx::String::create("promo-a"));
    // The same completion twice: the boost is already active, so neither a second report nor a
    // second refresh may follow.
    post(BundleBoostsService::kPurchaseCompletedEvent, qx::String::create("promo-a"));
    // Restored before the requests are let through. The report still carries 1235, so its score
    // was taken when the purchase was posted.
    g_rSumTotalBet = experience;
    settle();

    EXPECT_TRUE(boost->isActive());
    EXPECT_EQ(boost->getIndicationBadge(), nullptr);
    EXPECT_TRUE(popup->getChildren().empty()) << "the badge left the popup";
    EXPECT_EQ(boost->getParent(), scene);
    EXPECT_TRUE(g_fIsHourlyCollectBoosted);
    EXPECT_EQ(postCount(HourlyCollectBundleBoost::kRefreshEvent), 1u);
    EXPECT_EQ(service->getActiveHourlyCollectBundleBoost()->getPromoId(), "promo-b")
        << "the last hourly boost listed, even though only the first is active";
    const auto reports = server.requestsTo(kReport);
    // One report for two completions, and none for promo-b, which was offered but never bought.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field("promoid"), "promo-a");
    EXPECT_EQ(reports[0].field("boost_type"), "hourly_collect");
    EXPECT_EQ(reports[0].field("duration"), "2");
    // The multiplier goes out as a decimal text with six places, although only whole multipliers
    // are accepted.
    EXPECT_EQ(reports[0].field("multiplier"), "3.000000");
    // The prize belongs to scratch cards; an hourly boost leaves the field out altogether instead
    // of sending it empty.
    EXPECT_EQ(reports[0].fieldCount("prize"), 0u);
    EXPECT_FALSE(reports[0].field("openid").empty());
    EXPECT_EQ(reports[0].field("score"), "1235") << "1234.5 rounded half away from zero";
}

TEST_F(BundleBoostsTest, AllInOneOfferDrawsThePatchInsteadOfTheBadge) {
    service->startService();
    // The last argument, offer type 2, is what selects the patch; everything else is as in an
    // ordinary hourly offer.
    post(BundleBoostsService::kGotBoostEvent, offer("promo-a", "hourly_collect", 2, 4.0, 2));
    SinglePackPromoLayer* popup = SinglePackPromoLayer::create();
    auto* picture = new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes());
    picture->autorelease();
    // The picture is asked for by its address and then handed over directly, so no download is
    // needed. handOverDecodes() completes the decoding. All this comes before the displayed event,
    // because the patch is attached to the offer's picture.
    popup->loadPromoImage("https://cdn/o/all-in-one.png");
    popup->setImageTexture(picture);
    handOverDecodes();
    ASSERT_NE(popup->getPromoPicture(), nullptr);
    scene->addChild(popup);
    qx::Dictionary* shown = qx::Dictionary::create();
    shown->setObject(qx::String::create("promo-a"), "promoid");
    shown->setObject(popup, "layer");
    post(BundleBoostsService::kPromoDisplayedEvent, shown);
    post(BundleBoostsService::kPromoDisplayedEvent, shown);  // shown again: still one patch
    ASSERT_NE(popup->getBoostPatch(), nullptr);
    EXPECT_EQ(popup->getBoostPatch()->getParent(), popup->getPromoPicture()) << "on the offer's picture";
    // getBoostPatch() returns a single pointer and would not reveal a second patch left under the
    // picture, so the children at the patch's z-order, 10, are counted instead.
    size_t patches = 0;
    for (qx::Node* child : popup->getPromoPicture()->getChildren()) patches += child->getZOrder() == 10 ? 1 : 0;
    EXPECT_EQ(patches, 1u);
}

TEST_F(BundleBoostsTest, StatusPollCreatesKeepsAndDropsBoosts) {
    // The duration of 3 hours would be 10800 seconds, but 5000 is expected: for a boost from the
    // server the time left comes from "remaining", not from the duration.
    const std::string p1 =
        R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":2,"duration":3,"remaining":5000}]})";
    statusReply(p1);
    EXPECT_EQ(listed(), std::vector<std::string>({"p1:on:2:5000"})) << "activated on arrival";
    EXPECT_TRUE(g_fIsHourlyCollectBoosted);
    // Kept to compare by address: an equal text in the list would not show that the boost had been
    // replaced by a new one.
    BundleBoost* first = service->getBoosts().at(0);

    statusReply(p1);
    EXPECT_EQ(listed(), std::vector<std::string>({"p1:on:2:5000"}));
    EXPECT_EQ(service->getBoosts().at(0), first) << "known: left unchanged";
    // Still the one refresh from the first reply; a poll that repeats a known boost must not
    // announce it again.
    EXPECT_EQ(postCount(HourlyCollectBundleBoost::kRefreshEvent), 1u);

    statusReply(R"({"active_bundle_boosts":[]})");
    EXPECT_EQ(listed(), std::vector<std::string>({"p1:on:2:5000"})) << "an empty list drops nothing";

    // An offered (inactive) boost stays whatever the server lists.
    service->onGotPromoByPlacementWithBundleBoost(offer("offered", "hourly_collect", 1, 2.0));
    // Here the numbers come as texts, which are accepted like numbers. p1 is active and no longer
    // listed, so it goes; "offered" is not listed either but is inactive, so it stays. p2 is added
    // behind it.
    statusReply(
        R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p2","multiplier":"4","remaining":"60"}]})");
    EXPECT_EQ(listed(), std::vector<std::string>({"offered:off:2:3600", "p2:on:4:60"}));
    // One refresh from p1's arrival, one as it goes off and one as p2 comes on: 1 + 2 = 3.
    EXPECT_EQ(postCount(HourlyCollectBundleBoost::kRefreshEvent), 3u) << "p1 off, p2 on";
    // Both changes happen in one reply, and p1 going off must not leave the flag cleared while p2
    // is running.
    EXPECT_TRUE(g_fIsHourlyCollectBoosted);
}

TEST_F(BundleBoostsTest, PollAsksAtStartAndEvery300Seconds) {
    server.clearRequests();
    service->startService();
    // A second start must not begin a second poll; if it did, the count below would be 2.
    service->startService();
    settle();
    EXPECT_EQ(server.requestCount(kStatus), 1u);
    // Steps of one second: 299 stays just short of the period, and 2 more make 301, just past it.
    // The request must therefore fall between the two checks.
    advanceSeconds(299.0, 1.f);
    settle();
    EXPECT_EQ(server.requestCount(kStatus), 1u);
    advanceSeconds(2.0, 1.f);
    settle();
    EXPECT_EQ(server.requestCount(kStatus), 2u);
}

// A bad reply or a bad value changes nothing or refuses the boost; nothing crashes.
TEST_F(BundleBoostsTest, BadStatusRepliesAndValuesCreateNothingUsable) {
    // This entry is valid on its own, so where a case wraps it in a bad reply, the refusal comes
    // from the reply and not from the entry.
    const std::string hourly = R"({"boost_type":"hourly_collect","promoid":"p1","multiplier":2,"remaining":100})";
    // The fields differ in how strict they are. A multiplier that is missing, not whole, below 1
    // or too large for an int (3e12 against 2147483647) refuses the boost. A bad or missing
    // "remaining" only counts as 0, and a missing id as an empty one: both still give an active
    // boost. In the last case the walk stops at the empty type, so the valid p2 behind it is not
    // read.
    const StatusCase cases[] = {
        {"failed transfer", 7, "{\"active_bundle_boosts\":[" + hourly + "]}", {}},
        {"server error", 500, "{\"active_bundle_boosts\":[" + hourly + "]}", {}},
        {"not JSON", 200, "<html>", {}},
        {"cut short", 200, "{\"active_bundle_boosts\":[" + hourly, {}},
        {"no list", 200, "{}", {}},
        {"list is an object", 200, "{\"active_bundle_boosts\":" + hourly + "}", {}},
        {"list is a number", 200, R"({"active_bundle_boosts":3})", {}},
        {"list is null", 200, R"({"active_bundle_boosts":null})", {}},
        {"root is a list", 200, "[" + hourly + "]", {}},
        {"null entry", 200, R"({"active_bundle_boosts":[null])", {}},
        {"number entry", 200, R"({"active_bundle_boosts":[5])", {}},
        {"no type", 200, R"({"active_bundle_boosts":[{"promoid":"p1","multiplier":2}]})", {}},
        {"type is a list", 200, R"({"active_bundle_boosts":[{"boost_type":[],"promoid":"p1","multiplier":2}]})", {}},
        {"no id", 200, R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","multiplier":2}]})", {":on:2:0"}},
        {"no multiplier", 200, R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1"}]})", {}},
        {"multiplier 0",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":0}]})",
         {}},
        {"multiplier -2",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":-2}]})",
         {}},
        {"multiplier 2.5",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":2.5}]})",
         {}},
        {"multiplier text",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":"two"}]})",
         {}},
        {"multiplier beyond int",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":3e12}]})",
         {}},
        {"multiplier an object",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":{}}]})",
         {}},
        {"negative remaining",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":2,"remaining":-50}]})",
         {"p1:on:2:0"}},
        {"remaining a list",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"p1","multiplier":2,"remaining":[1]}]})",
         {"p1:on:2:0"}},
        {"id as a number",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":42,"multiplier":2}]})",
         {"42:on:2:0"}},
        {"unknown type",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"hourly_collect ","promoid":"p1","multiplier":2}]})",
         {}},
        {"walk ends at an entry without type",
         200,
         "{\"active_bundle_boosts\":[" + hourly +
             R"(,{"boost_type":""},{"boost_type":"hourly_collect","promoid":"p2","multiplier":3}]})",
         {"p1:on:2:100"}},
    };
    expectListedAfterEach(cases);
}

TEST_F(BundleBoostsTest, BadOfferValuesRefuseTheBoost) {
    service->startService();
    struct Case {
        const char* name;
        qx::Dictionary* parameters;
    };
    qx::Dictionary* noDuration = offer("promo-a", "hourly_collect", 2, 3.0);
    noDuration->removeObjectForKey("duration");
    qx::Dictionary* noType = offer("promo-a", "hourly_collect", 2, 3.0);
    noType->removeObjectForKey("boost_type");
    qx::Dictionary* typeNumber = offer("promo-a", "hourly_collect", 2, 3.0);
    // 0 is the number of the hourly type, but the offer's type is read only as a text, so the
    // number is refused.
    typeNumber->setObject(qx::Integer::create(0), "boost_type");
    const Case cases[] = {
        {"duration 0", offer("promo-a", "hourly_collect", 0, 3.0)},
        {"duration -1", offer("promo-a", "hourly_collect", -1, 3.0)},
        {"no duration", noDuration},
        {"multiplier 0", offer("promo-a", "hourly_collect", 2, 0.0)},
        {"multiplier 1.5", offer("promo-a", "hourly_collect", 2, 1.5)},
        {"no type", noType},
        {"type as a number", typeNumber},
        {"no_boost", offer("promo-a", "no_boost", 2, 3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils one value of an otherwise good offer. They share the id promo-a and the
        // list is not cleared between them: a refused offer leaves no trace, and the good offer at
        // the end is accepted under that same id.
        post(BundleBoostsService::kGotBoostEvent, c.parameters);
        EXPECT_TRUE(listed().empty());
    }
    // An event without an object, and one whose object is not a dictionary, must both be passed
    // over.
    post(BundleBoostsService::kGotBoostEvent, nullptr);
    post(BundleBoostsService::kGotBoostEvent, qx::String::create("promo-a"));
    EXPECT_TRUE(listed().empty());
    // The largest duration still counts in 64 bits.
    post(BundleBoostsService::kGotBoostEvent, offer("promo-a", "hourly_collect", 2147483647, 2.0));
    // 2147483647 * 3600 = 7730941129200; wrapped to 32 bits it would come out as -3600.
    EXPECT_EQ(listed(), std::vector<std::string>({"promo-a:off:2:7730941129200"}));
}

// A scratch card needs its feature package on the device, so these tests install one; without it
// the service lists no card.
class ScratchCardBundleBoostTest : public BundleBoostsTest {
protected:
    // The prize is given as a text, which is accepted like the number 25.
    static constexpr const char* kScratchCard =
        R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":"25","currency":"gems"}]})";

    // Looks only at the first boost, and gives null both for an empty list and for a first boost
    // of another kind. Tests look the card up anew through it instead of keeping a pointer.
    ScratchCardBundleBoost* card() const {
        return service->getBoosts().empty() ? nullptr
                                            : dynamic_cast<ScratchCardBundleBoost*>(service->getBoosts().front());
    }

    void TearDown() override {
        package.remove();
        BundleBoostsTest::TearDown();
    }

    // What the promotions post as an offer's popup shows.
    static qx::Dictionary* shownOn(qx::Layer* popup, const char* promoId) {
        qx::Dictionary* shown = qx::Dictionary::create();
        shown->setObject(qx::String::create(promoId), "promoid");
        shown->setObject(popup, "layer");
        return shown;
    }

    bonustest::FeaturePackage package;
};

TEST_F(ScratchCardBundleBoostTest, PrizeNotWholeFromOneOrInAnUnknownCurrencyRefusesTheCard) {
    // Without the package every card would be refused and the bad cases would pass for the wrong
    // reason. The first case, a good card, proves that the package is found.
    ASSERT_TRUE(package.install(ScratchOffManager::kFeatureTag, "Scratch_off_card"));
    const StatusCase cases[] = {
        {"prize 25 in gems", 200, kScratchCard, {"s1:off:0:0"}},
        {"prize 0",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":0,"currency":"gems"}]})",
         {}},
        {"prize 2.5",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":2.5,"currency":"gems"}]})",
         {}},
        {"currency unknown",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":25,"currency":"gold"}]})",
         {}},
        {"currency missing",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":25}]})",
         {}},
        {"prize a list",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":[25],"currency":"gems"}]})",
         {}},
        {"currency a number",
         200,
         R"({"active_bundle_boosts":[{"boost_type":"scratch_card","promoid":"s1","prize":25,"currency":2}]})",
         {}},
    };
    expectListedAfterEach(cases);
    qx::Dictionary* noPrize = offer("s2", "scratch_card", 0, 0.0);
    // The currency is set to a known one, so that the missing prize is not hidden behind a missing
    // currency.
    noPrize->setObject(qx::String::create("coins"), "currency");
    service->removeAllBoosts();
    service->onGotPromoByPlacementWithBundleBoost(noPrize);
    EXPECT_TRUE(listed().empty()) << "an offer without prize";
}

TEST_F(ScratchCardBundleBoostTest, ListedCardWaitsForItsPurchaseThenShowsOverTheRunningScene) {
    service->startService();
    // The same reply is sent before and after the installation. The first refusal is not
    // remembered, so a later poll can still list the card.
    statusReply(kScratchCard);
    EXPECT_TRUE(service->getBoosts().empty()) << "no scratch-card package on the device";
    ASSERT_TRUE(package.install(ScratchOffManager::kFeatureTag, "Scratch_off_card"));
    statusReply(kScratchCard);
    ASSERT_NE(card(), nullptr);
    // Unlike an hourly boost, which a status reply activates on arrival, a listed card waits for
    // its purchase.
    EXPECT_FALSE(card()->isActive()) << "only listed";
    EXPECT_EQ(card()->getPopup(), nullptr);

    settle();
    server.clearRequests();
    post(BundleBoostsService::kPurchaseCompletedEvent, qx::String::create("s1"));
    // The popup does not exist right after the purchase: its pictures are decoded first, and the
    // report has to reach the server.
    settle();
    ASSERT_TRUE(card()->isActive());
    ASSERT_NE(card()->getPopup(), nullptr);
    EXPECT_EQ(card()->getParent(), scene) << "no popup of its promotion was shown: over the running scene";
    EXPECT_TRUE(card()->isPopupOpen());
    const auto reports = server.requestsTo(kReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field("boost_type"), "scratch_card");
    EXPECT_EQ(reports[0].field("duration"), "0");
    EXPECT_EQ(reports[0].field("prize"), "25");
    EXPECT_EQ(reports[0].field("currency"), "gems");
    // The counterpart of the hourly report: a prize and a currency, but no multiplier field.
    EXPECT_EQ(reports[0].fieldCount("multiplier"), 0u);
}

// An offered boost has its badge decoded on the workers and held from its offer, through the game's purge too,
// so the offer's popup puts the badge on without decoding it in the frame it shows.
TEST_F(ScratchCardBundleBoostTest, TheOffersBadgeIsDecodedBeforeTheOfferShows) {
    ASSERT_TRUE(package.install(ScratchOffManager::kFeatureTag, "Scratch_off_card"));
    service->startService();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const char* type : {"scratch_card", "hourly_collect"}) {
        SCOPED_TRACE(type);
        service->removeAllBoosts();
        // One dictionary serves both types: the card reads prize and currency, the hourly boost
        // multiplier and duration.
        qx::Dictionary* parameters = offer("promo-s", type, 2, 3.0);
        parameters->setObject(qx::Number::createWithLong(25), "prize");
        parameters->setObject(qx::String::create("gems"), "currency");
        post(BundleBoostsService::kGotBoostEvent, parameters);
        ASSERT_EQ(service->getBoosts().size(), 1u);
        cache->waitForAsyncLoads();
        advance();
        // The purge drops the textures that nobody holds. The order matters: the workers finish, a
        // frame passes, and only then does the purge show whether the boost itself holds its
        // badge.
        cache->removeUnusedTextures();
        // Read after the purge and before the popup, so a badge that was lost and had to be
        // decoded again on the spot would raise the count.
        const uint64_t before = cache->decodesInPlace();
        VipSlidingPromoLayer* popup = VipSlidingPromoLayer::create();
        scene->addChild(popup);
        post(BundleBoostsService::kPromoDisplayedEvent, shownOn(popup, "promo-s"));
        ASSERT_NE(service->getBoosts().front()->getIndicationBadge(), nullptr);
        EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchCardBundleBoostTest, OpenCardOutlivesThePollAndGoesWithItsOwnCompletion) {
    ASSERT_TRUE(package.install(ScratchOffManager::kFeatureTag, "Scratch_off_card"));
    service->startService();
    statusReply(kScratchCard);
    // No frame runs between this purchase and the checks below, which catches the card in its
    // opening state: it counts as open while its popup is still null.
    post(BundleBoostsService::kPurchaseCompletedEvent, qx::String::create("s1"));
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->isPopupOpen()) << "opening: its pictures are being decoded";
    EXPECT_EQ(card()->getPopup(), nullptr);
    advance();
    ASSERT_TRUE(card()->isPopupOpen());
    ASSERT_NE(card()->getPopup(), nullptr);

    // s1 is active and not in this reply. An hourly boost would be dropped here, but an open card
    // stays until its popup completes, or the player would lose the prize.
    statusReply(
        R"({"active_bundle_boosts":[{"boost_type":"hourly_collect","promoid":"h1","multiplier":2,"remaining":60}]})");
    EXPECT_EQ(listed(), std::vector<std::string>({"s1:on:0:0", "h1:on:2:60"})) << "its prize is not collected yet";

    // Another card's popup completing is not this card's prize.
    ScratchCardBundleBoostLayer* other = ScratchCardBundleBoostLayer::createWithParameters(card()->getParameters());
    ASSERT_NE(other, nullptr);
    post(ScratchCardBundleBoost::kPopupCompletedEvent, other);
    EXPECT_EQ(listed().size(), 2u);

    // Held by the test, because the completion removes the popup with its boost and it is still
    // read and posted afterwards.
    qx::RefPtr<ScratchCardBundleBoostLayer> popup(card()->getPopup());
    post(ScratchCardBundleBoost::kPopupCompletedEvent, popup.get());
    EXPECT_EQ(listed(), std::vector<std::string>({"h1:on:2:60"}));
    EXPECT_FALSE(popup->isRunning()) << "the popup left the scene with its boost";
    post(ScratchCardBundleBoost::kPopupCompletedEvent, popup.get());  // once
    EXPECT_EQ(postCount(BundleBoost::kCompletedEvent), 1u);

    // Collected: the same promotion may offer it again (and the hourly boost no longer listed goes).
    statusReply(kScratchCard);
    EXPECT_EQ(listed(), std::vector<std::string>({"s1:off:0:0"}));
}

}  // namespace
